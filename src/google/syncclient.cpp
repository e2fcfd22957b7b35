#include "google/syncclient.h"

#include "google/authservice.h"
#include "google/calendarclient.h"
#include "google/eventmapping.h"

#include <QCoreApplication>

namespace Google {

namespace {

// The Google client as the provider sync drives it; Google is listed without a time window.
class GoogleRemote : public ClientRemote<CalendarClient>
{
public:
    GoogleRemote(CalendarClient *client)
        : ClientRemote<CalendarClient>(client)
    {
        QObject::connect(client, &CalendarClient::eventsListed, client,
            [this](const QString &, const CalendarClient::EventListPage &page) {
                answer(Listing { Listing::Outcome::Listed, page.items, page.nextSyncToken, {}, {}, {}, {} });
            });
        QObject::connect(client, &CalendarClient::syncTokenExpired, client, [this] {
            answer(Listing { Listing::Outcome::TokenExpired, {}, {}, {}, {}, {}, {} });
        });
        QObject::connect(client, &CalendarClient::requestFailed, client, [this](const QString &reason) {
            answer(Listing { Listing::Outcome::Failed, {}, {}, reason, {}, {}, {} });
        });
        QObject::connect(client, &CalendarClient::accessRefused, client, [this](const QString &reason) {
            answer(Listing { Listing::Outcome::Refused, {}, {}, reason, {}, {}, {} });
        });
    }

    void list(
        const QString &calendarUrl, const QString &token, const QDateTime &, const QDateTime &, ListDone done) override
    {
        m_listed = std::move(done);
        client()->listEvents(calendarUrl, token, QDateTime(), QDateTime());
    }

private:
    void answer(const Listing &listing)
    {
        if (ListDone done = std::exchange(m_listed, nullptr))
            done(listing);
    }

    ListDone m_listed;
};

ProviderSync::Provider googleProvider(const ProviderSyncParts &parts)
{
    ProviderSync::Provider provider;
    provider.logName = QStringLiteral("[Google]");
    provider.tokensKeyPrefix = AuthService::tokensKey(QString());
    const QUrl apiBase = parts.apiBase;
    provider.remote = [apiBase](const QString &accessToken, QObject *parent) -> std::unique_ptr<ProviderRemote> {
        auto *client = new CalendarClient(apiBase, parent);
        client->accessToken = accessToken;
        return std::make_unique<GoogleRemote>(client);
    };
    provider.fromJson = [](const QJsonObject &json, const QString &calendarId, const QString &) {
        return eventFromJson(json, calendarId);
    };
    provider.insertBody = &eventToJson;
    provider.patchBody = &eventPatchJson;
    provider.cancelledOccurrence = &cancelledOccurrenceFromJson;
    provider.isRemoval
        = [](const QJsonObject &json) { return json.value(QLatin1String("status")).toString() == u"cancelled"; };
    provider.masterIdOf
        = [](const QJsonObject &json) { return json.value(QLatin1String("recurringEventId")).toString(); };
    provider.etagOf = [](const QJsonObject &json) { return json.value(QLatin1String("etag")).toString(); };
    provider.insertKeyOfListed = [](const QJsonObject &json) { return json.value(QLatin1String("id")).toString(); };
    provider.insertKeyOfRow = &eventIdFor;
    provider.renew = renewalThrough<AuthService>(parts.oauth);
    provider.noCredentialsText
        = QCoreApplication::translate("Google::SyncClient", "No saved Google credentials. Sign in again.");
    provider.refreshFailedText = QCoreApplication::translate("Google::SyncClient", "Google token refresh failed: %1");
    return provider;
}

} // namespace

SyncClient::SyncClient(const ProviderSyncParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_sync(new ProviderSync(parts, googleProvider(parts), this))
{
    connect(m_sync, &ProviderSync::calendarSyncStarted, this, &SyncClient::calendarSyncStarted);
    connect(m_sync, &ProviderSync::calendarSyncCompleted, this, &SyncClient::calendarSyncCompleted);
    connect(m_sync, &ProviderSync::calendarSyncFailed, this, &SyncClient::calendarSyncFailed);
    connect(m_sync, &ProviderSync::calendarSyncNotice, this, &SyncClient::calendarSyncNotice);
}

SyncClient::~SyncClient() = default;

void SyncClient::syncCalendar(const Calendar &calendar)
{
    m_sync->syncCalendar(calendar);
}

int SyncClient::activeSyncs() const
{
    return m_sync->activeSyncs();
}

void SyncClient::respondToEvent(
    const Calendar &calendar, const Event &event, const QString &ownEmail, const QString &response)
{
    m_sync->withAccessToken(
        calendar, this,
        [this, calendar, event, ownEmail, response](const QString &token) {
            auto *client = new CalendarClient(m_parts.apiBase, this);
            client->accessToken = token;
            connect(client, &CalendarClient::eventWritten, client,
                [this, client](const QString &, const QString &, const QString &etag) {
                    client->deleteLater();
                    emit rsvpSent(etag);
                });
            connect(client, &CalendarClient::eventWriteFailed, client,
                [this, client](const QString &, const QString &reason) {
                    client->deleteLater();
                    emit rsvpFailed(reason);
                });
            client->respondToEvent(event.id, calendar.url,
                event.providerEventId.isEmpty() ? event.uid : event.providerEventId, ownEmail, response);
        },
        [this](const QString &reason) { emit rsvpFailed(reason); });
}

} // namespace Google
