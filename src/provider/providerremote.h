#pragma once

#include "storage/calendar.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

// One REST client of a provider (Google Calendar, Microsoft Graph) as the provider sync uses it:
// each operation answers once through its callback, later, from the event loop. Destroying the
// object drops what is still running without a callback. GUI thread.
class ProviderRemote
{
public:
    struct Listing
    {
        // Refused: the provider did not take the access token (401).
        enum class Outcome { Listed, TokenExpired, Failed, Refused };
        Outcome outcome = Outcome::Failed;
        QList<QJsonObject> items;
        QString nextToken;
        QString reason;
        // Graph: for each series whose occurrences were read, the original starts (ms since the
        // epoch) of those listed between occurrencesFrom and occurrencesTo; an occurrence of the
        // pattern in that range that is not listed was deleted.
        QHash<QString, QSet<qint64>> listedOccurrences;
        QDateTime occurrencesFrom;
        QDateTime occurrencesTo;
    };
    struct Written
    {
        bool ok = false;
        bool deleted = false;
        QString providerEventId;
        QString etag;
        QJsonObject event; // as the reply held it; empty when nothing was read back
        QString reason;
        int status = 0;
    };
    struct Fetched
    {
        bool ok = false;
        QJsonObject event;
        QString reason;
        int status = 0;
    };
    using ListDone = std::function<void(const Listing &)>;
    using WriteDone = std::function<void(const Written &)>;
    using FetchDone = std::function<void(const Fetched &)>;

    virtual ~ProviderRemote();

    // Every page of the calendar's events: from `token` when it is set, else the whole calendar
    // (limited to the window where the provider takes one).
    virtual void list(const QString &calendarUrl, const QString &token, const QDateTime &windowStart,
                      const QDateTime &windowEnd, ListDone done) = 0;
    virtual void insert(const QString &localId, const QString &calendarUrl, const QJsonObject &body,
                        WriteDone done) = 0;
    virtual void update(const QString &localId, const QString &calendarUrl, const QString &eventId,
                        const QJsonObject &body, const QString &etag, WriteDone done) = 0;
    virtual void remove(const QString &localId, const QString &calendarUrl, const QString &eventId,
                        const QString &etag, WriteDone done) = 0;
    virtual void fetch(const QString &localId, const QString &calendarUrl, const QString &eventId, FetchDone done) = 0;
    virtual void findInstance(const QString &localId, const QString &calendarUrl, const QString &masterEventId,
                              const QDateTime &originalStart, FetchDone done) = 0;
};

// The writes and reads of a provider's calendar client (their signals carry the local id, which
// routes each answer to its callback); the listing is the provider's own. `Client` is
// Google::CalendarClient or Microsoft::CalendarClient.
template<class Client>
class ClientRemote : public ProviderRemote
{
public:
    explicit ClientRemote(Client *client)
        : m_client(client)
    {
        QObject::connect(client, &Client::eventWritten, client,
                         [this](const QString &localId, const QString &providerEventId, const QString &etag,
                                const QJsonObject &event) {
                             answerWrite(localId, Written{true, false, providerEventId, etag, event, {}, 0});
                         });
        QObject::connect(client, &Client::eventDeleted, client, [this](const QString &localId) {
            answerWrite(localId, Written{true, true, {}, {}, {}, {}, 0});
        });
        QObject::connect(client, &Client::eventWriteFailed, client,
                         [this](const QString &localId, const QString &reason, int status) {
                             answerWrite(localId, Written{false, false, {}, {}, {}, reason, status});
                         });
        QObject::connect(client, &Client::eventFetched, client, [this](const QString &localId, const QJsonObject &event) {
            answerFetch(localId, Fetched{true, event, {}, 0});
        });
        QObject::connect(client, &Client::eventFetchFailed, client,
                         [this](const QString &localId, const QString &reason, int status) {
                             answerFetch(localId, Fetched{false, {}, reason, status});
                         });
    }
    ~ClientRemote() override
    {
        if (m_client) {
            m_client->disconnect();
            m_client->deleteLater();
        }
    }

    void insert(const QString &localId, const QString &calendarUrl, const QJsonObject &body, WriteDone done) override
    {
        m_writes.insert(localId, std::move(done));
        m_client->insertEvent(localId, calendarUrl, body);
    }
    void update(const QString &localId, const QString &calendarUrl, const QString &eventId, const QJsonObject &body,
                const QString &etag, WriteDone done) override
    {
        m_writes.insert(localId, std::move(done));
        m_client->updateEvent(localId, calendarUrl, eventId, body, etag);
    }
    void remove(const QString &localId, const QString &calendarUrl, const QString &eventId, const QString &etag,
                WriteDone done) override
    {
        m_writes.insert(localId, std::move(done));
        m_client->deleteEvent(localId, calendarUrl, eventId, etag);
    }
    void fetch(const QString &localId, const QString &calendarUrl, const QString &eventId, FetchDone done) override
    {
        m_fetches.insert(localId, std::move(done));
        m_client->getEvent(localId, calendarUrl, eventId);
    }
    void findInstance(const QString &localId, const QString &calendarUrl, const QString &masterEventId,
                      const QDateTime &originalStart, FetchDone done) override
    {
        m_fetches.insert(localId, std::move(done));
        m_client->findInstance(localId, calendarUrl, masterEventId, originalStart);
    }

protected:
    Client *client() const { return m_client; }

private:
    // The callback is taken out first: it may start the next operation of the same row, or end
    // the sync and with it this object.
    void answerWrite(const QString &localId, const Written &written)
    {
        if (WriteDone done = m_writes.take(localId))
            done(written);
    }
    void answerFetch(const QString &localId, const Fetched &fetched)
    {
        if (FetchDone done = m_fetches.take(localId))
            done(fetched);
    }

    QPointer<Client> m_client;
    QHash<QString, WriteDone> m_writes;
    QHash<QString, FetchDone> m_fetches;
};
