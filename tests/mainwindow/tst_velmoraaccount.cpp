#include "mainwindowfixture.h"
#include "support/fakeaccountservice.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/serviceuserguard.h"
#include "app/synccoordinator.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/dialogmessages.h"
#include "mainwindow/windowactions.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <QUrlQuery>

using namespace VelAccount;

namespace {

const QString logoutPath = QStringLiteral("/api/v1/realms/velmora/auth/logout");

Event makeEvent(const QString &id, const QString &calendarId)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(3600);
    return event;
}

} // namespace

// The window's Velmora sign-in against the local fake of the account service, with a browser
// that plays the sign-in page's redirect.
class TestVelmoraAccount : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<FakeAccountService> m_service;
    SignInBrowser m_browser;

    static QString statusText(MainWindow *window) { return window->statusBar()->currentMessage(); }

    bool signInFromTheMenu(WindowFixture &fixture)
    {
        fixture.window->actions()->velmoraAccount->trigger();
        return QTest::qWaitFor([&fixture] { return fixture.state->accountClient->isAuthenticated(); }, 5000);
    }

    bool hasTokenEntries() const
    {
        for (const QString &target : m_vault->keys()) {
            if (target.contains("velmora_access_token") || target.contains("velmora_refresh_token"))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<InMemoryTokenStore>(serviceId, m_vault);
        });
        QDesktopServices::setUrlHandler("http", &m_browser, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("http");
        CredentialManagerTokenStore::setFactoryForTesting({});
    }

    void init()
    {
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->addUser({"u2", "bob@example.org", "Bob"});
        m_browser.service = m_service.get();
        m_browser.opened.clear();
        qputenv("AUTH_API_URL", m_service->authBaseUrl().toUtf8());
        qputenv("ACCOUNT_API_URL", m_service->accountApiUrl().toUtf8());
        qputenv("SYNC_API_URL", m_service->syncApiUrl().toEncoded());
        qputenv("AUTH_CLIENT_ID", FakeAccountService::clientId);
    }

    // Sign-in from the File menu, a restart that stays signed in, and Sign Out.
    void signInFromTheWindowLastsUntilSignOut()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        WindowActions *actions = window->actions();
        QVERIFY(!actions->signOut->isVisible());
        QCOMPARE(actions->velmoraAccount->statusTip(), QStringLiteral("Sign in or sign up"));

        QVERIFY(signInFromTheMenu(fixture));
        QCOMPARE(m_browser.opened.size(), 1);
        const QUrlQuery page(m_browser.opened.first());
        QCOMPARE(page.queryItemValue("client_id"), QString(FakeAccountService::clientId));
        QVERIFY(QUrl(page.queryItemValue("redirect_uri", QUrl::FullyDecoded)).path() == u"/callback");
        QCOMPARE(page.queryItemValue("state").size(), 32); // 128 bits in hex
        QVERIFY(hasTokenEntries());
        QVERIFY(statusText(window).startsWith("Signed in to Velmora"));
        // Once the user is known, the status bar names the address that signed in.
        QTRY_COMPARE(statusText(window), QStringLiteral("Signed in to Velmora as ann@example.org"));
        QVERIFY(actions->signOut->isVisible());
        QCOMPARE(actions->velmoraAccount->statusTip(), QStringLiteral("Manage your account"));

        // A restart over the same credential store starts signed in, without the browser.
        window = fixture.reopen();
        QVERIFY(fixture.state->accountClient->isAuthenticated());
        QVERIFY(window->actions()->signOut->isVisible());
        QCOMPARE(m_browser.opened.size(), 1);

        window->actions()->signOut->trigger();
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
        QCOMPARE(statusText(window), QStringLiteral("Signed out of Velmora"));
        QVERIFY(!window->actions()->signOut->isVisible());
        QVERIFY(!hasTokenEntries());
        QTRY_COMPARE(m_service->requestsTo(logoutPath).size(), 1);
        fixture.reopen();
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
    }

    void failedSignInSaysWhy()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        m_browser.dropTokens = true;
        window->actions()->velmoraAccount->trigger();
        QTRY_COMPARE(statusText(window), QStringLiteral("Velmora sign-in failed: No tokens received"));
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
        QVERIFY(!window->actions()->signOut->isVisible());
        m_browser.dropTokens = false;
    }

    // "Velmora…" of Calendar Accounts starts the same sign-in; signed in, it says so.
    void calendarAccountsEntry()
    {
        WindowFixture fixture;
        fixture.open();
        QStringList shown;
        DialogMessages::handler() = [&shown](QWidget *, QMessageBox::Icon, const QString &title, const QString &) {
            shown.append(title);
        };
        const auto chooseVelmora = [] {
            auto *dialog = ModalScript::modal<ManageSourcesDialog>();
            if (!dialog)
                return false;
            for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                if (!button->menu())
                    continue;
                for (QAction *action : button->menu()->actions()) {
                    if (action->text() == u"Velmora…") {
                        action->trigger();
                        return true;
                    }
                }
            }
            return false;
        };
        const auto closeDialog = [] {
            auto *dialog = ModalScript::modal<ManageSourcesDialog>();
            if (!dialog)
                return false;
            dialog->accept();
            return true;
        };
        {
            ModalScript script;
            script.then(chooseVelmora).then([this] { return !m_browser.opened.isEmpty(); }).then(closeDialog).start();
            fixture.window->openCalendarAccounts();
            QVERIFY(script.finished());
        }
        QTRY_VERIFY(fixture.state->accountClient->isAuthenticated());
        QVERIFY(shown.isEmpty());
        {
            ModalScript script;
            script.then(chooseVelmora).then([&shown] { return !shown.isEmpty(); }).then(closeDialog).start();
            fixture.window->openCalendarAccounts();
            QVERIFY(script.finished());
        }
        QCOMPARE(shown, QStringList{"Velmora account ready"});
        QCOMPARE(m_browser.opened.size(), 1);
        DialogMessages::handler() = nullptr;
    }

    // One user's service data never flows into another user's account: the second user's
    // sign-in syncs nothing until the question is answered.
    void anotherUserIsAskedFirst_data()
    {
        QTest::addColumn<bool>("continueAsNew");
        QTest::newRow("continue") << true;
        QTest::newRow("sign out") << false;
    }

    void anotherUserIsAskedFirst()
    {
        QFETCH(bool, continueAsNew);
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        AppState *state = fixture.state;
        QVERIFY(signInFromTheMenu(fixture));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());

        // The first user's service data on this device.
        Calendar personal = *state->calendars->getById("velmora-personal-default");
        personal.url = "velmora://velmora-personal-default";
        personal.syncToken = "cursor-1";
        QVERIFY(state->calendars->update(personal));
        QVERIFY(state->events->insert(makeEvent("unsent", personal.id)));
        Calendar work = personal;
        work.id = "work";
        work.url = "velmora://work";
        work.isDefault = false;
        QVERIFY(state->calendars->insert(work));
        QVERIFY(state->events->insert(makeEvent("meeting", "work")));
        window->actions()->signOut->trigger();

        m_service->setSignInUser("u2");
        QSignalSpy syncs(state->sync, &SyncCoordinator::syncNowRequested);
        QString questionText;
        bool syncedBeforeTheAnswer = true;
        ModalScript script;
        script.then([&] {
            auto *box = ModalScript::modal<QMessageBox>();
            if (!box)
                return false;
            questionText = box->text();
            syncedBeforeTheAnswer = !syncs.isEmpty();
            return ModalScript::click(box, continueAsNew ? QStringLiteral("Continue as bob@example.org")
                                                         : QStringLiteral("Sign out"));
        });
        script.start();
        QVERIFY(signInFromTheMenu(fixture));
        QTRY_VERIFY(script.finished());
        QVERIFY(!syncedBeforeTheAnswer);
        QVERIFY(questionText.contains("bob@example.org"));
        QVERIFY(questionText.contains("ann@example.org"));

        if (continueAsNew) {
            QTRY_VERIFY(state->serviceUser->isUserConfirmed());
            QVERIFY(!state->calendars->getById("work"));
            QCOMPARE(state->calendars->getById(personal.id)->url, QString("local://calendar/velmora-personal-default"));
            QVERIFY(state->events->getForCalendar(personal.id).isEmpty());
            QVERIFY(state->events->getForCalendar("work").isEmpty());
            QCOMPARE(syncs.size(), 1);
        } else {
            QTRY_VERIFY(!state->accountClient->isAuthenticated());
            QCOMPARE(state->calendars->getById("work")->url, QString("velmora://work"));
            QCOMPARE(state->calendars->getById(personal.id)->url, QString("velmora://velmora-personal-default"));
            QCOMPARE(state->events->getForCalendar(personal.id).size(), 1);
            QCOMPARE(state->events->getForCalendar("work").size(), 1);
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));
            QVERIFY(syncs.isEmpty());
        }
    }
};

CALENDAR_TEST_MAIN(TestVelmoraAccount)
#include "tst_velmoraaccount.moc"
