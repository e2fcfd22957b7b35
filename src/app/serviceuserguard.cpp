#include "app/serviceuserguard.h"

#include "account/authclient.h"
#include "app/applogging.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"

#include <QPointer>

namespace {

const QString lastUserIdKey = QStringLiteral("account/lastUserId");
const QString lastUserEmailKey = QStringLiteral("account/lastUserEmail");
const QString settingsCursorKey = QStringLiteral("config/sync/since");
const QString personalCalendarId = QStringLiteral("velmora-personal-default");
const QString serviceUrlPrefix = QStringLiteral("velmora://");

} // namespace

ServiceUserGuard::ServiceUserGuard(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
}

bool ServiceUserGuard::hasRememberedUser() const
{
    return !m_parts.preferences->get(lastUserIdKey, QString()).isEmpty();
}

void ServiceUserGuard::check()
{
    if (m_confirmed || m_checking)
        return;
    m_checking = true;
    const quint64 serial = ++m_checkSerial;
    QPointer<ServiceUserGuard> self(this);
    m_parts.auth->fetchCurrentUser([self, serial](const VelAccount::User &user) {
        // A check that a reset ended answers for the user who was signed in before.
        if (!self || self->m_checkSerial != serial)
            return;
        self->m_checking = false;
        if (user.id.isEmpty() || !self->m_parts.auth->isAuthenticated()) {
            qCInfo(lcApp).noquote() << "[AppState] signed-in user not known yet; cloud sync waits";
            return;
        }
        const QString earlier = self->m_parts.preferences->get(lastUserIdKey, QString());
        if (earlier.isEmpty() || earlier == user.id) {
            self->confirm(user.id, user.email);
            return;
        }
        self->m_pendingUserId = user.id;
        self->m_pendingEmail = user.email;
        emit self->otherUserSignedIn(self->m_parts.preferences->get(lastUserEmailKey, QString()), user.email);
    });
}

void ServiceUserGuard::reset()
{
    ++m_checkSerial;
    m_checking = false;
    m_confirmed = false;
    m_pendingUserId.clear();
    m_pendingEmail.clear();
}

void ServiceUserGuard::confirm(const QString &userId, const QString &email)
{
    m_parts.preferences->set(lastUserIdKey, userId);
    m_parts.preferences->set(lastUserEmailKey, email);
    m_pendingUserId.clear();
    m_pendingEmail.clear();
    m_confirmed = true;
    emit userConfirmed();
}

bool ServiceUserGuard::continueAsNewUser()
{
    if (m_pendingUserId.isEmpty() || !m_parts.auth->isAuthenticated())
        return false;
    if (!removeEarlierUsersCalendars()) {
        // Nothing of the new user's syncs into what could not be removed; the next sign-in asks again.
        qCWarning(lcApp).noquote() << "[AppState] could not remove the earlier user's service calendars";
        return false;
    }
    m_parts.preferences->remove(settingsCursorKey);
    confirm(m_pendingUserId, m_pendingEmail);
    return true;
}

void ServiceUserGuard::keepEarlierUser()
{
    reset();
    m_parts.auth->logout();
}

bool ServiceUserGuard::removeEarlierUsersCalendars()
{
    CalendarRepository *calendars = m_parts.calendars;
    for (const Calendar &calendar : calendars->getAll()) {
        if (calendar.id != personalCalendarId) {
            if (!calendar.url.startsWith(serviceUrlPrefix))
                continue;
            if (!calendars->hardDelete(calendar.id))
                return false;
            continue;
        }
        // The Personal calendar stays, empty (its unsent events are the earlier user's too) and
        // local again, without the earlier cursor.
        Calendar personal = calendar;
        personal.url = QStringLiteral("local://calendar/") + personal.id;
        personal.ctag.clear();
        personal.syncToken.clear();
        personal.deltaSyncToken.clear();
        personal.lastSyncError.clear();
        personal.isShared = false;
        personal.sharedWithMe = false;
        if (!calendars->hardDelete(personal.id) || !calendars->insert(personal))
            return false;
    }
    return true;
}
