#include "update/updateclient.h"

#include "model/version.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QSysInfo>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcVelUpdate, "velupdate.client")

namespace VelUpdate {

namespace {

const char defaultFeedUrl[] = "https://downloads.velmora.app/calendar/stable/";

int integerSchema(double value)
{
    if (std::trunc(value) != value || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

// A size beyond the 64-bit range (or not finite) cannot be converted; it reads as missing.
qint64 truncatedSize(double value)
{
    if (!std::isfinite(value) || value <= -9.2e18 || value >= 9.2e18)
        return -1;
    return qint64(value);
}

// https anywhere, http only to this machine.
bool isAcceptedFeedBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

const char tooLargeProperty[] = "velupdate_tooLarge";
const char timedOutProperty[] = "velupdate_timedOut";

} // namespace

void limitFeedReply(QNetworkReply *reply, qint64 maxBytes, int timeoutMs)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes && reply->isRunning()) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning()) {
            reply->setProperty(timedOutProperty, true);
            reply->abort();
        }
    });
    timer->start(timeoutMs);
}

QString feedReplyProblem(const QNetworkReply *reply)
{
    if (reply->property(tooLargeProperty).toBool())
        return QStringLiteral("too large (over %1 bytes)").arg(maxFeedBytes);
    if (reply->property(timedOutProperty).toBool())
        return QStringLiteral("timed out");
    return {};
}

UpdateConfig updateConfig()
{
    UpdateConfig config;
    config.app = QStringLiteral("calendar");
    config.channel = QStringLiteral("stable");
    const QByteArray configured = qgetenv("UPDATE_FEED_URL");
    const QUrl configuredUrl(QString::fromUtf8(configured), QUrl::StrictMode);
    if (!configured.isEmpty() && isAcceptedFeedBase(configuredUrl)) {
        config.manifestBaseUrl = configuredUrl;
    } else {
        if (!configured.isEmpty())
            qCWarning(lcVelUpdate) << "ignoring UPDATE_FEED_URL - only https, or http to a loopback host, "
                                      "is accepted; using the built-in feed";
        config.manifestBaseUrl = QUrl(QString::fromLatin1(defaultFeedUrl));
    }
    config.currentVersion = calendarVersion();
    return config;
}

bool Manifest::isValid() const
{
    return schema == 1 && !app.isEmpty() && !channel.isEmpty() && !artifacts.isEmpty();
}

bool Version::operator<(const Version &other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return patch < other.patch;
}

QUrl manifestUrl(const UpdateConfig &config)
{
    QUrl url = config.manifestBaseUrl;
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QStringLiteral("latest.json");
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QNetworkRequest buildRequest(const QUrl &url, const QString &source)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VelUpdateQt/0.1 (%1)").arg(source));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QString requireString(const QJsonObject &json, const QString &field, QString *error)
{
    const QJsonValue value = json.value(field);
    if (value.isString())
        return value.toString();
    if (error && error->isEmpty())
        *error = QStringLiteral("missing or non-string field: %1").arg(field);
    return {};
}

bool isSecureFeedUrl(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

Artifact parseArtifact(const QJsonObject &json, const QString &key, QString *error)
{
    QString localError;
    QString *err = error ? error : &localError;

    Artifact artifact;
    artifact.version = requireString(json, QStringLiteral("version"), err).trimmed();
    const QString releasedAt = requireString(json, QStringLiteral("released_at"), err);
    const QString url = requireString(json, QStringLiteral("url"), err);
    artifact.sha256 = requireString(json, QStringLiteral("sha256"), err);
    artifact.releasedAt = QDateTime::fromString(releasedAt, Qt::ISODate);
    artifact.url = QUrl(url, QUrl::TolerantMode);
    artifact.size = truncatedSize(json.value(QStringLiteral("size")).toDouble(-1));
    artifact.mandatory = json.value(QStringLiteral("mandatory")).toBool(false);
    const QJsonValue minimum = json.value(QStringLiteral("min_upgradable_from"));
    artifact.minUpgradableFrom = minimum.isString() ? minimum.toString().trimmed() : QString();
    const QJsonValue notes = json.value(QStringLiteral("release_notes_url"));
    if (notes.isString() && !notes.toString().isEmpty()) {
        const QUrl notesUrl(notes.toString(), QUrl::TolerantMode);
        // Release notes are fetched and rendered: only from an https address.
        if (isSecureFeedUrl(notesUrl))
            artifact.releaseNotesUrl = notesUrl;
    }

    if (err->isEmpty()) {
        // The download is opened in the user's browser: only an https address is offered.
        const bool valid = !artifact.version.isEmpty() && artifact.releasedAt.isValid()
            && artifact.url.isValid() && isSecureFeedUrl(artifact.url) && artifact.size > 0
            && artifact.sha256.size() == 64;
        if (!valid)
            *err = QStringLiteral("artifact %1 failed validation").arg(key);
    }
    return artifact;
}

Manifest parseManifest(const QByteArray &json, QString *error)
{
    QString localError;
    QString *err = error ? error : &localError;
    err->clear();

    Manifest manifest;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *err = QStringLiteral("JSON parse error: %1").arg(parseError.errorString());
        return manifest;
    }
    if (!document.isObject()) {
        *err = QStringLiteral("manifest root is not a JSON object");
        return manifest;
    }
    const QJsonObject root = document.object();
    const QJsonValue schema = root.value(QStringLiteral("schema"));
    if (!schema.isDouble()) {
        *err = QStringLiteral("missing or non-integer field: schema");
        return manifest;
    }
    manifest.schema = integerSchema(schema.toDouble());
    if (manifest.schema != 1) {
        *err = QStringLiteral("unsupported manifest schema: %1 (expected %2)").arg(manifest.schema).arg(1);
        return manifest;
    }
    manifest.app = requireString(root, QStringLiteral("app"), err);
    manifest.channel = requireString(root, QStringLiteral("channel"), err);
    if (!err->isEmpty())
        return manifest;

    const QJsonValue artifacts = root.value(QStringLiteral("artifacts"));
    if (!artifacts.isObject()) {
        *err = QStringLiteral("missing or non-object field: artifacts");
        return manifest;
    }
    const QJsonObject members = artifacts.toObject();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        if (!it.value().isObject()) {
            *err = QStringLiteral("artifact %1 is not an object").arg(it.key());
            return manifest;
        }
        const Artifact artifact = parseArtifact(it.value().toObject(), it.key(), err);
        if (!err->isEmpty())
            return manifest;
        manifest.artifacts.insert(it.key(), artifact);
    }
    if (!manifest.isValid() && err->isEmpty())
        *err = QStringLiteral("manifest failed validation");
    return manifest;
}

bool isPlainVersion(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,9}(?:\\.[0-9]{1,9}){0,2}$"));
    return plain.match(text.trimmed()).hasMatch();
}

Version parseVersion(const QString &text)
{
    // Anything but digits and dots (a suffix, a control character, markup) reads as 0.0.0, so
    // such a version is never offered and never reaches a dialog.
    if (!isPlainVersion(text))
        return {};
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() > 3)
        return {};
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return {};
    }
    return Version{numbers[0], numbers[1], numbers[2]};
}

QString currentPlatformKey()
{
    QString system;
#if defined(Q_OS_WIN)
    system = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    system = QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    system = QStringLiteral("linux");
#endif
    const QString architecture = QSysInfo::currentCpuArchitecture();
    QString suffix;
    if (architecture == QLatin1String("x86_64"))
        suffix = QStringLiteral("x64");
    else if (architecture == QLatin1String("arm64"))
        suffix = QStringLiteral("arm64");
    if (system.isEmpty() || suffix.isEmpty())
        return {};
    return system + QLatin1Char('-') + suffix;
}

Client::Client(const UpdateConfig &config, QObject *parent)
    : QObject(parent)
    , app(config.app)
    , channel(config.channel)
    , manifestBaseUrl(config.manifestBaseUrl)
    , currentVersion(config.currentVersion)
    , network(new QNetworkAccessManager(this))
{
    connect(network, &QNetworkAccessManager::finished, this, &Client::onReplyFinished);
}

Client::~Client() = default;

void Client::check()
{
    if (inFlight) {
        qCDebug(lcVelUpdate) << "check already in flight, ignoring";
        return;
    }
    if (!manifestBaseUrl.isValid()) {
        emit checkFailed(QStringLiteral("manifestBaseUrl is not valid"));
        return;
    }
    if (currentVersion.isEmpty()) {
        emit checkFailed(QStringLiteral("currentVersion is empty"));
        return;
    }
    const QUrl url = manifestUrl(UpdateConfig{app, channel, manifestBaseUrl, currentVersion});
    inFlight = true;
    limitFeedReply(network->get(buildRequest(url, app)), maxFeedBytes, requestTimeoutMs);
}

void Client::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    inFlight = false;

    if (const QString problem = feedReplyProblem(reply); !problem.isEmpty()) {
        emit checkFailed(QStringLiteral("manifest %1").arg(problem));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::ContentNotFoundError || status == 404) {
            qCInfo(lcVelUpdate) << "manifest 404, treating as up-to-date";
            emit upToDate();
        } else {
            emit checkFailed(QStringLiteral("network error: %1").arg(reply->errorString()));
        }
        return;
    }

    QString error;
    const Manifest manifest = parseManifest(reply->read(maxFeedBytes), &error);
    if (!manifest.isValid()) {
        emit checkFailed(QStringLiteral("manifest invalid: %1").arg(error));
        return;
    }

    const QString key = currentPlatformKey();
    if (key.isEmpty()) {
        qCWarning(lcVelUpdate) << "unknown platform, skipping update check";
        emit upToDate();
        return;
    }
    const auto found = manifest.artifacts.constFind(key);
    if (found == manifest.artifacts.constEnd()) {
        qCInfo(lcVelUpdate) << "platform" << key << "not shipped in current manifest";
        emit upToDate();
        return;
    }
    const Artifact artifact = found.value();
    const Version current = parseVersion(currentVersion);
    const Version latest = parseVersion(artifact.version);
    if (!(current < latest)) {
        emit upToDate();
        return;
    }
    if (artifact.minUpgradableFrom.isEmpty()) {
        emit updateAvailable(artifact);
        return;
    }
    const Version minimum = parseVersion(artifact.minUpgradableFrom);
    if (current < minimum) {
        emit checkFailed(QStringLiteral("current version %1 is older than min_upgradable_from %2; "
                                        "please upgrade to an intermediate release first")
                             .arg(currentVersion, artifact.minUpgradableFrom));
        return;
    }
    emit updateAvailable(artifact);
}

} // namespace VelUpdate
