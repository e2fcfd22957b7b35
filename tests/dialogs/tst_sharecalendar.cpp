// "Share…" in Calendar Accounts against the local fake of the maker's services: a calendar on
// the service opens the share dialog at once, a local one is moved onto the service first.
#include "account/client.h"
#include "app/appstate.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/sharemembersdialog.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "support/confirmedsignin.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "../app/serviceaccountfixture.h"
#include "../app/statefixture.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

const QString personalId = QStringLiteral("velmora-personal-default");

// The "Share…" entry of the calendar row showing `name`.
QAction *shareEntry(QWidget *dialog, const QString &name)
{
    // The label and the menu button are tied only by their common parent widget, so a row layout
    // that puts them in different containers makes this return null. Labels hidden within the
    // dialog are skipped.
    for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("calendarName"))) {
        if (label->text() != name || !label->isVisibleTo(dialog))
            continue;
        for (QToolButton *button : label->parentWidget()->findChildren<QToolButton *>()) {
            if (!button->menu())
                continue;
            for (QAction *action : button->menu()->actions()) {
                if (action->text() == u"Share…")
                    return action;
            }
        }
    }
    return nullptr;
}

// Compares the whole text of a label, not a part of it, and passes over hidden ones. It takes any
// widget, so the tests use it on Calendar Accounts and on the share dialog alike.
bool rowSays(QWidget *dialog, const QString &text)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisibleTo(dialog))
            return true;
    }
    return false;
}

// Null means that no share dialog was opened under `parent`, or that it has been deleted since.
VelAccount::ShareMembersDialog *shareDialog(QWidget *parent)
{
    return parent->findChild<VelAccount::ShareMembersDialog *>();
}

} // namespace

// Each test starts signed out, with a fresh state and service account from init(); tests that need
// the service call signIn() first. The dialogs are locals of the tests, so they are gone before
// cleanup() drops the state they work on.
class TestShareCalendar : public QObject
{
    Q_OBJECT

    ServiceAccountFixture m_account;
    std::unique_ptr<StateFixture> m_fixture;
    AppState *m_state = nullptr;
    QStringList m_messages;
    // Counts the calls of the callback handed to ManageSourcesDialog, which is how a test sees
    // that a full sync was asked for.
    int m_syncs = 0;

    void signIn()
    {
        QVERIFY(confirmedSignIn(m_state->accountClient->authClient(), m_account.service->issuePair("u1")));
        QVERIFY(m_state->accountClient->isAuthenticated());
        // The sign-in's own chain (calendar list, duplicates) settles first.
        QTest::qWait(300);
    }

    std::unique_ptr<ManageSourcesDialog> openDialog()
    {
        // The dialog has no parent; the returned pointer owns it, and resetting that pointer is
        // how a test closes Calendar Accounts for good.
        auto dialog = std::make_unique<ManageSourcesDialog>(SessionParts::accountDialogs(m_state),
                                                            [this] { ++m_syncs; }, nullptr);
        dialog->show();
        return dialog;
    }

    void share(ManageSourcesDialog &dialog, const QString &name)
    {
        QAction *entry = shareEntry(&dialog, name);
        // A failed check leaves this helper, so a missing entry is reported with the calendar's
        // name instead of being dereferenced below.
        QVERIFY2(entry, qPrintable(name));
        entry->trigger();
        QCoreApplication::processEvents();  // the menu's action arrives queued
    }

    // Event uploads are stored as usual and answered after 200 ms.
    void slowEventUploads()
    {
        FakeSyncService &sync = m_account.service->sync;
        // Set while handle() runs, so that this interceptor lets the request through if handle()
        // consults it again; without the flag it could call itself endlessly. It is shared because
        // the lambda may be copied.
        auto storing = std::make_shared<bool>(false);
        sync.intercept = [&sync, storing](const LocalHttpServer::Request &request, const QStringList &segments) {
            // An empty optional means "not answered here". value(2) gives an empty string for a
            // path with fewer segments, so short paths fall through too.
            if (*storing || request.method != "POST" || segments.value(2) != u"events")
                return std::optional<LocalHttpServer::Response>();
            *storing = true;
            LocalHttpServer::Response response = sync.handle(request, segments, QStringLiteral("u1"));
            *storing = false;
            // The event is already stored at this point; only the answer is late, which leaves the
            // tests a window in which the move is still under way.
            response.delayMs = 200;
            return std::optional(response);
        };
    }

    int syncRequests(const QString &tail) const
    {
        // Each match adds 1. "/calendars" counts "/sync/v1/calendars" but not
        // "/sync/v1/calendars/x/share", and an empty tail counts every request to the sync
        // service.
        int count = 0;
        for (const auto &request : m_account.service->requests())
            count += request.path.startsWith("/sync/v1/") && request.path.endsWith(tail);
        return count;
    }

private slots:
    void initTestCase()
    {
        m_account.install();
        // Messages are recorded as "title: text" instead of being shown, so a test compares them
        // as strings and no message box waits for a click.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            m_messages.append(title + ": " + text);
        };
    }

    void cleanupTestCase()
    {
        // The handler captures this object, so it must not stay installed after the tests.
        DialogMessages::handler() = {};
        m_account.uninstall();
    }

    void init()
    {
        m_fixture.reset();
        QVERIFY(m_account.reset());
        // Bob is the only member besides the signed-in Ann, so row 0 of the people to add is u2.
        m_account.service->group = {
            {"id", "g1"},
            {"name", "Family"},
            {"members", QJsonArray{QJsonObject{{"account_id", "u1"}, {"display_name", "Ann"}},
                                   QJsonObject{{"account_id", "u2"}, {"display_name", "Bob"}}}}};
        m_account.service->sync.users.insert("u2", {"bob@example.org", "Bob"});
        m_fixture = std::make_unique<StateFixture>();
        m_state = m_fixture->open();
        QVERIFY(m_fixture->initialized);
        m_messages.clear();
        m_syncs = 0;
    }

    void cleanup()
    {
        m_fixture.reset();
        // Checked after every test: a wait cursor set for a move must have been taken back,
        // however the move ended.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void signedOutSharesNothing()
    {
        auto dialog = openDialog();
        share(*dialog, "Personal");
        QCOMPARE(m_messages, QStringList{"Share Calendar: Sign in to Velmora to share calendars."});
        QVERIFY(!shareDialog(dialog.get()));
        QCOMPARE(syncRequests(""), 0);
    }

    // A calendar on the service opens its share dialog at once; sharing reaches the service and
    // starts a full sync.
    void calendarOnTheService()
    {
        signIn();
        std::optional<Calendar> personal = m_state->calendars->getById(personalId);
        QVERIFY(personal);
        // The calendar is put on both sides by hand, its url here and its entry on the fake
        // service, so sharing finds nothing to move.
        personal->url = "velmora://" + personalId;
        QVERIFY(m_state->calendars->update(*personal));
        m_account.service->sync.addCalendar(personalId, "Personal", "u1");
        // Signing in may already have asked for calendars, so the check below compares with this
        // count and not with zero.
        const int registrations = syncRequests("/calendars");

        auto dialog = openDialog();
        share(*dialog, "Personal");
        VelAccount::ShareMembersDialog *sharing = shareDialog(dialog.get());
        QVERIFY(sharing);
        QVERIFY(sharing->isVisible());
        QVERIFY(rowSays(sharing, "Sharing: Personal"));
        QCOMPARE(syncRequests("/calendars"), registrations);  // nothing moved

        // The first member that can be added, and the Share button of that row.
        auto *toAdd = sharing->findChild<VelAccount::ShareMemberList *>(QStringLiteral("peopleToAdd"));
        QVERIFY(toAdd);
        QTRY_VERIFY(toAdd->isVisibleTo(sharing) && !toAdd->rows().isEmpty());
        QTest::mouseClick(toAdd->viewport(), Qt::LeftButton, {}, toAdd->actionRect(0).center());
        QTRY_COMPARE(m_syncs, 1);
        const auto posts = m_account.service->requestsTo("/sync/v1/calendars/" + personalId + "/share");
        QCOMPARE(posts.size(), 1);
        // QJsonObject keeps its keys sorted, so "role" comes before "user_id" and the body can be
        // compared byte for byte.
        QCOMPARE(posts.at(0).body, QByteArray(R"({"role":"member","user_id":"u2"})"));
        sharing->close();
        QTRY_VERIFY(!shareDialog(dialog.get()));  // deleted on close
    }

    // A local calendar is moved onto the service (its events with it), then its dialog opens;
    // a second "Share…" meanwhile changes nothing.
    void localCalendarMovesFirst()
    {
        signIn();
        QVERIFY(m_state->events->insert(ServiceAccountFixture::event("lunch", personalId)));
        slowEventUploads();
        auto dialog = openDialog();
        share(*dialog, "Personal");
        // The cursor is set within the click itself, before any answer from the service, so no
        // waiting is needed here.
        QVERIFY(QApplication::overrideCursor());
        QTRY_VERIFY(rowSays(dialog.get(), "Preparing to share…"));
        // The delayed upload keeps the move running during this second click. The single request
        // to "/events" counted below shows that it started no second move.
        share(*dialog, "Personal");
        QTRY_VERIFY(shareDialog(dialog.get()));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!rowSays(dialog.get(), "Preparing to share…"));
        QCOMPARE(m_state->calendars->getById(personalId)->url, "velmora://" + personalId);
        QCOMPARE(m_account.service->sync.liveEvents(personalId).size(), 1);
        QCOMPARE(m_account.service->requestsTo("/sync/v1/calendars/" + personalId + "/events").size(), 1);
        QVERIFY(rowSays(shareDialog(dialog.get()), "Sharing: Personal"));
        QVERIFY(m_messages.isEmpty());
    }

    void failedMoveOpensNoDialog()
    {
        signIn();
        QVERIFY(m_state->events->insert(ServiceAccountFixture::event("lunch", personalId)));
        // Answers before anything is stored, so the upload of the event fails and the move cannot
        // complete.
        m_account.service->sync.intercept = [](const LocalHttpServer::Request &request, const QStringList &segments) {
            if (request.method == "POST" && segments.value(2) == u"events")
                return std::optional(jsonResponse(500, {{"error", "boom"}}));
            return std::optional<LocalHttpServer::Response>();
        };
        auto dialog = openDialog();
        share(*dialog, "Personal");
        QTRY_COMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith("Couldn't prepare calendar: "), qPrintable(m_messages.first()));
        QVERIFY(!shareDialog(dialog.get()));
        // The url changes only when the move succeeds; after a failure the calendar must still
        // count as local.
        QCOMPARE(m_state->calendars->getById(personalId)->url, "local://calendar/" + personalId);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Closing Calendar Accounts while the move waits for the service ends it: the calendar
    // stays on this device, nothing opens, nothing crashes.
    void closingDuringTheMove()
    {
        signIn();
        QVERIFY(m_state->events->insert(ServiceAccountFixture::event("lunch", personalId)));
        slowEventUploads();
        auto dialog = openDialog();
        share(*dialog, "Personal");
        // Once the upload has arrived its answer is still held back for 200 ms, so the dialog is
        // destroyed in the middle of the move.
        QTRY_COMPARE(m_account.service->requestsTo("/sync/v1/calendars/" + personalId + "/events").size(), 1);
        dialog.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Longer than the 200 ms delay, so a late answer has had its chance to change the url or
        // raise a message.
        QTest::qWait(400);
        QCOMPARE(m_state->calendars->getById(personalId)->url, "local://calendar/" + personalId);
        QVERIFY(m_messages.isEmpty());
    }
};

CALENDAR_TEST_MAIN(TestShareCalendar)
#include "tst_sharecalendar.moc"
