#pragma once

#include "provider/providersyncparts.h"
#include "storage/account.h"
#include "storage/calendar.h"

#include <QObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class AppState;
class PreferencesRepository;

// One sync client as the sync driver sees it: it syncs calendars of one account and reports
// each started calendar's end by calendarSyncCompleted or calendarSyncFailed. The driver owns it.
class SyncJob : public QObject
{
    Q_OBJECT

public:
    struct Credentials
    {
        QString serverUrl;
        QString username;
        QString password;
        QString pinnedFingerprint;
        bool allowPlainHttp = false;  // the user's yes to plain http for the account
        // Origins of other hosts the user confirmed for the account's calendars.
        QList<QUrl> confirmedOrigins = {};

        // What a job needs to reach the account's server with `password`, as stored now.
        static Credentials forAccount(const PreferencesRepository *preferences, const Account &account,
                                      const QString &password);
    };

    using QObject::QObject;

    // Brings the account's calendar list up to date before a full sync and then calls `done`
    // once, with the number of calendars it added, whatever the outcome. The default adds none.
    virtual void refreshCalendars(const Account &account, const Credentials &credentials,
                                  std::function<void(int added)> done);
    virtual void syncCalendar(const Calendar &calendar, const Credentials &credentials) = 0;
    // Whether a calendar's chain still runs (it may go on after reporting a failure).
    virtual bool isBusy() const { return false; }

signals:
    void calendarSyncStarted(const QString &calendarId);
    void calendarSyncProgress(const QString &calendarId, int upserted);
    // `eventCount` and `taskCount`: the events and tasks this sync sent and received (written,
    // changed or removed here); a series with its moved occurrences counts once.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);
    // Something the user should know about a calendar's sync; follows its end signal.
    void calendarSyncNotice(const QString &calendarId, const QString &text);
};

// Makes the job for an account kind, or nullptr for a kind whose client does not exist here.
using SyncJobFactory = std::function<SyncJob *(AccountKind accountType, QObject *parent)>;

// The jobs of this program: CalDAV-family accounts (CalDAV, iCloud, Zoho), webcal
// subscriptions, Google and Microsoft accounts.
SyncJobFactory defaultSyncJobFactory(AppState *state);

// What the Google and Microsoft sync clients of the running program work with: the state's
// stores and tokens, the build's sign-in clients and the API bases of the environment.
ProviderSyncParts googleSyncParts(AppState *state);
ProviderSyncParts microsoftSyncParts(AppState *state);
