#include "model/serviceendpoint.h"
#include "support/testmain.h"

#include <QHostAddress>

class TestServiceEndpoint : public QObject
{
    Q_OBJECT

private slots:
    void acceptsHttpsAndLoopbackHttpOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://graph.example.com/v1.0" << true;
        QTest::newRow("http localhost") << "http://LocalHost:8080" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:9000/api" << true;
        QTest::newRow("http 127.255.0.9") << "http://127.255.0.9" << true;
        QTest::newRow("http ::1") << "http://[::1]:9000" << true;
        QTest::newRow("http ::1 written out") << "http://[0:0:0:0:0:0:0:1]/" << true;
        QTest::newRow("http mapped v4 loopback") << "http://[::ffff:127.0.0.1]/" << true;
        QTest::newRow("http remote") << "http://graph.example.com" << false;
        QTest::newRow("http private range") << "http://192.168.1.5" << false;
        QTest::newRow("http name starting 127") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("http 128.0.0.1") << "http://128.0.0.1" << false;
        QTest::newRow("http other v6") << "http://[::2]" << false;
        QTest::newRow("ftp") << "ftp://graph.example.com" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("not a url") << "graph.example.com" << false;
    }

    // The rule agrees with the network library's own idea of a loopback host.
    void acceptsHttpsAndLoopbackHttpOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const QUrl parsed(url);
        QCOMPARE(isAcceptedServiceEndpoint(parsed), accepted);
        if (parsed.scheme() == u"http" && parsed.host() != u"localhost" && parsed.host() != u"LocalHost") {
            const QHostAddress address(parsed.host());
            QCOMPARE(!address.isNull() && address.isLoopback(), accepted);
        }
    }
};

CALENDAR_TEST_MAIN(TestServiceEndpoint)
#include "tst_serviceendpoint.moc"
