#pragma once

#include "account/accountrecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace VelAccount {

// One person with access to a calendar on the sharing service.
struct ShareMember
{
    QString id;  // the access entry, passed to removeShare
    QString userId;
    QString email;
    QString displayName;
    QString role;  // "owner" marks the calendar's owner
    QString joinedAt;  // as the service sent it
};

// How the share-members dialog reaches the sharing service. Every operation is called on the
// GUI thread and answers its `done` exactly once, on the GUI thread, unless the backend is
// destroyed first (then never).
class SharingBackend : public QObject
{
    Q_OBJECT

public:
    explicit SharingBackend(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The people with access; `ok` is false when the list could not be read (the list is then
    // empty and says nothing about who has access).
    virtual void listMembers(const QString &calendarId, std::function<void(bool ok, QList<ShareMember>)> done) = 0;
    // Gives the user access in the role; on failure `error` may carry a text for the user.
    virtual void shareWith(const QString &calendarId, const QString &userId, const QString &role,
                           std::function<void(bool ok, QString error)> done) = 0;
    virtual void removeShare(const QString &calendarId, const QString &userId, std::function<void(bool ok)> done) = 0;
    // The user id under which the sharing service knows a group member.
    virtual QString memberUserId(const GroupMember &member) const { return member.accountId; }
};

} // namespace VelAccount
