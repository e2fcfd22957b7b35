#include "account/accountpasswordread.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "caldav/accountpassword.h"
#include "storage/account.h"
#include "support/testmain.h"

#include <QTest>

namespace {

const QString serviceId = QStringLiteral("app.velmora.test");
const QString key = QStringLiteral("caldav-password-acc");

Account accountAt(const QString &serverUrl, const QString &username)
{
    Account account;
    account.id = QStringLiteral("acc");
    account.type = AccountKind::CalDav;
    account.serverUrl = serverUrl;
    account.username = username;
    return account;
}

VelAccount::AccountPasswordRead readFor(const Account &row, bool notStored)
{
    VelAccount::AccountPasswordRead read;
    read.row = row;
    read.key = key;
    read.notStored = notStored;
    return read;
}

} // namespace

class TestAccountPassword : public QObject
{
    Q_OBJECT

private slots:
    // A stored password goes with the account while it has the server origin and user it was
    // stored for; a bare one (stored before passwords carried their login) goes with any, unless
    // the key's last write did not reach the store.
    void passwordGoesOnlyWithItsLogin_data()
    {
        QTest::addColumn<QString>("value");  // "stored:<server> <user>" or the bare value
        QTest::addColumn<bool>("notStored");
        QTest::addColumn<QString>("expected");

        QTest::newRow("its login") << "stored:https://a.test/dav/ ann" << false << "pw";
        QTest::newRow("another path on its server") << "stored:https://a.test/other/ ann" << false << "pw";
        QTest::newRow("its login, last write not stored") << "stored:https://a.test/dav/ ann" << true << "pw";
        QTest::newRow("another user") << "stored:https://a.test/dav/ bob" << false << "";
        QTest::newRow("another server") << "stored:https://c.test/dav/ ann" << false << "";
        QTest::newRow("another port") << "stored:https://a.test:8443/dav/ ann" << false << "";
        QTest::newRow("plain http on its host") << "stored:http://a.test/dav/ ann" << false << "";
        QTest::newRow("bare") << "pw" << false << "pw";
        QTest::newRow("bare, last write not stored") << "pw" << true << "";
        QTest::newRow("bare text that looks like a login") << R"({"kind":"other","password":"x"})" << false
                                                           << R"({"kind":"other","password":"x"})";
    }

    void passwordGoesOnlyWithItsLogin()
    {
        QFETCH(QString, value);
        QFETCH(bool, notStored);
        const Account row = accountAt(QStringLiteral("https://a.test/dav/"), QStringLiteral("ann"));
        if (value.startsWith(u"stored:")) {
            const QStringList login = value.mid(7).split(u' ');
            value = AccountPassword::stored(accountAt(login.at(0), login.at(1)), QStringLiteral("pw"));
            const AccountPassword::Stored back = AccountPassword::fromStored(value);
            QVERIFY(back.hasLogin);
            QCOMPARE(back.serverUrl, login.at(0));
            QCOMPARE(back.username, login.at(1));
            QCOMPARE(back.password, QStringLiteral("pw"));
        }
        const VelAccount::TokenStore::Lookup found{VelAccount::TokenStore::Found::Value, value};
        QTEST(AccountPassword::forAccount(readFor(row, notStored), found), "expected");
        // Nothing found is no password.
        QCOMPARE(AccountPassword::forAccount(readFor(row, notStored), VelAccount::TokenStore::Lookup{}), QString());
    }

    // A bare password read for the account is tied to the login it was read for, once; a key
    // written since, or whose last write did not reach the store, keeps what it holds.
    void barePasswordIsTiedToTheLoginOfItsRead_data()
    {
        QTest::addColumn<bool>("notStored");
        QTest::addColumn<bool>("writtenSince");
        QTest::addColumn<bool>("tied");
        QTest::newRow("read as it is") << false << false << true;
        QTest::newRow("last write not stored") << true << false << false;
        QTest::newRow("written since") << false << true << false;
    }

    void barePasswordIsTiedToTheLoginOfItsRead()
    {
        QFETCH(bool, notStored);
        QFETCH(bool, writtenSince);
        auto vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        auto store = std::make_shared<VelAccount::InMemoryTokenStore>(serviceId, vault);
        QVERIFY(store->save(key, QStringLiteral("pw")));
        const Account row = accountAt(QStringLiteral("https://a.test/dav/"), QStringLiteral("ann"));
        const VelAccount::TokenStore::Lookup found = store->lookup(key);
        if (writtenSince)
            QVERIFY(store->save(key, QStringLiteral("newer")));
        AccountPassword::adoptBare(this, store, readFor(row, notStored), found);
        QTRY_VERIFY(!VelAccount::secretWritesRunning());
        const QString now = store->load(key).value_or(QString());
        QFETCH(bool, tied);
        QCOMPARE(now, tied ? AccountPassword::stored(row, QStringLiteral("pw"))
                           : QString(writtenSince ? QStringLiteral("newer") : QStringLiteral("pw")));
        // The tied one goes with the login and with none other.
        const Account bob = accountAt(row.serverUrl, QStringLiteral("bob"));
        const VelAccount::TokenStore::Lookup after{VelAccount::TokenStore::Found::Value, now};
        if (tied)
            QCOMPARE(AccountPassword::forAccount(readFor(bob, false), after), QString());
    }
};

CALENDAR_TEST_MAIN(TestAccountPassword)
#include "tst_accountpassword.moc"
