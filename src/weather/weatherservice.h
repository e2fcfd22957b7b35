#pragma once

#include "weather/dayforecast.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class BoundedReply;
class PreferencesRepository;

namespace Weather {

// The 14-day daily forecast for the place chosen in the weather settings, fetched from the
// forecast service on demand and kept in memory for an hour, for that place only: a reply for a
// place no longer chosen is dropped, and a change of place empties the cache. The "weather/"
// settings are read once and again whenever one of them changes, so every query here is
// answered from memory and is cheap enough to run for each visible day on every repaint. One request at a time; a
// request that fails, gets no byte for 30 s, runs for 30 s or sends more than 1 MB is given up,
// and the next one waits 5 minutes. GUI thread only.
class Service : public QObject
{
    Q_OBJECT

public:
    static constexpr int freshSeconds = 3600;
    static constexpr int defaultTransferTimeoutMs = 30 * 1000;
    static constexpr int defaultDeadlineMs = 30 * 1000;
    static constexpr qint64 maxReplyBytes = 1024 * 1024;
    static constexpr int defaultRetryPauseMs = 5 * 60 * 1000;

    // The preferences store is not owned and must outlive the service.
    explicit Service(PreferencesRepository *preferences, QObject *parent = nullptr);
    ~Service() override;

    // Weather is shown: "weather/enabled" is true and a place ("weather/location_lat") is set.
    bool isEnabled() const;
    // The display unit of "weather/unit" (default "F"), to hand to forecastLabel().
    QString unit() const { return m_unit; }

    // The cached forecast of a local day at the place, or none. Never blocks: when the cache is
    // missing or older than an hour it starts a fetch, whose days show in later calls (after
    // forecastRefreshed). None, and no fetch, while weather is off.
    std::optional<DayForecast> forecastFor(const QDate &date);
    // Forgets the forecast, the failure pause and the settings read, so that the next
    // forecastFor fetches again; a fetch already running is not cancelled.
    void clearCache();

    // Where the forecast is requested (scheme, host, port); default: the public service over https.
    static QUrl defaultBaseUrl();
    void setBaseUrl(const QUrl &base);
    // For tests: the transfer timeout, the deadline, the pause after a failure and the clock (UTC).
    void setTransferTimeout(int milliseconds);
    void setDeadline(int milliseconds);
    void setRetryPause(int milliseconds);
    void setClock(std::function<QDateTime()> clock);

signals:
    // After every successful fetch: the dates now cached, in the server's order.
    void forecastRefreshed(const QList<QDate> &dates);
    // After a failed fetch; the cache stays as it was. `reason` is translated.
    void forecastFailed(const QString &reason);
    // After weather was turned on or off or another place was chosen: the views draw their
    // forecast again. (A change of unit alone comes from the views' own settings.)
    void settingsChanged();

private:
    // A place as the settings give it, in decimal degrees.
    struct Place
    {
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Place &) const = default;
    };

    void refresh();
    void readForecast(BoundedReply *reply, const Place &place);
    void fail(const QString &reason);
    void loadSettings();
    qint64 nowMs() const;

    PreferencesRepository *m_preferences;
    QList<DayForecast> cache;
    QDateTime lastFetch;
    bool inFlight = false;

    bool m_enabled = false;
    Place m_place;       // the chosen place
    Place m_cachePlace;  // the place of the cached days
    QString m_unit = QStringLiteral("F");
    qint64 m_lastFetchMs = 0;
    qint64 m_retryNotBeforeMs = 0;
    QUrl m_baseUrl;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
    int m_deadlineMs = defaultDeadlineMs;
    int m_retryPauseMs = defaultRetryPauseMs;
    std::function<QDateTime()> m_clock;
};

} // namespace Weather
