#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <future>
#include <thread>

using namespace VelAccount;

namespace {

// Set in the environment of a child run of this program: what the keyring holds for good there.
const char childHoldsVariable[] = "CALENDAR_SECRETWRITES_CHILD_HOLDS";

// The child: the keyring takes a write (or a read) of "a" and never answers it; the child ends as
// the application does, through finishSecretWrites and out of main, and prints the keys it left
// as not stored.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto hold = std::make_shared<SlowKeyring::Hold>();
    const bool holdsWrite = qEnvironmentVariable(childHoldsVariable) == QLatin1String("write");
    hold->holdingWrites = holdsWrite;
    hold->holdingLookups = !holdsWrite;
    auto store = std::make_shared<SlowKeyring>(QStringLiteral("test"),
                                               std::make_shared<InMemoryTokenStore::Vault>(), hold);
    if (holdsWrite)
        writeSecretOffThread(&app, store, QStringLiteral("a"), QStringLiteral("new a"), {});
    else
        readSecretsOffThread(&app, store, {QStringLiteral("a")}, {});
    if (!QTest::qWaitFor([&hold] { return hold->waiting > 0; }, 5000))
        return 3;
    finishSecretWrites();
    std::fputs(qPrintable(secretsNotStored().join(QLatin1Char(',')) + QLatin1Char('\n')), stdout);
    return 0;
}

} // namespace

// The keyring writes the program leaves as it ends: the wait for a keyring that does not answer is
// bounded, and what it did not take is known at the next start instead of being read stale.
class TestSecretWrites : public QObject
{
    Q_OBJECT

    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;
    std::shared_ptr<SlowKeyring::Hold> m_hold;
    std::shared_ptr<SlowKeyring> m_store;

    QHash<QString, QString> read(const QStringList &keys)
    {
        QHash<QString, QString> values;
        bool done = false;
        readSecretsOffThread(this, m_store, keys, [&](const QHash<QString, QString> &found) {
            values = found;
            done = true;
        });
        if (!QTest::qWaitFor([&done] { return done; }, 5000))
            qWarning("no answer from the read");
        return values;
    }

private slots:
    void init()
    {
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        m_hold = std::make_shared<SlowKeyring::Hold>();
        m_store = std::make_shared<SlowKeyring>(QStringLiteral("test"), m_vault, m_hold);
        setSecretsNotStored({});
    }

    void cleanup()
    {
        m_hold->answer();
        QTRY_VERIFY(!secretWritesRunning());
        setSecretsNotStored({});
    }

    // Four writes queued while the keyring is silent: the one under way is waited for, the three
    // behind it are not given to the store, and all four keys count as not stored except the one
    // the keyring took in the end.
    void quitDoesNotWaitForEveryQueuedWrite()
    {
        QVERIFY(m_store->save(QStringLiteral("b"), QStringLiteral("old b")));
        m_hold->silent = true;
        QList<TokenStore::SaveFailure> answers;
        for (const QString &key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}) {
            writeSecretOffThread(this, m_store, key, QStringLiteral("new ") + key,
                                 [&answers](TokenStore::SaveFailure failure) { answers.append(failure); });
        }
        QTRY_COMPARE(m_hold->waiting.load(), 1);
        // The keyring answers the first write after longer than a healthy one takes.
        std::thread answerLate([hold = m_hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            hold->release();
        });
        finishSecretWrites();
        answerLate.join();

        QCOMPARE(m_hold->waiting.load(), 1);
        QVERIFY(!secretWritesRunning());
        QCOMPARE(answers.size(), 4);
        QCOMPARE(answers.count(TokenStore::SaveFailure::None), 1);
        QCOMPARE(secretsNotStored(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));

        // The next start: what the keyring holds under those keys is out of date and is not read.
        m_hold->answer();
        const QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(read(keys), (QHash<QString, QString>{{QStringLiteral("a"), QStringLiteral("new a")}}));
        // A write the keyring takes makes the key readable again.
        bool stored = false;
        writeSecretOffThread(this, m_store, QStringLiteral("b"), QStringLiteral("newer b"),
                             [&stored](TokenStore::SaveFailure failure) { stored = failure == TokenStore::SaveFailure::None; });
        QTRY_VERIFY(stored);
        QCOMPARE(secretsNotStored(), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
        QCOMPARE(read(keys), (QHash<QString, QString>{{QStringLiteral("a"), QStringLiteral("new a")},
                                                      {QStringLiteral("b"), QStringLiteral("newer b")}}));
    }

    // A keyring that takes a write and never answers it (an unlock prompt no one sees): the end
    // of the run returns all the same, the write under way, the one queued behind it and the one
    // that one's `done` asks for count as not stored, and the next start asks for what they held.
    void quitDoesNotWaitForAWriteTheKeyringHolds()
    {
        const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
        QVERIFY(m_store->save(a, QStringLiteral("old a")));
        QVERIFY(m_store->save(b, QStringLiteral("old b")));
        m_hold->holdingWrites = true;
        QHash<QString, TokenStore::SaveFailure> answers;
        int answered = 0;
        const auto answerOf = [&answers, &answered](const QString &key) {
            return [&answers, &answered, key](TokenStore::SaveFailure failure) {
                answers.insert(key, failure);
                ++answered;
            };
        };
        writeSecretOffThread(this, m_store, a, QStringLiteral("new a"), answerOf(a));
        const auto answerAndWriteC = [this, answerOf, b, c](TokenStore::SaveFailure failure) {
            answerOf(b)(failure);
            writeSecretOffThread(this, m_store, c, QStringLiteral("new c"), answerOf(c));
        };
        writeSecretOffThread(this, m_store, b, QStringLiteral("new b"), answerAndWriteC);
        QTRY_COMPARE(m_hold->waiting.load(), 1);

        // Only a guard against a hang: a keyring that answers at last lets a waiting quit return.
        std::promise<void> quitReturned;
        std::thread answerAtLast([hold = m_hold, returned = quitReturned.get_future()] {
            if (returned.wait_for(std::chrono::seconds(20)) == std::future_status::timeout)
                hold->answer();
        });
        QElapsedTimer quit;
        quit.start();
        finishSecretWrites();
        const qint64 quitTook = quit.elapsed();
        quitReturned.set_value();
        answerAtLast.join();

        QVERIFY2(quitTook < 15000, qPrintable(QString::number(quitTook)));
        QVERIFY(!secretWritesRunning());
        const auto notAnswered = TokenStore::SaveFailure::NoAnswer;
        QCOMPARE(answers,
                 (QHash<QString, TokenStore::SaveFailure>{{a, notAnswered}, {b, notAnswered}, {c, notAnswered}}));
        QCOMPARE(answered, 3);
        QCOMPARE(secretsNotStored(), (QStringList{a, b, c}));

        // The next start: the keyring's old values under those keys are not read.
        QCOMPARE(read({a, b, c}), (QHash<QString, QString>{}));

        // The keyring takes the held write at last: no one hears it, the writes given up behind it
        // never reach the keyring, and the writer goes on with the next write.
        m_hold->answer();
        QTRY_COMPARE(m_hold->ended.load(), 1);
        writeSecretOffThread(this, m_store, a, QStringLiteral("newer a"), answerOf(a));
        QTRY_COMPARE(answered, 4);
        QCOMPARE(answers.value(a), TokenStore::SaveFailure::None);
        QCOMPARE(secretsNotStored(), (QStringList{b, c}));
        QCOMPARE(m_store->load(b), QStringLiteral("old b"));
        QCOMPARE(m_store->load(c), std::nullopt);
        QCOMPARE(read({a, b, c}), (QHash<QString, QString>{{a, QStringLiteral("newer a")}}));
    }

    void processEndsWhileTheKeyringHoldsACall_data()
    {
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QByteArray>("notStored");
        QTest::newRow("a write") << QStringLiteral("write") << QByteArray("a");
        QTest::newRow("a read") << QStringLiteral("read") << QByteArray();
    }

    // The whole end of the run, in a child run of this program: it ends within its bound while
    // the keyring still holds the call, names the key the held write leaves, and (under the
    // sanitizers) reports nothing as it exits.
    void processEndsWhileTheKeyringHoldsACall()
    {
        QFETCH(QString, holds);
        QFETCH(QByteArray, notStored);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childHoldsVariable, holds);
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.start();
        QVERIFY(child.waitForStarted());
        // Only a guard against a hang: the end is bounded by some 5 s.
        const bool ended = child.waitForFinished(15000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, ("the child still runs: " + child.readAllStandardError().right(2000)).constData());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().right(4000).constData());
        QCOMPARE(child.readAllStandardOutput().trimmed(), notStored);
    }

    // A keyring that answers: every queued write lands, nothing counts as not stored, and a write
    // that fails while the program runs is told to its caller, not kept.
    void answeringKeyringTakesEveryWrite()
    {
        for (const QString &key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            writeSecretOffThread(this, m_store, key, QStringLiteral("v ") + key, {});
        finishSecretWrites();
        QCOMPARE(m_vault->size(), 3);
        QVERIFY(secretsNotStored().isEmpty());

        bool removed = true;
        removeSecretOffThread(this, m_store, QStringLiteral("none"), [&removed](bool done) { removed = done; });
        QTRY_VERIFY(!removed);
        QVERIFY(secretsNotStored().isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(childHoldsVariable))
        return runChild(argc, argv);
    TestEnvironment environment;
    QApplication app(argc, argv);
    TestSecretWrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_secretwrites.moc"
