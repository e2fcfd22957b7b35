// Discovery and certificate pinning against a real CalDAV server (Radicale on loopback).
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "support/radicaleserver.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

// One attempt with its own client, discovery and signal spies, so that pins, logins and signal
// counts do not carry over between tests. Members are initialised in declaration order: client has
// to stay above discovery, which takes its address, and both above the spies that connect to them.
struct Run
{
    CalDavClient client;
    CalDavDiscovery discovery{&client};
    QSignalSpy completed{&discovery, &CalDavDiscovery::completed};
    QSignalSpy failed{&discovery, &CalDavDiscovery::failed};
    QSignalSpy untrusted{&client, &CalDavClient::untrustedCertEncountered};

    // Spins the event loop until one of the two end signals is recorded, for at most 20 seconds.
    // True means that discovery ended, not that it succeeded; callers look at reason() or
    // calendars() next.
    bool discover(const QUrl &url)
    {
        discovery.discover(url);
        return QTest::qWaitFor([this] { return completed.size() + failed.size() > 0; }, 20000);
    }
    // An empty string stands for "no failure recorded", which the tests compare against to assert
    // success.
    QString reason() const { return failed.isEmpty() ? QString() : failed.first().first().toString(); }
    QList<CalDavParse::DiscoveredCalendar> calendars() const
    {
        // first() must not be called on an empty spy, so a run that failed gives an empty list
        // here.
        return completed.isEmpty() ? QList<CalDavParse::DiscoveredCalendar>()
                                   : completed.first().first().value<QList<CalDavParse::DiscoveredCalendar>>();
    }
};

} // namespace

class TestRadicale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void untrustedCertificateWithoutPin();
    void wrongPinActsAsNone();
    void pinnedCertificate();
    void discoveryListsCalendars_data();
    void discoveryListsCalendars();
    void wrongPassword();

private:
    // Started once in initTestCase() and shared by the tests, which only read from it.
    RadicaleServer m_server;
};

void TestRadicale::initTestCase()
{
    // A skip raised in initTestCase() skips the test functions of the whole class, not just this
    // one.
    if (!RadicaleServer::isAvailable())
        QSKIP("radicale or openssl is not installed (scripts/setup.sh installs them)");
    m_server.addUser(QStringLiteral("alice"), QStringLiteral("wonder land"));
    // The values are picked for the round trip: the colour carries an alpha part that discovery is
    // expected to drop, and the ampersand has to survive XML escaping.
    m_server.addCalendar(QStringLiteral("alice"), QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#FF0000FF"),
                         {QStringLiteral("VEVENT"), QStringLiteral("VTODO")}, QStringLiteral("Team & co"));
    // Has no colour and no description and takes tasks only, so the listing also covers a calendar
    // with properties left out.
    m_server.addCalendar(QStringLiteral("alice"), QStringLiteral("chores"), QStringLiteral("Chores"), QString(),
                         {QStringLiteral("VTODO")});
    m_server.useTls();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestRadicale::cleanupTestCase()
{
    m_server.stop();
}

void TestRadicale::untrustedCertificateWithoutPin()
{
    // Besides silencing the expected warning, ignoreMessage() makes the test fail if no such
    // warning is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.client.setCredentials(QStringLiteral("alice"), QStringLiteral("wonder land"));
    QVERIFY(run.discover(m_server.baseUrl()));
    QVERIFY2(run.reason().startsWith(u"Could not reach the server: "), qPrintable(run.reason()));
    QCOMPARE(run.untrusted.size(), 1);
    const auto pending = run.client.pendingUntrustedCert();
    QVERIFY(pending);
    QCOMPARE(pending->sha256, m_server.certificateSha256());
    QCOMPARE(pending->host, QStringLiteral("127.0.0.1"));
    QCOMPARE(pending->port, m_server.port());
    QCOMPARE(pending->subject, QStringLiteral("127.0.0.1"));
    QVERIFY(!pending->errors.isEmpty());
    QVERIFY(pending->expiryDate > pending->effectiveDate);
    // The signal has to carry the same fingerprint as the record that the client keeps as pending.
    QCOMPARE(run.untrusted.first().first().value<CalDavClient::UntrustedCertInfo>().sha256, m_server.certificateSha256());
}

void TestRadicale::wrongPinActsAsNone()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.client.setCredentials(QStringLiteral("alice"), QStringLiteral("wonder land"));
    QString wrong = m_server.certificateSha256();
    // Changes one digit so that the pin keeps its shape but can't match: a leading A becomes B,
    // and another digit such as 3 becomes A.
    wrong[0] = wrong[0] == u'A' ? u'B' : u'A';
    run.client.setPinnedFingerprint(wrong);
    QVERIFY(run.discover(m_server.baseUrl()));
    QVERIFY(run.reason().startsWith(u"Could not reach the server: "));
    QCOMPARE(run.untrusted.size(), 1);
    QCOMPARE(run.client.pendingUntrustedCert()->sha256, m_server.certificateSha256());
}

void TestRadicale::pinnedCertificate()
{
    Run run;
    run.client.setCredentials(QStringLiteral("alice"), QStringLiteral("wonder land"));
    // As a user would copy it from the certificate dialog, in lower case.
    run.client.setPinnedFingerprint(CalDavClient::formatFingerprint(m_server.certificateSha256()).toLower());
    QVERIFY(run.discover(m_server.baseUrl()));
    QCOMPARE(run.reason(), QString());
    // A matching pin leaves no trace: no signal is raised and no certificate stays pending.
    QCOMPARE(run.untrusted.size(), 0);
    QVERIFY(!run.client.pendingUntrustedCert());
    QCOMPARE(run.calendars().size(), 2);
}

void TestRadicale::discoveryListsCalendars_data()
{
    // Each path is a different starting point that has to lead to the same two calendars.
    QTest::addColumn<QString>("path");
    QTest::newRow("bare address") << "";
    QTest::newRow("well-known path") << "/.well-known/caldav";
    QTest::newRow("principal") << "/alice/";
}

void TestRadicale::discoveryListsCalendars()
{
    QFETCH(QString, path);
    Run run;
    run.client.setCredentials(QStringLiteral("alice"), QStringLiteral("wonder land"));
    run.client.setPinnedFingerprint(m_server.certificateSha256());
    QUrl url = m_server.baseUrl();
    url.setPath(path);
    QVERIFY(run.discover(url));
    QCOMPARE(run.reason(), QString());

    QList<CalDavParse::DiscoveredCalendar> calendars = run.calendars();
    // The order in which the server lists collections is not relied on; sorted by address, chores
    // comes before work.
    std::sort(calendars.begin(), calendars.end(), [](const auto &a, const auto &b) { return a.href < b.href; });
    QCOMPARE(calendars.size(), 2);
    QCOMPARE(calendars.at(0).href, m_server.collectionUrl(QStringLiteral("alice"), QStringLiteral("chores")).toString());
    QCOMPARE(calendars.at(0).displayName, QStringLiteral("Chores"));
    QCOMPARE(calendars.at(0).color, QString());
    QCOMPARE(calendars.at(0).components, QStringList{QStringLiteral("VTODO")});
    QCOMPARE(calendars.at(1).href, m_server.collectionUrl(QStringLiteral("alice"), QStringLiteral("work")).toString());
    QCOMPARE(calendars.at(1).displayName, QStringLiteral("Work"));
    // Stored as #FF0000FF; the last two digits, the alpha part, are gone.
    QCOMPARE(calendars.at(1).color, QStringLiteral("#FF0000"));
    QCOMPARE(calendars.at(1).description, QStringLiteral("Team & co"));
    QCOMPARE(calendars.at(1).components, (QStringList{QStringLiteral("VEVENT"), QStringLiteral("VTODO")}));
    QVERIFY(!calendars.at(1).ctag.isEmpty());
}

void TestRadicale::wrongPassword()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CalDAV discovery\\]")));
    Run run;
    run.client.setCredentials(QStringLiteral("alice"), QStringLiteral("wrong"));
    // The right pin lets the connection through, so the failure can come only from the login and
    // its text differs from the "Could not reach" one.
    run.client.setPinnedFingerprint(m_server.certificateSha256());
    QVERIFY(run.discover(m_server.baseUrl()));
    QCOMPARE(run.reason(), QStringLiteral("The server rejected the username or password."));
}

CALENDAR_TEST_MAIN(TestRadicale)
#include "tst_radicale.moc"
