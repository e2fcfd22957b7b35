/*
 * Reduces the address or id of a remote calendar to names that can be compared.
 * canonicalCalendarKey hashes the account family together with a remote part cut down by that
 * family's rules, while normaliseServerCalendarId trims an id to the form the server id set stores
 * and looks up. The two list functions translate between local ids and the keys already stored in
 * the calendars, without computing a key. No state is kept here, so the calls can come in any
 * order.
 */
#include "cloudsync/calendaridentity.h"

#include "storage/capabilities.h"
#include "storage/storedtext.h"

#include <QCryptographicHash>
#include <QHash>
#include <QUrl>

namespace {

// The account kind whose text names the family in a key: iCloud and Zoho share CalDAV's.
std::optional<AccountKind> providerFamily(AccountKind kind)
{
    if (isCalDavFamily(kind))
        return AccountKind::CalDav;
    if (kind == AccountKind::Google || kind == AccountKind::Microsoft || kind == AccountKind::Velmora
        || kind == AccountKind::Webcal)
        return kind;
    return std::nullopt;
}

// The path (and query) of a CalDAV URL: the same collection on two hosts has one key.
QString caldavRemoteKey(const QString &lowered)
{
    const QUrl url(lowered, QUrl::TolerantMode);
    // Text without a scheme is taken whole, so a bare /cal/home and a full URL with that path end
    // in the same key.
    if (!url.isValid() || url.scheme().isEmpty())
        return lowered;
    // Full decoding makes %40 and @ in a path equal.
    QString key = url.path(QUrl::FullyDecoded);
    if (url.hasQuery())
        key += u'?' + url.query(QUrl::PrettyDecoded);
    return key;
}

QString velmoraRemoteKey(QString key)
{
    if (key.startsWith(u"velmora://"))
        key.remove(0, int(qstrlen("velmora://")));
    else if (key.startsWith(u"local://"))
        key.remove(0, int(qstrlen("local://")));
    if (key.startsWith(u"calendar/"))
        key.remove(0, int(qstrlen("calendar/")));
    if (key == u"personal" || key == u"velmora-personal-default")
        key = QStringLiteral("velmora-personal-default");
    return key;
}

} // namespace

std::optional<QString> canonicalCalendarKey(AccountKind accountType, const QString &remoteUrlOrId)
{
    const std::optional<AccountKind> family = providerFamily(accountType);
    if (!family)
        return std::nullopt;

    // Lower-casing comes before the family rules because their prefix tests are case-sensitive. A
    // CalDAV path /Cal/Home/ ends as /cal/home, and the hashed text is caldav:/cal/home.
    QString key = remoteUrlOrId.toLower();
    if (*family == AccountKind::CalDav)
        key = caldavRemoteKey(key);
    else if (*family == AccountKind::Velmora)
        key = velmoraRemoteKey(key);
    while (key.endsWith(u'/'))
        key.chop(1);

    // The family in front keeps equal remote parts apart, such as one id used at both Google and
    // Microsoft.
    const QByteArray text = (accountKindText(*family) + u':' + key).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QString normaliseServerCalendarId(const QString &value, const QString &fallback)
{
    QString id = value.trimmed();
    const auto dropPrefix = [&id](QLatin1StringView prefix) {
        if (!id.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        id.remove(0, prefix.size());
        return true;
    };
    if (!dropPrefix(QLatin1StringView("velmora://")))
        dropPrefix(QLatin1StringView("local://"));
    dropPrefix(QLatin1StringView("calendar/"));
    while (id.endsWith(u'/'))
        id.chop(1);
    // The fallback goes back as given, without being normalised.
    if (id.isEmpty())
        return fallback;
    if (id.compare(u"personal", Qt::CaseInsensitive) == 0
        || id.compare(u"velmora-personal-default", Qt::CaseInsensitive) == 0)
        return QStringLiteral("velmora-personal-default");
    return id;
}

QString serverCalendarId(const QString &urlOrId)
{
    return normaliseServerCalendarId(urlOrId, urlOrId);
}

QStringList canonicalKeysForCalendarIds(const QStringList &calendarIds, const QList<Calendar> &calendars)
{
    QHash<QString, QString> keyOfId;
    for (const Calendar &calendar : calendars) {
        if (!calendar.canonicalKey.isEmpty())
            keyOfId.insert(calendar.id, calendar.canonicalKey);
    }
    QStringList keys;
    for (const QString &id : calendarIds) {
        const auto found = keyOfId.constFind(id);
        if (found != keyOfId.constEnd())
            keys.append(*found);
    }
    return keys;
}

CalendarKeyLookup resolveCanonicalKeys(const QList<Calendar> &calendars, const QStringList &keys)
{
    QHash<QString, QString> idOfKey;
    for (const Calendar &calendar : calendars) {
        if (!calendar.canonicalKey.isEmpty())
            idOfKey.insert(calendar.canonicalKey, calendar.id);
    }
    CalendarKeyLookup lookup;
    // Keys are compared exactly. An empty key ends in unknownKeys, because calendars without a key
    // were left out above.
    for (const QString &key : keys) {
        const auto found = idOfKey.constFind(key);
        if (found != idOfKey.constEnd())
            lookup.calendarIds.append(*found);
        else
            lookup.unknownKeys.append(key);
    }
    return lookup;
}

QSet<QString> serverIdSet(const QSet<QString> &rawServerIds)
{
    QSet<QString> ids;
    for (const QString &raw : rawServerIds)
        ids.insert(normaliseServerCalendarId(QStringLiteral("velmora://") + raw, raw));
    return ids;
}

bool containsServerId(const QSet<QString> &set, const QString &value, const QString &fallback)
{
    // The set must hold normalised ids, as serverIdSet makes them.
    return set.contains(normaliseServerCalendarId(value, fallback));
}
