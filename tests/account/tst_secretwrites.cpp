#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTest>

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
