#pragma once

#include "model/event.h"
#include "provider/providersyncparts.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class AccountRepository;
class CalendarRepository;
class EventRepository;

namespace Invitations {

// The invitations of the visible calendars from 90 days back to a year ahead.
struct InvitationLists
{
    QList<Event> pending; // not answered, not ended; earliest start first
    QList<Event> past;    // every other invitation; latest start first
};

// What the service reads and writes through; nothing is owned.
struct ServiceParts
{
    EventRepository *events = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    // The parts the sync clients that carry answers to Google and Microsoft are made with.
    ProviderSyncParts google;
    ProviderSyncParts microsoft;
};

// The meeting invitations addressed to the user (an attendee with one of the accounts' own
// addresses) among the stored events, and the user's answers to them. An answer to a Google or
// Microsoft event goes to the provider and is stored once the provider confirmed it; an answer
// to any other event is stored as a pending change, its iCalendar text carrying the new
// participation status, which the calendar's next push takes to the organiser. Nothing is
// cached: every call reads the stores again. GUI thread only.
class Service : public QObject
{
    Q_OBJECT

public:
    Service(const ServiceParts &parts, QObject *parent);
    ~Service() override;

    InvitationLists invitations() const;
    int pendingCount() const;
    // The user names of the accounts that are e-mail addresses, in lower case.
    QSet<QString> ownAddresses() const;
    // Answers the invitation as `ownAddress` with a local status word ("accepted", "tentative",
    // "declined"). False when the event is not found, none of its attendees has that address,
    // or the answer could not be stored; true when it was stored or sent.
    bool respond(const QString &eventId, const QString &ownAddress, const QString &response);

signals:
    // Events or accounts changed, or an answer was stored.
    void invitationsChanged();
    // A provider refused an answer or could not be reached; the reason is the provider's text.
    void respondFailed(const QString &reason);

private:
    void storeConfirmed(const QString &eventId, const QString &ownAddress, const QString &response,
                        const QString &etag);

    ServiceParts m_parts;
};

} // namespace Invitations
