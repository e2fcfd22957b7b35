// The token sets of provider accounts: the stored entry, when a token is renewed, one renewal per
// account at a time, what is saved (and what not) when it ends, and the "Sign in required" state.
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "google/authservice.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "support/localhttpserver.h"
#include "support/secretservicesession.h"
#include "support/slowkeyring.h"
#include "support/storedsignin.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QJsonDocument>
#include <QScopeGuard>

using VelAccount::InMemoryTokenStore;
using Access = ProviderTokens::Access;
using Failure = ProviderTokens::Failure;

namespace {

const QString key = QStringLiteral("google-tokens-a1");

// A store that refuses every save, as a keyring that is locked or gone does.
class RefusingStore : public VelAccount::TokenStore
{
public:
    // A read gives an empty text and not nullopt, so it counts as a set without tokens rather than
    // as a failed read.
    std::optional<QString> load(const QString &) override { return QString(); }
    bool save(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return false; }
};

// A renewal the test ends by hand; counts how often one was started.
struct HeldRenewals
{
    int started = 0;
    // Set when a renewal starts and replaced by the next start. Before that it is empty, and
    // calling an empty std::function throws, so the tests wait with readDone() first.
    std::function<void(const ProviderTokens::Renewal &)> finish;

    ProviderTokens::Renewer renewer()
    {
        return [this](const QString &, QObject *, std::function<void(const ProviderTokens::Renewal &)> done) {
            ++started;
            finish = std::move(done);
        };
    }
};

} // namespace

class TestProviderTokens : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AccountRepository> m_accounts;
    // One vault behind many store objects: the factory makes a new store per call, and an entry
    // lasts because the vault is shared.
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;
    // Read by the store factory at the moment it makes a store, so a test can change it halfway
    // and affect just the stores made from then on.
    bool m_refuseSaves = false;
    std::shared_ptr<SlowKeyring::Hold> m_hold; // set: the keyring is a slow one
    std::unique_ptr<ProviderTokens> m_tokens;

    // Writes past m_tokens and its factory, straight into the vault, so it works whichever store
    // the test has chosen. An invalid expiry, QDateTime(), makes the next accessToken() call start
    // a renewal, provided a refresh token is there.
    void storeTokens(const QDateTime &expiresAt, const QString &refreshToken = QStringLiteral("rt-old"))
    {
        InMemoryTokenStore("test", m_vault).save(key, ProviderTokens::toJson({"at-old", refreshToken, expiresAt}));
    }
    OAuthTokens stored() const { return ProviderTokens::fromJson(InMemoryTokenStore("test", m_vault).load(key).value_or(QString())); }

    // Asks for a token; the answer, once it came.
    std::shared_ptr<std::optional<Access>> ask(const ProviderTokens::Renewer &renewer, QObject *context = nullptr)
    {
        // Shared with the callback, since the answer may come after this function has returned.
        auto answer = std::make_shared<std::optional<Access>>();
        m_tokens->accessToken("a1", key, renewer, context ? context : this, [answer](const Access &access) { *answer = access; });
        return answer;
    }
    // Waits until the stored set, read off the GUI thread, has answered or started a renewal.
    static bool readDone(const std::shared_ptr<std::optional<Access>> &answer, const HeldRenewals &renewals)
    {
        return QTest::qWaitFor([&] { return answer->has_value() || renewals.started > 0; });
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        QVERIFY(m_db->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_db->database());
        Account account;
        account.id = "a1";
        account.name = "Ann";
        account.type = AccountKind::Google;
        account.username = "ann@example.com";
        QVERIFY(m_accounts->insert(account));
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        // The test object lives on from row to row, so both switches have to be put back: the row
        // "keyring refuses" leaves this one set, and the slow keyring rows leave m_hold.
        m_refuseSaves = false;
        m_hold.reset();
        m_tokens = std::make_unique<ProviderTokens>(
            [this]() -> std::unique_ptr<VelAccount::TokenStore> {
                if (m_refuseSaves)
                    return std::make_unique<RefusingStore>();
                if (m_hold)
                    return std::make_unique<SlowKeyring>("test", m_vault, m_hold);
                return std::make_unique<InMemoryTokenStore>("test", m_vault);
            },
            m_accounts.get(), nullptr);
    }
    void cleanup()
    {
        // The reverse of the order of creation: the tokens hold a bare pointer to the accounts,
        // and the accounts work on the database.
        m_tokens.reset();
        m_accounts.reset();
        m_db.reset();
    }

    void entryRoundTrip()
    {
        // The 123 ms are there to be lost: a date form cut to whole seconds would fail both the
        // stored text and the loaded expiry.
        const QDateTime expiry(QDate(2026, 3, 1), QTime(9, 30, 0, 123), Qt::UTC);
        QVERIFY(storeSignIn(*m_tokens, key, {"a", "r", expiry}));
        // Pins the exact text of the entry. A changed key name or date form fails here even if
        // saving and loading still agree with one another.
        QCOMPARE(m_vault->value(VelAccount::credentialTarget("test", key)),
                 R"({"access_token":"a","expires_at":"2026-03-01T09:30:00.123Z","refresh_token":"r"})");
        const OAuthTokens loaded = m_tokens->load(key);
        QCOMPARE(loaded.accessToken, "a");
        QCOMPARE(loaded.refreshToken, "r");
        QCOMPARE(loaded.expiresAt, expiry);
        const OAuthTokens none = m_tokens->load("google-tokens-none");
        QVERIFY(none.accessToken.isEmpty() && none.refreshToken.isEmpty() && !none.expiresAt.isValid());
    }

    void renewsOnlyNearExpiry_data()
    {
        QTest::addColumn<int>("secondsLeft"); // -1: no valid expiry
        QTest::addColumn<bool>("renews");
        QTest::newRow("an hour") << 3600 << false;
        // The limit lies between this row and the next. A row right on it would depend on how long
        // storing and asking take.
        QTest::newRow("61 s") << 61 << false;
        QTest::newRow("59 s") << 59 << true;
        QTest::newRow("passed") << 0 << true;
        QTest::newRow("invalid") << -1 << true;
    }
    void renewsOnlyNearExpiry()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, renews);
        storeTokens(secondsLeft < 0 ? QDateTime() : QDateTime::currentDateTimeUtc().addSecs(secondsLeft));
        HeldRenewals renewals;
        const auto answer = ask(renewals.renewer());
        QVERIFY(readDone(answer, renewals));
        QCOMPARE(renewals.started, renews ? 1 : 0);
        // The held renewal is not ended in this test, so an answer and a renewal exclude one
        // another: 3600 gives no start and the old token, 59 gives one start and no answer.
        QCOMPARE(answer->has_value(), !renews);
        if (!renews)
            QCOMPARE((*answer)->accessToken, "at-old");
    }

    // Two syncs of one account at once: one renewal; the rotated set is stored before either
    // gets its token.
    void callersJoinOneRenewal_data()
    {
        QTest::addColumn<QString>("rotated");
        QTest::addColumn<QString>("storedRefresh");
        QTest::newRow("rotated") << "rt-new" << "rt-new";
        // An empty refresh token in the renewal means there is no new one, so "rt-old" has to stay
        // in the entry instead of being overwritten by nothing.
        QTest::newRow("not rotated") << "" << "rt-old";
    }
    void callersJoinOneRenewal()
    {
        QFETCH(QString, rotated);
        QFETCH(QString, storedRefresh);
        storeTokens(QDateTime());
        HeldRenewals renewals;
        const auto first = ask(renewals.renewer());
        QString storedWhenAnswered;
        // The second caller reads the vault inside its own callback. What it finds is what was
        // stored at the moment of the answer, which a check after the wait could not tell.
        m_tokens->accessToken("a1", key, renewals.renewer(), this,
                              [&](const Access &) { storedWhenAnswered = stored().accessToken; });
        // Both calls were made before the event loop turned again, so the second one comes while
        // the first is still open.
        QVERIFY(readDone(first, renewals));
        QCOMPARE(renewals.started, 1);
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(3600);
        renewals.finish({true, "at-new", expiry, rotated, {}, 200});
        QTRY_VERIFY(first->has_value());
        QCOMPARE((*first)->accessToken, "at-new");
        // Compared without another wait: the second caller must have its answer by the time the
        // first one is seen to have its own.
        QCOMPARE(storedWhenAnswered, "at-new");
        QCOMPARE(stored().refreshToken, storedRefresh);
        QCOMPARE(stored().expiresAt.toMSecsSinceEpoch(), expiry.toMSecsSinceEpoch());
        // The next caller finds the renewed token.
        const auto next = ask(renewals.renewer());
        QTRY_VERIFY(next->has_value());
        QCOMPARE((*next)->accessToken, "at-new");
        QCOMPARE(renewals.started, 1);
    }

    // A renewal that ends after the account was removed, signed out or signed in again stores
    // nothing.
    void staleRenewalStoresNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("forgotten") << "forget";
        QTest::newRow("account removed") << "remove";
        QTest::newRow("signed in again") << "signin";
    }
    void staleRenewalStoresNothing()
    {
        QFETCH(QString, change);
        storeTokens(QDateTime());
        HeldRenewals renewals;
        const auto answer = ask(renewals.renewer());
        QVERIFY(readDone(answer, renewals));
        if (change == "forget") {
            m_tokens->forget(key);
        } else if (change == "remove") {
            // Removing the account row does not touch the keyring entry, which is why "rt-old" is
            // still expected below.
            QVERIFY(m_accounts->remove("a1"));
        } else {
            QVERIFY(storeSignIn(*m_tokens, key, {"at-signin", "rt-signin", QDateTime::currentDateTimeUtc().addSecs(3600)}));
        }
        // A successful answer in all three rows, so a set that is not stored was turned down
        // because of the change, not because the renewal failed.
        renewals.finish({true, "at-late", QDateTime::currentDateTimeUtc().addSecs(3600), "rt-late", {}, 200});
        QTRY_VERIFY(answer->has_value());
        if (change == "signin") {
            QCOMPARE((*answer)->accessToken, "at-signin"); // the caller starts over with the new sign-in
            QCOMPARE(stored().refreshToken, "rt-signin");
        } else if (change == "forget") {
            QCOMPARE((*answer)->failure, Failure::NotSignedIn);
            QVERIFY(!m_vault->contains(VelAccount::credentialTarget("test", key)));
        } else {
            QCOMPARE((*answer)->failure, Failure::AccountMissing);
            QCOMPARE(stored().refreshToken, "rt-old");
        }
    }

    // A keyring that does not answer holds no window: a sign-in's set, a renewed set and a
    // removal are written off the GUI thread while a timer of the window goes on firing. A renewed
    // token is handed out only once its set is stored, and a set stored for an account removed
    // meanwhile is taken out again.
    void keyringWritesDoNotHoldTheWindow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("storedRefresh"); // empty: no entry left
        QTest::newRow("sign-in saved") << "sign-in" << "rt-signin";
        QTest::newRow("renewed") << "renewal" << "rt-new";
        QTest::newRow("removed") << "removal" << "";
        QTest::newRow("renewed for an account removed meanwhile") << "renewal, account removed" << "";
    }
    void keyringWritesDoNotHoldTheWindow()
    {
        QFETCH(QString, write);
        QFETCH(QString, storedRefresh);
        storeTokens(QDateTime());
        m_hold = std::make_shared<SlowKeyring::Hold>();
        // A failed check leaves the function at once. The guard answers the keyring on that way
        // out too, so no writer is left waiting when cleanup() drops the token object.
        const auto release = qScopeGuard([this] { m_hold->answer(); });
        HeldRenewals renewals;
        std::shared_ptr<std::optional<Access>> answer;
        if (write.startsWith("renewal")) {
            answer = ask(renewals.renewer());
            QVERIFY(readDone(answer, renewals));
            QCOMPARE(renewals.started, 1);
        }
        // Silent from here on. The renewal rows needed the stored set first, and a keyring that
        // was silent from the start would have kept the renewal from starting.
        m_hold->silent = true;
        TicksWhileKeyringHeld ticks(m_hold);
        std::optional<bool> taken;
        if (write == "sign-in") {
            m_tokens->saveSignIn(key, {"at-signin", "rt-signin", QDateTime::currentDateTimeUtc().addSecs(3600)}, this,
                                 [&taken](bool stored) { taken = stored; });
        } else if (write == "removal") {
            m_tokens->forget(key);
        } else {
            renewals.finish({true, "at-new", QDateTime::currentDateTimeUtc().addSecs(3600), "rt-new", {}, 200});
            // The renewal has already ended when the account goes. In staleRenewalStoresNothing
            // the account goes first and "rt-old" stays; here the entry has to be gone afterwards.
            if (write == "renewal, account removed")
                QVERIFY(m_accounts->remove("a1"));
        }
        // Five firings of the timer while the keyring is held show that the event loop kept
        // running; the next check shows that no keyring call was made on the GUI thread.
        QTRY_VERIFY(ticks.ticks >= 5);
        QCOMPARE(m_hold->guiThreadCalls.load(), 0);
        if (answer)
            QVERIFY(!answer->has_value());
        m_hold->answer();
        QTRY_VERIFY(!VelAccount::secretWritesRunning());
        if (write == "sign-in")
            QCOMPARE(taken, std::optional<bool>(true));
        if (answer) {
            QTRY_VERIFY(answer->has_value());
            // There is an answer in the two renewal rows alone, so an empty storedRefresh means
            // here that the account was removed; the row "removed" does not get this far.
            QCOMPARE((*answer)->accessToken, storedRefresh.isEmpty() ? QString() : QStringLiteral("at-new"));
            QCOMPARE((*answer)->failure, storedRefresh.isEmpty() ? Failure::AccountMissing : Failure::None);
        }
        QCOMPARE(stored().refreshToken, storedRefresh);
        QCOMPARE(m_vault->contains(VelAccount::credentialTarget("test", key)), !storedRefresh.isEmpty());
    }

    void failuresAndSignInRequired_data()
    {
        QTest::addColumn<bool>("hasRefreshToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refuseSave");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("signInRequired");
        // Without a refresh token no renewal starts and the call answers by itself. Of the
        // renewals that fail, 400 and 401 ask the user to sign in again, while 500 and 0, no
        // answer at all, leave the account's state alone, as does a keyring that refuses the save.
        QTest::newRow("no refresh token") << false << 0 << false << int(Failure::NotSignedIn) << true;
        QTest::newRow("400") << true << 400 << false << int(Failure::RenewalFailed) << true;
        QTest::newRow("401") << true << 401 << false << int(Failure::RenewalFailed) << true;
        QTest::newRow("500") << true << 500 << false << int(Failure::RenewalFailed) << false;
        QTest::newRow("no answer") << true << 0 << false << int(Failure::RenewalFailed) << false;
        QTest::newRow("keyring refuses") << true << 200 << true << int(Failure::NotSaved) << false;
    }
    void failuresAndSignInRequired()
    {
        QFETCH(bool, hasRefreshToken);
        QFETCH(int, status);
        QFETCH(bool, refuseSave);
        QFETCH(int, failure);
        QFETCH(bool, signInRequired);
        storeTokens(QDateTime(), hasRefreshToken ? QStringLiteral("rt-old") : QString());
        HeldRenewals renewals;
        const auto answer = ask(renewals.renewer());
        QVERIFY(readDone(answer, renewals));
        if (hasRefreshToken) {
            // Switched after the read: the refusing store loads an empty text, so set any earlier
            // the row would find no refresh token and start no renewal.
            m_refuseSaves = refuseSave;
            // Row "400" gives {false, "", in 60 s, "", "refused", 400}. Row "keyring refuses"
            // gives {true, "at-new", in 60 s, "", "", 200}, a renewal that works and is then lost
            // at the save.
            renewals.finish({status == 200, status == 200 ? "at-new" : "", QDateTime::currentDateTimeUtc().addSecs(60),
                             {}, status == 200 ? QString() : QStringLiteral("refused"), status});
        }
        QTRY_VERIFY(answer->has_value());
        QCOMPARE(int((*answer)->failure), failure);
        QVERIFY((*answer)->accessToken.isEmpty());
        QCOMPARE(m_accounts->getById("a1")->state == AccountState::SignInRequired, signInRequired);
    }

    void missingAccountAsksNothing()
    {
        HeldRenewals renewals;
        bool answered = false;
        m_tokens->accessToken("gone", "google-tokens-gone", renewals.renewer(), this, [&](const Access &access) {
            answered = access.failure == Failure::AccountMissing;
        });
        // Checked without turning the event loop, so a missing account must be answered within the
        // call itself.
        QVERIFY(answered);
        QCOMPARE(renewals.started, 0);
    }

    // The renewal through Google's sign-in service against a local token endpoint.
    void renewalThroughTheSignInService()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.addResponse("POST", "/token",
                           LocalHttpServer::Response{200, R"({"access_token":"at-2","refresh_token":"rt-2"})", {}, 0, false});
        // Ten seconds left is under the limit, so the set is due for renewal although it has not
        // expired.
        storeTokens(QDateTime::currentDateTimeUtc().addSecs(10));
        const auto answer = ask(renewalThrough<Google::AuthService>(
            OAuthClient{"id", "secret", server.url("/auth"), server.url("/token")}));
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->accessToken, "at-2");
        QCOMPARE(stored().refreshToken, "rt-2");
    }

    void secretServiceRoundTrip()
    {
        // Outside a Secret Service session the test starts a child process for this one function
        // and takes over its outcome. The part below the block runs where there is a session.
        if (!SecretServiceSession::inSecretServiceSession()) {
            const auto outcome = SecretServiceSession::runChild({QStringLiteral("secretServiceRoundTrip")});
            if (outcome.result == SecretServiceSession::Outcome::Skipped)
                QSKIP(qPrintable(QStringLiteral("Secret Service test skipped: ") + outcome.details));
            QVERIFY2(outcome.result == SecretServiceSession::Outcome::Passed, qPrintable(outcome.details));
            return;
        }
        ProviderTokens tokens([] { return VelAccount::CredentialManagerTokenStore::make("app.test.tokens"); },
                              m_accounts.get(), nullptr);
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(600);
        QVERIFY(storeSignIn(tokens, key, {"a", "r", expiry}));
        QCOMPARE(tokens.load(key).refreshToken, "r");
        QCOMPARE(tokens.load(key).expiresAt.toMSecsSinceEpoch(), expiry.toMSecsSinceEpoch());
        tokens.forget(key);
        // The entry is removed off the GUI thread, so a load right after forget() could still find
        // the old set.
        QTRY_VERIFY(!VelAccount::secretWritesRunning());
        QVERIFY(tokens.load(key).refreshToken.isEmpty());
    }
};

CALENDAR_TEST_MAIN(TestProviderTokens)
#include "tst_providertokens.moc"
