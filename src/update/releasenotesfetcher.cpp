#include "update/releasenotesfetcher.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace VelUpdate {

namespace {

QUrl notesUrlFor(const UpdateConfig &config)
{
    QUrl url = config.manifestBaseUrl;
    QString path = url.path(QUrl::FullyDecoded);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        path = path.left(slash + 1);
    path += config.currentVersion + QStringLiteral("/release-notes.md");
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QString replyText(QNetworkReply *reply)
{
    return QString::fromUtf8(reply->read(maxFeedBytes)).trimmed();
}

} // namespace

QUrl localizedNotesUrl(const QUrl &notesUrl)
{
    // The C locale names no language; it reads the default notes like English.
    const QLocale system = QLocale::system();
    const QString lang = system.language() == QLocale::C ? QString() : system.name().left(2);
    if (lang.isEmpty() || lang == QLatin1String("en"))
        return {};
    QString path = notesUrl.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1String(".md")))
        return notesUrl;
    path.insert(path.size() - 3, QLatin1Char('.') + lang);
    QUrl url = notesUrl;
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

ReleaseNotesFetcher::ReleaseNotesFetcher(const UpdateConfig &config, QObject *parent)
    : ReleaseNotesFetcher(notesUrlFor(config), config.app, parent)
{
}

ReleaseNotesFetcher::ReleaseNotesFetcher(const QUrl &notesUrl, const QString &source, QObject *parent)
    : QObject(parent)
    , source(source)
    , network(new QNetworkAccessManager(this))
    , notesUrl(notesUrl)
    , localizedUrl(localizedNotesUrl(notesUrl))
{
}

ReleaseNotesFetcher::~ReleaseNotesFetcher() = default;

void ReleaseNotesFetcher::fetch()
{
    if (!localizedUrl.isValid()) {
        fetchDefault();
        return;
    }
    QNetworkReply *reply = network->get(buildRequest(localizedUrl, source));
    limitFeedReply(reply, maxFeedBytes, feedRequestTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError && feedReplyProblem(reply).isEmpty()) {
            const QString text = replyText(reply);
            if (!text.isEmpty()) {
                emit notesReady(text);
                return;
            }
        }
        fetchDefault();
    });
}

void ReleaseNotesFetcher::fetchDefault()
{
    QNetworkReply *reply = network->get(buildRequest(notesUrl, source));
    limitFeedReply(reply, maxFeedBytes, feedRequestTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || !feedReplyProblem(reply).isEmpty()) {
            emit notesUnavailable();
            return;
        }
        const QString text = replyText(reply);
        if (text.isEmpty())
            emit notesUnavailable();
        else
            emit notesReady(text);
    });
}

} // namespace VelUpdate
