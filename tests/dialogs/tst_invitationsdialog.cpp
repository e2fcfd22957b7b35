/*
 * Drives the invitations window from the outside: each test fills a fresh database, opens the
 * dialog, then finds lists, labels and buttons by object name or caption and checks what they
 * show. init() builds repositories, tokens, a fake Google provider and the service on top of each
 * other, and cleanup() takes them down in reverse. Accounts go in first, then calendars, then
 * events, and openDialog() comes after the last store(). Messages the dialog would show are caught
 * in a list, so a test can check both that one appeared and that none did.
 */
#include "account/inmemorytokenstore.h"
#include "app/invitationsservice.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/invitationsdialog.h"
#include "provider/providertokens.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/providerfake.h"
#include "support/storedsignin.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>

// test-env: TZ=America/Los_Angeles

using Invitations::Service;

namespace {

// Both the username of every account here and the attendee address that stands for the user. One
// row of cardTexts_data() spells it in capitals and still expects the user's own status, so the
// match must ignore case.
const QString me = QStringLiteral("me@example.com");

// The eventId stays empty here because attendees are built before their event; addEvent() fills it
// in.
Attendee attendee(const QString &email, const QString &status, const QString &name = QString(),
                  const QString &role = QStringLiteral("required"))
{
    Attendee a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.email = email;
    a.name = name;
    a.status = status;
    a.role = role;
    return a;
}

struct Message
{
    QString title;
    QString text;
};

// Returns the card widgets in row order, so position 0 is the topmost card. The list must exist
// under that object name. Callers take value(0), which gives null rather than failing when the
// list is empty.
QList<QWidget *> cards(InvitationsDialog &dialog, const QString &listName)
{
    QList<QWidget *> result;
    auto *list = dialog.findChild<QListWidget *>(listName);
    for (int row = 0; row < list->count(); ++row)
        result.append(list->itemWidget(list->item(row)));
    return result;
}

QString labelText(QWidget *card, const QString &name)
{
    auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Matches the whole caption exactly, and gives null if no button on the card carries it.
QPushButton *button(QWidget *card, const QString &text)
{
    for (QPushButton *candidate : card->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

// The invitations window over the real service and a real database: which tab holds what, how a
// card reads (strangers' text as plain text), and that one click sends one answer whose failure
// is said.
class TestInvitationsDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;
    // The repositories work on db's connection, so they are created after it and must go before
    // it.
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<EventRepository> events;
    // The token factory in init() hands this same vault to each store it makes, so the stores
    // share one set of contents.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    std::unique_ptr<ProviderTokens> tokens;
    std::unique_ptr<ProviderFake> google;
    std::unique_ptr<Service> service;
    QList<Message> messages;
    // Set by store() and cleared by openDialog(): says whether a change notice is still due.
    // Without it, opening a dialog with nothing stored would sit out the full two seconds of
    // waiting.
    bool stored = false;

    void addAccount(const QString &id, AccountKind type)
    {
        Account account;
        account.id = id;
        account.name = id;
        account.type = type;
        account.username = me;
        QVERIFY(accounts->insert(account));
        // Only Google accounts need a sign-in; account "g" gets its tokens under
        // "google-tokens-g". The expiry lies an hour ahead, so the access token stays valid for
        // the whole test.
        if (type == AccountKind::Google)
            QVERIFY(storeSignIn(*tokens, "google-tokens-" + id, {"at", "rt", QDateTime::currentDateTimeUtc().addSecs(3600)}));
    }
    void addCalendar(const QString &id, const QString &accountId)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = accountId;
        calendar.name = id;
        calendar.color = QStringLiteral("#1a73e8");
        // The fake's own calendar id, so that requests made for this calendar name one the fake
        // knows.
        calendar.url = google->calendarId;
        QVERIFY(calendars->insert(calendar));
    }
    // Only builds the event; nothing is written until store(). Tests use the gap to change the
    // title, organizer or times first.
    Event addEvent(const QString &id, const QDateTime &start, const QList<Attendee> &attendees,
                   const QString &calendarId = QStringLiteral("c"))
    {
        Event event;
        event.id = id;
        event.uid = id + "@test";
        event.calendarId = calendarId;
        event.title = id;
        event.startTime = start.toUTC();
        // Every event lasts one hour unless the test overrides it, which is where the 10:30 end in
        // cardLook() comes from.
        event.endTime = event.startTime.addSecs(3600);
        event.attendees = attendees;
        for (Attendee &a : event.attendees)
            a.eventId = id;
        // Event "e" becomes "p-e" at the provider, the id providerAnswer() uses when it sets up
        // the fake.
        event.providerEventId = "p-" + id;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc().addSecs(-60);
        // Starts out as Synced so that a later Pending can only come from the answer.
        event.syncStatus = SyncStatus::Synced;
        return event;
    }
    void store(const Event &event)
    {
        QVERIFY(events->insert(event));
        stored = true;
    }

    std::unique_ptr<InvitationsDialog> openDialog(bool withService = true)
    {
        // The stores' coalesced change notice passes first, so that it rebuilds nothing later.
        if (stored) {
            // The notice arrives through the event loop, after the inserts have returned, so a spy
            // created only now still catches it.
            QSignalSpy changed(events.get(), &EventRepository::eventsChanged);
            changed.wait(2000);
            stored = false;
        }
        InvitationsDialogParts parts;
        parts.invitations = withService ? service.get() : nullptr;
        parts.events = events.get();
        parts.calendars = calendars.get();
        auto dialog = std::make_unique<InvitationsDialog>(parts, nullptr);
        dialog->show();
        return dialog;
    }

    static int currentTab(InvitationsDialog &dialog) { return dialog.findChild<QTabWidget *>()->currentIndex(); }

private slots:
    void init()
    {
        messages.clear();
        // Records the message instead of opening a box, which would otherwise wait for someone to
        // close it.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages.append({title, text});
        };
        db = std::make_unique<TempDatabase>();
        QVERIFY(db->isValid());
        accounts = std::make_unique<AccountRepository>(db->database());
        calendars = std::make_unique<CalendarRepository>(db->database());
        events = std::make_unique<EventRepository>(db->database());
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        tokens = std::make_unique<ProviderTokens>(
            [v = vault] { return std::make_unique<VelAccount::InMemoryTokenStore>("test", v); }, accounts.get(),
            nullptr);
        google = std::make_unique<ProviderFake>(ProviderFake::Api::Google);
        // The sign-in addresses and the API base all point at the local fake, so a provider answer
        // ends up there.
        const ProviderSyncParts sync{events.get(), calendars.get(), accounts.get(), tokens.get(),
                                     OAuthClient{"id", "secret", google->url("/auth"), google->url("/token")},
                                     google->base()};
        service = std::make_unique<Service>(
            Invitations::ServiceParts{events.get(), calendars.get(), accounts.get(), sync, sync}, nullptr);
    }
    // Each object goes before the ones it holds pointers to: the service first, the database last.
    // Dialogs are locals of the tests and are already gone. The handler is emptied because it
    // captures this.
    void cleanup()
    {
        DialogMessages::handler() = {};
        service.reset();
        google.reset();
        tokens.reset();
        events.reset();
        calendars.reset();
        accounts.reset();
        db.reset();
    }

    void tabs()
    {
        // Without a service, and with nothing to show: the empty texts, New stays current.
        for (bool withService : {false, true}) {
            auto dialog = openDialog(withService);
            QCOMPARE(currentTab(*dialog), 0);
            // isHidden() looks at the widget's own state, while isVisible() would also be false
            // for anything on the tab that isn't current. That lets the loop below count the empty
            // texts of both tabs at once.
            QVERIFY(dialog->findChild<QListWidget *>(QStringLiteral("newInvitations"))->isHidden());
            QVERIFY(dialog->findChild<QListWidget *>(QStringLiteral("pastInvitations"))->isHidden());
            QStringList shown;
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (!label->isHidden())
                    shown.append(label->text());
            }
            // Sorting makes the check independent of the order the labels were created in. "No
            // new" comes before "Nothing" because a space sorts before "t".
            shown.sort();
            QCOMPARE(shown, (QStringList{QStringLiteral("No new invitations. You're all caught up."),
                                         QStringLiteral("Nothing in your history yet.")}));
        }
        // Only past invitations: it opens on Past, latest first.
        addAccount("a", AccountKind::CalDav);
        addCalendar("c", "a");
        const QDateTime now = QDateTime::currentDateTime();
        // The older event is stored first, so plain insertion order would fail the check for
        // "newer" on top.
        store(addEvent("older", now.addDays(-5), {attendee(me, "accepted")}));
        store(addEvent("newer", now.addDays(-2), {attendee(me, "needs-action")}));
        auto dialog = openDialog();
        QCOMPARE(currentTab(*dialog), 1);
        const QList<QWidget *> past = cards(*dialog, QStringLiteral("pastInvitations"));
        QCOMPARE(past.size(), 2);
        QCOMPARE(labelText(past.at(0), QStringLiteral("invitationTitle")), QStringLiteral("newer"));
        // "newer" was never answered, yet its time has passed: it belongs to Past and offers no
        // buttons.
        QVERIFY(past.at(0)->findChildren<QPushButton *>().isEmpty());
    }

    // The rows walk down the choice of inviter: organizer name, organizer address, the chair's
    // name, the chair's address, then no label at all. Roles and statuses come in mixed case on
    // purpose.
    void cardTexts_data()
    {
        QTest::addColumn<QString>("organizerName");
        QTest::addColumn<QString>("organizerEmail");
        QTest::addColumn<QList<Attendee>>("attendees");
        QTest::addColumn<QString>("invitedBy");
        QTest::addColumn<QString>("chip");
        QTest::newRow("organizer name") << "Ann <b>Lee</b>" << "ann@example.com"
                                        << QList<Attendee>{attendee(me, "ACCEPTED")}
                                        << "Invited by Ann <b>Lee</b>" << "Going";
        QTest::newRow("organizer address") << "" << "ann@example.com"
                                           << QList<Attendee>{attendee("ME@EXAMPLE.COM", "TENTATIVE")}
                                           << "Invited by ann@example.com" << "Maybe";
        // X is listed first and has a name, so taking the first attendee instead of the chair
        // would fail here.
        QTest::newRow("chair without a name")
            << "" << ""
            << QList<Attendee>{attendee("x@example.com", "accepted", "X"),
                               attendee("chair@example.com", "accepted", "", "CHAIR"), attendee(me, "NEEDS-ACTION")}
            << "Invited by chair@example.com" << "No response";
        QTest::newRow("named chair") << "" << ""
                                     << QList<Attendee>{attendee("chair@example.com", "accepted", "Bo", "Chair"),
                                                        attendee(me, "declined")}
                                     << "Invited by Bo" << "Declined";
        QTest::newRow("nobody") << "" << "" << QList<Attendee>{attendee(me, "delegated")} << "<none>"
                                << "Delegated";
    }

    void cardTexts()
    {
        QFETCH(QString, organizerName);
        QFETCH(QString, organizerEmail);
        QFETCH(QList<Attendee>, attendees);
        QFETCH(QString, invitedBy);
        QFETCH(QString, chip);
        addAccount("a", AccountKind::CalDav);
        addCalendar("c", "a");
        // Yesterday puts the card on Past whatever the user's status is, so one lookup serves
        // every row.
        Event event = addEvent("e", QDateTime::currentDateTime().addDays(-1), attendees);
        event.organizerName = organizerName;
        event.organizerEmail = organizerEmail;
        store(event);
        auto dialog = openDialog();
        QWidget *card = cards(*dialog, QStringLiteral("pastInvitations")).value(0);
        QVERIFY(card);
        QCOMPARE(labelText(card, QStringLiteral("invitationOrganizer")), invitedBy);
        QCOMPARE(labelText(card, QStringLiteral("invitationStatus")), chip);
        // A QLabel left at its default format guesses from the text and would render "<b>Lee</b>"
        // as bold. Each label with text must therefore be set to plain text explicitly.
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Markup stays text, an all-day invitation keeps its stored date west of UTC; many cards build.
    void cardLook()
    {
        addAccount("a", AccountKind::CalDav);
        addCalendar("c", "a");
        const QDate day = QDate::currentDate().addDays(10);
        // Midnight UTC is still the afternoon before in Los Angeles, at 16:00 or 17:00. Converting
        // the start to local time would show the previous day, and the check against day would
        // fail.
        Event allDay = addEvent("all-day", QDateTime(day, QTime(0, 0), QTimeZone::utc()), {attendee(me, "needs-action")});
        allDay.endTime = allDay.startTime.addDays(1);
        allDay.isAllDay = true;
        allDay.title = QStringLiteral("<img src=\"http://127.0.0.1:1/x.png\"><i>Offsite</i>");
        allDay.location = QStringLiteral("<a href=\"x\">Hall</a>");
        store(allDay);
        // No zone is given, so 9:30 is local time; it is stored in UTC and the card has to turn it
        // back.
        Event untitled = addEvent("untitled", QDateTime(day.addDays(1), QTime(9, 30)), {attendee(me, "needs-action")});
        untitled.title.clear();
        store(untitled);
        // These start at 8:00 two days after day, one minute apart, so all sort behind the two
        // events checked by position. With those two the list holds 502 cards.
        for (int n = 0; n < 500; ++n)
            store(addEvent(QStringLiteral("bulk-%1").arg(n), QDateTime(day.addDays(2), QTime(8, 0)).addSecs(n * 60),
                           {attendee(me, "needs-action")}));

        auto dialog = openDialog();
        const QList<QWidget *> pending = cards(*dialog, QStringLiteral("newInvitations"));
        QCOMPARE(pending.size(), 502);
        QWidget *first = pending.at(0);
        QCOMPARE(labelText(first, QStringLiteral("invitationTitle")), allDay.title);
        QCOMPARE(labelText(first, QStringLiteral("invitationLocation")), allDay.location);
        QCOMPARE(labelText(first, QStringLiteral("invitationWhen")),
                 QLocale().toString(day, QStringLiteral("ddd, MMM d")) + QStringLiteral(" (all day)"));
        QWidget *second = pending.at(1);
        QCOMPARE(labelText(second, QStringLiteral("invitationTitle")), QStringLiteral("(Untitled event)"));
        QCOMPARE(labelText(second, QStringLiteral("invitationWhen")),
                 QLocale().toString(day.addDays(1), QStringLiteral("ddd, MMM d")) + QStringLiteral(", 9:30 AM – 10:30 AM"));
        QCOMPARE(second->findChildren<QPushButton *>().size(), 3);
    }

    // A local answer is stored inside the click: the card moves to Past and Past shows.
    void localAnswerMovesToPast()
    {
        addAccount("a", AccountKind::CalDav);
        addCalendar("c", "a");
        store(addEvent("e", QDateTime::currentDateTime().addDays(1), {attendee(me, "needs-action")}));
        auto dialog = openDialog();
        QCOMPARE(currentTab(*dialog), 0);
        // No event loop runs between this click and the checks, so they hold only if the whole
        // move happens inside click().
        button(cards(*dialog, QStringLiteral("newInvitations")).value(0), QStringLiteral("Maybe"))->click();
        QCOMPARE(cards(*dialog, QStringLiteral("newInvitations")).size(), 0);
        QCOMPARE(cards(*dialog, QStringLiteral("pastInvitations")).size(), 1);
        QCOMPARE(currentTab(*dialog), 1);
        QCOMPARE(labelText(cards(*dialog, QStringLiteral("pastInvitations")).value(0), QStringLiteral("invitationStatus")),
                 QStringLiteral("Maybe"));
        QCOMPARE(events->getById("e")->syncStatus, SyncStatus::Pending);
        QVERIFY(messages.isEmpty());
    }

    // A provider's answer: a second click while the first is on its way sends nothing; the
    // provider's confirmation moves the card, its refusal says so and frees the buttons.
    void providerAnswer_data()
    {
        // The HTTP status the fake answers with; 0 means no failure is set up.
        QTest::addColumn<int>("failure");
        QTest::newRow("confirmed") << 0;
        QTest::newRow("refused") << 403;
    }

    void providerAnswer()
    {
        QFETCH(int, failure);
        addAccount("g", AccountKind::Google);
        addCalendar("c", "g");
        store(addEvent("e", QDateTime::currentDateTime().addDays(1), {attendee(me, "needs-action")}));
        // The fake needs its own copy of the event, under the provider id, for the PATCH to find.
        google->putEvent(QJsonObject{{"id", "p-e"}, {"attendees", QJsonArray{QJsonObject{{"email", me}}}}});
        if (failure)
            google->failNext("PATCH", "p-e", failure);
        auto dialog = openDialog();
        QPushButton *accept = button(cards(*dialog, QStringLiteral("newInvitations")).value(0), QStringLiteral("Accept"));
        // Both spies exist before the click so that neither outcome can be missed.
        QSignalSpy changed(service.get(), &Service::invitationsChanged);
        QSignalSpy failed(service.get(), &Service::respondFailed);
        accept->click();
        QVERIFY(!accept->isEnabled());
        // Qt ignores click() on a disabled button, so disabling it at once is what stops a second
        // answer.
        accept->click();
        // Exactly one of the two signals must come: a change when confirmed, a failure when
        // refused.
        QTRY_COMPARE(changed.size() + failed.size(), 1);
        // Gives a stray second request time to reach the fake before the requests are counted.
        QTest::qWait(50);
        QCOMPARE(google->requestsOf("PATCH").size(), 1);
        if (failure) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().title, QStringLiteral("Response not sent"));
            QVERIFY(!messages.first().text.isEmpty());
            QCOMPARE(cards(*dialog, QStringLiteral("newInvitations")).size(), 1);
            // This is the pointer taken before the click, so a refusal has to keep the existing
            // card rather than rebuild it.
            QVERIFY(accept->isEnabled());
        } else {
            QVERIFY(messages.isEmpty());
            QCOMPARE(cards(*dialog, QStringLiteral("newInvitations")).size(), 0);
            QCOMPARE(labelText(cards(*dialog, QStringLiteral("pastInvitations")).value(0),
                               QStringLiteral("invitationStatus")),
                     QStringLiteral("Going"));
        }
    }

    // An answer that could not be stored is said, and the card can be answered again.
    void failedWriteIsSaid()
    {
        addAccount("a", AccountKind::CalDav);
        addCalendar("c", "a");
        store(addEvent("e", QDateTime::currentDateTime().addDays(1), {attendee(me, "needs-action")}));
        // The trigger aborts updates only, so the event can be inserted but the answer can't be
        // written. It disappears with this test's database.
        QVERIFY(db->exec(QStringLiteral("CREATE TRIGGER refuse_events BEFORE UPDATE ON events "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto dialog = openDialog();
        QPushButton *decline = button(cards(*dialog, QStringLiteral("newInvitations")).value(0), QStringLiteral("Decline"));
        decline->click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("Response not sent"));
        QCOMPARE(messages.first().text, QStringLiteral("Your answer couldn't be saved."));
        QVERIFY(decline->isEnabled());
        // Read back from the database: the refused write must leave the old status in place.
        QCOMPARE(events->getById("e")->attendees.first().status, QStringLiteral("needs-action"));
    }
};

CALENDAR_TEST_MAIN(TestInvitationsDialog)
#include "tst_invitationsdialog.moc"
