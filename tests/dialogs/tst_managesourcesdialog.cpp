/*
 * Drives the dialog that lists accounts and calendars as a user would, through its rows, their
 * menus and the boxes that follow, then checks the repositories, the stored secrets and what the
 * servers were asked. Every test gets a fresh application state and secret vault from init.
 * Messages and the yes/no questions of the forms port are caught by hooks set in initTestCase,
 * while other modal boxes are answered by a ModalScript started before the menu entry is
 * triggered. Tests that need a slow, silent or absent keyring swap the token store factory and
 * restore it by calling initTestCase again from a scope guard.
 */
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/appstate.h"
#include "app/feedlogin.h"
#include "app/paths.h"
#include "app/syncdriver.h"
#include "caldav/caldavorigins.h"
#include "dialogs/caldavconnectiondialog.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "model/event.h"
#include "model/task.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/storedtext.h"
#include "storage/taskrepository.h"
#include "support/davreplies.h"
#include "support/keyringstandin.h"
#include "support/localhttpserver.h"
#include "support/modalscript.h"
#include "support/radicaleserver.h"
#include "support/recordinglistener.h"
#include "support/removalanswers.h"
#include "support/secretservicesession.h"
#include "support/sessionparts.h"
#include "support/slowkeyring.h"
#include "support/stallingproxy.h"
#include "support/testmain.h"
#include "views/formsport.h"
#include "../app/statefixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTranslator>
#include <QTest>
#include <QToolButton>

namespace {

// Account the opened state already holds, shown as "Velmora" with the calendar "Personal"; tests
// use it without inserting it.
const QString localAccountId = QStringLiteral("personal-local-account");

// What the list shows, top to bottom: account and calendar names, "-" for a separator and
// "(empty)" for the empty-state label.
QStringList listed(ManageSourcesDialog &dialog)
{
    QStringList rows;
    // Walks the layout rather than findChildren, because the order on screen is what the callers
    // compare.
    QLayout *layout = dialog.findChild<QWidget *>(QStringLiteral("accountsListHost"))->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // A layout item that is a spacer or a nested layout has no widget, so it is passed over.
        QWidget *widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        // Rows are told apart by object name. Calendar names get two leading spaces, so an account
        // "Alpha" with a calendar "One" yields "Alpha", "  One" and the two kinds cannot be
        // confused in a comparison.
        if (widget->objectName() == u"accountSeparator")
            rows << QStringLiteral("-");
        else if (widget->objectName() == u"accountsEmpty")
            rows << QStringLiteral("(empty)");
        else if (auto *name = widget->findChild<QLabel *>(QStringLiteral("accountName")))
            rows << name->text();
        else if (auto *name = widget->findChild<QLabel *>(QStringLiteral("calendarName")))
            rows << QStringLiteral("  ") + name->text();
    }
    return rows;
}

// The live row widget whose name label reads `name`.
QWidget *row(ManageSourcesDialog &dialog, const QString &name)
{
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        // The hidden check passes over a row that has been replaced but not deleted yet. isHidden
        // is used because isVisible is also false for the children of a window that has not been
        // shown.
        if ((label->objectName() == u"accountName" || label->objectName() == u"calendarName") && label->text() == name
            && !label->parentWidget()->isHidden())
            return label->parentWidget();
    }
    // Most callers use the result without a check, so the name they pass has to be in the list at
    // that moment.
    return nullptr;
}

// Collects the entries of every menu button in the row without opening a menu. Separators become
// "|", so an expected list also fixes how the entries are grouped; a row without a menu gives an
// empty list.
QStringList menuEntries(QWidget *row)
{
    QStringList entries;
    for (QToolButton *button : row->findChildren<QToolButton *>())
        if (button->menu())
            for (QAction *action : button->menu()->actions())
                entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return entries;
}

// Fires the action directly instead of clicking through an open menu. A handler that opens a modal
// box may not return until the box is answered, so callers start their ModalScript first. An entry
// that does not exist triggers nothing and reports nothing; only the caller's next check can
// notice.
void trigger(QWidget *row, const QString &entry)
{
    for (QToolButton *button : row->findChildren<QToolButton *>())
        if (button->menu())
            for (QAction *action : button->menu()->actions())
                if (action->text() == entry)
                    action->trigger();
}

// Builds a row for the account repository that is enough for the list. Tests that talk to a server
// replace the server address, and where it matters the user name, before inserting it.
Account account(const QString &id, const QString &name, AccountKind type)
{
    Account a;
    a.id = id;
    a.name = name;
    a.type = type;
    // The .invalid top-level domain is reserved and does not resolve, so an account left with this
    // address cannot reach a real host.
    a.serverUrl = QStringLiteral("https://dav.example.invalid/");
    a.username = QStringLiteral("user");
    a.createdAt = a.updatedAt = QDateTime::currentDateTimeUtc();
    return a;
}

// A keyring that does not answer: every look-up ends as the platform store's does once its
// time is up, and nothing is stored.
class SilentKeyring : public VelAccount::TokenStore
{
public:
    // Unavailable means that there was no answer, which is different from an answer that the key
    // is absent; removeWithoutPasswordSendsNothing depends on that difference.
    Lookup lookup(const QString &) override { return Lookup{Found::Unavailable, {}}; }
    std::optional<QString> load(const QString &) override { return std::nullopt; }
    bool save(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return false; }
};

// A pending event of `calendarId` that the server has not got yet.
Event pendingEvent(const QString &id, const QString &calendarId)
{
    Event event;
    event.id = id;
    // With id and uid equal, a test can look for the event on the server by the id it chose, as in
    // "written-before-remove.ics".
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(3600);
    // Pending puts the event among those getPending returns, which is how a test sees that it
    // still waits to be sent, and later that it was.
    event.syncStatus = SyncStatus::Pending;
    event.created = event.lastModified = QDateTime::currentDateTimeUtc();
    return event;
}

// Builds a calendar that belongs to no server. Tests that need one on a server replace the url,
// and set syncEnabled where the calendar is to be synced.
Calendar calendar(const QString &id, const QString &accountId, const QString &name)
{
    Calendar c;
    c.id = id;
    c.accountId = accountId;
    c.url = QStringLiteral("local://calendar/") + id;
    c.name = name;
    c.createdAt = c.updatedAt = QDateTime::currentDateTimeUtc();
    return c;
}

} // namespace

// Qt Test runs each private slot as a test, with the matching _data slot supplying its rows, and
// runs init and cleanup around every row. Helpers therefore belong outside the private slots
// section, or they would be taken for tests.
class TestManageSourcesDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> fixture;
    // Set from the fixture in init and not to be used once cleanup has reset the fixture.
    AppState *state = nullptr;
    // Shared by the in-memory stores the factory makes. A store is often just a temporary, so a
    // secret saved through one is found by the next only because both hold this vault.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    // Messages and questions are kept as "title: text" in the order they came, so one comparison
    // covers both parts and also shows that nothing else was said.
    QStringList messages;
    QStringList questions;
    // What the question hook replies. It starts as No for every test, so a removal goes ahead only
    // where the test asks for it.
    QMessageBox::StandardButton answer = QMessageBox::No;

    // Makes a new store through whatever factory is installed at that moment. After a test has
    // swapped the factory, this returns the slow or silent store too, which is why several tests
    // save their secrets before the swap.
    std::unique_ptr<VelAccount::TokenStore> store()
    {
        return VelAccount::CredentialManagerTokenStore::make(applicationId());
    }

private slots:
    // Also called by hand from scope guards to put the normal factory back. It only assigns hooks,
    // so running it again in the middle of the run changes nothing else.
    void initTestCase()
    {
        // Within a Secret Service session the platform's own store stays in place, so the same
        // test body then runs against the real service.
        if (!SecretServiceSession::inSecretServiceSession()) {
            // The lambda reads the vault member at each call rather than copying it now, so the
            // vault that init creates for the next test is picked up without installing the
            // factory again.
            VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
            });
        }
        // Records the message and returns at once. A real message box would wait for a click that
        // nobody gives and stop the test.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            messages << title + QStringLiteral(": ") + text;
        };
        // Answers the questions asked through this port, such as the first one of "Remove
        // account…". Boxes opened in other ways do not come here and need a ModalScript.
        formsPort().question = [this](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                      QMessageBox::StandardButton) {
            questions << title + QStringLiteral(": ") + text;
            return answer;
        };
    }

    // The hooks outlive the test object and capture it, so they are emptied before it is
    // destroyed.
    void cleanupTestCase()
    {
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        DialogMessages::handler() = {};
        formsPort().question = nullptr;
    }

    void init()
    {
        // The new vault comes before the state is opened, so a secret looked up during opening
        // cannot come from the previous test.
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        messages.clear();
        questions.clear();
        answer = QMessageBox::No;
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        // A check that fails in init makes Qt Test skip the test function, so no test runs on a
        // state that did not open.
        QVERIFY(fixture->initialized);
    }

    // The dialogs are locals of the test functions and so are destroyed before the state they work
    // on.
    void cleanup() { fixture.reset(); }

    // Keeps one dialog alive while the repositories change beneath it. The comparisons do not
    // wait, so the list has to be up to date by the time insert or remove returns.
    void listFollowsTheRepositories()
    {
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        QCOMPARE(listed(dialog), (QStringList{"Velmora", "  Personal"}));

        // Beta goes in before Alpha and "Two" before "One", so the expected list can only come out
        // if the dialog orders the rows itself. The "<i>" in the name would turn into italics if
        // the label guessed the text format.
        QVERIFY(state->accounts->insert(account("b", "Beta <i>", AccountKind::Webcal)));
        QVERIFY(state->calendars->insert(calendar("b1", "b", "Feed")));
        QVERIFY(state->accounts->insert(account("a", "Alpha", AccountKind::CalDav)));
        QVERIFY(state->calendars->insert(calendar("a2", "a", "Two")));
        QVERIFY(state->calendars->insert(calendar("a1", "a", "One")));
        QCOMPARE(listed(dialog), (QStringList{"Alpha", "  One", "  Two", "-", "Beta <i>", "  Feed", "-", "Velmora",
                                              "  Personal"}));
        // Names from outside are plain text.
        QCOMPARE(row(dialog, "Beta <i>")->findChild<QLabel *>("accountName")->textFormat(), Qt::PlainText);
        // The calendars of this device show a computer, those of a server a cloud.
        QCOMPARE(row(dialog, "Velmora")->findChild<QLabel *>("accountAvatar")->text(), QString(QChar(0xE30A)));
        QCOMPARE(row(dialog, "Alpha")->findChild<QLabel *>("accountAvatar")->text(), QString(QChar(0xE2BD)));

        // Only accounts are removed here, yet the list must end with the empty label alone, so no
        // calendar row or separator may be left behind.
        for (const Account &each : state->accounts->getAll())
            QVERIFY(state->accounts->remove(each.id));
        QCOMPARE(listed(dialog), QStringList{"(empty)"});
    }

    // What the keyring holds is read off the GUI thread: the line shows what it said once it
    // answered, and says when there is no keyring to keep a password in.
    void statusLine_data()
    {
        QTest::addColumn<AccountKind>("type");
        QTest::addColumn<bool>("enabled");
        // The state stored with the account and the answer of the keyring are separate columns
        // because the line under the name is made from both.
        QTest::addColumn<AccountState>("accountState");
        QTest::addColumn<bool>("hasRefreshToken");
        QTest::addColumn<KeyringStandIn::Found>("keyring");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warns");
        // Short name for the ordinary case, in which the keyring answers look-ups.
        const auto answers = KeyringStandIn::Found::Value;
        QTest::newRow("google without tokens") << AccountKind::Google << true << AccountState::None << false << answers
                                               << "Google · sign in needed" << true;
        QTest::newRow("google signed in")
            << AccountKind::Google << true << AccountState::None << true << answers << "Google" << false;
        // A keyring that gives no answer does not prove that the sign-in is missing, so the line
        // must not ask for a new one.
        QTest::newRow("google, keyring silent") << AccountKind::Google << true << AccountState::None << true
                                                << KeyringStandIn::Found::Unavailable << "Google" << false;
        // A refresh token is stored here, but the recorded refusal outweighs it.
        QTest::newRow("microsoft refused") << AccountKind::Microsoft << true << AccountState::SignInRequired << true
                                           << answers << "Microsoft · sign in needed" << true;
        QTest::newRow("zoho without password") << AccountKind::Zoho << true << AccountState::PasswordMissing << false
                                               << answers << "Zoho · password needed" << true;
        // NoStore, unlike Unavailable, means that there is nowhere to keep a password, so the line
        // gives that reason besides asking for the password.
        QTest::newRow("zoho without keyring")
            << AccountKind::Zoho << true << AccountState::PasswordMissing << false << KeyringStandIn::Found::NoStore
            << "Zoho · password needed: no system keyring (Secret Service) is available to keep it" << true;
        // A disabled account gives no warning, although its state still says that the password is
        // missing.
        QTest::newRow("zoho disabled")
            << AccountKind::Zoho << false << AccountState::PasswordMissing << false << answers << "Zoho" << false;
        QTest::newRow("caldav")
            << AccountKind::CalDav << true << AccountState::None << false << answers << "CalDAV Server" << false;
        QTest::newRow("caldav from another device")
            << AccountKind::CalDav << true << AccountState::ConfirmConnection << false << answers
            << "CalDAV Server · from another device, not connected yet" << true;
        QTest::newRow("caldav removed elsewhere")
            << AccountKind::CalDav << true << AccountState::RemovedOnOtherDevice << false << answers
            << "CalDAV Server · removed on another device, holds unsent changes" << true;
        // A type the program does not know is shown by the text stored for it, not by a made-up
        // label.
        QTest::newRow("unknown type")
            << AccountKind::Unknown << true << AccountState::None << false << answers << "exchange" << false;
    }

    void statusLine()
    {
        QFETCH(AccountKind, type);
        QFETCH(bool, enabled);
        QFETCH(AccountState, accountState);
        QFETCH(bool, hasRefreshToken);
        QFETCH(KeyringStandIn::Found, keyring);
        QFETCH(QString, expected);
        Account a = account("x", "Account X", type);
        if (type == AccountKind::Unknown)
            a.unknownTypeText = QStringLiteral("exchange");
        a.enabled = enabled;
        a.state = accountState;
        QVERIFY(state->accounts->insert(a));
        if (hasRefreshToken)
            store()->save(accountKindText(type) + QStringLiteral("-tokens-x"),
                          R"({"access_token":"a","refresh_token":"r","expires_at":""})");
        // Atomic and shared, because the look-ups run on another thread than the test and the
        // stores must be able to read it for as long as they exist. It hides the member of the
        // same name within this function.
        auto answer = std::make_shared<std::atomic<KeyringStandIn::Found>>(keyring);
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, answer](const QString &serviceId) {
            return std::make_unique<KeyringStandIn>(vault, answer, serviceId);
        });
        // Declared before the dialog, so it runs after the dialog is gone, and it also runs when a
        // failed check leaves the function early.
        const auto restore = qScopeGuard([this] { initTestCase(); });
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        // Looks the row up anew at each call, since an answer from the keyring may rebuild the row
        // and leave an earlier label pointer stale.
        const auto status = [&dialog] { return row(dialog, "Account X")->findChild<QLabel *>("accountStatus"); };
        QTRY_COMPARE(status()->text(), expected);
        // Where the expected text is already there before the keyring answers, the waiting
        // comparison passes at once. This pause and the second comparison catch an answer that
        // wrongly changes the line afterwards.
        QTest::qWait(100);
        QCOMPARE(status()->text(), expected);
        // Compares with the "warns" column: the amber colour has to be present for a warning and
        // absent otherwise.
        QTEST(status()->styleSheet().contains(u"#F59E0B"), "warns");
    }

    // A keyring that does not answer holds neither the window nor the dialog: the list reads the
    // sign-ins, "Refresh calendars" the password and "Remove account…" of a Google account removes
    // its secrets off the GUI thread, while a timer of the window goes on firing.
    void keyringCallsDoNotHoldTheWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("list") << "list";
        QTest::newRow("refresh calendars") << "refresh";
        QTest::newRow("remove a google account") << "remove";
    }

    // Counts the ticks of a timer while the keyring is held silent. If a keyring call ran on the
    // GUI thread the timer could not fire, and guiThreadCalls would show the call as well.
    void keyringCallsDoNotHoldTheWindow()
    {
        QFETCH(QString, action);
        Account alpha = account("a", "Alpha", AccountKind::CalDav);
        // A loopback address keeps "Refresh calendars" from reaching for an outside host.
        alpha.serverUrl = QStringLiteral("https://127.0.0.1:9/");
        QVERIFY(state->accounts->insert(alpha));
        QVERIFY(state->accounts->insert(account("g", "Gamma", AccountKind::Google)));
        // Both secrets are saved before the slow factory goes in, so saving them does not count as
        // a keyring call on the GUI thread.
        QVERIFY(store()->save("caldav-password-a", "pw"));
        QVERIFY(store()->save("google-tokens-g", "{}"));
        auto hold = std::make_shared<SlowKeyring::Hold>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        // Locals are destroyed in reverse order, so the dialog goes first and this guard last. In
        // the "list" and "refresh" rows the keyring is still silent at that point, which means
        // that closing the dialog with a call under way is exercised too. The answer then lets the
        // waiting calls end before the factory is put back.
        const auto restore = qScopeGuard([this, hold] {
            hold->answer();
            initTestCase();
        });
        // Optional because counting has to start at a different moment for each action, just after
        // the keyring falls silent.
        std::optional<TicksWhileKeyringHeld> ticks;
        // The dialog asks for the sign-ins as soon as it is built, so for this row the keyring
        // must be silent beforehand.
        if (action == u"list") {
            hold->silent = true;
            ticks.emplace(hold);
        }
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        if (action == u"refresh") {
            hold->silent = true;
            ticks.emplace(hold);
            trigger(row(dialog, "Alpha"), "Refresh calendars");
        }
        if (action == u"remove") {
            // The first question goes through the hook and takes this answer; the second one is a
            // dialog that wants a typed word, which the script below supplies.
            answer = QMessageBox::Yes;
            ModalScript script;
            script.then([] {
                auto *sure = ModalScript::modal<QDialog>();
                // A step returns false as long as the dialog it waits for is not the one in front.
                if (!sure || sure->windowTitle() != u"Are you sure?")
                    return false;
                sure->findChild<QLineEdit *>()->setText("DELETE");
                return ModalScript::click(sure, "Delete Permanently");
            });
            hold->silent = true;
            ticks.emplace(hold);
            script.start();
            trigger(row(dialog, "Gamma"), "Remove account…");
            QTRY_VERIFY(script.finished());
            // The account is gone although the keyring has not answered yet, so removing the row
            // does not wait for its secrets.
            QVERIFY(!state->accounts->getById("g"));
        }
        QTRY_VERIFY(ticks->ticks >= 5);
        // The ticks alone could pass if a call on the GUI thread were merely short; this count
        // rules such a call out.
        QCOMPARE(hold->guiThreadCalls.load(), 0);
        QVERIFY(messages.isEmpty());
        if (action == u"remove") {
            hold->answer();
            // Asks the vault directly, because store() would go through the slow keyring and make
            // the call from this thread.
            QTRY_VERIFY(!vault->contains(VelAccount::credentialTarget(applicationId(), "google-tokens-g")));
        }
    }

    // An account whose calendars could not be looked up says why while it has none.
    void failedDiscoveryShownWhileNoCalendars()
    {
        // The state stays at its default, so the text on the line can only come from
        // lastSyncError.
        Account a = account("x", "Account X", AccountKind::CalDav);
        a.lastSyncError = QStringLiteral("Its calendars could not be found: HTTP 401");
        QVERIFY(state->accounts->insert(a));
        {
            ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
            auto *status = row(dialog, "Account X")->findChild<QLabel *>("accountStatus");
            QCOMPARE(status->text(), QString("CalDAV Server · Its calendars could not be found: HTTP 401"));
            QVERIFY(status->styleSheet().contains(u"#F59E0B"));
        }
        // The stored error is not cleared. Having a calendar is alone enough to hide it, which the
        // second dialog shows for the same account.
        QVERIFY(state->calendars->insert(calendar("x-cal", "x", "Found later")));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        QCOMPARE(row(dialog, "Account X")->findChild<QLabel *>("accountStatus")->text(), QString("CalDAV Server"));
    }

    // The stored state is the untranslated code; the dialog recognises it in any language.
    void passwordNeededShownInGerman()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/calendar_de.qm")));
        QCoreApplication::installTranslator(&german);
        // Declared after the translator, so the translator is taken out of the application before
        // it is destroyed, also when a check fails.
        const auto removeGerman = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Account a = account("x", "Account X", AccountKind::Zoho);
        a.state = AccountState::PasswordMissing;
        QVERIFY(state->accounts->insert(a));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        auto *status = row(dialog, "Account X")->findChild<QLabel *>("accountStatus");
        // Only the ending is compared, because the translated part is what matters here, not the
        // provider name in front of it.
        QVERIFY2(status->text().endsWith(QStringLiteral(" · Passwort nötig")), qPrintable(status->text()));
        QVERIFY(status->styleSheet().contains(u"#F59E0B"));
    }

    void accountMenu_data()
    {
        QTest::addColumn<AccountKind>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("entries");
        // The middle part shared by all the menus: the two move entries between separators.
        const QStringList order{"|", "Move up", "Move down", "|"};
        QTest::newRow("caldav") << AccountKind::CalDav << "c"
                                << QStringList{"Sync now", "Refresh calendars", "Edit account…", "Add calendar…"} + order
                                       + QStringList{"Remove account…"};
        // There is no "Sync now" and no "Sign in…" for this account, only the entries for editing,
        // ordering and removing it.
        QTest::newRow("icloud") << AccountKind::ICloud << "i" << QStringList{"Edit account…"} + order + QStringList{"Remove account…"};
        QTest::newRow("google signed out")
            << AccountKind::Google << "g" << QStringList{"Sign in…", "Edit account…"} + order + QStringList{"Remove account…"};
        QTest::newRow("webcal") << AccountKind::Webcal << "w"
                                << QStringList{"Sync now", "Edit account…"} + order + QStringList{"Remove account…"};
        // The local account cannot be removed. Its list therefore ends with the separator from the
        // shared part, while the other Velmora account below does get the remove entry.
        QTest::newRow("local account") << AccountKind::Velmora << localAccountId
                                       << QStringList{"Sync now", "Edit account…", "Add calendar…"} + order;
        QTest::newRow("other velmora") << AccountKind::Velmora << "v"
                                       << QStringList{"Sync now", "Edit account…", "Add calendar…"} + order
                                              + QStringList{"Remove account…"};
    }

    void accountMenu()
    {
        QFETCH(AccountKind, type);
        QFETCH(QString, id);
        // The local account comes with the state, so inserting it here would make a duplicate.
        if (id != localAccountId)
            QVERIFY(state->accounts->insert(account(id, "Menu Owner", type)));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        // Whether a sign-in is needed shows once the keyring answered.
        QFETCH(QStringList, entries);
        // Polls because a signed-out Google account gets its "Sign in…" entry only after the
        // look-up has found no tokens.
        QTRY_COMPARE(
            menuEntries(row(dialog, id == localAccountId ? QStringLiteral("Velmora") : QStringLiteral("Menu Owner"))),
            entries);
    }

    // An account from another device offers "Connect…" instead of syncing; nothing changes
    // until the user says yes to the server and user name it names.
    void accountFromAnotherDeviceConnectsAfterYes()
    {
        // A precondition checked on its own, so that a state without config sync fails here and
        // not later as a question that does not appear.
        QVERIFY(state->configSync);
        Account waiting = account("w", "Waiting", AccountKind::CalDav);
        waiting.serverUrl = QStringLiteral("http://127.0.0.1:9/dav/");
        waiting.state = AccountState::ConfirmConnection;
        QVERIFY(state->accounts->insert(waiting));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        const QStringList entries = menuEntries(row(dialog, "Waiting"));
        QVERIFY(entries.contains(QStringLiteral("Connect…")));
        QVERIFY(!entries.contains(QStringLiteral("Sync now")) && !entries.contains(QStringLiteral("Refresh calendars")));

        // No comes first, because the account stops waiting after a yes and the entry would have
        // nothing left to ask.
        for (const bool yes : {false, true}) {
            // Declared inside the loop, so the text from the first round cannot satisfy the
            // comparison in the second.
            QString question;
            ModalScript script;
            script.then([&] {
                auto *box = ModalScript::modal<QMessageBox>();
                if (!box)
                    return false;
                question = box->text();
                return ModalScript::click(box, yes ? QStringLiteral("&Yes") : QStringLiteral("&No"));
            });
            script.start();
            trigger(row(dialog, "Waiting"), "Connect…");
            QTRY_COMPARE(question, QStringLiteral("Connect to 127.0.0.1:9 as user?"));
            // After the yes it no longer waits (without a password it asks for one instead).
            QTRY_COMPARE(state->accounts->getById("w")->state != AccountState::ConfirmConnection, yes);
        }
    }

    void moveAndSyncEntries()
    {
        QVERIFY(state->accounts->insert(account("a", "Alpha", AccountKind::Webcal)));
        // Counts calls of the callback given to the dialog, which is what "Sync now" is expected
        // to use instead of syncing by itself.
        int syncs = 0;
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), [&syncs] { ++syncs; }, nullptr);
        const QStringList before = listed(dialog);
        QCOMPARE(before.first(), QStringLiteral("Alpha"));
        // Watches the repository instead of the list, so a move that wrote something without
        // changing the visible order would be noticed too.
        QSignalSpy changes(state->accounts, &AccountRepository::accountsChanged);
        trigger(row(dialog, "Alpha"), "Move up");
        // Gives a delayed change time to arrive; without the pause the zero below would prove
        // little.
        QTest::qWait(50);
        QCOMPARE(changes.size(), 0); // the first cannot move up
        trigger(row(dialog, "Velmora"), "Move down");
        QTest::qWait(50);
        QCOMPARE(changes.size(), 0); // the last cannot move down
        trigger(row(dialog, "Alpha"), "Move down");
        QTRY_COMPARE(listed(dialog), (QStringList{"Velmora", "  Personal", "-", "Alpha"}));
        // The row is looked up again, since the move has rebuilt the list.
        trigger(row(dialog, "Alpha"), "Sync now");
        QTRY_COMPARE(syncs, 1);
    }

    void visibilityAndDefault()
    {
        // A second calendar is needed because "Personal" is already the default and so does not
        // offer to become it.
        QVERIFY(state->calendars->insert(calendar("side", localAccountId, "Side")));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        QWidget *side = row(dialog, "Side");
        QVERIFY(menuEntries(side).contains("Set as default"));
        QVERIFY(!menuEntries(row(dialog, "Personal")).contains("Set as default"));
        bool pill = false;
        for (QLabel *label : row(dialog, "Personal")->findChildren<QLabel *>())
            pill = pill || label->text() == u"Default";
        QVERIFY(pill);

        // The eye: stored at once, the row rebuilt in italics, no default for a hidden calendar.
        QToolButton *eye = nullptr;
        // The eye is found as the checkable button of the row; checked means that the calendar is
        // shown.
        for (QToolButton *button : side->findChildren<QToolButton *>())
            if (button->isCheckable())
                eye = button;
        QVERIFY(eye && eye->isChecked());
        const QIcon shown = eye->icon();
        eye->click();
        // The button is still read after its own click has led to a new row. The old row may
        // therefore be hidden during the click, but must not be deleted until later.
        QVERIFY(eye->icon().cacheKey() != shown.cacheKey());
        QCOMPARE(state->calendars->getById("side")->isVisible, false);
        // row() passes over hidden rows, so this is the replacement; the comparison with the old
        // pointer proves that it was rebuilt.
        QWidget *hidden = row(dialog, "Side");
        QVERIFY(hidden != side);
        QVERIFY(hidden->findChild<QLabel *>("calendarName")->font().italic());
        QVERIFY(!menuEntries(hidden).contains("Set as default"));

        // Writes the visible flag straight to the repository with the same id. The menu entry used
        // next exists only if the open dialog notices the change.
        QVERIFY(state->calendars->update([] {
            Calendar c = calendar("side", localAccountId, "Side");
            c.isVisible = true;
            return c;
        }()));
        trigger(row(dialog, "Side"), "Set as default");
        QTRY_VERIFY(state->calendars->getById("side")->isDefault);
        // Setting a new default must also clear the flag on the old one, or two calendars would
        // claim it.
        QVERIFY(!state->calendars->getById("velmora-personal-default")->isDefault);
    }

    void removeCalendarAsksTwice_data()
    {
        QTest::addColumn<bool>("deleteInBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("removed");
        // Cancelling at either stage must keep the calendar, so each stage has its own row.
        QTest::newRow("cancel in the box") << false << "" << false;
        QTest::newRow("cancel when typing") << true << "" << false;
        // Surrounding spaces and letter case do not matter: "  delete " counts as DELETE.
        QTest::newRow("lower case with spaces") << true << "  delete " << true;
        // The whole word is compared, so text that merely begins with DELETE does not unlock the
        // button.
        QTest::newRow("DELETED is not DELETE") << true << "DELETED" << false;
    }

    // Removes a calendar with content through the box and the typed confirmation, then checks that
    // either everything went or nothing did.
    void removeCalendarAsksTwice()
    {
        QFETCH(bool, deleteInBox);
        QFETCH(QString, typed);
        QFETCH(bool, removed);
        QVERIFY(state->calendars->insert(calendar("trip", localAccountId, "Trip")));
        // Two events and one task, so the number in the question tells whether tasks are counted:
        // it has to say 2, not 3.
        for (int i = 0; i < 2; ++i) {
            Event event;
            event.id = QStringLiteral("ev%1").arg(i);
            event.uid = event.id;
            event.calendarId = "trip";
            event.title = "Flight";
            event.startTime = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
            event.created = event.lastModified = QDateTime::currentDateTimeUtc();
            QVERIFY(state->events->insert(event));
        }
        Task task;
        task.id = "t1";
        task.uid = "t1";
        task.calendarId = "trip";
        task.title = "Pack";
        QVERIFY(state->tasks->insert(task));

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        QString boxText;
        bool confirmEnabled = false;
        ModalScript script;
        script
            .then([&] {
                auto *box = ModalScript::modal<QMessageBox>();
                if (!box)
                    return false;
                boxText = box->text();
                return ModalScript::click(box, deleteInBox ? QStringLiteral("Delete") : QStringLiteral("Cancel"));
            })
            .then([&] {
                // After Cancel in the box no second dialog follows, so this step counts as done at
                // once; otherwise the script would wait for it and not finish.
                if (!deleteInBox)
                    return true;
                auto *sure = ModalScript::modal<QDialog>();
                if (!sure || sure->windowTitle() != u"Are you sure?")
                    return false;
                QPushButton *confirm = nullptr;
                for (QPushButton *button : sure->findChildren<QPushButton *>())
                    if (button->text() == u"Delete Permanently")
                        confirm = button;
                // The button must start out disabled. If it does not, this step is not completed
                // and the test fails at the wait for the script.
                if (confirm->isEnabled())
                    return false;
                sure->findChild<QLineEdit *>()->setText(typed);
                // setText notifies its listeners before it returns, so the state of the button can
                // be read straight away.
                confirmEnabled = confirm->isEnabled();
                if (confirmEnabled)
                    confirm->click();
                else
                    sure->reject();
                return true;
            });
        script.start();
        trigger(row(dialog, "Trip"), "Remove calendar…");
        QTRY_VERIFY(script.finished());
        // Lets work that was queued when the dialog closed run before the repositories are read.
        QTest::qWait(50);

        // An exact comparison, so a calendar of this device must not get the extra sentence about
        // a server that server calendars get.
        QCOMPARE(boxText, QStringLiteral("Delete \"Trip\" and all of its events?\n\nThis calendar contains 2 event(s)."));
        QCOMPARE(confirmEnabled, removed);
        QCOMPARE(!state->calendars->getById("trip"), removed);
        // The query includes rows marked as deleted, so 0 means that the events are really gone
        // and not just hidden from ordinary queries.
        QCOMPARE(state->events->getForCalendarIncludingDeleted("trip").size(), removed ? 0 : 2);
        QCOMPARE(state->tasks->getForCalendarIncludingDeleted("trip").size(), removed ? 0 : 1);
        QCOMPARE(listed(dialog).contains("  Trip"), !removed);
    }

    // Removing an account takes its calendars, events and every secret stored for it, and
    // nothing of another account. Runs against the Secret Service as well (secretServiceRun).
    void removeAccountRemovesItsSecrets()
    {
        QVERIFY(state->accounts->insert(account("gone", "Gone", AccountKind::CalDav)));
        QVERIFY(state->accounts->insert(account("kept", "Kept", AccountKind::CalDav)));
        // Three calendars give the "3 calendar(s)" in the question, and each of them has to be
        // gone afterwards.
        for (const char *id : {"c1", "c2", "c3"})
            QVERIFY(state->calendars->insert(calendar(id, "gone", id)));
        Event event;
        event.id = "e1";
        event.uid = "e1";
        event.calendarId = "c1";
        event.title = "Standup";
        event.startTime = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(state->events->insert(event));
        QVERIFY(store()->save("caldav-password-gone", "pw-gone"));
        // A CalDAV account would not normally have this token. It is stored to show that removal
        // goes by the account id and clears secrets of other account types too.
        QVERIFY(store()->save("google-tokens-gone", "{}"));
        QVERIFY(store()->save("caldav-password-kept", "pw-kept"));
        FeedLogin::save("c2", FeedLogin::Login{"me", "feed-secret"});
        // Waits until the login can be read back; otherwise finding it empty at the end could
        // simply mean that it had not been stored yet.
        QTRY_COMPARE(FeedLogin::load("c2").password, QStringLiteral("feed-secret"));
        // Preferences that belong to the account, the plain http choice and the confirmed hosts,
        // must go with it. The entry for "kept" shows that only the keys of this account are
        // cleared.
        state->preferences->setBool(CalDavConnectionDialog::plainHttpKey("gone"), true);
        CalDavOrigins::confirm(state->preferences, "gone", {QUrl("https://calendars.example.net/gone/")});
        CalDavOrigins::confirm(state->preferences, "kept", {QUrl("https://calendars.example.net/kept/")});

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        // No: nothing changes.
        trigger(row(dialog, "Gone"), "Remove account…");
        // The answer is still No here, so the question is asked once and the account, together
        // with its password, has to be untouched.
        QTRY_COMPARE(questions.size(), 1);
        QCOMPARE(questions.first(), QStringLiteral("Remove account?: Remove \"Gone\" and its 3 calendar(s)? Events from "
                                                   "this account will be deleted from this device. Server data (if "
                                                   "any) is left untouched."));
        QVERIFY(state->accounts->getById("gone"));
        QCOMPARE(store()->load("caldav-password-gone"), std::optional<QString>("pw-gone"));

        answer = QMessageBox::Yes;
        ModalScript script;
        script.then([&] {
            auto *sure = ModalScript::modal<QDialog>();
            if (!sure || sure->windowTitle() != u"Are you sure?")
                return false;
            sure->findChild<QLineEdit *>()->setText("DELETE");
            return ModalScript::click(sure, "Delete Permanently");
        });
        script.start();
        // Yes to the hook's question leads to the typed confirmation, which the script has been
        // set up to fill in.
        trigger(row(dialog, "Gone"), "Remove account…");
        QTRY_VERIFY(script.finished());
        QTRY_VERIFY(!state->accounts->getById("gone"));
        for (const char *id : {"c1", "c2", "c3"})
            QVERIFY(!state->calendars->getById(id));
        QVERIFY(!state->events->getById("e1"));
        // Secrets are removed off the GUI thread, so they can outlast the account row for a moment
        // and have to be polled for.
        QTRY_COMPARE(store()->load("caldav-password-gone"), std::nullopt);
        QTRY_COMPARE(store()->load("google-tokens-gone"), std::nullopt);
        QTRY_COMPARE(FeedLogin::load("c2").password, QString());
        QCOMPARE(store()->load("caldav-password-kept"), std::optional<QString>("pw-kept"));
        QVERIFY(!state->preferences->get(CalDavConnectionDialog::plainHttpKey("gone")));
        QVERIFY(!state->preferences->get(CalDavOrigins::confirmedKey("gone")));
        QVERIFY(state->preferences->get(CalDavOrigins::confirmedKey("kept")));
        QVERIFY(!listed(dialog).contains("Gone"));
        // In the Secret Service run the secrets are outside the vault that init replaces, so what
        // the test keeps it must remove itself.
        store()->remove("caldav-password-kept");
    }

    // Starts this test program again inside a Secret Service session and has it run only the
    // account removal test there.
    void secretServiceRun()
    {
        // Inside the child session this test must not start another child.
        if (SecretServiceSession::inSecretServiceSession())
            QSKIP("this is the Secret Service run");
        const auto outcome = SecretServiceSession::runChild({QStringLiteral("removeAccountRemovesItsSecrets")});
        // A machine where the session cannot be set up skips with the reason given, and only a
        // child run that did not pass counts as a failure.
        if (outcome.result == SecretServiceSession::Outcome::Skipped)
            QSKIP(qPrintable(QStringLiteral("Secret Service test skipped: ") + outcome.details));
        QVERIFY2(outcome.result == SecretServiceSession::Outcome::Passed, qPrintable(outcome.details));
    }

    // "Refresh calendars" adds the calendars of the account's host only; removing a calendar
    // sends its DELETE, with the password, only to the account's host: one on another host is
    // removed here alone and that host is never asked.
    void otherHostsGetNoPassword()
    {
        // Both servers below use TLS with the test certificate, which would otherwise be rejected.
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer server;
        LocalHttpServer other;
        server.useTls();
        other.useTls();
        QVERIFY(server.listen());
        QVERIFY(other.listen());
        // An absolute address on the second server, to be placed in the first server's answer as
        // if the calendar lived there.
        const QString elsewhere = other.url(QStringLiteral("/home/c/")).toString();
        // The account's own server lists both calendars, so leaving out "Elsewhere" has to be the
        // dialog's decision; the answer itself offers it.
        DavReplies::scriptDiscovery(server, DavReplies::calendarEntry(elsewhere.toUtf8(), "Elsewhere")
                                                + DavReplies::calendarEntry("/p/ok/", "Here"));
        server.addResponse("DELETE", QStringLiteral("/p/ok/"), {204, QByteArray(), {}});
        Account caldav = account("c", "Alpha", AccountKind::CalDav);
        caldav.serverUrl = server.url(QStringLiteral("/")).toString();
        QVERIFY(state->accounts->insert(caldav));
        QVERIFY(store()->save("caldav-password-c", "pw"));

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        trigger(row(dialog, "Alpha"), "Refresh calendars");
        // One of the two listed calendars is counted, the one on the account's own server.
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"Refresh complete: Found 1 new calendar(s)."}, 15000);
        QList<Calendar> calendars = state->calendars->getForAccount("c");
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first().url, server.url(QStringLiteral("/p/ok/")).toString());

        // One the user added from the connection dialog, with a yes.
        Calendar far = calendar("far", "c", "Far");
        far.url = elsewhere;
        QVERIFY(state->calendars->insert(far));
        // "Far" goes first, so that the DELETE for "Here" is the last request the account's server
        // records.
        for (const QString &name : {QStringLiteral("Far"), QStringLiteral("Here")}) {
            ModalScript script;
            script
                .then([] { return ModalScript::click(ModalScript::modal<QMessageBox>(), QStringLiteral("Delete")); })
                .then([] {
                    auto *sure = ModalScript::modal<QDialog>();
                    if (!sure || sure->windowTitle() != u"Are you sure?")
                        return false;
                    sure->findChild<QLineEdit *>()->setText(QStringLiteral("DELETE"));
                    for (QPushButton *button : sure->findChildren<QPushButton *>())
                        if (button->text() == u"Delete Permanently")
                            button->click();
                    return true;
                });
            script.start();
            // Looked up anew in each round, because removing the first calendar rebuilds the list.
            QWidget *entry = row(dialog, name);
            QVERIFY2(entry, qPrintable(name));
            trigger(entry, "Remove calendar…");
            QTRY_VERIFY(script.finished());
        }
        QTRY_VERIFY_WITH_TIMEOUT(state->calendars->getForAccount("c").isEmpty(), 15000);
        // Nothing arrived at the other server, neither during the refresh nor for the removal, so
        // the password cannot have reached it.
        QCOMPARE(other.requests().size(), 0);
        const LocalHttpServer::Request removal = server.requests().last();
        QCOMPARE(removal.method, QByteArray("DELETE"));
        QCOMPARE(removal.path, QStringLiteral("/p/ok/"));
        QVERIFY(removal.headers.contains("authorization"));
        store()->remove("caldav-password-c");
    }

    // A delete the server refuses leaves the calendar as it was: shown, syncing, and its edit
    // reaches the server with the next Sync Now (Radicale behind a front that refuses the DELETE).
    void refusedDeleteKeepsTheCalendarSyncing()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        // A real CalDAV server, because the test ends by looking for the event in the server's own
        // storage.
        RadicaleServer radicale;
        radicale.addUser(QStringLiteral("alice"), QStringLiteral("pw"));
        radicale.addCalendar(QStringLiteral("alice"), QStringLiteral("work"), QStringLiteral("Work"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        StallingProxy front(radicale.port());
        // Only the DELETE for this one path is refused. Other requests are passed on, so the same
        // address still works for the sync further down.
        front.refuse("DELETE", "/alice/work/", 403);
        QVERIFY(front.listen());
        Account caldav = account("c", "Alpha", AccountKind::CalDav);
        caldav.serverUrl = front.url(QStringLiteral("/")).toString();
        caldav.username = QStringLiteral("alice");
        QVERIFY(state->accounts->insert(caldav));
        QVERIFY(store()->save("caldav-password-c", "pw"));
        Calendar work = calendar("work", "c", "Work");
        work.url = front.url(QStringLiteral("/alice/work/")).toString();
        work.syncEnabled = true;
        QVERIFY(state->calendars->insert(work));
        // Written before the removal is tried, so a removal that drops local changes too early
        // would lose it.
        QVERIFY(state->events->insert(pendingEvent("written-before-remove", "work")));

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        const QString asked = removeCalendar(dialog, "Work");
        // A calendar on the account's server carries this warning, since deleting it affects
        // everyone who uses it.
        QVERIFY2(asked.endsWith("This will delete the calendar from the CalDAV server for everyone with access."),
                 qPrintable(asked));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 15000);
        QCOMPARE(messages.first(), QStringLiteral("Could not delete on server: \"Work\" could not be deleted on the "
                                                  "server: HTTP 403.\n\nThe calendar still exists on the server and "
                                                  "stays here; it keeps syncing."));
        // Proves that the refusal came from the server side and that the dialog did not give up
        // before asking.
        QVERIFY(front.requests().contains("DELETE /alice/work/"));
        const Calendar kept = *state->calendars->getById("work");
        QVERIFY(kept.isVisible);
        QVERIFY(kept.syncEnabled);
        QVERIFY(listed(dialog).contains("  Work"));

        // Uses the ordinary job factory, so the sync reads the password and talks to the server as
        // it does in the program.
        SyncDriver driver(state, defaultSyncJobFactory(state));
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(state->events->getPending("work").isEmpty(), 20000);
        // The file in the server's storage shows that the event arrived; an empty pending list
        // alone would only show what this side believes.
        QVERIFY(QFile::exists(radicale.storageFolder()
                              + QStringLiteral("/collection-root/alice/work/written-before-remove.ics")));
        // The sync has to be over before the driver, the proxy and the server go out of scope at
        // the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(!driver.isSyncing("work"), 20000);
        store()->remove("caldav-password-c");
    }

    // With a keyring that does not answer, Remove sends nothing (no DELETE without the
    // account's password), says why, and leaves the calendar as it was.
    void removeWithoutPasswordSendsNothing()
    {
        // Counts connections, not just complete requests, so even opening one without sending
        // anything would be seen.
        RecordingListener server;
        QVERIFY(server.listen());
        Account caldav = account("c", "Alpha", AccountKind::CalDav);
        caldav.serverUrl = server.url(QStringLiteral("/")).toString();
        QVERIFY(state->accounts->insert(caldav));
        Calendar work = calendar("work", "c", "Work");
        work.url = server.url(QStringLiteral("/alice/work/")).toString();
        work.syncEnabled = true;
        QVERIFY(state->calendars->insert(work));
        // Loopback, so plain http is allowed without a question; only the keyring is missing.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting(
            [](const QString &) { return std::make_unique<SilentKeyring>(); });
        // Puts the in-memory factory back for the tests that follow, after the dialog has been
        // destroyed.
        const auto restore = qScopeGuard([this] { initTestCase(); });

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        removeCalendar(dialog, "Work");
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 15000);
        QCOMPARE(messages.first(), QStringLiteral("Could not delete on server: \"Work\" was not deleted: the "
                                                  "account's password could not be read from the system keyring, so "
                                                  "nothing was sent to the server. The calendar stays as it was."));
        // A connection opened late would be missed if the count were read right after the message.
        QTest::qWait(200);
        QCOMPARE(server.connections(), 0);
        const Calendar kept = *state->calendars->getById("work");
        QVERIFY(kept.isVisible);
        QVERIFY(kept.syncEnabled);
    }

    // A password read before the account moved goes nowhere: the read that overlapped the move
    // is done again and the DELETE goes to the new server with the new password; an account
    // that moves again during that second read gets nothing sent at all, and the user is told.
    // The keyring answers late; the last host is a recorder on another loopback address.
    void removePasswordGoesWithTheRowItWasReadFor_data()
    {
        QTest::addColumn<bool>("movesAgain");
        QTest::newRow("moved once") << false;
        QTest::newRow("moved again during the second read") << true;
    }
    // Holds the password look-up, moves the account to another server meanwhile, and then checks
    // which server was asked and with which password.
    void removePasswordGoesWithTheRowItWasReadFor()
    {
        QFETCH(bool, movesAgain);
        auto hold = std::make_shared<SlowKeyring::Hold>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([this, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        // Releases look-ups that are still held even when a check fails, so that no thread stays
        // waiting after the test has ended.
        const auto restore = qScopeGuard([this, hold] {
            hold->release();
            initTestCase();
        });
        LocalHttpServer first;
        LocalHttpServer second;
        QVERIFY(first.listen() && second.listen());
        // Only the second server accepts the DELETE, since it is the one that should get it when
        // the account moves once.
        second.addResponse("DELETE", QStringLiteral("/alice/work/"), LocalHttpServer::Response{204, {}, {}});
        RecordingListener third;
        QVERIFY(third.listen());
        Account caldav = account("c", "Alpha", AccountKind::CalDav);
        caldav.serverUrl = first.url(QStringLiteral("/")).toString();
        caldav.username = QStringLiteral("alice");
        QVERIFY(state->accounts->insert(caldav));
        QVERIFY(store()->save("caldav-password-c", "old-pw"));
        Calendar work = calendar("work", "c", "Work");
        work.url = first.url(QStringLiteral("/alice/work/")).toString();
        work.syncEnabled = true;
        QVERIFY(state->calendars->insert(work));
        // The account and its calendar go to another server with another password.
        const auto move = [this](const QUrl &server, const QString &password) {
            Account moved = *state->accounts->getById("c");
            moved.serverUrl = server.resolved(QUrl(QStringLiteral("/"))).toString();
            QVERIFY(state->accounts->update(moved));
            Calendar calendar = *state->calendars->getById("work");
            calendar.url = server.resolved(QUrl(QStringLiteral("/alice/work/"))).toString();
            QVERIFY(state->calendars->update(calendar));
            QVERIFY(store()->save("caldav-password-c", password));
        };

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        // Switched on only after the dialog is built, so that the look-up to be held is the one
        // the removal makes.
        hold->holding = true;
        removeCalendar(dialog, "Work");
        // Waits until the look-up is really held. Moving the account any earlier would let it
        // begin after the move, and there would be no overlap to test.
        QTRY_COMPARE_WITH_TIMEOUT(hold->waiting.load(), 1, 10000);
        move(second.url(), QStringLiteral("new-pw"));
        {
            // The look-ups run on another thread, so the flag changes under the mutex. It is set
            // before the release, so that the repeated look-up already finds the new value and
            // either passes or is held again.
            const std::lock_guard lock(hold->mutex);
            hold->holding = movesAgain;
        }
        hold->release();
        if (movesAgain) {
            // The count goes from 1 to 2 when the repeated look-up is held, which is the moment
            // for the second move.
            QTRY_COMPARE_WITH_TIMEOUT(hold->waiting.load(), 2, 10000);
            move(third.url(QStringLiteral("/")), QStringLiteral("third-pw"));
            hold->release();
            QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 15000);
            QCOMPARE(messages.first(), QStringLiteral("Could not delete on server: \"Work\" was not deleted: its "
                                                      "account changed while the password was read, so nothing was "
                                                      "sent to the server. The calendar stays as it was."));
            QTest::qWait(200);
            QCOMPARE(third.connections(), 0);
            // The second server got nothing either, although the account pointed to it for a
            // while: the password read for it was out of date before it could be used.
            QCOMPARE(second.requests().size(), 0);
            QVERIFY(state->calendars->getById("work"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!state->calendars->getById("work"), 15000);
            // Exactly one request, carrying "alice:new-pw", so the old password was not tried
            // first.
            QCOMPARE(second.requests().size(), 1);
            QCOMPARE(second.requests().first().headers.value("authorization"),
                     "Basic " + QByteArray("alice:new-pw").toBase64());
            QCOMPARE(messages, QStringList());
        }
        // Holds for both rows: the server the account left is not contacted once the account has
        // moved.
        QCOMPARE(first.requests().size(), 0);
    }

    // A calendar on a second host the user confirmed for the account is deleted there (one
    // Radicale is the account's server, another the second host); one on a host never
    // confirmed is removed here only, the confirmation says so, and that host is not asked.
    void removalOnASecondHost_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed host") << true;
        QTest::newRow("host never confirmed") << false;
    }
    void removalOnASecondHost()
    {
        QFETCH(bool, confirmed);
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer first;
        RadicaleServer second;
        // Both servers hold the same user and the same calendar path, so a DELETE sent to the
        // wrong one would succeed there and show as a missing folder.
        for (RadicaleServer *radicale : {&first, &second}) {
            radicale->addUser(QStringLiteral("alice"), QStringLiteral("pw"));
            radicale->addCalendar(QStringLiteral("alice"), QStringLiteral("work"), QStringLiteral("Work"));
            QVERIFY2(radicale->start(), qPrintable(radicale->errorString()));
        }
        Account caldav = account("c", "Alpha", AccountKind::CalDav);
        caldav.serverUrl = first.baseUrl().toString();
        caldav.username = QStringLiteral("alice");
        QVERIFY(state->accounts->insert(caldav));
        QVERIFY(store()->save("caldav-password-c", "pw"));
        Calendar work = calendar("work", "c", "Work");
        work.url = second.collectionUrl(QStringLiteral("alice"), QStringLiteral("work")).toString();
        QVERIFY(state->calendars->insert(work));
        // Stores the user's consent to send the password of this account to the second host; in
        // the other row no consent is stored.
        if (confirmed)
            CalDavOrigins::confirm(state->preferences, "c", {QUrl(work.url)});

        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        const QString asked = removeCalendar(dialog, "Work");
        QTRY_VERIFY_WITH_TIMEOUT(!state->calendars->getById("work"), 15000);
        // A calendar removed only on this device is an expected outcome, so no error message may
        // appear in either row.
        QCOMPARE(messages, QStringList());
        const QString folder = QStringLiteral("/collection-root/alice/work");
        if (confirmed) {
            // The sentence in the question has to match what really happens, so it is checked
            // together with the folder on the second server.
            QVERIFY2(asked.endsWith("This will delete the calendar from the CalDAV server for everyone with access."),
                     qPrintable(asked));
            QVERIFY(!QDir(second.storageFolder() + folder).exists());
        } else {
            QVERIFY2(asked.endsWith("The calendar is removed from this device only; it stays on its server."),
                     qPrintable(asked));
            QVERIFY(QDir(second.storageFolder() + folder).exists());
        }
        // The calendar of the same name on the account's own server must survive in both rows.
        QVERIFY(QDir(first.storageFolder() + folder).exists());
        store()->remove("caldav-password-c");
    }

    // A hosted layout: the account's server names its home set on another host. Once the user
    // confirmed that host, "Refresh calendars" adds the calendars there; an account from
    // another device with such a home set names that host in its question too.
    void confirmedHostsOfTheAccount()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed");
        RadicaleServer radicale;
        radicale.useTls();
        radicale.addUser(QStringLiteral("user"), QStringLiteral("pw"));
        radicale.addCalendar(QStringLiteral("user"), QStringLiteral("work"), QStringLiteral("Work"));
        radicale.addCalendar(QStringLiteral("user"), QStringLiteral("home"), QStringLiteral("Home"));
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        // An absolute address on the Radicale server, while the account itself points to the front
        // server.
        const QUrl homeSet = radicale.baseUrl().resolved(QUrl(QStringLiteral("/user/")));
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer front;
        front.useTls();
        QVERIFY(front.listen());
        // The front answers only the first steps of discovery: the well-known address names the
        // principal "/p/", and the principal names the home set on the other host.
        front.addResponse("PROPFIND", QStringLiteral("/.well-known/caldav"), DavReplies::principalReply("/p/"));
        front.addResponse("PROPFIND", QStringLiteral("/p/"), DavReplies::homeSetReply(homeSet.toEncoded()));

        Account hosted = account("h", "Hosted", AccountKind::CalDav);
        hosted.serverUrl = front.url(QStringLiteral("/")).toString();
        // The front's certificate is covered by the trust set above; the one of Radicale is
        // accepted through the fingerprint stored with the account.
        hosted.trustedCertSha256 = radicale.certificateSha256();
        QVERIFY(state->accounts->insert(hosted));
        // Without this consent the calendars on the second host would be left out, as
        // otherHostsGetNoPassword shows for a host not confirmed.
        CalDavOrigins::confirm(state->preferences, hosted.id, {homeSet});
        QVERIFY(store()->save("caldav-password-h", "pw"));
        const auto forget = qScopeGuard([this] { store()->remove("caldav-password-h"); });
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        trigger(row(dialog, "Hosted"), "Refresh calendars");
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"Refresh complete: Found 2 new calendar(s)."}, 15000);
        QStringList urls;
        for (const Calendar &calendar : state->calendars->getForAccount("h"))
            urls << calendar.url;
        // Sorted because the order in which the server lists its calendars is not part of what is
        // tested; "home" then comes before "work".
        urls.sort();
        QCOMPARE(urls, (QStringList{radicale.collectionUrl("user", "home").toString(),
                                    radicale.collectionUrl("user", "work").toString()}));

        QVERIFY(state->configSync);
        Account waiting = account("w2", "Waiting hosted", AccountKind::CalDav);
        waiting.serverUrl = QStringLiteral("https://dav.example.org/");
        // The home set has a host and port of its own, and the question has to name both as a
        // further place that gets the password.
        waiting.calendarHomeSet = QStringLiteral("https://calendars.example.net:8443/user/");
        waiting.state = AccountState::ConfirmConnection;
        QVERIFY(state->accounts->insert(waiting));
        QString question;
        ModalScript script;
        script.then([&] {
            auto *box = ModalScript::modal<QMessageBox>();
            if (!box)
                return false;
            question = box->text();
            // Answered No, so nothing is sent to these example hosts and the account must go on
            // waiting.
            return ModalScript::click(box, QStringLiteral("&No"));
        });
        script.start();
        trigger(row(dialog, "Waiting hosted"), "Connect…");
        QTRY_COMPARE(question, QStringLiteral("Connect to dav.example.org as user? Your password will also be sent to "
                                              "calendars.example.net:8443."));
        QCOMPARE(state->accounts->getById("w2")->state, AccountState::ConfirmConnection);
    }

    // No password was saved for this account, so the refresh has to stop with a message before it
    // asks a server.
    void refreshWithoutPasswordWarns()
    {
        QVERIFY(state->accounts->insert(account("a", "Alpha", AccountKind::CalDav)));
        ManageSourcesDialog dialog(SessionParts::accountDialogs(state), {}, nullptr);
        trigger(row(dialog, "Alpha"), "Refresh calendars");
        QTRY_COMPARE(messages, QStringList{"Missing password: No saved password for this account."});
        // The wait cursor must be taken back on this early way out too, or the whole application
        // would keep showing it.
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    // Removes the calendar row `name` through its menu, answering Delete and typing DELETE;
    // returns the text of the first question.
    QString removeCalendar(ManageSourcesDialog &dialog, const QString &name)
    {
        QString asked;
        ModalScript script;
        RemovalAnswers::removeCalendar(script, &asked);
        script.start();
        QWidget *entry = row(dialog, name);
        // A missing row and a script that does not finish both give an empty text, which makes a
        // caller's check of the wording fail instead of crashing here.
        if (!entry)
            return QString();
        trigger(entry, "Remove calendar…");
        // Runs the event loop for up to 10 seconds until the last box is answered; the script and
        // the text it fills in are locals and have to last that long.
        if (!QTest::qWaitFor([&] { return script.finished(); }, 10000))
            return QString();
        return asked;
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
CALENDAR_TEST_MAIN(TestManageSourcesDialog)
#include "tst_managesourcesdialog.moc"
