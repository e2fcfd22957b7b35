/*
 * Exercises a token manager that holds an access and refresh token pair: when the access token is
 * handed out, how the pair gets into and out of the store, and how overlapping refreshes,
 * sign-outs and sign-ins settle. Each test run starts with an empty in-memory vault that its
 * managers share, so a second manager can find what the first one wrote. Store writes may still be
 * running when the call that asked for them returns, so the vault is checked through a helper that
 * waits for them first. Refreshes go to a hand-driven function whose answers the test gives when
 * it chooses.
 */
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "account/tokenmanager.h"
#include "support/fakeaccountservice.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QScopeGuard>

using namespace VelAccount;

namespace {

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// A refresh function that keeps its continuations for the test to answer.
struct ManualRefresh
{
    int calls = 0;
    QString lastRefreshToken;
    std::function<void(const QString &, const QString &)> succeed;
    std::function<void(bool)> fail;

    // The lambda captures this, so the object must outlive every refresh the manager starts
    // through it. Each call overwrites succeed and fail; a test that wants to answer an earlier
    // run after a later one has started has to copy the continuation first.
    TokenManager::RefreshFunction function()
    {
        return [this](const QString &refreshToken, auto onSuccess, auto onFailure) {
            ++calls;
            lastRefreshToken = refreshToken;
            succeed = onSuccess;
            fail = onFailure;
        };
    }
};

} // namespace

class TokenManagerTest : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;

    // Each manager gets a store of its own over the same vault and the same "svc" name, so tokens
    // pass from one manager to the next only through the vault, as they would across a restart.
    std::unique_ptr<TokenManager> makeManager()
    {
        return std::make_unique<TokenManager>(std::make_unique<InMemoryTokenStore>("svc", m_vault), nullptr);
    }
    // What the store holds once the writes asked for so far have ended.
    QString stored(const QString &key) const
    {
        (void)QTest::qWaitFor([] { return !secretWritesRunning(); }, 10000);
        return m_vault->value(credentialTarget("svc", key), "<none>");
    }

private slots:
    // Runs before every test function and before every row of a data-driven one, so no row sees
    // tokens left by the row before.
    void init() { m_vault = std::make_shared<InMemoryTokenStore::Vault>(); }

    void expiryAndHandOut_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<bool>("handedOut");
        QTest::addColumn<bool>("needsRefresh");

        const auto token = [](qint64 exp) { return FakeAccountService::tokenExpiringAt(exp); };
        QTest::newRow("valid") << token(now() + 3600) << "r" << true << false;
        // Rows are built before the first of them runs, so time passes between this now() and the
        // check. That only shortens the 30 s left, and the row stays on the refused side.
        QTest::newRow("exactly now+30 is not handed out") << token(now() + 30) << "r" << false << true;
        // Two seconds above the limit rather than one: if the clock ticks once before the check,
        // 31 s are left and the token is still handed out.
        QTest::newRow("now+32") << token(now() + 32) << "r" << true << false;
        QTest::newRow("expired") << token(now() - 10) << "r" << false << true;
        // Expired, yet no refresh is wanted, because there is no refresh token to do it with.
        QTest::newRow("expired without refresh token") << token(now() - 10) << "" << false << false;
        // An expiry that cannot be read counts as expired: the token is withheld and a refresh is
        // asked for. The two rows below get the same outcome from an exp of the wrong type and
        // from one that is not whole.
        QTest::newRow("not a JWT") << "opaque-token" << "r" << false << true;
        QTest::newRow("exp as text") << FakeAccountService::makeToken({{"exp", "9999999999"}}) << "r" << false << true;
        QTest::newRow("fractional exp") << FakeAccountService::makeToken({{"exp", double(now()) + 3600.5}}) << "r"
                                        << false << true;
        // Read as a 64-bit number: a token valid past 2038 stays valid.
        QTest::newRow("exp beyond 2038") << token(4102444800) << "r" << true << false;
        QTest::newRow("no access token, refresh token") << "" << "r" << false << true;
        QTest::newRow("no tokens") << "" << "" << false << false;
    }

    void expiryAndHandOut()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(bool, handedOut);
        QFETCH(bool, needsRefresh);
        auto manager = makeManager();
        manager->setTokens(access, refresh);
        QCOMPARE(manager->accessToken(), handedOut ? access : QString());
        QCOMPARE(manager->needsRefresh(), needsRefresh);
        QCOMPARE(manager->refreshToken(), refresh);
    }

    void jwtExpiryReadsWholeNumbers()
    {
        QCOMPARE(jwtExpiry(FakeAccountService::tokenExpiringAt(4102444800)), qint64(4102444800));
        // Zero stands for "no expiry found", whether the token is malformed or empty.
        QCOMPARE(jwtExpiry("a.b"), qint64(0));
        QCOMPARE(jwtExpiry(""), qint64(0));
        // Lenient Base64: padding and stray characters do not matter.
        const QString padded = "x." + QString::fromLatin1(QByteArray(R"({"exp":1700000000})").toBase64()) + ".y";
        QCOMPARE(jwtExpiry(padded), qint64(1700000000));
    }

    void loadSetAndClearGoThroughTheStore()
    {
        auto manager = makeManager();
        manager->setTokens("a", "r");
        QCOMPARE(stored("velmora_access_token"), QString("a"));
        QCOMPARE(stored("velmora_refresh_token"), QString("r"));
        // A key the manager did not write, put beside its own to show further down that clear()
        // removes the two token keys and nothing else under the same service name.
        m_vault->insert(credentialTarget("svc", "caldav-password-1"), "pw");

        // This manager was never given tokens, so the "r" it reports below can only have come
        // through load().
        auto other = makeManager();
        bool loaded = false;
        other->load([&loaded] { loaded = true; });
        QTRY_VERIFY(loaded);
        QCOMPARE(other->refreshToken(), QString("r"));
        other->clear();
        QCOMPARE(other->refreshToken(), QString());
        QVERIFY(!other->needsRefresh());
        QCOMPARE(stored("velmora_access_token"), QString("<none>"));
        QCOMPARE(stored("velmora_refresh_token"), QString("<none>"));
        QCOMPARE(stored("caldav-password-1"), QString("pw"));
    }

    // The stored pair is read off the GUI thread; a pair set while it was read is the one held.
    void loadKeepsAPairSetMeanwhile()
    {
        makeManager()->setTokens("old-a", "old-r");
        auto manager = makeManager();
        bool loaded = false;
        manager->load([&loaded] { loaded = true; });
        // Set before the event loop gets another turn, so the new pair falls between the start of
        // the load and the wait for its end. If the loaded pair won, the manager would report
        // "old-r" below.
        manager->setTokens("new-a", "new-r");
        QTRY_VERIFY(loaded);
        QCOMPARE(manager->refreshToken(), QString("new-r"));
        QCOMPARE(stored("velmora_refresh_token"), QString("new-r"));
    }

    // A keyring that does not answer holds no window: the pair of a sign-in or a refresh and a
    // sign-out are written off the GUI thread while a timer of the window goes on firing; the
    // manager holds the new pair at once, and the store has it once the keyring answered.
    void keyringWritesDoNotHoldTheWindow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("refreshToken"); // held and stored after; "<none>": removed
        QTest::newRow("signed in") << "sign-in" << "r2";
        QTest::newRow("refreshed") << "refresh" << "r2";
        QTest::newRow("signed out") << "sign-out" << "<none>";
    }

    void keyringWritesDoNotHoldTheWindow()
    {
        QFETCH(QString, write);
        QFETCH(QString, refreshToken);
        auto hold = std::make_shared<SlowKeyring::Hold>();
        // A failing QCOMPARE returns from the function at once; the guard makes the keyring answer
        // on that path too, so no held write is left over for the next row.
        const auto release = qScopeGuard([hold] { hold->answer(); });
        TokenManager manager(std::make_unique<SlowKeyring>("svc", m_vault, hold), nullptr);
        ManualRefresh refresh;
        manager.setRefreshFunction(refresh.function());
        manager.setTokens(FakeAccountService::tokenExpiringAt(now() - 1), "r1");
        // Also waits until the first pair is written, so that the only write the silent keyring
        // meets later is the one under test.
        QCOMPARE(stored("velmora_refresh_token"), QString("r1"));
        std::optional<RefreshResult> result;
        // The refresh is started while the keyring still answers; only its result arrives during
        // the silence.
        if (write == "refresh") {
            manager.refresh([&result](RefreshResult r) { result = r; });
            QCOMPARE(refresh.calls, 1);
        }

        hold->silent = true;
        TicksWhileKeyringHeld ticks(hold);
        const QString access = FakeAccountService::tokenExpiringAt(now() + 600);
        if (write == "sign-in")
            manager.setTokens(access, "r2");
        else if (write == "refresh")
            refresh.succeed(access, "r2");
        else
            manager.clear();
        // The ticks need a running event loop, so a write that blocked this thread would never let
        // the count reach five.
        QTRY_VERIFY(ticks.ticks >= 5);
        QCOMPARE(hold->guiThreadCalls.load(), 0);
        QCOMPARE(manager.refreshToken(), refreshToken == u"<none>" ? QString() : refreshToken);
        // Checked before the keyring answers: the caller hears of the success without waiting for
        // the new pair to be stored.
        if (write == "refresh")
            QCOMPARE(result, RefreshResult::Success);

        hold->answer();
        QCOMPARE(stored("velmora_refresh_token"), refreshToken);
        QCOMPARE(stored("velmora_access_token"), refreshToken == u"<none>" ? QString("<none>") : access);
    }

    void concurrentRefreshesShareOneRun()
    {
        auto manager = makeManager();
        ManualRefresh refresh;
        manager->setRefreshFunction(refresh.function());
        manager->setTokens(FakeAccountService::tokenExpiringAt(now() - 1), "r1");

        QList<QPair<int, RefreshResult>> outcomes;
        manager->refresh([&](RefreshResult r) { outcomes.append({1, r}); });
        manager->refresh({}); // an empty callback joins too
        manager->refresh([&](RefreshResult r) { outcomes.append({2, r}); });
        QCOMPARE(refresh.calls, 1);
        QCOMPARE(refresh.lastRefreshToken, QString("r1"));

        const QString fresh = FakeAccountService::tokenExpiringAt(now() + 600);
        refresh.succeed(fresh, "r2");
        // Callers that joined the run are answered in the order they asked.
        QCOMPARE(outcomes, (QList<QPair<int, RefreshResult>>{{1, RefreshResult::Success}, {2, RefreshResult::Success}}));
        QCOMPARE(manager->accessToken(), fresh);
        QCOMPARE(stored("velmora_refresh_token"), QString("r2"));
        // A continuation called a second time changes nothing.
        refresh.succeed("late", "late");
        QCOMPARE(manager->accessToken(), fresh);
    }

    void failureKeepsTokensAndReportsKind()
    {
        auto manager = makeManager();
        ManualRefresh refresh;
        manager->setRefreshFunction(refresh.function());
        manager->setTokens("old", "r1");
        // The second round works only because the first failure ended its run and left "r1" in
        // place. Even a rejection does not make the manager drop its tokens.
        for (const bool rejected : {false, true}) {
            std::optional<RefreshResult> result;
            manager->refresh([&](RefreshResult r) { result = r; });
            refresh.fail(rejected);
            QCOMPARE(result, rejected ? RefreshResult::Rejected : RefreshResult::TransientFailure);
            QCOMPARE(manager->refreshToken(), QString("r1"));
            QCOMPARE(stored("velmora_refresh_token"), QString("r1"));
        }
    }

    void nothingToRefreshWithIsRejectedAtOnce()
    {
        auto manager = makeManager();
        ManualRefresh refresh;
        std::optional<RefreshResult> result;
        manager->setTokens("a", "r");
        manager->refresh([&](RefreshResult r) { result = r; }); // no refresh function yet
        // Compared with no wait in between: the answer is given before refresh() returns.
        QCOMPARE(result, RefreshResult::Rejected);
        manager->setRefreshFunction(refresh.function());
        // A refresh function is set by now, so the second rejection comes from the missing refresh
        // token alone.
        manager->clear();
        result.reset();
        manager->refresh([&](RefreshResult r) { result = r; });
        QCOMPARE(result, RefreshResult::Rejected);
        QCOMPARE(refresh.calls, 0);
    }

    // Sign-out and a new sign-in are final: a refresh answered afterwards stores nothing.
    void refreshOvertakenBySignOutOrSignIn_data()
    {
        QTest::addColumn<bool>("signInAgain");
        QTest::newRow("sign-out") << false;
        QTest::newRow("new sign-in") << true;
    }

    void refreshOvertakenBySignOutOrSignIn()
    {
        QFETCH(bool, signInAgain);
        auto manager = makeManager();
        ManualRefresh refresh;
        manager->setRefreshFunction(refresh.function());
        manager->setTokens("old", "r1");
        std::optional<RefreshResult> result;
        manager->refresh([&](RefreshResult r) { result = r; });
        // Copied because on the sign-in row the later refresh overwrites refresh.succeed with its
        // own continuation.
        auto staleSucceed = refresh.succeed;

        const QString fresh = FakeAccountService::tokenExpiringAt(now() + 600);
        if (signInAgain)
            manager->setTokens(fresh, "new-refresh");
        else
            manager->clear();
        // A refresh asked for now is a run of its own, not the overtaken one.
        std::optional<RefreshResult> later;
        manager->refresh([&](RefreshResult r) { later = r; });
        // After a new sign-in there is a token to refresh with, so a second run starts; after a
        // sign-out there is none and the count stays at 1.
        QCOMPARE(refresh.calls, signInAgain ? 2 : 1);

        staleSucceed(FakeAccountService::tokenExpiringAt(now() + 900), "stale-refresh");
        // The overtaken caller is told Rejected although its refresh was answered with a fresh
        // pair, since that pair was not taken.
        QCOMPARE(result, RefreshResult::Rejected);
        QCOMPARE(manager->refreshToken(), signInAgain ? QString("new-refresh") : QString());
        QCOMPARE(stored("velmora_refresh_token"), signInAgain ? QString("new-refresh") : QString("<none>"));
        QCOMPARE(manager->accessToken(), signInAgain ? fresh : QString());
        if (signInAgain) {
            // The stale answer must not settle the newer run, which stays open until its own
            // continuation is called below.
            QVERIFY(!later);
            refresh.fail(false);
            QCOMPARE(later, RefreshResult::TransientFailure);
        } else {
            QCOMPARE(later, RefreshResult::Rejected);
        }
    }

    void callbackMayStartTheNextRefresh()
    {
        auto manager = makeManager();
        ManualRefresh refresh;
        manager->setRefreshFunction(refresh.function());
        manager->setTokens("a", "r1");
        // The callback asks again while the failure is still being reported. The count of 2 shows
        // that the finished run no longer accepts callers by then; had the inner call joined it,
        // the count would stay at 1.
        manager->refresh([&](RefreshResult) { manager->refresh({}); });
        refresh.fail(false);
        QCOMPARE(refresh.calls, 2);
    }
};

CALENDAR_TEST_MAIN(TokenManagerTest)
#include "tst_tokenmanager.moc"
