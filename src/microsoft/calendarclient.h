#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace Microsoft {

// One calendar of the user's calendar list.
struct DiscoveredCalendar
{
    QString id;
    QString name;
    QString color; // "#" and six hex digits; empty when the calendar has none of its own ("auto")
    bool canEdit = false;
    bool isDefaultCalendar = false;
};

// The Graph base ("…/v1.0"): MICROSOFT_GRAPH_URL when it is https, or http to a loopback host
// (anything else is ignored with a warning), else Microsoft's published https host.
QUrl graphBaseFromEnvironment();

// The only object that speaks to the calendar part of Microsoft Graph (version 1.0). It maps
// nothing: events go out and come back as JSON objects. Every operation returns at once and ends
// with exactly one of its signals; one called with an empty `accessToken` fails inside the call
// and sends nothing. The token only ever goes to the Graph base's own scheme, host and port.
// Destroying the client drops its running requests without a further signal. GUI thread.
class CalendarClient : public QObject
{
    Q_OBJECT

public:
    // The events of one whole listing, page after page, exactly as received (the "@removed"
    // entries of delta pages included), followed by the moved and cancelled occurrences of each
    // listed series; and the token of the listing's delta link.
    struct EventListPage
    {
        QList<QJsonObject> items;
        QString deltaToken;
        // For each series whose occurrences were read: the original starts (ms since the epoch)
        // of every occurrence Microsoft listed between occurrencesFrom and occurrencesTo.
        QHash<QString, QSet<qint64>> listedOccurrences;
        QDateTime occurrencesFrom;
        QDateTime occurrencesTo;
    };

    CalendarClient(const QUrl &graphBase, QObject *parent);
    ~CalendarClient() override;

    // Read when each request is built; the owner may change it at any time.
    QString accessToken;
    // A request that receives no byte for this long ends with status 0.
    std::chrono::milliseconds transferTimeout {std::chrono::seconds(60)};

    void listCalendars();
    // Without `deltaToken`, the events in [windowStart, windowEnd] (every series master whatever
    // its start; everything without a valid windowStart) and the token of the next delta read,
    // both from Graph's delta round; when the round is refused (other than 401 or 410) or ends
    // without a delta link, a windowed read without a token instead. With one, an incremental
    // read from it. Occurrences of listed series are read in the window (without one: from a
    // year ago to five years on).
    void listEvents(const QString &calendarId, const QString &deltaToken, const QDateTime &windowStart,
                    const QDateTime &windowEnd);
    // Creates the event with "transactionId" = `localId`, so that a repeated insert makes no
    // second event.
    void insertEvent(const QString &localId, const QString &calendarId, const QJsonObject &body);
    // Changes the keys of `body`; with an empty body the event is read back instead.
    void updateEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                     const QJsonObject &body, const QString &changeKey);
    void deleteEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                     const QString &changeKey);
    // Runs Graph's "accept", "decline" or "tentativelyAccept" action on the event.
    void respondToEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                        const QString &action);
    // Reads one event.
    void getEvent(const QString &localId, const QString &calendarId, const QString &eventId);
    // Reads the occurrence of the series `masterEventId` that originally started at `originalStart`.
    void findInstance(const QString &localId, const QString &calendarId, const QString &masterEventId,
                      const QDateTime &originalStart);

signals:
    void calendarsListed(const QList<Microsoft::DiscoveredCalendar> &calendars);
    void eventsListed(const QString &calendarId, const Microsoft::CalendarClient::EventListPage &page);
    void deltaTokenExpired(const QString &calendarId);
    void requestFailed(const QString &reason);
    // A page of an event listing was refused with 401: the access token is no longer taken.
    void accessRefused(const QString &reason);
    // `event` is the event as the reply holds it; empty when nothing was sent or read back.
    void eventWritten(const QString &localId, const QString &providerEventId, const QString &etag,
                      const QJsonObject &event);
    void eventDeleted(const QString &localId);
    void eventWriteFailed(const QString &localId, const QString &reason, int statusCode);
    void eventFetched(const QString &localId, const QJsonObject &event);
    void eventFetchFailed(const QString &localId, const QString &reason, int statusCode);

private:
    struct Listing;

    void fetchCalendarsPage(const QUrl &url, const std::shared_ptr<QList<DiscoveredCalendar>> &found,
                            const std::shared_ptr<QSet<QString>> &followedLinks);

    // One page of a windowed or incremental read, then the pages its next links name.
    void fetchEventsPage(const QString &calendarId, const QString &url, const std::shared_ptr<Listing> &listing);
    void finishListing(const std::shared_ptr<Listing> &listing);
    void readNextSeries(const std::shared_ptr<Listing> &listing);
    void readInstancesPage(const std::shared_ptr<Listing> &listing, const QUrl &url);
    // Reads the delta round from `url` (empty: its start) to its delta link.
    void readDeltaRound(const std::shared_ptr<Listing> &listing, const QUrl &url = QUrl());
    // The read of the window with Graph's $filter, in place of a round that was not served.
    void readWindow(const std::shared_ptr<Listing> &listing);
    bool isOnGraphHost(const QUrl &url) const;
    QString eventsUrl(const QString &calendarId, const QString &eventId = QString()) const;
    QString graphUrl(const QString &path) const;

    QNetworkAccessManager *m_network = nullptr;
    QUrl m_graphBase;
};

} // namespace Microsoft
