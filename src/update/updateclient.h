#pragma once

#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaType>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;

Q_DECLARE_LOGGING_CATEGORY(lcVelUpdate)

namespace VelUpdate {

// Where and for which build an update check looks.
struct UpdateConfig
{
    QString app;
    QString channel;
    QUrl manifestBaseUrl; // folder of the channel; "latest.json" lies in it
    QString currentVersion;
};

// This build's configuration. The feed's folder is the environment variable UPDATE_FEED_URL
// when it is https, or http to a loopback host; else (with a warning that does not repeat the
// value) the maker's download server.
UpdateConfig updateConfig();

// The most a manifest or a release-notes text may hold; a longer answer is aborted.
constexpr qint64 maxFeedBytes = 1024 * 1024;
// How long one request of the feed may take in all, however slowly its bytes arrive.
constexpr int feedRequestTimeoutMs = 30000;

// Aborts `reply` once it has received more than `maxBytes` or once `timeoutMs` have passed since
// this call; feedReplyProblem() then names which.
void limitFeedReply(QNetworkReply *reply, qint64 maxBytes, int timeoutMs);
// "too large" or "timed out" for a reply aborted by limitFeedReply, else empty.
QString feedReplyProblem(const QNetworkReply *reply);

// The downloadable build of one platform, as published in the manifest.
struct Artifact
{
    QString version;
    QDateTime releasedAt;
    QUrl url;
    qint64 size = -1;
    QString sha256;
    bool mandatory = false;
    QString minUpgradableFrom;
    QUrl releaseNotesUrl;
};

// The content of "latest.json": artifacts keyed by platform key.
struct Manifest
{
    int schema = 0;
    QString app;
    QString channel;
    QHash<QString, Artifact> artifacts;

    bool isValid() const;
};

struct Version
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    bool operator<(const Version &other) const;
};

QUrl manifestUrl(const UpdateConfig &config);
// The GET request of the update feed: User-Agent "VelUpdateQt/0.1 (source)", no redirect
// from https to http.
QNetworkRequest buildRequest(const QUrl &url, const QString &source);

// Reads a manifest; on failure *error holds the first problem found.
Manifest parseManifest(const QByteArray &json, QString *error);
Artifact parseArtifact(const QJsonObject &json, const QString &key, QString *error);
// The member's text when it is a JSON string; otherwise empty, recording the first error.
QString requireString(const QJsonObject &json, const QString &field, QString *error);
// "1.3.7", "1.4" or "2"; anything else reads as 0.0.0.
Version parseVersion(const QString &text);
// Whether `text`, trimmed, is one to three groups of digits separated by dots and nothing else.
bool isPlainVersion(const QString &text);
// Whether the feed may point the user at this address: only https is accepted.
bool isSecureFeedUrl(const QUrl &url);
// The platform key of the running system ("windows-x64", "linux-x64", "linux-arm64", ...),
// empty on a system the feed does not know.
QString currentPlatformKey();

// One update check against the feed; reports exactly one outcome per check().
class Client : public QObject
{
    Q_OBJECT

public:
    Client(const UpdateConfig &config, QObject *parent = nullptr);
    ~Client() override;

    void check();
    // The limit on the whole manifest request; feedRequestTimeoutMs unless changed.
    void setRequestTimeout(int milliseconds) { requestTimeoutMs = milliseconds; }

signals:
    void updateAvailable(const VelUpdate::Artifact &artifact);
    void upToDate();
    void checkFailed(const QString &reason);

private:
    void onReplyFinished(QNetworkReply *reply);

    QString app;
    QString channel;
    QUrl manifestBaseUrl;
    QString currentVersion;
    QNetworkAccessManager *network = nullptr;
    bool inFlight = false;
    int requestTimeoutMs = feedRequestTimeoutMs;
};

} // namespace VelUpdate

Q_DECLARE_METATYPE(VelUpdate::Artifact)
