#include "weather/geocodingclient.h"

#include "network/boundedreply.h"
#include "network/threadnetwork.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrlQuery>

namespace Weather {

GeocodingClient::GeocodingClient(QObject *parent)
    : QObject(parent)
    , m_baseUrl(defaultBaseUrl())
{
    qRegisterMetaType<Weather::GeocodingResult>();
    qRegisterMetaType<QList<Weather::GeocodingResult>>();
}

GeocodingClient::~GeocodingClient() = default;

QUrl GeocodingClient::defaultBaseUrl()
{
    return QUrl(QStringLiteral("https://geocoding-api.open-meteo.com"));
}

void GeocodingClient::setBaseUrl(const QUrl &base)
{
    m_baseUrl = base;
}

void GeocodingClient::setTransferTimeout(int milliseconds)
{
    m_transferTimeoutMs = milliseconds;
}

void GeocodingClient::setDeadline(int milliseconds)
{
    m_deadlineMs = milliseconds;
}

void GeocodingClient::search(const QString &name, int count)
{
    if (name.trimmed().isEmpty()) {
        emit completed({});
        return;
    }

    QUrl url = m_baseUrl;
    url.setPath(QStringLiteral("/v1/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), name);
    query.addQueryItem(QStringLiteral("count"), QString::number(count));
    query.addQueryItem(QStringLiteral("language"), QStringLiteral("en"));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_transferTimeoutMs);
    auto *reply = new BoundedReply(threadNetworkManager()->get(request), ReplyLimits{maxReplyBytes, m_deadlineMs}, this);
    connect(reply, &BoundedReply::finished, this, [this, reply] { readResults(reply); });
}

void GeocodingClient::readResults(BoundedReply *reply)
{
    reply->deleteLater();
    if (reply->stoppedBy() == BoundedReply::Stop::TooLarge) {
        emit failed(tr("Geocoding sent a reply larger than %1 MB.").arg(maxReplyBytes / (1024 * 1024)));
        return;
    }
    if (reply->stoppedBy() == BoundedReply::Stop::DeadlinePassed) {
        emit failed(tr("Geocoding did not finish its reply within %n seconds.", nullptr, (m_deadlineMs + 999) / 1000));
        return;
    }
    const QByteArray body = reply->takeBody();
    const int status = reply->reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (status < 200 || status > 299) {
        emit failed(tr("Geocoding returned HTTP %1").arg(status));
        return;
    }

    const QJsonArray results =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("results")).toArray();
    QList<GeocodingResult> matches;
    matches.reserve(results.size());
    for (const QJsonValue &value : results) {
        const QJsonObject place = value.toObject();
        QStringList parts{place.value(QStringLiteral("name")).toString()};
        for (const QString &key : {QStringLiteral("admin1"), QStringLiteral("country_code")}) {
            const QString part = place.value(key).toString();
            if (!part.isEmpty())
                parts.append(part);
        }
        GeocodingResult match;
        match.label = parts.join(QStringLiteral(", "));
        match.latitude = place.value(QStringLiteral("latitude")).toDouble(0);
        match.longitude = place.value(QStringLiteral("longitude")).toDouble(0);
        matches.append(match);
    }
    emit completed(matches);
}

} // namespace Weather
