#include "weather/weatherservice.h"

#include "network/boundedreply.h"
#include "network/threadnetwork.h"
#include "storage/preferencesrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QtNumeric>

#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcWeather, "velmora.weather")

namespace Weather {

namespace {

double settingNumber(const PreferencesRepository *preferences, const QString &key)
{
    bool ok = false;
    const double value = preferences->get(key, QString()).toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0;
}

// Element `index` of a reply's array when it is a finite number; missing when the array is
// shorter, or the element is null or not a number.
std::optional<double> numberAt(const QJsonArray &array, qsizetype index)
{
    if (index >= array.size() || !array.at(index).isDouble())
        return std::nullopt;
    const double value = array.at(index).toDouble();
    if (!qIsFinite(value))
        return std::nullopt;
    return value;
}

// A WMO code is a whole number; anything else the service sends is no code.
std::optional<int> codeAt(const QJsonArray &array, qsizetype index)
{
    const std::optional<double> value = numberAt(array, index);
    if (!value || *value != std::trunc(*value) || *value < double(INT_MIN) || *value > double(INT_MAX))
        return std::nullopt;
    return int(*value);
}

} // namespace

Service::Service(PreferencesRepository *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_baseUrl(defaultBaseUrl())
{
    loadSettings();
    connect(m_preferences, &PreferencesRepository::changed, this, [this](const QString &key) {
        if (key.startsWith(u"weather/"))
            loadSettings();
    });
}

Service::~Service() = default;

QUrl Service::defaultBaseUrl()
{
    return QUrl(QStringLiteral("https://api.open-meteo.com"));
}

void Service::setBaseUrl(const QUrl &base)
{
    m_baseUrl = base;
}

void Service::setTransferTimeout(int milliseconds)
{
    m_transferTimeoutMs = milliseconds;
}

void Service::setDeadline(int milliseconds)
{
    m_deadlineMs = milliseconds;
}

void Service::setRetryPause(int milliseconds)
{
    m_retryPauseMs = milliseconds;
}

void Service::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

qint64 Service::nowMs() const
{
    return m_clock ? m_clock().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

void Service::loadSettings()
{
    const bool wasEnabled = m_enabled;
    const Place oldPlace = m_place;
    m_enabled = m_preferences->getBool(QStringLiteral("weather/enabled"), false)
        && m_preferences->get(QStringLiteral("weather/location_lat")).has_value();
    m_place = Place{settingNumber(m_preferences, QStringLiteral("weather/location_lat")),
                    settingNumber(m_preferences, QStringLiteral("weather/location_lng"))};
    m_unit = m_preferences->get(QStringLiteral("weather/unit"), QStringLiteral("F"));
    // Another place's forecast is never shown for this one.
    if (lastFetch.isValid() && m_cachePlace != m_place) {
        cache.clear();
        lastFetch = QDateTime();
        m_lastFetchMs = 0;
        m_retryNotBeforeMs = 0;
    }
    if (m_enabled != wasEnabled || m_place != oldPlace)
        emit settingsChanged();
}

bool Service::isEnabled() const
{
    return m_enabled;
}

std::optional<DayForecast> Service::forecastFor(const QDate &date)
{
    if (!m_enabled)
        return std::nullopt;
    if (!inFlight) {
        const qint64 now = nowMs();
        const qint64 ageSeconds = (now - m_lastFetchMs) / 1000;
        // A fetch time in the future means the clock was set back: treat the cache as stale.
        const bool stale = !lastFetch.isValid() || ageSeconds > freshSeconds || now < m_lastFetchMs;
        if (stale && now >= m_retryNotBeforeMs)
            refresh();
    }
    for (const DayForecast &day : std::as_const(cache)) {
        if (day.date == date)
            return day;
    }
    return std::nullopt;
}

void Service::clearCache()
{
    cache.clear();
    lastFetch = QDateTime();
    m_lastFetchMs = 0;
    m_retryNotBeforeMs = 0;
    loadSettings();
}

void Service::refresh()
{
    if (inFlight || !m_enabled)
        return;
    inFlight = true;
    const Place place = m_place;

    QUrl url = m_baseUrl;
    url.setPath(QStringLiteral("/v1/forecast"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), QString::number(place.latitude, 'g', 6));
    query.addQueryItem(QStringLiteral("longitude"), QString::number(place.longitude, 'g', 6));
    query.addQueryItem(QStringLiteral("daily"), QStringLiteral("temperature_2m_max,temperature_2m_min,weather_code"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    query.addQueryItem(QStringLiteral("forecast_days"), QStringLiteral("14"));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_transferTimeoutMs);
    auto *reply = new BoundedReply(threadNetworkManager()->get(request), ReplyLimits{maxReplyBytes, m_deadlineMs}, this);
    connect(reply, &BoundedReply::finished, this, [this, reply, place] { readForecast(reply, place); });
}

void Service::fail(const QString &reason)
{
    m_retryNotBeforeMs = nowMs() + m_retryPauseMs;
    emit forecastFailed(reason);
}

void Service::readForecast(BoundedReply *reply, const Place &place)
{
    inFlight = false;
    reply->deleteLater();
    // The place was changed while the reply was on its way: it is dropped, and the chosen
    // place's forecast is asked for at once.
    if (place != m_place) {
        qCInfo(lcWeather) << "[Weather] dropped the forecast of a place no longer chosen";
        refresh();
        return;
    }
    if (reply->stoppedBy() == BoundedReply::Stop::TooLarge) {
        fail(tr("Open-Meteo sent a forecast larger than %1 MB.").arg(maxReplyBytes / (1024 * 1024)));
        return;
    }
    if (reply->stoppedBy() == BoundedReply::Stop::DeadlinePassed) {
        fail(tr("Open-Meteo did not finish its forecast within %n seconds.", nullptr, (m_deadlineMs + 999) / 1000));
        return;
    }
    const QByteArray body = reply->takeBody();
    const int status = reply->reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (status < 200 || status > 299) {
        qCWarning(lcWeather).noquote() << "[Weather] open-meteo returned HTTP" << status
                                       << QString::fromUtf8(body.left(200));
        fail(tr("Open-Meteo returned HTTP %1").arg(status));
        return;
    }

    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue daily = document.object().value(QStringLiteral("daily"));
    if (!document.isObject() || !daily.isObject()) {
        qCWarning(lcWeather) << "[Weather] open-meteo returned no daily forecast";
        fail(tr("Open-Meteo returned an unreadable forecast."));
        return;
    }
    const QJsonObject days = daily.toObject();
    const QJsonArray times = days.value(QStringLiteral("time")).toArray();
    const QJsonArray highs = days.value(QStringLiteral("temperature_2m_max")).toArray();
    const QJsonArray lows = days.value(QStringLiteral("temperature_2m_min")).toArray();
    const QJsonArray codes = days.value(QStringLiteral("weather_code")).toArray();

    QList<DayForecast> forecast;
    forecast.reserve(times.size());
    for (qsizetype j = 0; j < times.size(); ++j) {
        DayForecast day;
        day.date = QDate::fromString(times.at(j).toString(), Qt::ISODate);
        if (!day.date.isValid())
            continue;
        day.maxC = numberAt(highs, j);
        day.minC = numberAt(lows, j);
        day.weatherCode = codeAt(codes, j);
        // A day the service sent nothing for has no forecast.
        if (!day.isEmpty())
            forecast.append(day);
    }

    cache = forecast;
    m_cachePlace = place;
    const qint64 now = nowMs();
    lastFetch = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    m_lastFetchMs = now;
    m_retryNotBeforeMs = 0;
    qCInfo(lcWeather).noquote() << "[Weather] cached" << cache.size() << "day forecast";

    QList<QDate> dates;
    dates.reserve(cache.size());
    for (const DayForecast &day : std::as_const(cache))
        dates.append(day.date);
    emit forecastRefreshed(dates);
}

} // namespace Weather
