#pragma once

#include "model/event.h"
#include "provider/providersync.h"
#include "storage/calendar.h"

#include <QObject>
#include <QString>

namespace Google {

// Keeps Google calendars in step with Google Calendar, both ways (see ProviderSync): the
// calendar's `url` holds the Google calendar id and `syncToken` Google's sync token. Also sends
// the user's answers to invitations. Several calendars may sync at once; deleting the client
// drops every request in flight without a signal. GUI thread only.
class SyncClient : public QObject
{
    Q_OBJECT

public:
    SyncClient(const ProviderSyncParts &parts, QObject *parent);
    ~SyncClient() override;

    void syncCalendar(const Calendar &calendar);
    // Sets the user's answer (Google's word: "accepted", "declined", "tentative", "needsAction")
    // on the event as `ownEmail`; ends in rsvpSent or rsvpFailed.
    void respondToEvent(const Calendar &calendar, const Event &event, const QString &ownEmail, const QString &response);
    int activeSyncs() const;

signals:
    void calendarSyncStarted(const QString &calendarId);
    // `eventCount` and `taskCount`: the events and tasks this sync sent and received (written,
    // changed or removed here); a series with its moved occurrences counts once.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);
    void calendarSyncNotice(const QString &calendarId, const QString &text);
    void rsvpSent(const QString &etag);
    void rsvpFailed(const QString &reason);

private:
    ProviderSyncParts m_parts;
    ProviderSync *m_sync;
};

} // namespace Google
