/*
 * Merges discovered calendars into an account's stored rows, all in one batch. The existing rows
 * are indexed first, by exact URL and by a key that leaves out the scheme and a missing trailing
 * slash; each discovered entry is looked up by URL, then by that key. It then moves a row from
 * http to https, takes over a placeholder, leaves the row alone or inserts a new one. A flag for
 * live calendars carries over from one insert to the next, so at most one new row becomes the
 * default.
 */
#include "caldav/calendarimport.h"

#include "caldav/caldavclient.h"
#include "caldav/httpsmove.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

QString componentsJson(const QStringList &components)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(components)).toJson(QJsonDocument::Compact));
}

// One key for a collection over http and over https: its host and its path with query.
QString collectionKey(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    // Addresses that are not http or https share the empty key and so one slot in the lookup; the
    // isUpgrade checks in the import, which need one http and one https URL, keep them from being
    // joined.
    if (parsed.scheme() != u"http" && parsed.scheme() != u"https")
        return QString();
    // Decoding makes two spellings of one path equal, such as %7E and ~, and the added slash does
    // the same for /cal and /cal/.
    QString path = parsed.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    return CalDavClient::comparableHost(parsed) + u'\n' + path + u'?' + parsed.query(QUrl::FullyEncoded);
}

} // namespace

bool isAnnouncedPlaceholder(const Calendar &calendar)
{
    return !calendar.syncEnabled && calendar.isReadOnly && !calendar.canonicalKey.isEmpty();
}

int importDiscoveredCalendars(CalendarRepository *calendars, AccountRepository *accounts, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &discovered,
                              const CalendarKeyFunction &calendarKey)
{
    if (!calendars || !accounts || accountId.isEmpty())
        return 0;

    QHash<QString, Calendar> byUrl;
    QHash<QString, QString> urlByCollection;
    const QList<Calendar> existing = calendars->getForAccount(accountId);
    for (const Calendar &calendar : existing) {
        byUrl.insert(calendar.url, calendar);
        urlByCollection.insert(collectionKey(calendar.url), calendar.url);
    }
    const std::optional<Account> account = accounts->getById(accountId);
    bool hasLiveCalendars = !calendars->getAll().isEmpty();

    int inserted = 0;
    // One transaction and one change notice, however many calendars the server lists.
    const bool saved = calendars->writeBatch([&] {
        for (const CalDavParse::DiscoveredCalendar &found : discovered) {
            const QString components = componentsJson(found.components);
            QString storedUrl = found.href;
            if (!byUrl.contains(storedUrl)) {
                // The same collection before or after its server moved from http to https on the
                // same host: one calendar, which moves to https and never back.
                const QString other = urlByCollection.value(collectionKey(found.href));
                const QUrl otherUrl(other, QUrl::TolerantMode);
                const QUrl foundUrl(found.href, QUrl::TolerantMode);
                if (!other.isEmpty() && HttpsMove::isUpgrade(otherUrl, foundUrl)) {
                    // The entry exists, since both maps were filled from the same rows. It stays
                    // under its old URL in the map, so the lookup below has to use `other`; its
                    // url field changes so that a takeover copies the https address into its
                    // update. If the write fails, the field keeps the http address.
                    Calendar &moved = byUrl[other];
                    if (calendars->updateServiceIdentity(moved.id, found.href, moved.canonicalKey))
                        moved.url = found.href;
                    storedUrl = other;
                } else if (!other.isEmpty() && HttpsMove::isUpgrade(foundUrl, otherUrl)) {
                    // The server lists http but the row is already on https: match that row and
                    // keep its address.
                    storedUrl = other;
                }
            }
            const auto match = byUrl.constFind(storedUrl);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            if (match != byUrl.constEnd()) {
                if (!isAnnouncedPlaceholder(*match))
                    continue;
                Calendar calendar = *match;
                calendar.name = found.displayName;
                calendar.description = found.description;
                // Without a color from the server the placeholder keeps its own.
                if (!found.color.isEmpty())
                    calendar.color = found.color;
                calendar.supportedComponents = components;
                calendar.isReadOnly = false;
                calendar.syncEnabled = true;
                calendar.updatedAt = now;
                calendars->update(calendar);
                continue;
            }

            Calendar calendar;
            calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            calendar.accountId = accountId;
            calendar.url = found.href;
            calendar.name = found.displayName;
            calendar.description = found.description;
            calendar.color = CalendarRepository::givenColor(found.color);
            calendar.timezone = QStringLiteral("UTC");
            calendar.isVisible = true;
            calendar.isReadOnly = false;
            calendar.isDefault = !hasLiveCalendars;
            calendar.supportedComponents = components;
            calendar.allowTasksOverride = false;
            calendar.sortOrder = 0;
            if (account && calendarKey)
                calendar.canonicalKey = calendarKey(account->type, found.href).value_or(QString());
            calendar.syncEnabled = true;
            calendar.isShared = false;
            calendar.sharedWithMe = false;
            calendar.createdAt = now;
            calendar.updatedAt = now;
            // A failed insert is only left out of the count; the lambda still returns true, so the
            // remaining calendars are processed.
            if (calendars->insert(calendar)) {
                ++inserted;
                hasLiveCalendars = true;
            }
        }
        return true;
    });
    // When the batch fails, the inserts counted inside it must not be reported.
    return saved ? inserted : 0;
}
