#include "model/addresslogin.h"
#include "support/testmain.h"

#include <QTest>

class TestAddressLogin : public QObject
{
    Q_OBJECT

private slots:
    void takesTheLoginOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("none") << " https://dav.example.org/cal/ " << "https://dav.example.org/cal/" << "" << "";
        QTest::newRow("at sign in the path") << "https://dav.example.org/cal/me@example.org/"
                                             << "https://dav.example.org/cal/me@example.org/" << "" << "";
        QTest::newRow("user and password") << "https://me:feedtoken123@feeds.example.org/a.ics?x=1"
                                           << "https://feeds.example.org/a.ics?x=1" << "me" << "feedtoken123";
        QTest::newRow("encoded") << "webcal://me%40home:p%3Ass%20w@feeds.example.org:8443/a.ics"
                                 << "webcal://feeds.example.org:8443/a.ics" << "me@home" << "p:ss w";
        QTest::newRow("user only") << "https://me@dav.example.org/" << "https://dav.example.org/" << "me" << "";
        QTest::newRow("bare address") << "alice:secret@dav.example.org/dav" << "dav.example.org/dav" << "alice"
                                      << "secret";
    }

    void takesTheLoginOut()
    {
        QFETCH(QString, typed);
        const AddressLogin login = takeAddressLogin(typed);
        QTEST(login.address, "address");
        QTEST(login.user, "user");
        QTEST(login.password, "password");
    }
};

CALENDAR_TEST_MAIN(TestAddressLogin)
#include "tst_addresslogin.moc"
