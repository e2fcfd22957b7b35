#pragma once

#include <QObject>
#include <QString>

class CalendarRepository;
class PreferencesRepository;
namespace VelAccount {
class AuthClient;
}

// Keeps the service data on this device with one user of the account service. After each
// sign-in it learns who signed in; the first user is remembered ("account/lastUserId"). The
// cloud sync may run only while the signed-in user is confirmed: the remembered one, or a
// new one the user has chosen to continue as, which first removes the earlier user's service
// calendars from this device. GUI thread only.
class ServiceUserGuard : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        PreferencesRepository *preferences = nullptr;
        CalendarRepository *calendars = nullptr;
        VelAccount::AuthClient *auth = nullptr;
    };

    ServiceUserGuard(const Parts &parts, QObject *parent);

    // Learns the signed-in user (again, when not yet known); emits `userConfirmed` or
    // `otherUserSignedIn`. A check under way is not started twice.
    void check();
    // True while the signed-in user's service data may sync.
    bool isUserConfirmed() const { return m_confirmed; }
    // Whether a user of the service has been remembered as owning this device's service data.
    bool hasRememberedUser() const;
    // Forgets the confirmation (sign-out) and ends the check under way: its answer is about the
    // user signed in before and counts for nobody.
    void reset();

    // The answers to `otherUserSignedIn`: continue as the new user (the earlier user's service
    // calendars and the settings cursor go, the Personal calendar is emptied and local again;
    // false when they could not be removed, and nothing syncs), or sign out and keep everything.
    bool continueAsNewUser();
    void keepEarlierUser();

signals:
    void userConfirmed();
    void otherUserSignedIn(const QString &earlierEmail, const QString &newEmail);

private:
    void confirm(const QString &userId, const QString &email);
    bool removeEarlierUsersCalendars();

    Parts m_parts;
    bool m_confirmed = false;
    bool m_checking = false;
    quint64 m_checkSerial = 0;  // the check whose answer counts
    QString m_pendingUserId;
    QString m_pendingEmail;
};
