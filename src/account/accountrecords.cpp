#include "account/accountrecords.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace VelAccount {

namespace {

QString text(const QJsonObject &json, const char *member)
{
    const QJsonValue value = json.value(QLatin1String(member));
    return value.isString() ? value.toString() : QString();
}

QDateTime time(const QJsonObject &json, const char *member)
{
    const QJsonValue value = json.value(QLatin1String(member));
    if (!value.isString())
        return {};
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

int integer(const QJsonObject &json, const char *member)
{
    const QJsonValue value = json.value(QLatin1String(member));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

bool boolean(const QJsonObject &json, const char *member)
{
    const QJsonValue value = json.value(QLatin1String(member));
    return value.isBool() && value.toBool();
}

template<typename Record>
QList<Record> list(const QJsonObject &json, const char *member, Record (*reader)(const QJsonObject &))
{
    QList<Record> records;
    const QJsonArray array = json.value(QLatin1String(member)).toArray();
    records.reserve(array.size());
    for (const QJsonValue &element : array)
        records.append(reader(element.toObject()));
    return records;
}

} // namespace

User userFromJson(const QJsonObject &json)
{
    return User{text(json, "id"),         text(json, "email"),      text(json, "display_name"),
                text(json, "username"),   text(json, "avatar_url"), time(json, "created_at")};
}

Profile profileFromJson(const QJsonObject &json)
{
    Profile profile{text(json, "id"),         text(json, "email"),    text(json, "display_name"),
                    text(json, "avatar_url"), text(json, "language"), text(json, "timezone"),
                    text(json, "status"),     time(json, "created_at"), std::nullopt};
    if (json.contains(QLatin1String("group")))
        profile.group = profileGroupFromJson(json.value(QLatin1String("group")).toObject());
    return profile;
}

ProfileGroup profileGroupFromJson(const QJsonObject &json)
{
    return ProfileGroup{text(json, "id"), text(json, "name"), text(json, "role"), integer(json, "member_count")};
}

Device deviceFromJson(const QJsonObject &json)
{
    return Device{text(json, "id"),          text(json, "device_name"), text(json, "platform"),
                  text(json, "app_id"),      text(json, "app_version"), time(json, "last_sync_at"),
                  text(json, "device_fingerprint"), time(json, "created_at")};
}

Session sessionFromJson(const QJsonObject &json)
{
    return Session{text(json, "id"),         text(json, "user_agent"),     text(json, "ip_address"),
                   time(json, "created_at"), time(json, "last_active_at"), boolean(json, "is_current")};
}

Group groupFromJson(const QJsonObject &json)
{
    return Group{text(json, "id"), text(json, "name"), integer(json, "max_seats"),
                 list(json, "members", &groupMemberFromJson),
                 list(json, "pending_invitations", &groupInvitationFromJson)};
}

GroupMember groupMemberFromJson(const QJsonObject &json)
{
    return GroupMember{text(json, "account_id"), text(json, "auth_user_id"), text(json, "display_name"),
                       text(json, "email"),      text(json, "role"),         time(json, "joined_at")};
}

GroupInvitation groupInvitationFromJson(const QJsonObject &json)
{
    return GroupInvitation{text(json, "id"), text(json, "invited_email"), text(json, "invite_code"),
                           text(json, "status"), time(json, "expires_at")};
}

QJsonObject tokenPayload(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return {};
    const QByteArray payload = QByteArray::fromBase64(
        parts.at(1).toUtf8(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument::fromJson(payload).object();
}

VlmClaims claimsFromToken(const QString &token)
{
    const QJsonObject vlm = tokenPayload(token).value(QLatin1String("custom")).toObject()
                                .value(QLatin1String("vlm")).toObject();
    return VlmClaims{text(vlm, "group_id"), text(vlm, "role")};
}

} // namespace VelAccount
