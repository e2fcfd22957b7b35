#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "support/testmain.h"

#include <QProcess>
#include <QStandardPaths>

using namespace VelAccount;

namespace {

// Set in the child run that exercises the real Secret Service (see secretServiceBackend).
bool inSecretServiceChild()
{
    return qEnvironmentVariableIsSet("VELMORA_TEST_SECRET_SERVICE");
}

// Runs this binary again inside a private D-Bus session with an unlocked gnome-keyring-daemon,
// so that every behaviour test also runs against the Secret Service. Exit 77: no daemon.
const char childScript[] = R"(
printf '%s' test-password | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
daemon=$!
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ]; then kill $daemon 2>/dev/null; exit 77; fi
    sleep 0.05
done
"$0"
rc=$?
kill $daemon 2>/dev/null
wait $daemon 2>/dev/null
exit $rc
)";

} // namespace

class TokenStoreTest : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;

    std::unique_ptr<TokenStore> makeStore(const QString &serviceId)
    {
        if (inSecretServiceChild())
            return CredentialManagerTokenStore::make(serviceId);
        return std::make_unique<InMemoryTokenStore>(serviceId, m_vault);
    }

private slots:
    void init()
    {
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        // Entries of the real store outlive one test; start each from nothing.
        for (const QString &service : QStringList{"app.test", "app.test.other"}) {
            auto store = makeStore(service);
            for (const QString &key : QStringList{"velmora_access_token", "velmora_refresh_token", "caldav-password-a1",
                                                     "google-tokens-a1", "k", "empty", "unicode"})
                store->remove(key);
        }
    }

    void missingKeyIsAbsentAndEmptyValueIsPresent()
    {
        auto store = makeStore("app.test");
        QCOMPARE(store->load("k"), std::nullopt);
        QVERIFY(store->save("empty", QString()));
        const std::optional<QString> empty = store->load("empty");
        QVERIFY(empty.has_value());
        QCOMPARE(*empty, QString());
    }

    void saveReplacesAndIsSeenByOtherStoreObjects()
    {
        auto first = makeStore("app.test");
        QVERIFY(first->save("k", "one"));
        QVERIFY(first->save("k", "two"));
        // No cache: a fresh object of the same service id reads the same entry.
        QCOMPARE(makeStore("app.test")->load("k"), std::optional<QString>("two"));
    }

    void removeMissingKeyReturnsFalse()
    {
        auto store = makeStore("app.test");
        QVERIFY(store->save("k", "v"));
        QVERIFY(!store->remove("other-key"));
        QCOMPARE(store->load("k"), std::optional<QString>("v"));
        QVERIFY(store->remove("k"));
        QCOMPARE(store->load("k"), std::nullopt);
        QVERIFY(!store->remove("k"));
    }

    void clearRemovesOnlyAccountServiceTokens()
    {
        auto store = makeStore("app.test");
        QVERIFY(store->save("velmora_access_token", "access"));
        QVERIFY(store->save("velmora_refresh_token", "refresh"));
        QVERIFY(store->save("caldav-password-a1", "secret"));
        QVERIFY(store->save("google-tokens-a1", R"({"access_token":"x"})"));
        auto other = makeStore("app.test.other");
        QVERIFY(other->save("velmora_access_token", "other-access"));

        store->clear();
        QCOMPARE(store->load("velmora_access_token"), std::nullopt);
        QCOMPARE(store->load("velmora_refresh_token"), std::nullopt);
        QCOMPARE(store->load("caldav-password-a1"), std::optional<QString>("secret"));
        QCOMPARE(store->load("google-tokens-a1"), std::optional<QString>(R"({"access_token":"x"})"));
        QCOMPARE(other->load("velmora_access_token"), std::optional<QString>("other-access"));
    }

    void serviceIdsAreSeparate()
    {
        auto a = makeStore("app.test");
        auto b = makeStore("app.test.other");
        QVERIFY(a->save("k", "from-a"));
        QCOMPARE(b->load("k"), std::nullopt);
        QVERIFY(b->save("k", "from-b"));
        QCOMPARE(a->load("k"), std::optional<QString>("from-a"));
        QVERIFY(b->remove("k"));
        QCOMPARE(a->load("k"), std::optional<QString>("from-a"));
    }

    void nonAsciiValuesRoundTrip()
    {
        auto store = makeStore("app.test");
        const QString value = QString::fromUtf8("pässwörd 日本語 🔑 \t\n end");
        QVERIFY(store->save("unicode", value));
        QCOMPARE(store->load("unicode"), std::optional<QString>(value));
    }

    void credentialTargetNamesServiceAndKey()
    {
        QCOMPARE(credentialTarget("app.velmora.calendar.dev", "caldav-password-7"),
                 QString("Velmora/app.velmora.calendar.dev/caldav-password-7"));
    }

    void factoryCanBeReplacedForTests()
    {
        if (inSecretServiceChild())
            QSKIP("runs in the parent process");
        auto vault = std::make_shared<InMemoryTokenStore::Vault>();
        CredentialManagerTokenStore::setFactoryForTesting(
            [vault](const QString &serviceId) { return std::make_unique<InMemoryTokenStore>(serviceId, vault); });
        QVERIFY(CredentialManagerTokenStore::make("svc")->save("k", "v"));
        QCOMPARE(vault->value(credentialTarget("svc", "k")), QString("v"));
        CredentialManagerTokenStore::setFactoryForTesting({});
        QVERIFY(dynamic_cast<CredentialManagerTokenStore *>(CredentialManagerTokenStore::make("svc").get()));
    }

    // Without a reachable Secret Service nothing is written anywhere else, and a save says why.
    void noSecretServiceMeansNothingStored()
    {
        if (inSecretServiceChild())
            QSKIP("runs in the parent process");
        const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray savedDisplay = qgetenv("DISPLAY");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus");
        qunsetenv("DISPLAY");
        CredentialManagerTokenStore store("app.test.nobus");
        const bool saved = store.save("k", "v");
        const TokenStore::SaveFailure failure = store.store("k", "v");
        const std::optional<QString> loaded = store.load("k");
        const bool removed = store.remove("k");
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        if (!savedDisplay.isEmpty())
            qputenv("DISPLAY", savedDisplay);
        QVERIFY(!saved);
        QVERIFY(failure == TokenStore::SaveFailure::NoStore);
        QCOMPARE(loaded, std::nullopt);
        QVERIFY(!removed);
    }

    void secretServiceBackend()
    {
        if (inSecretServiceChild())
            QSKIP("this is the Secret Service run");
        for (const char *tool : {"dbus-run-session", "gnome-keyring-daemon", "dbus-send"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("Secret Service test skipped: %1 is not installed").arg(tool)));
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_TEST_SECRET_SERVICE", "1");
        env.remove("DISPLAY");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("dbus-run-session",
                    {"--", "sh", "-c", QString::fromLatin1(childScript), QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        if (child.exitCode() == 77)
            QSKIP("Secret Service test skipped: gnome-keyring-daemon did not come up on the session bus");
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            qWarning().noquote() << output;
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(output.contains("Totals:") && !output.contains("FAIL!"), output.constData());
    }

    // Last of the Secret Service run, as it leaves the keyring locked: an entry of a locked
    // collection is reported locked, not missing, once the unlock prompt (which cannot show
    // here) was asked for; it is still there.
    void lockedKeyringIsNotAMissingEntry()
    {
        if (!inSecretServiceChild())
            QSKIP("runs in the Secret Service child (secretServiceBackend)");
        CredentialManagerTokenStore store("app.test");
        QVERIFY(store.save("k", "v"));
        QCOMPARE(store.lookup("k").found, TokenStore::Found::Value);
        QProcess lock;
        lock.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                                 "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                                 "array:objpath:/org/freedesktop/secrets/collection/login"});
        QVERIFY(lock.waitForFinished(10000));
        QCOMPARE(lock.exitCode(), 0);

        const TokenStore::Lookup locked = store.lookup("k");
        QCOMPARE(locked.found, TokenStore::Found::Locked);
        QVERIFY(locked.value.isEmpty());
        QCOMPARE(store.lookup("k").found, TokenStore::Found::Locked);  // asked once; not again
        QCOMPARE(store.load("k"), std::nullopt);
        QCOMPARE(store.lookup("absent").found, TokenStore::Found::Nothing);
    }
};

CALENDAR_TEST_MAIN(TokenStoreTest)
#include "tst_tokenstore.moc"
