#include "support/localhttpserver.h"
#include "support/testmain.h"
#include "update/updateclient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace VelUpdate;

namespace {

const QString goodSha = QString(64, QLatin1Char('a'));

QJsonObject artifactJson(const QString &version,
                         const QString &url = QStringLiteral("https://downloads.example.org/cal.bin"))
{
    return QJsonObject{{"version", version},
                       {"released_at", "2025-03-01T10:00:00Z"},
                       {"url", url},
                       {"size", 1234},
                       {"sha256", goodSha}};
}

QByteArray manifestJson(const QJsonObject &artifacts)
{
    const QJsonObject root{{"schema", 1}, {"app", "calendar"}, {"channel", "stable"}, {"artifacts", artifacts}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Outcome of one check: "available <version>", "uptodate" or "failed: <reason>".
struct Outcome
{
    QString kind;
    Artifact artifact;
};

// Answers every request with a 200 whose body never ends: as fast as it can, or a byte every
// 100 ms.
class StreamingServer : public QTcpServer
{
public:
    enum Mode { Endless, Drip };
    explicit StreamingServer(Mode mode)
        : mode(mode)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{");
                    if (this->mode == Endless) {
                        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                            if (socket->bytesToWrite() < 65536) {
                                socket->write(QByteArray(65536, ' '));
                                sent += 65536;
                            }
                        });
                        socket->write(QByteArray(65536, ' '));
                    } else {
                        auto *timer = new QTimer(socket);
                        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                        timer->start(100);
                    }
                });
            }
        });
    }
    QUrl base() const { return QUrl(QString("http://127.0.0.1:%1/calendar/stable/").arg(serverPort())); }

    Mode mode;
    qint64 sent = 0;
};

} // namespace

class UpdateCheckTest : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer *server = nullptr;

    UpdateConfig configFor(const QString &version = QStringLiteral("1.3.7")) const
    {
        return UpdateConfig{QStringLiteral("calendar"), QStringLiteral("stable"),
                            server->url(QStringLiteral("/calendar/stable/")), version};
    }

    void serveManifest(const QByteArray &json)
    {
        server->setResponse(QStringLiteral("/calendar/stable/latest.json"), 200, json,
                            {{"Content-Type", "application/json"}});
    }

    Outcome runCheck(const UpdateConfig &config)
    {
        Client client(config);
        Outcome outcome;
        int outcomes = 0;
        connect(&client, &Client::updateAvailable, this, [&](const Artifact &artifact) {
            outcome = {QStringLiteral("available ") + artifact.version, artifact};
            ++outcomes;
        });
        connect(&client, &Client::upToDate, this, [&] {
            outcome.kind = QStringLiteral("uptodate");
            ++outcomes;
        });
        connect(&client, &Client::checkFailed, this, [&](const QString &reason) {
            outcome.kind = QStringLiteral("failed: ") + reason;
            ++outcomes;
        });
        client.check();
        if (!QTest::qWaitFor([&] { return outcomes > 0; }, 5000))
            outcome.kind = QStringLiteral("timeout");
        QTest::qWait(20);
        if (outcomes > 1)
            outcome.kind = QStringLiteral("several outcomes");
        return outcome;
    }

private slots:
    void init()
    {
        server = new LocalHttpServer(this);
        QVERIFY(server->listen());
    }

    void cleanup()
    {
        delete server;
        server = nullptr;
    }

    void parsesVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::newRow("full") << "1.3.7" << 1 << 3 << 7;
        QTest::newRow("major only") << "2" << 2 << 0 << 0;
        QTest::newRow("no patch") << "1.4" << 1 << 4 << 0;
        QTest::newRow("suffix") << "1.3.8-beta" << 0 << 0 << 0;
        QTest::newRow("four parts") << "1.3.7.1" << 0 << 0 << 0;
        QTest::newRow("empty part") << "1..3" << 0 << 0 << 0;
        QTest::newRow("leading v") << "v1.2.3" << 0 << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
    }

    void parsesVersions()
    {
        QFETCH(QString, text);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        const Version version = parseVersion(text);
        QCOMPARE(version.major, major);
        QCOMPARE(version.minor, minor);
        QCOMPARE(version.patch, patch);
    }

    void comparesVersions()
    {
        QVERIFY(parseVersion("1.3.9") < parseVersion("1.3.10"));
        QVERIFY(parseVersion("1.3.7") < parseVersion("1.4"));
        QVERIFY(!(parseVersion("1.3.7") < parseVersion("1.3.7")));
        QVERIFY(!(parseVersion("1.3.7") < parseVersion("1.3.6")));
    }

    void buildsFeedAddresses()
    {
        UpdateConfig config{"calendar", "stable", QUrl("https://dl.example.org/calendar/stable"), "1.3.7"};
        QCOMPARE(manifestUrl(config), QUrl("https://dl.example.org/calendar/stable/latest.json"));
        config.manifestBaseUrl = QUrl("https://dl.example.org:8443/calendar/stable/?k=v");
        QCOMPARE(manifestUrl(config), QUrl("https://dl.example.org:8443/calendar/stable/latest.json?k=v"));

        const QNetworkRequest request = buildRequest(QUrl("https://dl.example.org/x"), "calendar");
        QCOMPARE(request.header(QNetworkRequest::UserAgentHeader).toString(), QString("VelUpdateQt/0.1 (calendar)"));
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::NoLessSafeRedirectPolicy));
    }

    void platformKeyIsThatOfTheRunningSystem()
    {
        const QString key = currentPlatformKey();
#if defined(Q_OS_LINUX)
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(key, QString("linux-x64"));
        QVERIFY(key.isEmpty() || key.startsWith("linux-"));
#elif defined(Q_OS_WIN)
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(key, QString("windows-x64"));
#endif
        QVERIFY(key != QLatin1String("windows-x64") || QSysInfo::productType() == QLatin1String("windows"));
    }

    void readsManifests_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("keys");

        const QJsonObject good = artifactJson("1.4.0");
        QJsonObject bad = good;
        bad.insert("size", 0);

        QTest::newRow("good") << manifestJson({{"linux-x64", good}}) << true << "" << QStringList{"linux-x64"};
        QTest::newRow("not json") << QByteArray("{") << false << "JSON parse error: unterminated object" << QStringList{};
        QTest::newRow("array root") << QByteArray("[]") << false << "manifest root is not a JSON object" << QStringList{};
        QTest::newRow("schema 1.0") << QByteArray(R"({"schema":1.0,"app":"a","channel":"c","artifacts":{"k":)")
                + QJsonDocument(good).toJson(QJsonDocument::Compact) + "}}" << true << "" << QStringList{"k"};
        QTest::newRow("schema 1.5") << QByteArray(R"({"schema":1.5,"app":"a","channel":"c","artifacts":{}})")
                                    << false << "unsupported manifest schema: 0 (expected 1)" << QStringList{};
        QTest::newRow("schema 2") << QByteArray(R"({"schema":2})") << false
                                  << "unsupported manifest schema: 2 (expected 1)" << QStringList{};
        QTest::newRow("schema string") << QByteArray(R"({"schema":"1"})") << false
                                       << "missing or non-integer field: schema" << QStringList{};
        QTest::newRow("no app, no channel") << QByteArray(R"({"schema":1,"artifacts":{}})") << false
                                            << "missing or non-string field: app" << QStringList{};
        QTest::newRow("empty app") << QByteArray(R"({"schema":1,"app":"","channel":"c","artifacts":{"k":)")
                + QJsonDocument(good).toJson(QJsonDocument::Compact) + "}}" << false << "manifest failed validation" << QStringList{"k"};
        QTest::newRow("artifacts not object") << QByteArray(R"({"schema":1,"app":"a","channel":"c","artifacts":[]})")
                                              << false << "missing or non-object field: artifacts" << QStringList{};
        QTest::newRow("empty artifacts") << manifestJson({}) << false << "manifest failed validation" << QStringList{};
        QTest::newRow("member not object") << manifestJson({{"linux-x64", 5}}) << false
                                           << "artifact linux-x64 is not an object" << QStringList{};
        QTest::newRow("bad member first") << manifestJson({{"a-first", bad}, {"b-second", good}}) << false
                                          << "artifact a-first failed validation" << QStringList{};
        QTest::newRow("bad member after good") << manifestJson({{"a-first", good}, {"b-second", bad}}) << true
                                               << "artifact b-second failed validation" << QStringList{"a-first"};
        QJsonObject noVersion = good;
        noVersion.remove("version");
        QTest::newRow("missing version") << manifestJson({{"k", noVersion}}) << false
                                         << "missing or non-string field: version" << QStringList{};
        QJsonObject sha63 = good;
        sha63.insert("sha256", QString(63, 'z'));
        QTest::newRow("sha 63") << manifestJson({{"k", sha63}}) << false << "artifact k failed validation" << QStringList{};
        QJsonObject sha65 = good;
        sha65.insert("sha256", QString(65, 'z'));
        QTest::newRow("sha 65") << manifestJson({{"k", sha65}}) << false << "artifact k failed validation" << QStringList{};
        QJsonObject shaNotHex = good;
        shaNotHex.insert("sha256", QString(64, 'z'));
        QTest::newRow("sha not hex") << manifestJson({{"k", shaNotHex}}) << true << "" << QStringList{"k"};
        QJsonObject badDate = good;
        badDate.insert("released_at", "yesterday");
        QTest::newRow("bad date") << manifestJson({{"k", badDate}}) << false << "artifact k failed validation" << QStringList{};
        QJsonObject hugeSize = good;
        hugeSize.insert("size", 1e300);
        QTest::newRow("huge size") << manifestJson({{"k", hugeSize}}) << false << "artifact k failed validation" << QStringList{};
        // The download is opened in the browser: plain http is never offered.
        QTest::newRow("http download") << manifestJson({{"k", artifactJson("1.4.0", "http://downloads.example.org/cal.bin")}})
                                       << false << "artifact k failed validation" << QStringList{};
        QTest::newRow("file download") << manifestJson({{"k", artifactJson("1.4.0", "file:///tmp/cal.bin")}})
                                       << false << "artifact k failed validation" << QStringList{};
    }

    void readsManifests()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, error);
        QFETCH(QStringList, keys);
        QString reported;
        const Manifest manifest = parseManifest(json, &reported);
        QCOMPARE(manifest.isValid(), valid);
        QCOMPARE(reported, error);
        QStringList stored = manifest.artifacts.keys();
        stored.sort();
        QCOMPARE(stored, keys);
    }

    void readsArtifactFields()
    {
        QJsonObject json = artifactJson("1.4.0");
        json.insert("size", 12.9);
        json.insert("mandatory", true);
        json.insert("min_upgradable_from", "1.2.0");
        json.insert("release_notes_url", "https://downloads.example.org/calendar/1.4.0/release-notes.md");
        QString error;
        const Artifact artifact = parseArtifact(json, "k", &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(artifact.size, qint64(12));
        QVERIFY(artifact.mandatory);
        QCOMPARE(artifact.minUpgradableFrom, QString("1.2.0"));
        QCOMPARE(artifact.releasedAt, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(artifact.releaseNotesUrl, QUrl("https://downloads.example.org/calendar/1.4.0/release-notes.md"));

        // Notes from an address that is not https are never fetched: the artifact has none.
        json.insert("release_notes_url", "http://downloads.example.org/calendar/1.4.0/release-notes.md");
        QVERIFY(parseArtifact(json, "k", &error).releaseNotesUrl.isEmpty());
        json.insert("release_notes_url", 7);
        json.insert("mandatory", "yes");
        json.insert("min_upgradable_from", 3);
        const Artifact loose = parseArtifact(json, "k", &error);
        QVERIFY(loose.releaseNotesUrl.isEmpty());
        QVERIFY(!loose.mandatory);
        QVERIFY(loose.minUpgradableFrom.isEmpty());
        QVERIFY(error.isEmpty());
    }

    void reportsOutcomes_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("outcome");

        const QString key = currentPlatformKey();
        if (key.isEmpty())
            QSKIP("the running system has no platform key");
        QJsonObject withMinimum = artifactJson("1.5.0");
        withMinimum.insert("min_upgradable_from", "1.4.0");
        QJsonObject badMinimum = artifactJson("1.5.0");
        badMinimum.insert("min_upgradable_from", "one");

        QTest::newRow("same version") << "1.3.7" << manifestJson({{key, artifactJson("1.3.7")}}) << "uptodate";
        QTest::newRow("older published") << "1.3.7" << manifestJson({{key, artifactJson("1.3.6")}}) << "uptodate";
        QTest::newRow("newer patch") << "1.3.9" << manifestJson({{key, artifactJson("1.3.10")}}) << "available 1.3.10";
        QTest::newRow("short version") << "1.3.7" << manifestJson({{key, artifactJson("1.4")}}) << "available 1.4";
        QTest::newRow("beta published") << "1.3.7" << manifestJson({{key, artifactJson("1.3.8-beta")}}) << "uptodate";
        QTest::newRow("beta running") << "1.3.7-rc" << manifestJson({{key, artifactJson("0.0.1")}}) << "available 0.0.1";
        QTest::newRow("minimum not reached") << "1.3.7" << manifestJson({{key, withMinimum}})
            << "failed: current version 1.3.7 is older than min_upgradable_from 1.4.0; please upgrade to an intermediate release first";
        QTest::newRow("minimum unparseable") << "1.3.7" << manifestJson({{key, badMinimum}}) << "available 1.5.0";
        QTest::newRow("platform not shipped") << "1.3.7" << manifestJson({{"zz-none", artifactJson("9.0.0")}}) << "uptodate";
        // The Windows installer is never offered to another system.
        if (key != QLatin1String("windows-x64"))
            QTest::newRow("other platform's installer") << "1.3.7" << manifestJson({{"windows-x64", artifactJson("9.0.0")}})
                                                        << "uptodate";
        QTest::newRow("empty artifacts") << "1.3.7" << manifestJson({}) << "failed: manifest invalid: manifest failed validation";
        QTest::newRow("bad member sorts last") << "1.3.7"
            << manifestJson({{"aa-other", artifactJson("9.0.0")}, {key, QJsonObject{{"version", "9.0.0"}}}}) << "uptodate";
        QTest::newRow("not json") << "1.3.7" << QByteArray("<html>") << "failed: manifest invalid: JSON parse error: illegal value";
    }

    void reportsOutcomes()
    {
        QFETCH(QString, running);
        QFETCH(QByteArray, manifest);
        QFETCH(QString, outcome);
        serveManifest(manifest);
        QCOMPARE(runCheck(configFor(running)).kind, outcome);
        const QList<LocalHttpServer::Request> requests = server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path, QString("/calendar/stable/latest.json"));
        QCOMPARE(requests.first().headers.value("user-agent"), QByteArray("VelUpdateQt/0.1 (calendar)"));
    }

    void treatsMissingManifestAsUpToDate()
    {
        QCOMPARE(runCheck(configFor()).kind, QString("uptodate"));
    }

    void reportsServerErrors()
    {
        server->setResponse("/calendar/stable/latest.json", 500, "boom");
        QVERIFY(runCheck(configFor()).kind.startsWith("failed: network error: "));
    }

    void failsBeforeSendingOnBadConfiguration()
    {
        UpdateConfig config = configFor();
        config.manifestBaseUrl = QUrl();
        QCOMPARE(runCheck(config).kind, QString("failed: manifestBaseUrl is not valid"));
        config = configFor(QString());
        QCOMPARE(runCheck(config).kind, QString("failed: currentVersion is empty"));
        QVERIFY(server->requests().isEmpty());
    }

    void dropsSecondCheckWhileOneIsOutstanding()
    {
        serveManifest(manifestJson({{"zz-none", artifactJson("9.0.0")}}));
        Client client(configFor());
        QSignalSpy upToDate(&client, &Client::upToDate);
        QSignalSpy failed(&client, &Client::checkFailed);
        client.check();
        client.check();
        QVERIFY(upToDate.wait(5000));
        QTest::qWait(50);
        QCOMPARE(upToDate.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(server->requests().size(), 1);

        // After its outcome the client checks again.
        client.check();
        QVERIFY(upToDate.wait(5000));
        QCOMPARE(server->requests().size(), 2);
    }

    void deliversTheArtifact()
    {
        const QString key = currentPlatformKey();
        if (key.isEmpty())
            QSKIP("the running system has no platform key");
        QJsonObject json = artifactJson("2.0.0");
        json.insert("mandatory", true);
        json.insert("release_notes_url", "https://downloads.example.org/calendar/2.0.0/release-notes.md");
        serveManifest(manifestJson({{key, json}}));
        const Outcome outcome = runCheck(configFor());
        QCOMPARE(outcome.kind, QString("available 2.0.0"));
        QVERIFY(outcome.artifact.mandatory);
        QCOMPARE(outcome.artifact.url, QUrl("https://downloads.example.org/cal.bin"));
        QCOMPARE(outcome.artifact.size, qint64(1234));
        QCOMPARE(outcome.artifact.releaseNotesUrl, QUrl("https://downloads.example.org/calendar/2.0.0/release-notes.md"));
    }

    void checksOverHttps()
    {
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer secure;
        secure.useTls();
        QVERIFY(secure.listen());
        secure.setResponse("/calendar/stable/latest.json", 200, manifestJson({{"zz-none", artifactJson("9.0.0")}}));
        UpdateConfig config = configFor();
        config.manifestBaseUrl = secure.url("/calendar/stable/");
        QCOMPARE(config.manifestBaseUrl.scheme(), QString("https"));
        QCOMPARE(runCheck(config).kind, QString("uptodate"));
        QCOMPARE(secure.requestCount("/calendar/stable/latest.json"), 1);
    }

    // A feed that never ends, one that drips and one whose version carries markup all fail the
    // check instead of exhausting memory, hanging or reaching a dialog.
    void hostileFeedsFail()
    {
        StreamingServer endless(StreamingServer::Endless);
        QVERIFY(endless.listen(QHostAddress::LocalHost));
        Outcome outcome = runCheck(UpdateConfig{"calendar", "stable", endless.base(), "1.3.7"});
        QVERIFY2(outcome.kind.startsWith("failed: manifest too large"), qPrintable(outcome.kind));
        QVERIFY(endless.sent > maxFeedBytes);
        QVERIFY(endless.sent < 64 * maxFeedBytes);

        StreamingServer drip(StreamingServer::Drip);
        QVERIFY(drip.listen(QHostAddress::LocalHost));
        Client client(UpdateConfig{"calendar", "stable", drip.base(), "1.3.7"});
        client.setRequestTimeout(1500);
        QSignalSpy failed(&client, &Client::checkFailed);
        client.check();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QCOMPARE(failed.first().first().toString(), QString("manifest timed out"));

        const QString key = currentPlatformKey();
        if (key.isEmpty())
            QSKIP("the running system has no platform key");
        for (const QString &version : {QString("9.0.0") + QChar(0) + QString("<font size=9><img src='x'>"),
                                       QString("9.0.0<b>"), QString("9.0.0 beta"), QString("v9")}) {
            serveManifest(manifestJson({{key, artifactJson(version)}}));
            const Outcome hostile = runCheck(configFor());
            QCOMPARE(hostile.kind, QString("uptodate"));
        }
        serveManifest(manifestJson({{key, artifactJson(" 9.0.0\n")}}));
        QCOMPARE(runCheck(configFor()).kind, QString("available 9.0.0"));
    }

    void feedAddressFollowsTheEndpointRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://mirror.example.org/calendar/stable/" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/calendar/stable/" << true;
        QTest::newRow("http localhost") << "http://localhost:8080/feed/" << true;
        QTest::newRow("http elsewhere") << "http://mirror.example.org/calendar/stable/" << false;
        QTest::newRow("file") << "file:///tmp/feed/" << false;
        QTest::newRow("not a url") << "::secret-token::" << false;
    }

    void feedAddressFollowsTheEndpointRule()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        qputenv("UPDATE_FEED_URL", value.toUtf8());
        QString warning;
        static QString *captured = nullptr;
        captured = &warning;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            *captured += text;
        });
        const QUrl base = updateConfig().manifestBaseUrl;
        qInstallMessageHandler(previous);
        qunsetenv("UPDATE_FEED_URL");
        if (accepted) {
            QCOMPARE(base, QUrl(value));
            QVERIFY(warning.isEmpty());
        } else {
            QCOMPARE(base, QUrl("https://downloads.velmora.app/calendar/stable/"));
            QVERIFY(warning.contains("UPDATE_FEED_URL"));
            QVERIFY2(!warning.contains(value) && !warning.contains("example") && !warning.contains("secret"),
                     qPrintable(warning));
        }
    }

    void feedAddressIsConfiguration()
    {
        qputenv("UPDATE_FEED_URL", "https://mirror.example.org/calendar/stable/");
        QCOMPARE(updateConfig().manifestBaseUrl, QUrl("https://mirror.example.org/calendar/stable/"));
        qunsetenv("UPDATE_FEED_URL");
        const UpdateConfig config = updateConfig();
        QCOMPARE(config.app, QString("calendar"));
        QCOMPARE(config.channel, QString("stable"));
        QCOMPARE(config.currentVersion, QString("1.3.7"));
        QCOMPARE(config.manifestBaseUrl.scheme(), QString("https"));
        QCOMPARE(config.manifestBaseUrl.path(), QString("/calendar/stable/"));
    }
};

CALENDAR_TEST_MAIN(UpdateCheckTest)
#include "tst_updatecheck.moc"
