#include "mainwindowfixture.h"
#include "../app/serviceaccountfixture.h"
#include "support/modalscript.h"
#include "support/testmain.h"

#include "account/client.h"
#include "app/serviceuserguard.h"
#include "app/synccoordinator.h"
#include "dialogs/accountscreen.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/welcomedialog.h"
#include "mainwindow/windowactions.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>
#include <QUrlQuery>

using namespace VelAccount;

namespace {

const QString logoutPath = QStringLiteral("/api/v1/realms/velmora/auth/logout");

} // namespace

// The window's Velmora sign-in against the local fake of the account service, with a browser
// that plays the sign-in page's redirect.
class TestVelmoraAccount : public QObject
{
    Q_OBJECT

private:
    ServiceAccountFixture m_account;

    static QString statusText(MainWindow *window) { return window->statusBar()->currentMessage(); }

    bool signInFromTheMenu(WindowFixture &fixture)
    {
        fixture.window->actions()->velmoraAccount->trigger();
        return QTest::qWaitFor([&fixture] { return fixture.state->accountClient->isAuthenticated(); }, 5000);
    }

private slots:
    void initTestCase() { m_account.install(); }
    void cleanupTestCase() { m_account.uninstall(); }
    void init() { QVERIFY(m_account.reset()); }

    // The welcome is for a new user on a visible start: a start in the background leaves it for
    // later, and a signed-in user never sees it.
    void welcomeOnlyForSignedOutVisibleStart()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        int welcomes = 0;
        ModalScript script;
        script.then([&] {
            if (auto *welcome = ModalScript::modal<WelcomeDialog>()) {
                ++welcomes;
                welcome->reject();
            }
            return false; // keeps watching for the test's length
        });
        script.start();
        const QString seenKey = QStringLiteral("ui/firstLaunchSeen");

        window->showFirstLaunchIfNeeded(); // hidden, as after --background
        QTest::qWait(60);
        QCOMPARE(welcomes, 0);
        QVERIFY(!fixture.state->preferences->getBool(seenKey, false));

        QVERIFY(signInFromTheMenu(fixture));
        window->show();
        window->showFirstLaunchIfNeeded();
        QTest::qWait(60);
        QCOMPARE(welcomes, 0);
        QVERIFY(fixture.state->preferences->getBool(seenKey, false));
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
        QCOMPARE(m_account.browser.opened.size(), 1);
        const QUrlQuery page(m_account.browser.opened.first());
        QCOMPARE(page.queryItemValue("client_id"), QString(FakeAccountService::clientId));
        QVERIFY(QUrl(page.queryItemValue("redirect_uri", QUrl::FullyDecoded)).path() == u"/callback");
        QCOMPARE(page.queryItemValue("state").size(), 32); // 128 bits in hex
        QVERIFY(m_account.hasTokenEntries());
        QVERIFY(statusText(window).startsWith("Signed in to Velmora"));
        // Once the user is known, the status bar names the address that signed in.
        QTRY_COMPARE(statusText(window), QStringLiteral("Signed in to Velmora as ann@example.org"));
        QVERIFY(actions->signOut->isVisible());
        QCOMPARE(actions->velmoraAccount->statusTip(), QStringLiteral("Manage your account"));

        // A restart over the same credential store starts signed in, without the browser.
        window = fixture.reopen();
        QVERIFY(fixture.state->accountClient->isAuthenticated());
        QVERIFY(window->actions()->signOut->isVisible());
        QCOMPARE(m_account.browser.opened.size(), 1);

        window->actions()->signOut->trigger();
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
        QCOMPARE(statusText(window), QStringLiteral("Signed out of Velmora"));
        QVERIFY(!window->actions()->signOut->isVisible());
        QVERIFY(!m_account.hasTokenEntries());
        QTRY_COMPARE(m_account.service->requestsTo(logoutPath).size(), 1);
        fixture.reopen();
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
    }

    void failedSignInSaysWhy()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        m_account.browser.dropTokens = true;
        window->actions()->velmoraAccount->trigger();
        QTRY_COMPARE(statusText(window), QStringLiteral("Velmora sign-in failed: No tokens received"));
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
        QVERIFY(!window->actions()->signOut->isVisible());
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
            script.then(chooseVelmora).then([this] { return !m_account.browser.opened.isEmpty(); }).then(closeDialog).start();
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
        QCOMPARE(m_account.browser.opened.size(), 1);
        DialogMessages::handler() = nullptr;
    }

    // Signed in, "Velmora Account…" opens the one account window, filled and refreshed at each
    // opening; its Sign Out signs out and leaves it showing what it has.
    void accountWindowWhileSignedIn()
    {
        WindowFixture fixture;
        MainWindow *window = fixture.open();
        QVERIFY(signInFromTheMenu(fixture));
        const auto accountWindows = [] {
            QList<AccountScreen *> found;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *screen = qobject_cast<AccountScreen *>(widget))
                    found.append(screen);
            }
            return found;
        };
        QVERIFY(accountWindows().isEmpty());
        window->actions()->velmoraAccount->trigger();
        QCOMPARE(accountWindows().size(), 1);
        AccountScreen *screen = accountWindows().first();
        QVERIFY(screen->isVisible());
        QVERIFY(!screen->parent());
        QCOMPARE(screen->windowTitle(), QStringLiteral("Velmora Account"));
        QCOMPARE(screen->size(), QSize(640, 560));
        const auto shows = [screen](const QString &text) {
            for (QLabel *label : screen->findChildren<QLabel *>()) {
                if (label->text() == text && label->isVisibleTo(screen))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(shows("ann@example.org"));
        const int profileLoads = m_account.service->requestsTo("/api/v1/realms/velmora/users/me").size();

        screen->close();
        window->actions()->velmoraAccount->trigger();
        QCOMPARE(accountWindows(), QList<AccountScreen *>{screen});
        QVERIFY(screen->isVisible());
        QTRY_COMPARE(m_account.service->requestsTo("/api/v1/realms/velmora/users/me").size(), profileLoads + 1);

        for (QPushButton *button : screen->findChildren<QPushButton *>()) {
            if (button->text() == u"Sign Out")
                button->click();
        }
        QVERIFY(!fixture.state->accountClient->isAuthenticated());
        QVERIFY(screen->isVisible());
        QVERIFY(shows("ann@example.org"));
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
        QSignalSpy firstSync(state->sync, &SyncCoordinator::syncNowRequested);
        QVERIFY(signInFromTheMenu(fixture));
        QTRY_VERIFY(state->serviceUser->isUserConfirmed());
        // The sign-in chain (calendar list, duplicates) ends in a full sync.
        QTRY_VERIFY(!firstSync.isEmpty());

        QVERIFY(ServiceAccountFixture::addServiceCalendars(state));
        window->actions()->signOut->trigger();

        m_account.service->setSignInUser("u2");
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
            QCOMPARE(state->calendars->getById(QStringLiteral("velmora-personal-default"))->url, QString("local://calendar/velmora-personal-default"));
            QVERIFY(state->events->getForCalendar(QStringLiteral("velmora-personal-default")).isEmpty());
            QVERIFY(state->events->getForCalendar("work").isEmpty());
            QTRY_COMPARE(syncs.size(), 1);  // after the sign-in chain
        } else {
            QTRY_VERIFY(!state->accountClient->isAuthenticated());
            QCOMPARE(state->calendars->getById("work")->url, QString("velmora://work"));
            QCOMPARE(state->calendars->getById(QStringLiteral("velmora-personal-default"))->url, QString("velmora://velmora-personal-default"));
            QCOMPARE(state->events->getForCalendar(QStringLiteral("velmora-personal-default")).size(), 1);
            QCOMPARE(state->events->getForCalendar("work").size(), 1);
            QCOMPARE(state->preferences->get("account/lastUserId", QString()), QString("u1"));
            QVERIFY(syncs.isEmpty());
        }
    }
};

CALENDAR_TEST_MAIN(TestVelmoraAccount)
#include "tst_velmoraaccount.moc"
