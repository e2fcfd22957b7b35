#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <thread>

using namespace VelAccount;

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
        QVERIFY(m_store->save(QStringLiteral("a"), QStringLiteral("old a")));
        QVERIFY(m_store->save(QStringLiteral("b"), QStringLiteral("old b")));
        m_hold->holdingWrites = true;
        QHash<QString, TokenStore::SaveFailure> answers;
        writeSecretOffThread(this, m_store, QStringLiteral("a"), QStringLiteral("new a"),
                             [&answers](TokenStore::SaveFailure failure) { answers.insert(QStringLiteral("a"), failure); });
        writeSecretOffThread(this, m_store, QStringLiteral("b"), QStringLiteral("new b"),
                             [this, &answers](TokenStore::SaveFailure failure) {
            answers.insert(QStringLiteral("b"), failure);
            writeSecretOffThread(this, m_store, QStringLiteral("c"), QStringLiteral("new c"),
                                 [&answers](TokenStore::SaveFailure failure) { answers.insert(QStringLiteral("c"), failure); });
        });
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
        QCOMPARE(answers, (QHash<QString, TokenStore::SaveFailure>{
                              {QStringLiteral("a"), notAnswered}, {QStringLiteral("b"), notAnswered},
                              {QStringLiteral("c"), notAnswered}}));
        QCOMPARE(secretsNotStored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        // The next start: the keyring's old values under those keys are not read.
        const QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(read(keys), (QHash<QString, QString>{}));

        // The keyring takes the held write at last: no one hears it, the writes given up behind it
        // never reach the keyring, and the writer goes on with the next write.
        m_hold->answer();
        QTRY_COMPARE(m_hold->ended.load(), 1);
        bool stored = false;
        writeSecretOffThread(this, m_store, QStringLiteral("a"), QStringLiteral("newer a"),
                             [&stored](TokenStore::SaveFailure failure) { stored = failure == TokenStore::SaveFailure::None; });
        QTRY_VERIFY(stored);
        QCOMPARE(answers.size(), 3);
        QCOMPARE(secretsNotStored(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(m_store->load(QStringLiteral("b")), QStringLiteral("old b"));
        QCOMPARE(m_store->load(QStringLiteral("c")), std::nullopt);
        QCOMPARE(read(keys), (QHash<QString, QString>{{QStringLiteral("a"), QStringLiteral("newer a")}}));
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

CALENDAR_TEST_MAIN(TestSecretWrites)
#include "tst_secretwrites.moc"
