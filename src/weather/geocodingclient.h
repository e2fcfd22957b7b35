#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

class BoundedReply;

namespace Weather {

// One place found by a search: "name, region, country code" and its coordinates in degrees.
struct GeocodingResult
{
    QString label;
    double latitude = 0;
    double longitude = 0;
};

// Finds places by a city name or postal code through the geocoding service, for the weather
// settings. Each search answers on its own with exactly one completed or failed; several may run
// at once. A search that gets no byte for 30 s, runs for 30 s or sends more than 1 MB is given
// up. GUI thread only.
class GeocodingClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultTransferTimeoutMs = 30 * 1000;
    static constexpr int defaultDeadlineMs = 30 * 1000;
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    explicit GeocodingClient(QObject *parent = nullptr);
    ~GeocodingClient() override;

    // Starts a search for up to `count` places. A blank name answers completed with no places
    // before returning, without a request; any other name is sent as typed.
    void search(const QString &name, int count);

    // Where the search is sent (scheme, host, port); default: the public service over https.
    static QUrl defaultBaseUrl();
    void setBaseUrl(const QUrl &base);
    void setTransferTimeout(int milliseconds);
    void setDeadline(int milliseconds);

signals:
    void completed(const QList<Weather::GeocodingResult> &matches);
    // `reason` is translated.
    void failed(const QString &reason);

private:
    void readResults(BoundedReply *reply);

    QUrl m_baseUrl;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
    int m_deadlineMs = defaultDeadlineMs;
};

} // namespace Weather

Q_DECLARE_METATYPE(Weather::GeocodingResult)
