// Adding Google and Microsoft accounts from Calendar Accounts against local fakes of both
// providers (sign-in, calendar list, events): the browser is a recorder that plays the
// provider's redirect. A new account's events arrive with the next sync.
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/syncdriver.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/oauthprogressdialog.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/storedtext.h"
#include "support/browserrecorder.h"
#include "support/providerfake.h"
#include "support/sessionparts.h"
#include "support/slowkeyring.h"
#include "support/storedsignin.h"
#include "support/testmain.h"
#include "../app/statefixture.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>

using Api = ProviderFake::Api;
using Response = LocalHttpServer::Response;

// The data functions use this type as a test column and QFETCH reads it back, which Qt Test does
// through QVariant, so it has to be a known metatype. The macro must stand at global scope,
// outside the anonymous namespace that follows.
Q_DECLARE_METATYPE(ProviderFake::Api)

namespace {

// A store that takes nothing, as a locked or missing keyring.
class RefusingStore : public VelAccount::TokenStore
{
public:
    // Finds nothing even for a key that was stored earlier through another store, so a test that
    // wants to read tokens back must first stop the factory from handing out this class.
    std::optional<QString> load(const QString &) override { return std::nullopt; }
    // The false result is what the "keyring refuses" case turns into the message that nothing was
    // added.
    bool save(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return false; }
};

// Builds the body of a successful token exchange. The claims become the middle part of a
// three-part id_token, and the access token is derived from the refresh token: "rt-1" gives
// "at-rt-1". Each sign-in in a test uses its own refresh token, so the stored one tells which
// sign-in was written last.
QByteArray tokenReply(const QJsonObject &claims, const QString &refreshToken)
{
    // ID tokens carry their parts as base64url without padding; plain base64 could contain "+",
    // "/" or "=" and would not be a valid part.
    const QByteArray payload = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument(QJsonObject{{"access_token", "at-" + refreshToken},
                                     {"refresh_token", refreshToken},
                                     {"expires_in", 3600},
                                     {"id_token", QString::fromLatin1("e30." + payload + ".sig")}})
        .toJson(QJsonDocument::Compact);
}

// The same two calendars in each provider's own JSON shape, so that one set of checks serves both:
// "cal-1" is writable, primary and coloured, "holidays" is read-only and comes without a colour.
// Google expresses write access through accessRole, Graph through canEdit.
QJsonArray calendarList(Api api)
{
    if (api == Api::Google) {
        return QJsonArray{QJsonObject{{"id", "cal-1"}, {"summary", "Work"}, {"accessRole", "owner"}, {"primary", true},
                                      {"backgroundColor", "#112233"}},
                          QJsonObject{{"id", "holidays"}, {"summary", "Holidays"}, {"accessRole", "reader"}}};
    }
    return QJsonArray{QJsonObject{{"id", "cal-1"}, {"name", "Work"}, {"canEdit", true}, {"isDefaultCalendar", true},
                                  {"hexColor", "#112233"}},
                      QJsonObject{{"id", "holidays"}, {"name", "Holidays"}, {"canEdit", false}}};
}

AccountKind typeOf(Api api)
{
    return api == Api::Google ? AccountKind::Google : AccountKind::Microsoft;
}

} // namespace

// Each test follows one path: setUp() points a provider at a fresh fake, a ManageSourcesDialog is
// built on the state, a menu helper starts the sign-in, flowEnded() waits for the progress window
// to go, and the repositories, the token store and m_messages are then checked. The state, vault
// and browser are made anew for each test by init(), while the store factory and the message
// handler are installed once and read the members at the time they are called.
class TestAccountSignIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> m_fixture;
    // Comes from m_fixture->open() and is not deleted here; init() replaces it together with the
    // fixture, so it must not be used after cleanup().
    AppState *m_state = nullptr;
    // Shared by the stores the factory makes, so tokens saved through one store can be loaded
    // through another. Its size is the number of stored secrets.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    // Looked at when the factory makes a store, so it affects stores made while it is set; one
    // made earlier keeps its behaviour.
    bool m_refuseSaves = false;
    std::shared_ptr<SlowKeyring::Hold> m_hold; // set: the keyring is a slow one
    std::unique_ptr<ProviderFake> m_fake;
    std::unique_ptr<BrowserRecorder> m_browser;
    // Messages the dialogs would have shown, each as "title: text". An empty list is how a test
    // states that the user was told nothing.
    QStringList m_messages;
    // The provider of the running test, set by setUp() and read by the helpers that pick a menu
    // entry, an account kind or a token key.
    Api m_api = Api::Google;

    // Gives one provider a client and a fake server; the other stays as the fixture left it. Call
    // it before building the dialog, because the add entries depend on the client being there, as
    // addEntriesNeedABuildClient() shows.
    void setUp(Api api)
    {
        m_api = api;
        m_fake = std::make_unique<ProviderFake>(api);
        m_fake->calendarList = calendarList(api);
        // The default identity, Ann. Tests that need another one replace this list before they
        // start the flow.
        m_fake->tokenReplies = {Response{200, tokenReply({{"email", "ann@example.com"}, {"name", "Ann"}}, "rt-1"), {}, 0, false}};
        ProviderSyncParts &parts = api == Api::Google ? m_state->googleSync : m_state->microsoftSync;
        // Both the sign-in page and the token exchange point at the fake, and so does the API base
        // below, so the flow stays on this machine.
        parts.oauth = OAuthClient{"client", api == Api::Google ? "secret" : "", m_fake->url("/auth"), m_fake->url("/token")};
        parts.apiBase = m_fake->base();
    }

    // Has to yield the key the application itself stores under, otherwise the checks would look up
    // an entry that does not exist. For the id "existing" the key is the kind's text followed by
    // "-tokens-existing".
    QString tokensKey(const QString &accountId) const
    {
        return accountKindText(typeOf(m_api)) + "-tokens-" + accountId;
    }

    // Reads the repository afresh on each call, so it can be polled with QTRY_COMPARE, and leaves
    // out accounts of other kinds so that they cannot disturb the counts.
    QList<Account> providerAccounts() const
    {
        QList<Account> found;
        for (const Account &account : m_state->accounts->getAll()) {
            if (account.type == typeOf(m_api))
                found.append(account);
        }
        return found;
    }

    // Starts the sign-in by triggering the menu action directly, with no menu opened. The entry is
    // matched by its full text, including the ellipsis character. QFAIL marks the test as failed
    // but returns only from this helper.
    void addFromMenu(ManageSourcesDialog &dialog)
    {
        auto *button = dialog.findChild<QToolButton *>("addAccountButton");
        const QString entry = m_api == Api::Google ? "Google…" : "Microsoft…";
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
        QFAIL("no add entry");
    }

    // Finds the account's row through its name label: the label's parent is the row, and the row's
    // tool buttons are searched for a menu with the entry. The name must be the one shown at that
    // moment, so it changes after a sign-in that renames the account.
    void signInAgainFromMenu(ManageSourcesDialog &dialog, const QString &accountName)
    {
        for (QLabel *label : dialog.findChildren<QLabel *>("accountName")) {
            // isHidden() tells the row's own state; isVisible() would also depend on the windows
            // around it being on screen.
            if (label->text() != accountName || label->parentWidget()->isHidden())
                continue;
            for (QToolButton *button : label->parentWidget()->findChildren<QToolButton *>()) {
                // Buttons without a menu give an empty list here and are passed over.
                for (QAction *action : button->menu() ? button->menu()->actions() : QList<QAction *>()) {
                    if (action->text() == "Sign in…") {
                        action->trigger();
                        return;
                    }
                }
            }
        }
        QFAIL("no Sign in entry");
    }

    // Waits until the flow has ended: its progress window gone.
    bool flowEnded(ManageSourcesDialog &dialog)
    {
        // An opened address is required as well, because before the flow starts there is no
        // progress window either and the wait would end at once. Visibility is tested rather than
        // existence, since a closed window may still be a child of the dialog. Gives false after
        // ten seconds. A true result does not mean that the account is written: the keyring may
        // still be busy, so callers poll for the rows.
        return QTest::qWaitFor([&] {
            const auto windows = dialog.findChildren<OAuthProgressDialog *>();
            return !m_browser->opened.isEmpty()
                && std::none_of(windows.cbegin(), windows.cend(), [](OAuthProgressDialog *w) { return w->isVisible(); });
        }, 10000);
    }

    // Rows for the tests that run unchanged against both providers.
    static void providers()
    {
        QTest::addColumn<Api>("api");
        QTest::newRow("google") << Api::Google;
        QTest::newRow("microsoft") << Api::Graph;
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run. The lambda reads the members on each call, so a test
        // switches the kind of keyring just by setting them; refusing takes precedence over a slow
        // one.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting(
            [this](const QString &serviceId) -> std::unique_ptr<VelAccount::TokenStore> {
                if (m_refuseSaves)
                    return std::make_unique<RefusingStore>();
                if (m_hold)
                    return std::make_unique<SlowKeyring>(serviceId, m_vault, m_hold);
                return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, m_vault);
            });
        // A real message box would wait for a click and stop the run; this records the text
        // instead.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            m_messages << title + ": " + text;
        };
    }
    // The vault and the switches are reset before the fixture opens, so that a store made during
    // opening would already belong to this test.
    void init()
    {
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        m_refuseSaves = false;
        m_hold.reset();
        m_messages.clear();
        m_fixture = std::make_unique<StateFixture>();
        m_state = m_fixture->open();
        QVERIFY(m_fixture->initialized);
        m_browser = std::make_unique<BrowserRecorder>();
        // The recorder answers as a user who signs in; a test that wants the browser left waiting
        // turns this off.
        m_browser->answerSignIn = true;
    }
    // The fake goes last, after the browser and the state, because both work with addresses on its
    // server.
    void cleanup()
    {
        m_browser.reset();
        m_fixture.reset();
        m_fake.reset();
    }

    // A new account: its row, both calendars and the token set are stored, and the next sync
    // brings its events into the views' source.
    void addedAccountSyncsItsEvents_data() { providers(); }
    void addedAccountSyncsItsEvents()
    {
        QFETCH(Api, api);
        setUp(api);
        // No default calendar anywhere: the provider's primary one becomes it.
        for (Calendar calendar : m_state->calendars->getAll()) {
            calendar.isDefault = false;
            QVERIFY(m_state->calendars->update(calendar));
        }
        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        addFromMenu(dialog);
        QVERIFY(flowEnded(dialog));
        // Polled, because the rows are written once the keyring has taken the tokens, which can be
        // after the progress window is gone.
        QTRY_COMPARE(providerAccounts().size(), 1);
        QCOMPARE(m_messages, QStringList());
        const Account account = providerAccounts().first();
        QCOMPARE(account.name, "Ann");
        QCOMPARE(account.username, "ann@example.com");
        QCOMPARE(account.color, api == Api::Google ? "#EA4335" : "#0078D4");
        const QList<Calendar> calendars = m_state->calendars->getForAccount(account.id);
        QCOMPARE(calendars.size(), 2);
        for (const Calendar &calendar : calendars) {
            // A provider calendar keeps the provider's id in its url field, which is how the tests
            // tell the two apart.
            const bool work = calendar.url == "cal-1";
            QCOMPARE(calendar.isReadOnly, !work);
            QCOMPARE(calendar.isDefault, work);
            QVERIFY(calendar.syncEnabled);
            // "holidays" was listed without a colour, so what it receives is left to
            // calendarsWithoutColourGetTheirOwn().
            if (work)
                QCOMPARE(calendar.color.toUpper(), "#112233");
        }
        QCOMPARE(m_state->providerTokens->load(tokensKey(account.id)).refreshToken, "rt-1");
        // The token exchange went to the fake only, with the code the browser brought back.
        QVERIFY(m_fake->requestsOf("POST", "/token").first().body.contains("code=code-1"));

        QJsonObject event{{"id", "ev-1"}};
        // Relative to today, so that the event stays near the present whenever the test runs.
        const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0), Qt::UTC);
        if (api == Api::Google) {
            event.insert("summary", "Kick-off");
            // For a UTC time Qt::ISODate appends "Z", so Google's value carries its offset within
            // the text.
            event.insert("start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}});
            event.insert("end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}});
        } else {
            event.insert("subject", "Kick-off");
            // Graph gives the time without an offset and names the zone in a separate field, hence
            // the explicit format with no "Z".
            event.insert("start", QJsonObject{{"dateTime", start.toString("yyyy-MM-ddTHH:mm:ss")}, {"timeZone", "UTC"}});
            event.insert("end", QJsonObject{{"dateTime", start.addSecs(3600).toString("yyyy-MM-ddTHH:mm:ss")}, {"timeZone", "UTC"}});
        }
        m_fake->putEvent(event);
        // The driver is a local that has to live through the polling below, as the sync completes
        // while the event loop runs.
        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        driver.runSyncNow();
        // The macro evaluates the lambda again on each attempt, so the occurrences are loaded
        // afresh until the sync has stored the event. The range reaches one day to either side of
        // its start.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const Occurrences shown = m_state->occurrences->load(start.addDays(-1), start.addDays(1));
                return std::any_of(shown.events.cbegin(), shown.events.cend(),
                                   [](const Event &e) { return e.title == "Kick-off"; });
            }(),
            10000);
    }

    // A listed calendar without a colour of its own (Google without "backgroundColor", Graph's
    // "auto", no "color" or its "maxColor" end marker) takes a palette colour that no visible
    // calendar has, each one another; a colour the provider names is kept, the Personal
    // calendar's blue too. url -> colour; an empty colour: one of its own.
    void calendarsWithoutColourGetTheirOwn_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<QJsonArray>("listed");
        QTest::addColumn<QVariantMap>("expected");
        // "blue" names the very colour the Personal calendar has and must keep it, while "odd"
        // gives a colour word instead of a hex value and counts as having none. That leaves three
        // calendars to be given palette colours.
        QTest::newRow("google")
            << Api::Google
            << QJsonArray{QJsonObject{{"id", "cal-1"}, {"summary", "Work"}, {"accessRole", "owner"}, {"primary", true},
                                      {"backgroundColor", "#112233"}},
                          QJsonObject{{"id", "blue"}, {"summary", "Blue"}, {"accessRole", "owner"},
                                      {"backgroundColor", "#4285F4"}},
                          QJsonObject{{"id", "plain"}, {"summary", "Plain"}, {"accessRole", "owner"}},
                          QJsonObject{{"id", "odd"}, {"summary", "Odd"}, {"accessRole", "reader"},
                                      {"backgroundColor", "blue"}},
                          QJsonObject{{"id", "holidays"}, {"summary", "Holidays"}, {"accessRole", "reader"}}}
            << QVariantMap{{"cal-1", "#112233"}, {"blue", "#4285F4"}, {"plain", ""}, {"odd", ""}, {"holidays", ""}};
        // "teal" has no hexColor but a named Graph colour, which has a fixed hex equivalent; the
        // last three have nothing usable.
        QTest::newRow("microsoft")
            << Api::Graph
            << QJsonArray{QJsonObject{{"id", "cal-1"}, {"name", "Work"}, {"canEdit", true}, {"isDefaultCalendar", true},
                                      {"hexColor", "#112233"}},
                          QJsonObject{{"id", "teal"}, {"name", "Teal"}, {"canEdit", true}, {"color", "lightTeal"}},
                          QJsonObject{{"id", "auto"}, {"name", "Auto"}, {"canEdit", true}, {"color", "auto"}},
                          QJsonObject{{"id", "none"}, {"name", "None"}, {"canEdit", true}},
                          QJsonObject{{"id", "max"}, {"name", "Max"}, {"canEdit", false}, {"color", "maxColor"}}}
            << QVariantMap{{"cal-1", "#112233"}, {"teal", "#1FAA8E"}, {"auto", ""}, {"none", ""}, {"max", ""}};
    }
    void calendarsWithoutColourGetTheirOwn()
    {
        QFETCH(Api, api);
        QFETCH(QJsonArray, listed);
        QFETCH(QVariantMap, expected);
        setUp(api);
        m_fake->calendarList = listed;
        // A visible calendar elsewhere holds the palette's second colour; a hidden one's colour is free.
        Calendar green = m_state->calendars->getAll().first();
        // A copy of a stored calendar brings valid values for the remaining fields; only what must
        // differ is changed.
        green.id = "green";
        green.url = "local://calendar/green";
        green.isDefault = false;
        green.color = "#0F9D58";
        QVERIFY(m_state->calendars->insert(green));
        Calendar hidden = green;
        hidden.id = "hidden";
        hidden.url = "local://calendar/hidden";
        hidden.color = "#DB4437";
        hidden.isVisible = false;
        QVERIFY(m_state->calendars->insert(hidden));
        // Colours that may not be handed out, in upper case because the comparison is by text. The
        // hidden calendar's "#DB4437" is left out on purpose.
        QSet<QString> taken;
        for (const Calendar &calendar : m_state->calendars->getAll()) {
            if (calendar.isVisible)
                taken.insert(calendar.color.toUpper());
        }
        // Makes sure that the "blue" row really tests a clash with an existing calendar.
        QVERIFY(taken.contains("#4285F4")); // Personal

        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        addFromMenu(dialog);
        QVERIFY(flowEnded(dialog));
        QTRY_COMPARE(providerAccounts().size(), 1);
        const QList<Calendar> calendars = m_state->calendars->getForAccount(providerAccounts().first().id);
        QCOMPARE(calendars.size(), expected.size());
        for (const Calendar &calendar : calendars) {
            const QString color = calendar.color.toUpper();
            const QString given = expected.value(calendar.url).toString();
            // A colour from the provider is compared with the expected one only, not with the
            // taken set: "#4285F4" is right for "blue" although Personal has it.
            if (!given.isEmpty()) {
                QCOMPARE(color, given);
                continue;
            }
            QVERIFY2(!taken.contains(color), qPrintable(calendar.url + " took " + color));
            // Adding each assigned colour makes the next one differ from it too, so "plain", "odd"
            // and "holidays" must end up with three different colours.
            taken.insert(color);
        }
    }

    // "Sign in…" on the account, and adding the same identity again, sign that account in
    // again: its calendars are updated, none doubled, a hidden one stays hidden.
    void signingInAgainKeepsTheAccount_data() { providers(); }
    void signingInAgainKeepsTheAccount()
    {
        QFETCH(Api, api);
        setUp(api);
        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        addFromMenu(dialog);
        QTRY_COMPARE(providerAccounts().size(), 1);
        QVERIFY(flowEnded(dialog));
        Account account = providerAccounts().first();
        // Put into this state so that the final check for None proves that signing in again
        // cleared it.
        account.state = AccountState::SignInRequired;
        QVERIFY(m_state->accounts->update(account));
        const QList<Calendar> calendars = m_state->calendars->getForAccount(account.id);
        const auto found = std::find_if(calendars.cbegin(), calendars.cend(),
                                        [](const Calendar &c) { return c.url == "cal-1"; });
        QVERIFY(found != calendars.cend());
        Calendar work = *found;
        work.isVisible = false;
        QVERIFY(m_state->calendars->update(work));

        // The address differs from the stored one in case only, so the account must be recognised
        // regardless of case. The new name marks the point where this sign-in has been written.
        m_fake->tokenReplies = {Response{200, tokenReply({{"email", "ANN@example.com"}, {"name", "Ann B"}}, "rt-2"), {}, 0, false}};
        // flowEnded() takes a non-empty list as a sign that the flow has begun; the address left
        // by the previous sign-in would let it return at once.
        m_browser->opened.clear();
        signInAgainFromMenu(dialog, "Ann");
        QVERIFY(flowEnded(dialog));
        QTRY_COMPARE(m_state->accounts->getById(account.id)->name, "Ann B");
        // The second way in: the ordinary add entry with a known identity. A further name and
        // refresh token set its result apart from the previous one.
        m_fake->tokenReplies = {Response{200, tokenReply({{"email", "ann@example.com"}, {"name", "Ann C"}}, "rt-3"), {}, 0, false}};
        m_browser->opened.clear();
        addFromMenu(dialog);
        QVERIFY(flowEnded(dialog));
        QTRY_COMPARE(m_state->accounts->getById(account.id)->name, "Ann C");

        QCOMPARE(providerAccounts().size(), 1);
        QCOMPARE(m_state->accounts->getById(account.id)->state, AccountState::None);
        QCOMPARE(m_state->calendars->getForAccount(account.id).size(), 2);
        QVERIFY(!m_state->calendars->getById(work.id)->isVisible);
        // The same key now holds the last of the three refresh tokens, so the later sign-ins
        // replaced the set.
        QCOMPARE(m_state->providerTokens->load(tokensKey(account.id)).refreshToken, "rt-3");
        QCOMPARE(m_messages, QStringList());
    }

    // Outcomes that write nothing: another identity on "Sign in…", no calendars, a keyring that
    // refuses the tokens, Cancel while the browser is open or while the calendars are read, and a
    // provider's cancellation.
    void flowsThatWriteNothing_data()
    {
        // The situation text selects what the test arranges, and the message is the exact "title:
        // text" expected, with an empty one standing for no message at all.
        QTest::addColumn<Api>("api");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("google other identity") << Api::Google << "other identity"
                                               << "Google sign-in failed: You signed in as bob@example.com, but this "
                                                  "account belongs to ann@example.com.";
        QTest::newRow("microsoft no calendars") << Api::Graph << "no calendars"
                                                << "No calendars: Microsoft reports no calendars on this account.";
        QTest::newRow("google keyring refuses")
            << Api::Google << "keyring refuses"
            << "Google sign-in failed: The system keyring refused to store the sign-in, so nothing was added. Unlock "
               "or set up the keyring and try again.";
        QTest::newRow("google cancel in browser") << Api::Google << "cancel in browser" << "";
        QTest::newRow("microsoft cancel while listing") << Api::Graph << "cancel while listing" << "";
        QTest::newRow("microsoft provider cancelled") << Api::Graph << "provider cancelled" << "";
    }
    void flowsThatWriteNothing()
    {
        QFETCH(Api, api);
        QFETCH(QString, situation);
        QFETCH(QString, message);
        setUp(api);
        // Added before the dialog is built, so that it has a row with a "Sign in…" entry. Its
        // tokens also serve as the witness that the failed flow left existing data alone.
        Account existing;
        existing.id = "existing";
        existing.name = "Ann";
        existing.type = typeOf(api);
        existing.username = "ann@example.com";
        QVERIFY(m_state->accounts->insert(existing));
        // Has to come before m_refuseSaves is set, while the factory still hands out a store that
        // accepts tokens.
        QVERIFY(storeSignIn(*m_state->providerTokens, tokensKey("existing"), {"at-0", "rt-0", QDateTime()}));
        const int accountsBefore = int(m_state->accounts->getAll().size());
        const int calendarsBefore = int(m_state->calendars->getAll().size());

        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        if (situation == "other identity") {
            m_fake->tokenReplies = {Response{200, tokenReply({{"email", "bob@example.com"}}, "rt-bob"), {}, 0, false}};
            signInAgainFromMenu(dialog, "Ann");
        } else {
            if (situation == "no calendars")
                m_fake->calendarList = QJsonArray();
            if (situation == "keyring refuses")
                m_refuseSaves = true;
            // The browser opens but never returns, so the flow is still waiting when it is
            // cancelled.
            if (situation == "cancel in browser")
                m_browser->answerSignIn = false;
            // Holds the calendar reply back long enough for the cancellation to arrive while it is
            // pending.
            if (situation == "cancel while listing")
                m_fake->calendarListDelayMs = 3000;
            if (situation == "provider cancelled")
                m_browser->error = "Cancelled";
            addFromMenu(dialog);
        }
        // Matches the two cases the user cancels in the progress window. "provider cancelled" does
        // not begin with the word, as there the redirect itself ends the flow.
        if (situation.startsWith("cancel")) {
            QTRY_VERIFY(!m_browser->opened.isEmpty());
            OAuthProgressDialog *progress = dialog.findChild<OAuthProgressDialog *>();
            QVERIFY(progress);
            // Without waiting for this status the cancellation could hit the token exchange
            // instead of the listing.
            if (situation == "cancel while listing")
                QTRY_VERIFY(progress->findChild<QLabel *>("oauthStatus")->text().startsWith("Importing calendars"));
            progress->reject();
            // 3500 ms outlasts the 3000 ms delay of the calendar reply, so an answer that arrives
            // after the cancellation gets its chance to do damage before the checks.
            QTest::qWait(situation == "cancel while listing" ? 3500 : 200);
        }
        QVERIFY(flowEnded(dialog));
        // The checks are about things that must not happen, so a late message or write gets a
        // moment to appear.
        QTest::qWait(100);
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Must be lifted before the tokens are loaded below, since the refusing store also finds
        // nothing on load.
        m_refuseSaves = false;
        QCOMPARE(int(m_state->accounts->getAll().size()), accountsBefore);
        QCOMPARE(int(m_state->calendars->getAll().size()), calendarsBefore);
        QCOMPARE(m_state->providerTokens->load(tokensKey("existing")).refreshToken, "rt-0");
        // Only the existing account's secret remains; tokens left behind under a new account's key
        // would make it two.
        QCOMPARE(m_vault->size(), 1);
    }

    // A keyring that does not answer holds no window: the sign-in's tokens are stored off the
    // GUI thread while a timer of the window goes on firing, and the account and its calendars
    // are written once the keyring took them, also when Calendar Accounts was closed meanwhile
    // and the application ends right after.
    void keyringWriteDoesNotHoldTheWindow_data()
    {
        QTest::addColumn<Api>("api");
        QTest::addColumn<bool>("quitAfter");
        QTest::newRow("google") << Api::Google << false;
        QTest::newRow("microsoft") << Api::Graph << false;
        QTest::newRow("google, dialog closed and the application ends") << Api::Google << true;
    }
    void keyringWriteDoesNotHoldTheWindow()
    {
        QFETCH(Api, api);
        QFETCH(bool, quitAfter);
        setUp(api);
        m_hold = std::make_shared<SlowKeyring::Hold>();
        // Lets the keyring answer however the test is left, so that a failed check does not leave
        // a write waiting for good.
        const auto release = qScopeGuard([this] { m_hold->answer(); });
        auto dialog = std::make_unique<ManageSourcesDialog>(SessionParts::accountDialogs(m_state),
                                                            std::function<void()>(), nullptr);
        addFromMenu(*dialog);
        QTRY_VERIFY(!m_browser->opened.isEmpty());
        // The keyring answers normally up to this point, so what it holds up is the storing of the
        // new tokens.
        m_hold->silent = true;
        TicksWhileKeyringHeld ticks(m_hold);
        QVERIFY(flowEnded(*dialog));
        // Ticks can only add up while the event loop runs, so five of them during the hold show
        // that the window was not blocked.
        QTRY_VERIFY(ticks.ticks >= 5);
        QCOMPARE(m_hold->guiThreadCalls.load(), 0);
        // The tokens come first and the rows second: while the keyring is silent no account may
        // exist without its sign-in.
        QVERIFY(providerAccounts().isEmpty());
        if (quitAfter) {
            // What the application does as it ends: no event loop runs after it.
            dialog.reset();
            // The keyring has to answer before the call below, which must complete the pending
            // write and would otherwise have nothing to complete it with.
            m_hold->answer();
            VelAccount::finishSecretWrites();
            // A plain comparison, not a polled one: the account must be written by the time
            // finishSecretWrites() returns, since polling would run the event loop that is missing
            // at the application's end.
            QCOMPARE(providerAccounts().size(), 1);
        } else {
            m_hold->answer();
            QTRY_COMPARE(providerAccounts().size(), 1);
        }
        const QString id = providerAccounts().first().id;
        QCOMPARE(m_state->calendars->getForAccount(id).size(), 2);
        QCOMPARE(m_state->providerTokens->load(tokensKey(id)).refreshToken, "rt-1");
        QCOMPARE(m_messages, QStringList());
    }

    // With neither a name nor an address among the claims the account is still added, under a
    // general name for the provider.
    void microsoftWithoutNameOrAddress()
    {
        setUp(Api::Graph);
        m_fake->tokenReplies = {Response{200, tokenReply({}, "rt-1"), {}, 0, false}};
        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        addFromMenu(dialog);
        QTRY_COMPARE(providerAccounts().size(), 1);
        QCOMPARE(providerAccounts().first().name, "Microsoft Account");
    }

    // The state starts with no client for either provider, so neither entry is offered. The second
    // dialog is built after setUp() because the check is about what a dialog offers when it is
    // created with a client in place.
    void addEntriesNeedABuildClient()
    {
        ManageSourcesDialog dialog(SessionParts::accountDialogs(m_state), {}, nullptr);
        QStringList entries;
        for (QAction *action : dialog.findChild<QToolButton *>("addAccountButton")->menu()->actions())
            entries << action->text();
        QVERIFY(!entries.contains("Google…"));
        QVERIFY(!entries.contains("Microsoft…"));
        setUp(Api::Google);
        ManageSourcesDialog configured(SessionParts::accountDialogs(m_state), {}, nullptr);
        entries.clear();
        for (QAction *action : configured.findChild<QToolButton *>("addAccountButton")->menu()->actions())
            entries << action->text();
        QVERIFY(entries.contains("Google…"));
    }
};

// Supplies the program's entry point for this class. The moc output is included after it because a
// class with Q_OBJECT defined in a source file needs its generated code in the same file.
CALENDAR_TEST_MAIN(TestAccountSignIn)
#include "tst_accountsignin.moc"
