/*
 * Drives the CalDAV connection dialog as a user would, against a Radicale server over TLS and
 * small scripted HTTPS servers, then reads back what the application stored. The tests share one
 * application state, one Radicale server and one in-memory password vault, so accounts added by
 * one test are still there in the next and counts are compared with a number taken beforehand. The
 * usual path is to fill the fields by position, start discovery, wait for the OK button to become
 * enabled, click it, and inspect accounts, calendars and the vault. Certificate reviews, questions
 * and message boxes that come up on the way are answered by a polling timer or by replaced
 * handlers.
 */
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "app/syncjob.h"
#include "caldav/accountpassword.h"
#include "caldav/caldavorigins.h"
#include "dialogs/caldavcertificatedialog.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/calendarformdialog.h"
#include "dialogs/dialogmessages.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/davreplies.h"
#include "support/localhttpserver.h"
#include "support/radicaleserver.h"
#include "support/recordinglistener.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "../app/statefixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Radicale's two users log in with this text, and addsTheServerAfterTrust searches the raw
// database files for it, so it has to be something that cannot turn up there by chance.
const QString password = QStringLiteral("pa55-w0rd-xyz");

// A credential store that takes nothing, as a locked keyring.
class RefusingStore : public VelAccount::TokenStore
{
public:
    std::optional<QString> load(const QString &) override { return std::nullopt; }
    // The false result is what passwordNotStoredAddsNothing depends on: the dialog has to report
    // the refusal and leave the accounts as they were.
    bool save(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return false; }
};

// Answers the next certificate review with trust or refusal once it is shown.
void answerCertificateReview(bool trust, int *shown)
{
    // Parented to the application, the timer outlives this function, which returns before the
    // review has been opened.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    // The caller is busy waiting when the review opens, so the answer has to come from the event
    // loop. The lambda writes through shown, which therefore has to stay alive until the review
    // has been answered.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, trust, shown] {
        auto *review = qobject_cast<CalDavCertificateDialog *>(QApplication::activeModalWidget());
        // Without an active modal widget, or with one of another type, the cast gives null and the
        // timer tries again 20 ms later.
        if (!review)
            return;
        ++*shown;
        // Deferred deletion lets the timer be released from inside its own timeout handler, where
        // a direct delete would destroy the lambda while it runs.
        timer->deleteLater();
        if (trust) {
            // The button is found by its visible label. If that label changes, nothing is clicked
            // and the waiting test runs into its timeout.
            for (QAbstractButton *button : review->findChild<QDialogButtonBox *>()->buttons())
                if (button->text() == u"Trust certificate")
                    button->click();
        } else {
            // Rejecting takes the way of a user who closes the review, which
            // refusedCertificateLeavesNothing expects to see reported as a cancelled connection.
            review->reject();
        }
    });
    timer->start();
}

} // namespace

// Because state, server and vault last for the whole run, a test that swaps a global hook has to
// put it back before the next one starts.
class TestCalDavConnectionDialog : public QObject
{
    Q_OBJECT

    StateFixture fixture;
    // Borrowed from the fixture, which holds the state until cleanupTestCase resets it.
    AppState *state = nullptr;
    RadicaleServer radicale;
    // Shared with the stores the factory makes, so a password saved through one store object can
    // be read here after that object is gone.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    // Titles of the message boxes raised so far. addsTheServerAfterTrust leaves one behind, so
    // later tests clear the list before they count on its content.
    QStringList messages;

    // Fields are addressed by their order in the dialog: 0 is the address, 1 the user name, 2 the
    // password and 3 the account name. A new line edit placed between them shifts the indexes used
    // throughout this class.
    QLineEdit *field(QDialog &dialog, int index) { return dialog.findChildren<QLineEdit *>().at(index); }
    QLabel *status(QDialog &dialog)
    {
        // The status line is told apart by its plain text format; a label left at Qt's default has
        // automatic format and is skipped. A second plain text label created earlier would be
        // taken instead.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->textFormat() == Qt::PlainText)
                return label;
        return nullptr;
    }
    // The click merely starts the discovery. Replies arrive through the event loop, so callers
    // have to wait for a status text, a list entry or an enabled OK button.
    void clickDiscover(QDialog &dialog)
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == u"Discover Calendars")
                button->click();
    }
    // Disabled until a discovery has given something to add, which is why the tests wait for it to
    // become enabled as the sign that discovery succeeded.
    QPushButton *okButton(QDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips the whole class, including the tests that use just the
        // scripted servers.
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        radicale.useTls();
        radicale.addUser(QStringLiteral("alice"), password);
        // The markup in the name checks that it is carried as literal text:
        // addsTheServerAfterTrust expects the stored name to be "Work <b>", letter for letter.
        radicale.addCalendar(QStringLiteral("alice"), QStringLiteral("work"), QStringLiteral("Work <b>"), QStringLiteral("#aa3300"));
        radicale.addCalendar(QStringLiteral("alice"), QStringLiteral("home"), QStringLiteral("Home"));
        // A second user keeps homeSetOnAnotherHost apart from alice's calendars. That test uploads
        // an event and creates a third calendar, and its folder count relies on exactly these two
        // at the start.
        radicale.addUser(QStringLiteral("dana"), password);
        radicale.addCalendar(QStringLiteral("dana"), QStringLiteral("work"), QStringLiteral("Work"));
        radicale.addCalendar(QStringLiteral("dana"), QStringLiteral("home"), QStringLiteral("Home"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        // The lambda reads the vault member when a store is made, so the dialog and the checks
        // below look at the same entries.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        // Recording the title in place of a modal box keeps a test from blocking on a message
        // nobody closes.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &) {
            messages << title;
        };
        // Opened after both hooks are in place, so a credential access or message during the
        // opening would already go to the vault and the list.
        state = fixture.open();
        QVERIFY(fixture.initialized);
    }

    void cleanupTestCase()
    {
        // Both hooks are static and capture this object, so they are cleared before it is
        // destroyed.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
        fixture.state.reset();
    }

    void refusedCertificateLeavesNothing()
    {
        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        field(dialog, 0)->setText(radicale.baseUrl().toString());
        field(dialog, 1)->setText(QStringLiteral("alice"));
        field(dialog, 2)->setText(password);
        int shown = 0;
        // Armed before the discovery starts, because the review opens later, while the status
        // check below is spinning the event loop.
        answerCertificateReview(false, &shown);
        QTest::keyClick(field(dialog, 2), Qt::Key_Return); // Return in the password field discovers
        QTRY_COMPARE_WITH_TIMEOUT(status(dialog)->text(), QStringLiteral("Connection cancelled, certificate not trusted."), 15000);
        // One review for one attempt: the refusal must not lead to a second connection that asks
        // again.
        QCOMPARE(shown, 1);
        QVERIFY(!okButton(dialog)->isEnabled());
    }

    void addsTheServerAfterTrust()
    {
        const int accountsBefore = state->accounts->getAll().size();
        // Created before the dialog, so that a sync request sent at any moment of the adding is
        // counted.
        QSignalSpy syncRequests(state, &AppState::syncNowRequested);
        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        // The user name and password typed into the address go to their fields.
        QUrl typed = radicale.baseUrl();
        typed.setUserName(QStringLiteral("alice"));
        typed.setPassword(password);
        field(dialog, 0)->setText(typed.toString().remove(QStringLiteral("https://")));
        int shown = 0;
        answerCertificateReview(true, &shown);
        clickDiscover(dialog);
        // Checked right after the click with no waiting, so the login has to leave the address
        // field within the click itself, before a reply can arrive.
        QVERIFY(!field(dialog, 0)->text().contains(password));
        QVERIFY(!field(dialog, 0)->text().contains(u'@'));
        QCOMPARE(field(dialog, 1)->text(), QStringLiteral("alice"));
        QTRY_VERIFY_WITH_TIMEOUT(okButton(dialog)->isEnabled(), 15000);
        QCOMPARE(shown, 1);
        auto *list = dialog.findChild<QListWidget *>();
        QCOMPARE(list->count(), 2);
        okButton(dialog)->click();
        // Polled, since the adding may finish after the click has returned.
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.isEmpty());
        QCOMPARE(syncRequests.size(), 1);

        const QList<Account> accounts = state->accounts->getAll();
        QCOMPARE(accounts.size(), accountsBefore + 1);
        // Takes whichever end of the list holds the CalDAV account, so the order of getAll does
        // not matter here; the next check confirms the choice.
        const Account account = accounts.last().type == AccountKind::CalDav ? accounts.last() : accounts.first();
        QCOMPARE(account.type, AccountKind::CalDav);
        // The name field was left empty, so the name is made from the host of the address, without
        // its port.
        QCOMPARE(account.name, QStringLiteral("CalDAV (127.0.0.1)"));
        QCOMPARE(account.username, QStringLiteral("alice"));
        // The fingerprint accepted in the review has to be stored with the account, where later
        // connections can compare against it.
        QCOMPARE(account.trustedCertSha256, radicale.certificateSha256());
        const QList<Calendar> calendars = state->calendars->getForAccount(account.id);
        QCOMPARE(calendars.size(), 2);
        QStringList names;
        for (const Calendar &calendar : calendars) {
            names << calendar.name;
            QVERIFY(!calendar.canonicalKey.isEmpty());
        }
        // Sorted because the order in which the calendars come back is not part of what is tested.
        names.sort();
        QCOMPARE(names, (QStringList{"Home", "Work <b>"}));
        QCOMPARE(vault->size(), 1);
        // The stored value is unpacked with fromStored before comparing, as the entry need not be
        // the bare password.
        QCOMPARE(AccountPassword::fromStored(vault->begin().value()).password, password);

        // The password is in the credential store only, never in the database files.
        QDirIterator files(fixture.folder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // The opening has to succeed; otherwise a file that could not be read would count as
            // one without the password.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
        }

        // The same server again is refused without writing anything.
        CalDavConnectionDialog again(SessionParts::accountDialogs(state), nullptr);
        // Uses the address as it was stored, so the duplicate check is met with the same spelling
        // the first adding produced.
        field(again, 0)->setText(account.serverUrl);
        field(again, 1)->setText(QStringLiteral("alice"));
        field(again, 2)->setText(password);
        answerCertificateReview(true, &shown);
        clickDiscover(again);
        QTRY_VERIFY_WITH_TIMEOUT(okButton(again)->isEnabled(), 15000);
        okButton(again)->click();
        // The whole list is compared. It was empty after the first adding, so this title is the
        // one message of the refusal.
        QCOMPARE(messages, QStringList{"Already added"});
        QCOMPARE(state->accounts->getAll().size(), accountsBefore + 1);
    }

    // A calendar the server lists on another host is named with that host and left unticked;
    // ticked, it is added only after the user's yes, and that host is never asked meanwhile.
    void otherHostCalendarNeedsAYes()
    {
        // With the test certificate trusted, the scripted servers cause no certificate review, and
        // none is armed in this test.
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer server;
        LocalHttpServer other;
        server.useTls();
        other.useTls();
        QVERIFY(server.listen());
        QVERIFY(other.listen());
        // The first entry carries an absolute address on the other server, the second a plain
        // path, which belongs to the server that was asked.
        DavReplies::scriptDiscovery(server, DavReplies::calendarEntry(other.url(QStringLiteral("/home/c/")).toEncoded(), "Elsewhere")
                                                + DavReplies::calendarEntry("/p/ok/", "Here"));
        QStringList questions;
        // Captured by reference, so changing it later turns the same handler from no to yes.
        QMessageBox::StandardButton answer = QMessageBox::No;
        formsPort().question = [&](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title + QStringLiteral(": ") + text;
            return answer;
        };
        // The handler refers to locals of this function. The guard removes it even when a failed
        // check returns early.
        const auto restore = qScopeGuard([] { formsPort().question = nullptr; });
        const int accountsBefore = state->accounts->getAll().size();
        messages.clear();

        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        field(dialog, 0)->setText(server.url(QStringLiteral("/")).toString());
        field(dialog, 1)->setText(QStringLiteral("carol"));
        field(dialog, 2)->setText(password);
        clickDiscover(dialog);
        auto *list = dialog.findChild<QListWidget *>();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 15000);
        const QString otherHost = QStringLiteral("127.0.0.1:%1").arg(other.port());
        QCOMPARE(list->item(0)->text(), QStringLiteral("Elsewhere (on %1)").arg(otherHost));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Here"));
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);

        list->item(0)->setCheckState(Qt::Checked);
        okButton(dialog)->click();
        // Ticking the entry raised no question; the one recorded here belongs to the click on OK.
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().startsWith(QStringLiteral("Calendars on another server: Some of the chosen calendars "
                                                             "are on %1,").arg(otherHost)),
                 qPrintable(questions.first()));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(state->accounts->getAll().size(), accountsBefore);

        answer = QMessageBox::Yes;
        okButton(dialog)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.isEmpty());
        const QList<Account> accounts = state->accounts->getAll();
        QCOMPARE(accounts.size(), accountsBefore + 1);
        // Looked up by address, because the shared state still holds accounts from earlier tests.
        const auto added = std::find_if(accounts.cbegin(), accounts.cend(), [&](const Account &account) {
            return account.serverUrl == server.url(QStringLiteral("/")).toString();
        });
        QVERIFY(added != accounts.cend());
        QCOMPARE(state->calendars->getForAccount(added->id).size(), 2);
        // Covers the whole course, from discovery through both answers to the adding: being listed
        // and agreed to does not yet cause a request to that host.
        QCOMPARE(other.requests().size(), 0);
    }

    // A hosted layout: the server entered answers the principal and names the calendar home set
    // on another host. One question about that host; with the yes its calendars are listed,
    // ticked and added, the host is kept for the account, and the account's sync and new
    // calendars go there. Without it that host hears nothing.
    void homeSetOnAnotherHost_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void homeSetOnAnotherHost()
    {
        QFETCH(bool, yes);
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer front;
        front.useTls();
        QVERIFY(front.listen());
        RecordingListener recorder;
        QVERIFY(recorder.listen());
        // Resolving a path that starts with "/" keeps Radicale's scheme, host and port and
        // replaces just the path.
        QUrl homeSet = radicale.baseUrl().resolved(QUrl(QStringLiteral("/dana/")));
        // In the "no" case the home set points at a listener that counts connections, so even one
        // opened without sending a request would be noticed.
        if (!yes) {
            homeSet = recorder.url(QStringLiteral("/dana/"));
            homeSet.setScheme(QStringLiteral("https"));
        }
        DavReplies::scriptHostedPrincipal(front, homeSet);
        const QString homeSetHost = QStringLiteral("%1:%2").arg(homeSet.host()).arg(homeSet.port());
        QStringList questions;
        formsPort().question = [&](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                   QMessageBox::StandardButton) {
            questions << title + QStringLiteral(": ") + text;
            return yes ? QMessageBox::Yes : QMessageBox::No;
        };
        const auto restore = qScopeGuard([] { formsPort().question = nullptr; });
        const int accountsBefore = state->accounts->getAll().size();
        messages.clear();

        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        field(dialog, 0)->setText(front.url(QStringLiteral("/")).toString());
        field(dialog, 1)->setText(QStringLiteral("dana"));
        field(dialog, 2)->setText(password);
        field(dialog, 3)->setText(QStringLiteral("Hosted"));
        int shown = 0;
        // A review is expected in the "yes" case alone: the front server's certificate is trusted
        // already, Radicale's own is not.
        if (yes)
            answerCertificateReview(true, &shown);
        clickDiscover(dialog);
        auto *list = dialog.findChild<QListWidget *>();
        if (!yes) {
            // The question comes during discovery, before the home set is contacted, so waiting
            // for it shows that the flow got this far without a connection.
            QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(status(dialog)->text().contains(homeSetHost), 15000);
            QCOMPARE(list->count(), 0);
            QVERIFY(!okButton(dialog)->isEnabled());
            QCOMPARE(recorder.connections(), 0);
            QCOMPARE(state->accounts->getAll().size(), accountsBefore);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(okButton(dialog)->isEnabled(), 20000);
        QCOMPARE(questions, QStringList{QStringLiteral("Calendars on another server: The calendars of this account are "
                                                       "on %1, not on the server you entered. Your password will be "
                                                       "sent there too. Continue?").arg(homeSetHost)});
        QCOMPARE(shown, 1);
        QCOMPARE(list->count(), 2);
        QStringList labels;
        for (int i = 0; i < list->count(); ++i) {
            // Ticked at once, unlike the foreign entry in otherHostCalendarNeedsAYes, because the
            // user has already agreed to this host for the whole account.
            QCOMPARE(list->item(i)->checkState(), Qt::Checked);
            labels << list->item(i)->text();
        }
        labels.sort();
        QCOMPARE(labels, (QStringList{"Home", "Work"}));
        okButton(dialog)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        // Still one question: the yes given during discovery also covers the click on OK.
        QCOMPARE(questions.size(), 1);
        QVERIFY(messages.isEmpty());

        const QList<Account> accounts = state->accounts->getAll();
        QCOMPARE(accounts.size(), accountsBefore + 1);
        const auto added = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [](const Account &account) { return account.name == u"Hosted"; });
        QVERIFY(added != accounts.cend());
        const Account account = *added;
        QCOMPARE(account.serverUrl, front.url(QStringLiteral("/")).toString());
        QCOMPARE(account.calendarHomeSet, homeSet.toString());
        // The pinned certificate is that of the home set's server, the one that was reviewed, not
        // that of the front server whose address is stored.
        QCOMPARE(account.trustedCertSha256, radicale.certificateSha256());
        // The origins worked out for the stored account have to include the home set's host,
        // although the entered address names another one.
        QVERIFY(CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(state->preferences, account), homeSet));
        const QList<Calendar> calendars = state->calendars->getForAccount(account.id);
        QCOMPARE(calendars.size(), 2);

        // Sync Now's job pushes a new event of one of them to the other host.
        const auto work = std::find_if(calendars.cbegin(), calendars.cend(),
                                       [](const Calendar &calendar) { return calendar.url.endsWith(u"/work/"); });
        QVERIFY(work != calendars.cend());
        Event event;
        event.id = QStringLiteral("hosted-event");
        event.uid = QStringLiteral("hosted-event@test");
        event.calendarId = work->id;
        event.title = QStringLiteral("Hosted");
        event.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
        event.endTime = event.startTime.addSecs(3600);
        // Pending marks the event as a local change still to be pushed; the check for Synced below
        // shows that the job has handled it.
        event.syncStatus = SyncStatus::Pending;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(state->events->insert(event));
        std::unique_ptr<SyncJob> job(defaultSyncJobFactory(state)(AccountKind::CalDav, nullptr));
        // Both spies are attached before the job starts, so an early result cannot be missed.
        QSignalSpy completed(job.get(), &SyncJob::calendarSyncCompleted);
        QSignalSpy failed(job.get(), &SyncJob::calendarSyncFailed);
        job->syncCalendar(*work, SyncJob::Credentials::forAccount(state->preferences, account, password));
        // Waiting for either signal lets a failed sync end the wait at once, and the next check
        // then prints its reason.
        QTRY_VERIFY_WITH_TIMEOUT(!completed.isEmpty() || !failed.isEmpty(), 20000);
        // QList::value gives an empty default for a missing index, so the message can be built
        // when no failure was recorded.
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(1).toString()));
        QCOMPARE(state->events->getById(event.id)->syncStatus, SyncStatus::Synced);
        // Looks into Radicale's storage folder, where a collection is a folder and its items are
        // .ics files. This proves the arrival independently of what the application reports.
        const QString workFolder = radicale.storageFolder() + QStringLiteral("/collection-root/dana/work");
        QVERIFY(!QDir(workFolder).entryList({QStringLiteral("*.ics")}, QDir::Files).isEmpty());

        // A new calendar of the account is made in its home set there.
        {
            CalendarFormDialog form(SessionParts::accountDialogs(state), account, nullptr);
            form.findChild<QLineEdit *>()->setText(QStringLiteral("Projects"));
            form.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            QTRY_VERIFY_WITH_TIMEOUT(form.result() == QDialog::Accepted, 15000);
        }
        QCOMPARE(state->calendars->getForAccount(account.id).size(), 3);
        // Three folders are the two calendars from initTestCase plus the one just made, so the new
        // one landed in this user's home set.
        QCOMPARE(QDir(radicale.storageFolder() + QStringLiteral("/collection-root/dana"))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .size(),
                 3);
        QCOMPARE(recorder.connections(), 0);
    }

    // A login typed into the address after the discovery goes to the fields as well: the stored
    // address holds none, the password is in the credential store.
    void loginTypedAfterDiscoveryLeavesTheAddress()
    {
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer server;
        server.useTls();
        QVERIFY(server.listen());
        DavReplies::scriptDiscovery(server, DavReplies::calendarEntry("/p/ok/", "Here"));
        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        field(dialog, 0)->setText(server.url(QStringLiteral("/")).toString());
        field(dialog, 1)->setText(QStringLiteral("alice"));
        field(dialog, 2)->setText(password);
        clickDiscover(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(okButton(dialog)->isEnabled(), 15000);

        QUrl typed = server.url(QStringLiteral("/"));
        // "%20" is an encoded space, so the password to be stored is "hunter 2", as checked at the
        // end of this test.
        typed.setUserInfo(QStringLiteral("bob:hunter%202"));
        field(dialog, 0)->setText(typed.toString());
        // No second discovery is run: the server stays the same and the login typed into the
        // address replaces alice's at this click.
        okButton(dialog)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<Account> accounts = state->accounts->getAll();
        const auto added = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [](const Account &account) { return account.username == u"bob"; });
        QVERIFY(added != accounts.cend());
        const Account account = *added;
        QCOMPARE(account.serverUrl, server.url(QStringLiteral("/")).toString());
        bool stored = false;
        // The vault also holds passwords of earlier accounts, so an entry counts only if its key
        // ends with this account's id and its password matches.
        for (auto it = vault->cbegin(); it != vault->cend(); ++it)
            stored = stored
                || (it.key().endsWith(account.id) && AccountPassword::fromStored(it.value()).password == u"hunter 2");
        QVERIFY(stored);
    }

    // A password the credential store does not take adds nothing: the dialog stays open and says
    // why; once the store takes it, the same Add adds the account.
    void passwordNotStoredAddsNothing()
    {
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer server;
        server.useTls();
        QVERIFY(server.listen());
        DavReplies::scriptDiscovery(server, DavReplies::calendarEntry("/p/ok/", "Here"));
        const int accountsBefore = state->accounts->getAll().size();
        messages.clear();
        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        // Shown because the visibility is checked after the refusal; a dialog that was never shown
        // would fail that check for the wrong reason.
        dialog.show();
        field(dialog, 0)->setText(server.url(QStringLiteral("/")).toString());
        field(dialog, 1)->setText(QStringLiteral("dave"));
        field(dialog, 2)->setText(password);
        clickDiscover(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(okButton(dialog)->isEnabled(), 15000);

        // Swapped after the discovery has finished, so the refusal meets just the saving of the
        // password.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([](const QString &) {
            return std::make_unique<RefusingStore>();
        });
        okButton(dialog)->click();
        QTRY_COMPARE(messages, QStringList{"Password not stored"});
        QCOMPARE(status(dialog)->text(), QStringLiteral("The password could not be stored: the system keyring refused "
                                                        "it (it may be locked). Unlock it and save again."));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(state->accounts->getAll().size(), accountsBefore);
        // The discovered calendars are still usable, so the retry below needs no new discovery.
        QVERIFY(okButton(dialog)->isEnabled());

        // Restores the vault for the retry and equally for the tests that follow in this run.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        okButton(dialog)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        // The one message is the earlier refusal; the successful retry adds none.
        QCOMPARE(messages.size(), 1);
        const QList<Account> accounts = state->accounts->getAll();
        QCOMPARE(accounts.size(), accountsBefore + 1);
        const auto added = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [](const Account &account) { return account.username == u"dave"; });
        QVERIFY(added != accounts.cend());
        // Reads the entry by its exact key, built from the application id and "caldav-password-"
        // plus the account id, so a change of that scheme shows up here.
        QCOMPARE(AccountPassword::fromStored(
                     vault->value(VelAccount::credentialTarget(applicationId(), "caldav-password-" + added->id)))
                     .password,
                 password);
    }

    void missingFieldsAndCancel()
    {
        CalDavConnectionDialog dialog(SessionParts::accountDialogs(state), nullptr);
        // Both fields are empty, so the dialog answers within the click and the text can be
        // compared without waiting.
        clickDiscover(dialog);
        QCOMPARE(status(dialog)->text(), QStringLiteral("Enter the server URL and your username first."));

        // Cancel during discovery stops it and keeps the dialog open.
        field(dialog, 0)->setText(radicale.baseUrl().toString());
        field(dialog, 1)->setText(QStringLiteral("alice"));
        clickDiscover(dialog);
        QCOMPARE(status(dialog)->text(), QStringLiteral("Connecting…"));
        // While a discovery runs, Cancel ends the discovery and not the dialog.
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(status(dialog)->text(), QStringLiteral("Cancelled."));
        QVERIFY(dialog.result() != QDialog::Accepted);
        // Gives a reply already on its way time to arrive; it must not overwrite the status of the
        // cancelled attempt.
        QTest::qWait(300);
        QCOMPARE(status(dialog)->text(), QStringLiteral("Cancelled."));

        // Closing while a discovery runs is safe.
        auto *closing = new CalDavConnectionDialog(SessionParts::accountDialogs(state), nullptr);
        field(*closing, 0)->setText(radicale.baseUrl().toString());
        field(*closing, 1)->setText(QStringLiteral("alice"));
        clickDiscover(*closing);
        // Deleted with the discovery under way. The wait that follows lets late replies come in,
        // and a callback still bound to the dialog would then touch freed memory.
        delete closing;
        QTest::qWait(300);
    }
};

CALENDAR_TEST_MAIN(TestCalDavConnectionDialog)
#include "tst_caldavconnectiondialog.moc"
