#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The records the account service's answers are read into, and the claims of an access token.
// Readers never fail: a member that is absent or of the wrong type reads as empty, an invalid
// time, 0 or false (text only from JSON strings, integers only whole 32-bit numbers, booleans
// only JSON true; list elements that are not objects stay in the list as empty records).
namespace VelAccount {

struct User
{
    QString id;
    QString email;
    QString displayName;
    QString username;
    QString avatarUrl;
    QDateTime createdAt;
};

struct ProfileGroup
{
    QString id;
    QString name;
    QString role;
    int memberCount = 0;
};

struct Profile
{
    QString id;
    QString email;
    QString displayName;
    QString avatarUrl;
    QString language;
    QString timezone;
    QString status;
    QDateTime createdAt;
    std::optional<ProfileGroup> group; // present whenever the answer has a "group" member
};

struct Device
{
    QString id;
    QString deviceName;
    QString platform;
    QString appId;
    QString appVersion;
    QDateTime lastSyncAt;
    QString deviceFingerprint;
    QDateTime createdAt;
};

struct Session
{
    QString id;
    QString userAgent;
    QString ipAddress;
    QDateTime createdAt;
    QDateTime lastActiveAt;
    bool isCurrent = false;
};

struct GroupMember
{
    QString accountId;
    QString authUserId;
    QString displayName;
    QString email;
    QString role;
    QDateTime joinedAt;
};

struct GroupInvitation
{
    QString id;
    QString invitedEmail;
    QString inviteCode;
    QString status;
    QDateTime expiresAt;
};

struct Group
{
    QString id;
    QString name;
    int maxSeats = 0;
    QList<GroupMember> members;
    QList<GroupInvitation> pendingInvitations;
};

// The service's own claims in an access token ("custom" > "vlm").
struct VlmClaims
{
    QString groupId;
    QString role; // "owner" for the group's owner

    // Exactly the role "owner"; empty claims are not an owner.
    bool isOwner() const { return role == QLatin1String("owner"); }
};

User userFromJson(const QJsonObject &json);
Profile profileFromJson(const QJsonObject &json);
ProfileGroup profileGroupFromJson(const QJsonObject &json);
Device deviceFromJson(const QJsonObject &json);
Session sessionFromJson(const QJsonObject &json);
Group groupFromJson(const QJsonObject &json);
GroupMember groupMemberFromJson(const QJsonObject &json);
GroupInvitation groupInvitationFromJson(const QJsonObject &json);

// The payload of a JWT-form token as a JSON object (empty when the text is not one). The
// signature is not checked.
QJsonObject tokenPayload(const QString &token);
// Claims of an access token; the token's signature and expiry are not checked here.
VlmClaims claimsFromToken(const QString &token);

} // namespace VelAccount
