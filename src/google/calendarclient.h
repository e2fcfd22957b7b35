#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace Google {

// One entry of the user's calendar list.
struct DiscoveredCalendar
{
    QString id;
    QString summary;
    QString description;
    QString backgroundColor; // "#" and six hex digits; empty when the list gave none
    QString accessRole;      // "owner", "writer", "reader" and the like, as Google sends it
    bool primary = false;
};

// The Calendar API base: GOOGLE_CALENDAR_API_URL when it is https, or http to a loopback host
// (anything else is ignored with a warning), else Google's published https host.
QUrl calendarApiBaseFromEnvironment();

// The only object that speaks to the Google Calendar API (version 3). It maps nothing: events
// go out and come back as JSON objects. Every operation returns at once and ends with exactly
// one of its signals; one called with an empty `accessToken` fails inside the call and sends
// nothing. Destroying the client drops its running requests without a further signal. GUI thread.
class CalendarClient : public QObject
{
    Q_OBJECT

public:
    // The events of one whole listing, page after page, exactly as received (cancelled ones
    // included), and the sync token of the last page.
    struct EventListPage
    {
        QList<QJsonObject> items;
        QString nextSyncToken;
    };

    CalendarClient(const QUrl &apiBase, QObject *parent);
    ~CalendarClient() override;

    // Read when each request is built; the owner may change it at any time.
    QString accessToken;
    // A request that receives no byte for this long ends with status 0.
    std::chrono::milliseconds transferTimeout {std::chrono::seconds(60)};

    void listCalendars();
    // A full read (optionally limited by timeMin and timeMax) when `syncToken` is empty, else an
    // incremental one; both paged.
    void listEvents(const QString &calendarId, const QString &syncToken, const QDateTime &timeMin,
                    const QDateTime &timeMax);
    // Creates the event under an id made from `localId`, so that a repeated insert finds the
    // event it made before instead of making a second one.
    void insertEvent(const QString &localId, const QString &calendarId, const QJsonObject &body);
    // Changes the keys of `body` (a patch); with an empty body the event is read back instead.
    void updateEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                     const QJsonObject &body, const QString &etag);
    void deleteEvent(const QString &localId, const QString &calendarId, const QString &eventId, const QString &etag);
    // Sets the user's own answer ("accepted", "declined", "tentative", "needsAction").
    void respondToEvent(const QString &localId, const QString &calendarId, const QString &eventId,
                        const QString &ownEmail, const QString &response);
    // Reads one event.
    void getEvent(const QString &localId, const QString &calendarId, const QString &eventId);
    // Reads the occurrence of the series `masterEventId` that originally started at `originalStart`.
    void findInstance(const QString &localId, const QString &calendarId, const QString &masterEventId,
                      const QDateTime &originalStart);

signals:
    void calendarsListed(const QList<Google::DiscoveredCalendar> &calendars);
    void eventsListed(const QString &calendarId, const Google::CalendarClient::EventListPage &page);
    void syncTokenExpired(const QString &calendarId);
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

    void fetchCalendarsPage(const QString &pageToken, const std::shared_ptr<QList<DiscoveredCalendar>> &found,
                            const std::shared_ptr<QSet<QString>> &pageTokens);

    void fetchEventsPage(const QString &calendarId, const QString &syncToken, const QDateTime &timeMin,
                         const QDateTime &timeMax, const QString &pageToken, const std::shared_ptr<Listing> &listing);
    void sendInsert(const QString &localId, const QString &calendarId, const QJsonObject &body, bool isRetry);
    void readBackAfterConflict(const QString &localId, const QString &calendarId, const QJsonObject &body,
                               bool isRetry, const QString &conflictReason);
    QUrl eventsUrl(const QString &calendarId, const QString &eventId = QString(),
                   const QString &suffix = QString()) const;

    QNetworkAccessManager *m_network = nullptr;
    QUrl m_apiBase;
};

// The id an insert of a local row asks Google for (lower-case hex digits, 5 to 1024 of them),
// made from the local id, so that a repeated insert of the row meets its first one; a random
// one when the local id has too few hex digits.
QString eventIdFor(const QString &localId);

} // namespace Google
