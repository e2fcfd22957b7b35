#pragma once

#include "model/event.h"
#include "provider/providersync.h"
#include "storage/calendar.h"

#include <QObject>
#include <QString>

namespace Microsoft {

// Keeps Microsoft calendars in step with Microsoft Graph, both ways (see ProviderSync): the
// calendar's `url` holds the Graph calendar id and `deltaSyncToken` Graph's delta token; a read
// without one covers six months back to two years ahead. Also sends the user's answers to
// invitations. Several calendars may sync at once; deleting the client drops every request in
// flight without a signal. GUI thread only.
class SyncClient : public QObject
{
    Q_OBJECT

public:
    SyncClient(const ProviderSyncParts &parts, QObject *parent);
    ~SyncClient() override;

    void syncCalendar(const Calendar &calendar);
    // Sends the user's answer ("accepted", "declined" or "tentative"; Graph takes no other) to
    // the event; ends in rsvpSent (with an empty etag) or rsvpFailed.
    void respondToEvent(const Calendar &calendar, const Event &event, const QString &response);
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

} // namespace Microsoft
