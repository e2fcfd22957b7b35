#include "app/syncjob.h"

#include "app/applogging.h"
#include "app/appstate.h"
#include "app/caldavaccountaccess.h"
#include "app/caldavimport.h"
#include "account/client.h"
#include "app/feedlogin.h"
#include "app/servicesync.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "caldav/caldavorigins.h"
#include "caldav/caldavsyncclient.h"
#include "caldav/webcalsyncclient.h"
#include "cloudsync/syncclient.h"
#include "google/authservice.h"
#include "google/calendarclient.h"
#include "google/syncclient.h"
#include "microsoft/authservice.h"
#include "microsoft/calendarclient.h"
#include "microsoft/syncclient.h"
#include "storage/capabilities.h"

#include <QDebug>

SyncJob::Credentials SyncJob::Credentials::forAccount(const PreferencesRepository *preferences,
                                                     const Account &account, const QString &password)
{
    return Credentials{account.serverUrl, account.username, password, account.trustedCertSha256,
                       CalDavAccountAccess::plainHttpAllowed(preferences, account.id),
                       CalDavOrigins::ofAccount(preferences, account).mid(1)};
}

void SyncJob::refreshCalendars(const Account &account, const Credentials &credentials,
                               std::function<void(int added)> done)
{
    Q_UNUSED(account)
    Q_UNUSED(credentials)
    done(0);
}

namespace {

class CalDavSyncJob : public SyncJob
{
public:
    CalDavSyncJob(AppState *state, QObject *parent)
        : SyncJob(parent)
        , m_state(state)
        , m_client(CalDavSyncStores{state->database, state->events, state->tasks, state->calendars, state->accounts,
                                    state->conflicts},
                   this)
    {
        connect(&m_client, &CalDavSyncClient::calendarSyncStarted, this, &SyncJob::calendarSyncStarted);
        connect(&m_client, &CalDavSyncClient::calendarSyncProgress, this, &SyncJob::calendarSyncProgress);
        connect(&m_client, &CalDavSyncClient::calendarSyncCompleted, this, &SyncJob::calendarSyncCompleted);
        connect(&m_client, &CalDavSyncClient::calendarSyncFailed, this, &SyncJob::calendarSyncFailed);
        connect(&m_client, &CalDavSyncClient::calendarSyncNotice, this, &SyncJob::calendarSyncNotice);
    }

    void refreshCalendars(const Account &account, const Credentials &credentials,
                          std::function<void(int added)> done) override
    {
        auto *transport = new CalDavClient(this);
        CalDavAccountAccess::configure(transport, m_state->preferences, account, credentials.password);
        auto *discovery = new CalDavDiscovery(transport, this);
        const QString accountId = account.id;
        connect(discovery, &CalDavDiscovery::completed, this,
                [this, transport, discovery, accountId, done](const QList<CalDavParse::DiscoveredCalendar> &found) {
            // A calendar on another host is added only after the user's yes, never here.
            QList<CalDavParse::DiscoveredCalendar> onAccountHost;
            for (const CalDavParse::DiscoveredCalendar &calendar : found) {
                if (calendar.onAccountHost)
                    onAccountHost.append(calendar);
            }
            const int added = importDiscoveredCalendars(m_state->calendars, m_state->accounts, accountId, onAccountHost);
            discovery->deleteLater();
            transport->deleteLater();
            done(added);
        });
        connect(discovery, &CalDavDiscovery::failed, this, [transport, discovery, done](const QString &reason) {
            qCWarning(lcApp) << "[Sync] Rediscovery skipped:" << reason;
            discovery->deleteLater();
            transport->deleteLater();
            done(0);
        });
        discovery->discover(QUrl(credentials.serverUrl, QUrl::TolerantMode));
    }

    bool isBusy() const override { return m_client.activeSyncs() > 0; }

    void syncCalendar(const Calendar &calendar, const Credentials &credentials) override
    {
        m_client.syncCalendar(calendar, credentials.serverUrl, credentials.username, credentials.password,
                              credentials.pinnedFingerprint, credentials.allowPlainHttp, credentials.confirmedOrigins);
    }

private:
    AppState *m_state;
    CalDavSyncClient m_client;
};

class WebcalSyncJob : public SyncJob
{
public:
    WebcalSyncJob(AppState *state, QObject *parent)
        : SyncJob(parent)
        , m_client(state->events, state->database, this)
    {
        connect(&m_client, &Webcal::SyncClient::calendarSyncStarted, this, &SyncJob::calendarSyncStarted);
        connect(&m_client, &Webcal::SyncClient::calendarSyncCompleted, this, &SyncJob::calendarSyncCompleted);
        connect(&m_client, &Webcal::SyncClient::calendarSyncFailed, this, &SyncJob::calendarSyncFailed);
    }

    void syncCalendar(const Calendar &calendar, const Credentials &) override
    {
        // The feed's login is read off the GUI thread; the sync starts once it is there.
        FeedLogin::loadOffThread(this, calendar.id, [this, calendar](const FeedLogin::Login &login) {
            m_client.syncCalendar(calendar, login.user, login.password);
        });
    }

private:
    Webcal::SyncClient m_client;
};

// The calendars of the maker's service; the sync API client carries the sign-in.
class ServiceSyncJob : public SyncJob
{
public:
    ServiceSyncJob(AppState *state, QObject *parent)
        : SyncJob(parent)
        , m_client(cloudSyncStoresOf(state), state->accountClient->syncApi(), this)
    {
        connect(&m_client, &Velmora::SyncClient::calendarSyncStarted, this, &SyncJob::calendarSyncStarted);
        connect(&m_client, &Velmora::SyncClient::calendarSyncCompleted, this, &SyncJob::calendarSyncCompleted);
        connect(&m_client, &Velmora::SyncClient::calendarSyncFailed, this, &SyncJob::calendarSyncFailed);
    }

    void syncCalendar(const Calendar &calendar, const Credentials &) override { m_client.syncCalendar(calendar); }

private:
    Velmora::SyncClient m_client;
};

// A Google or Microsoft account's calendars: `Client` is Google::SyncClient or
// Microsoft::SyncClient.
template<class Client>
class ProviderSyncJob : public SyncJob
{
public:
    ProviderSyncJob(const ProviderSyncParts &parts, QObject *parent)
        : SyncJob(parent)
        , m_client(parts, this)
    {
        connect(&m_client, &Client::calendarSyncStarted, this, &SyncJob::calendarSyncStarted);
        connect(&m_client, &Client::calendarSyncCompleted, this, &SyncJob::calendarSyncCompleted);
        connect(&m_client, &Client::calendarSyncFailed, this, &SyncJob::calendarSyncFailed);
        connect(&m_client, &Client::calendarSyncNotice, this, &SyncJob::calendarSyncNotice);
    }

    bool isBusy() const override { return m_client.activeSyncs() > 0; }

    void syncCalendar(const Calendar &calendar, const Credentials &) override { m_client.syncCalendar(calendar); }

private:
    Client m_client;
};

} // namespace

ProviderSyncParts googleSyncParts(AppState *state)
{
    return ProviderSyncParts{state->events, state->calendars, state->accounts, state->providerTokens,
                             Google::oauthClient(), Google::calendarApiBaseFromEnvironment(), state->database,
                             state->conflicts};
}

ProviderSyncParts microsoftSyncParts(AppState *state)
{
    return ProviderSyncParts{state->events, state->calendars, state->accounts, state->providerTokens,
                             Microsoft::oauthClient(), Microsoft::graphBaseFromEnvironment(), state->database,
                             state->conflicts};
}

SyncJobFactory defaultSyncJobFactory(AppState *state)
{
    return [state](AccountKind type, QObject *parent) -> SyncJob * {
        if (isCalDavFamily(type)) {
            return new CalDavSyncJob(state, parent);
        }
        if (type == AccountKind::Webcal)
            return new WebcalSyncJob(state, parent);
        if (type == AccountKind::Velmora && state->accountClient)
            return new ServiceSyncJob(state, parent);
        if (type == AccountKind::Google)
            return new ProviderSyncJob<Google::SyncClient>(state->googleSync, parent);
        if (type == AccountKind::Microsoft)
            return new ProviderSyncJob<Microsoft::SyncClient>(state->microsoftSync, parent);
        return nullptr;
    };
}
