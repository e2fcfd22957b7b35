/*
 * Sorts stored events into answered and unanswered invitations and carries the user's answers back
 * out. Reading starts from the account addresses, takes events of the visible calendars in a time
 * window and splits them by the matching attendee's status. Answering resolves event, calendar and
 * account in turn, and the account's type picks the route: a provider client whose reply arrives
 * later as a signal, or a direct write to the event store. Both routes set the answer through the
 * same helper, and invitationsChanged tells listeners to read the lists again.
 */
#include "app/invitationsservice.h"

#include "google/syncclient.h"
#include "microsoft/syncclient.h"
#include "model/icalwriter.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"

#include <algorithm>
#include <optional>

namespace Invitations {

namespace {

// The event with the answer of every attendee that has the address (in any letter case).
std::optional<Event> withOwnResponse(const Event &event, const QString &ownAddress, const QString &response)
{
    Event answered = event;
    bool matched = false;
    for (Attendee &attendee : answered.attendees) {
        // There is no early exit, so an address listed twice gets the same answer in both entries.
        if (attendee.email.compare(ownAddress, Qt::CaseInsensitive) == 0) {
            attendee.status = response;
            matched = true;
        }
    }
    // An empty result stops respond before anything is sent or stored, and makes storeConfirmed
    // skip its write.
    if (!matched)
        return std::nullopt;
    answered.lastModified = QDateTime::currentDateTimeUtc();
    return answered;
}

// Google's word for a local answer.
QString googleResponseStatus(const QString &response)
{
    // The match is exact and case-sensitive: "tentative" passes unchanged, while "needs-action" or
    // "Accepted" becomes "needsAction".
    if (response == u"accepted" || response == u"declined" || response == u"tentative")
        return response;
    return QStringLiteral("needsAction");
}

} // namespace

Service::Service(const ServiceParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    if (m_parts.events)
        connect(m_parts.events, &EventRepository::eventsChanged, this, &Service::invitationsChanged);
    if (m_parts.accounts)
        connect(m_parts.accounts, &AccountRepository::accountsChanged, this, &Service::invitationsChanged);
}

Service::~Service() = default;

QSet<QString> Service::ownAddresses() const
{
    QSet<QString> addresses;
    if (!m_parts.accounts)
        return addresses;
    for (const Account &account : m_parts.accounts->getAll()) {
        // Lower case here is what lets invitations() find an attendee by a plain set lookup on the
        // lowered address.
        if (account.username.contains(QLatin1Char('@')))
            addresses.insert(account.username.toLower());
    }
    return addresses;
}

InvitationLists Service::invitations() const
{
    InvitationLists lists;
    if (!m_parts.events || !m_parts.calendars)
        return lists;
    const QSet<QString> own = ownAddresses();
    if (own.isEmpty())
        return lists;
    QStringList visible;
    for (const Calendar &calendar : m_parts.calendars->getAll()) {
        if (calendar.isVisible)
            visible.append(calendar.id);
    }
    if (visible.isEmpty())
        return lists;
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Event> events = m_parts.events->getInRange(now.addDays(-90), now.addDays(365), visible);
    for (const Event &event : events) {
        if (event.status == u"cancelled")
            continue;
        // The first attendee with an own address decides: if two of the user's addresses are
        // invited, the status of the later one is not looked at.
        const auto attendee = std::find_if(event.attendees.cbegin(), event.attendees.cend(), [&](const Attendee &a) {
            return own.contains(a.email.toLower());
        });
        if (attendee == event.attendees.cend())
            continue;
        // Without an end time the start stands in for it, so such an event that began ten minutes
        // ago counts as ended. An invalid time counts as ended too and can't stay pending.
        const QDateTime end = event.endTime.value_or(event.startTime);
        const bool ended = !end.isValid() || end < now;
        if (!ended && attendee->status.toLower() == u"needs-action")
            lists.pending.append(event);
        else
            lists.past.append(event);
    }
    std::sort(lists.pending.begin(), lists.pending.end(),
              [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
    std::sort(lists.past.begin(), lists.past.end(), [](const Event &a, const Event &b) { return a.startTime > b.startTime; });
    return lists;
}

int Service::pendingCount() const
{
    // Builds and sorts both lists to get one number, so each call costs a full read of the stores.
    return int(invitations().pending.size());
}

bool Service::respond(const QString &eventId, const QString &ownAddress, const QString &response)
{
    if (!m_parts.events)
        return false;
    const std::optional<Event> event = m_parts.events->getById(eventId);
    if (!event)
        return false;
    const std::optional<Calendar> calendar = m_parts.calendars ? m_parts.calendars->getById(event->calendarId)
                                                               : std::nullopt;
    const std::optional<Account> account =
        calendar && m_parts.accounts ? m_parts.accounts->getById(calendar->accountId) : std::nullopt;
    // A missing calendar or account gives Unknown, which takes the local route below.
    const AccountKind type = account ? account->type : AccountKind::Unknown;
    // Done before the route is chosen, so an address that is not an attendee is turned down for
    // providers too. The provider route uses the result only as this check.
    std::optional<Event> answered = withOwnResponse(*event, ownAddress, response);
    if (!answered)
        return false;

    if (type == AccountKind::Google || type == AccountKind::Microsoft) {
        // Captured by value because the reply comes after respond has returned. Only the id is
        // kept, not the event, since the row may change meanwhile.
        const auto confirmed = [this, eventId, ownAddress, response](const QString &etag) {
            storeConfirmed(eventId, ownAddress, response, etag);
        };
        const auto refused = [this](const QString &reason) { emit respondFailed(reason); };
        if (type == AccountKind::Google) {
            // Each answer gets its own client, which deletes itself on either outcome. deleteLater
            // is needed because the client is still emitting its signal then; as a child of the
            // service it also goes if the service is destroyed first.
            auto *client = new Google::SyncClient(m_parts.google, this);
            connect(client, &Google::SyncClient::rsvpSent, this, [client, confirmed](const QString &etag) {
                client->deleteLater();
                confirmed(etag);
            });
            connect(client, &Google::SyncClient::rsvpFailed, this, [client, refused](const QString &reason) {
                client->deleteLater();
                refused(reason);
            });
            client->respondToEvent(*calendar, *event, ownAddress, googleResponseStatus(response));
        } else {
            auto *client = new Microsoft::SyncClient(m_parts.microsoft, this);
            connect(client, &Microsoft::SyncClient::rsvpSent, this, [client, confirmed](const QString &etag) {
                client->deleteLater();
                confirmed(etag);
            });
            connect(client, &Microsoft::SyncClient::rsvpFailed, this, [client, refused](const QString &reason) {
                client->deleteLater();
                refused(reason);
            });
            client->respondToEvent(*calendar, *event, response);
        }
        // The request is under way but nothing is stored yet; the outcome shows later as
        // invitationsChanged or respondFailed.
        return true;
    }

    // The answer travels in the event's own text: the next push takes it to the organiser.
    if (answered->rawIcalendar.contains(QLatin1String("BEGIN:VCALENDAR")))
        answered->rawIcalendar = updateIcsEvent(answered->rawIcalendar, *answered);
    answered->syncStatus = SyncStatus::Pending;
    if (!m_parts.events->update(*answered))
        return false;
    emit invitationsChanged();
    return true;
}

void Service::storeConfirmed(const QString &eventId, const QString &ownAddress, const QString &response,
                             const QString &etag)
{
    // Read again: a change made while the answer was on its way stays; only the answer and
    // the provider's new version tag are written, and a row made pending meanwhile stays so.
    if (const std::optional<Event> current = m_parts.events->getById(eventId)) {
        if (std::optional<Event> answered = withOwnResponse(*current, ownAddress, response)) {
            // The helper stamped the current time; the row's own time is put back so that the
            // confirmation does not count as a new local edit.
            answered->lastModified = current->lastModified;
            answered->etag = etag;
            m_parts.events->writeBatch([&] { return m_parts.events->update(*answered); }, ChangeOrigin::Sync);
        }
    }
    // Emitted even when the event or the attendee has gone meanwhile and nothing was written.
    emit invitationsChanged();
}

} // namespace Invitations
