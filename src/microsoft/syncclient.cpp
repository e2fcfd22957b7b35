#include "microsoft/syncclient.h"

#include "microsoft/authservice.h"
#include "microsoft/calendarclient.h"
#include "microsoft/eventmapping.h"

#include <QCoreApplication>

namespace Microsoft {

namespace {

// The Graph client as the provider sync drives it.
class GraphRemote : public ClientRemote<CalendarClient>
{
public:
    GraphRemote(CalendarClient *client)
        : ClientRemote<CalendarClient>(client)
    {
        QObject::connect(client, &CalendarClient::eventsListed, client,
            [this](const QString &, const CalendarClient::EventListPage &page) {
                Listing listing { Listing::Outcome::Listed, page.items, page.deltaToken, {}, {}, {}, {} };
                listing.listedOccurrences = page.listedOccurrences;
                listing.occurrencesFrom = page.occurrencesFrom;
                listing.occurrencesTo = page.occurrencesTo;
                answer(listing);
            });
        QObject::connect(client, &CalendarClient::deltaTokenExpired, client, [this] {
            answer(Listing { Listing::Outcome::TokenExpired, {}, {}, {}, {}, {}, {} });
        });
        QObject::connect(client, &CalendarClient::requestFailed, client, [this](const QString &reason) {
            answer(Listing { Listing::Outcome::Failed, {}, {}, reason, {}, {}, {} });
        });
        QObject::connect(client, &CalendarClient::accessRefused, client, [this](const QString &reason) {
            answer(Listing { Listing::Outcome::Refused, {}, {}, reason, {}, {}, {} });
        });
    }

    void list(const QString &calendarUrl, const QString &token, const QDateTime &windowStart,
        const QDateTime &windowEnd, ListDone done) override
    {
        m_listed = std::move(done);
        client()->listEvents(calendarUrl, token, windowStart, windowEnd);
    }

private:
    void answer(const Listing &listing)
    {
        if (ListDone done = std::exchange(m_listed, nullptr))
            done(listing);
    }

    ListDone m_listed;
};

// Graph's action for a local response word; empty for a word Graph has no action for.
QString graphResponseAction(const QString &response)
{
    if (response == u"accepted")
        return QStringLiteral("accept");
    if (response == u"declined")
        return QStringLiteral("decline");
    if (response == u"tentative")
        return QStringLiteral("tentativelyAccept");
    return {};
}

ProviderSync::Provider graphProvider(const ProviderSyncParts &parts)
{
    ProviderSync::Provider provider;
    provider.logName = QStringLiteral("[Microsoft]");
    provider.tokensKeyPrefix = AuthService::tokensKey(QString());
    provider.windowedDeltaRead = true;
    const QUrl graphBase = parts.apiBase;
    provider.remote = [graphBase](const QString &accessToken, QObject *parent) -> std::unique_ptr<ProviderRemote> {
        auto *client = new CalendarClient(graphBase, parent);
        client->accessToken = accessToken;
        return std::make_unique<GraphRemote>(client);
    };
    provider.fromJson = &eventFromJson;
    provider.insertBody = &eventToJson;
    provider.patchBody = &eventPatchJson;
    provider.cancelledOccurrence = &cancelledOccurrenceFromJson;
    provider.isRemoval = [](const QJsonObject &json) { return json.contains(QLatin1String("@removed")); };
    provider.excludesByDeletingInstances = true;
    provider.firstOccurrenceMove = &firstOccurrenceMove;
    provider.unsendableChange = [](const Event &row) {
        return recurrenceSendable(row)
            ? QString()
            : QCoreApplication::translate("Microsoft::SyncClient",
                                          "Microsoft can't hold this event's repeat rule; the change waits on this device.");
    };
    provider.masterIdOf
        = [](const QJsonObject &json) { return json.value(QLatin1String("seriesMasterId")).toString(); };
    provider.etagOf = &etagOfEvent;
    provider.insertKeyOfListed
        = [](const QJsonObject &json) { return json.value(QLatin1String("transactionId")).toString(); };
    provider.insertKeyOfRow = [](const QString &localId) { return localId; };
    provider.renew = renewalThrough<AuthService>(parts.oauth);
    provider.noCredentialsText
        = QCoreApplication::translate("Microsoft::SyncClient", "No saved Microsoft credentials. Sign in again.");
    provider.refreshFailedText
        = QCoreApplication::translate("Microsoft::SyncClient", "Microsoft token refresh failed: %1");
    return provider;
}

} // namespace

SyncClient::SyncClient(const ProviderSyncParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_sync(new ProviderSync(parts, graphProvider(parts), this))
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

void SyncClient::respondToEvent(const Calendar &calendar, const Event &event, const QString &response)
{
    const QString action = graphResponseAction(response);
    if (action.isEmpty()) {
        emit rsvpFailed(tr("Microsoft accounts can't take back a response. Accept, decline, or answer tentatively "
                           "instead."));
        return;
    }
    m_sync->withAccessToken(
        calendar, this,
        [this, calendar, event, action](const QString &token) {
            auto *client = new CalendarClient(m_parts.apiBase, this);
            client->accessToken = token;
            connect(client, &CalendarClient::eventWritten, client, [this, client] {
                client->deleteLater();
                emit rsvpSent(QString());
            });
            connect(client, &CalendarClient::eventWriteFailed, client,
                [this, client](const QString &, const QString &reason) {
                    client->deleteLater();
                    emit rsvpFailed(reason);
                });
            client->respondToEvent(
                event.id, calendar.url, event.providerEventId.isEmpty() ? event.uid : event.providerEventId, action);
        },
        [this](const QString &reason) { emit rsvpFailed(reason); });
}

} // namespace Microsoft
