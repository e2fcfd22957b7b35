#include "cloudsync/sharingbackend.h"

#include "account/apiclient.h"
#include "cloudsync/cloudsynclogging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace Velmora {

namespace {

QString calendarPath(const QString &calendarId, const QString &tail)
{
    return QStringLiteral("/calendars/") + VelAccount::pathSegment(calendarId) + tail;
}

} // namespace

SharingBackend::SharingBackend(VelAccount::ApiClient *syncApi, QObject *parent)
    : VelAccount::SharingBackend(parent)
    , m_syncApi(syncApi)
{
}

void SharingBackend::listMembers(const QString &calendarId,
                                 std::function<void(bool ok, QList<VelAccount::ShareMember>)> done)
{
    if (!m_syncApi) {
        done(false, {});
        return;
    }
    const QPointer<SharingBackend> self(this);
    m_syncApi->get(calendarPath(calendarId, QStringLiteral("/members")),
                   [self, done](bool ok, int, const QJsonObject &body) {
        if (!self)
            return;
        QList<VelAccount::ShareMember> members;
        // A reply without a list of members (an error in a 200, a list that is not an array)
        // says nothing about who has access: it is a failed load, not an empty list.
        const QJsonValue list = body.value(QLatin1String("members"));
        if (ok && !list.isArray()) {
            qCWarning(lcCloudSync) << "The list of people with access is unreadable";
            ok = false;
        }
        if (ok) {
            const QJsonArray entries = list.toArray();
            for (const QJsonValue &value : entries) {
                const QJsonObject object = value.toObject();
                VelAccount::ShareMember member;
                member.userId = object.value(QLatin1String("user_id")).toString();
                member.id = member.userId;
                member.email = object.value(QLatin1String("email")).toString();
                member.displayName = object.value(QLatin1String("display_name")).toString();
                member.role = object.value(QLatin1String("role")).toString();
                member.joinedAt = object.value(QLatin1String("joined_at")).toString();
                members.append(member);
            }
        }
        done(ok, members);
    });
}

void SharingBackend::shareWith(const QString &calendarId, const QString &userId, const QString &role,
                               std::function<void(bool ok, QString error)> done)
{
    if (!m_syncApi) {
        done(false, tr("Not signed in"));
        return;
    }
    const QJsonObject body{{"user_id", userId}, {"role", role.isEmpty() ? QStringLiteral("member") : role}};
    const QPointer<SharingBackend> self(this);
    m_syncApi->post(calendarPath(calendarId, QStringLiteral("/share")), body,
                    [self, done](bool ok, int status, const QJsonObject &reply) {
        if (!self)
            return;
        if (ok) {
            done(true, QString());
            return;
        }
        const QJsonValue error = reply.value(QLatin1String("error"));
        done(false, error.isString() ? error.toString() : tr("Sharing failed (HTTP %1)").arg(status));
    });
}

void SharingBackend::removeShare(const QString &calendarId, const QString &userId, std::function<void(bool ok)> done)
{
    // An empty id would name the list of shares itself.
    if (!m_syncApi || userId.isEmpty()) {
        done(false);
        return;
    }
    const QPointer<SharingBackend> self(this);
    m_syncApi->del(calendarPath(calendarId, QStringLiteral("/share/")) + VelAccount::pathSegment(userId),
                   [self, done](bool ok, int, const QJsonObject &) {
        if (self)
            done(ok);
    });
}

} // namespace Velmora
