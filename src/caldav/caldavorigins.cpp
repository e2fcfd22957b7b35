/*
 * Keeps and applies the list of origins an account's password may be sent to. The list starts with
 * the account's server and goes on with the origins stored as JSON in the settings, which
 * confirming adds to and forgetting removes. The same list decides which stored calendars are
 * deleted after an account moves. Reading and writing both reduce addresses to scheme, host and
 * port, so paths take no part.
 */
#include "caldav/caldavorigins.h"

#include "caldav/caldavclient.h"
#include "caldav/httpsmove.h"
#include "storage/account.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace CalDavOrigins {

namespace {

bool isHttpUrl(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

QUrl originOf(const QUrl &url)
{
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin;
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    // isFollowableRedirect also accepts a step from http to https, so the schemes are compared
    // first to rule that out.
    return a.scheme() == b.scheme() && isHttpUrl(a) && CalDavClient::isFollowableRedirect(a, b);
}

QString confirmedKey(const QString &accountId)
{
    return QStringLiteral("caldav/confirmed_origins/") + accountId;
}

QString plainHttpKey(const QString &accountId)
{
    return QStringLiteral("caldav/allow_plain_http/") + accountId;
}

QList<QUrl> ofAccount(const PreferencesRepository *preferences, const Account &account)
{
    QList<QUrl> origins;
    const QUrl server(account.serverUrl, QUrl::TolerantMode);
    if (!isHttpUrl(server))
        return origins;
    origins.append(originOf(server));
    if (!preferences || account.id.isEmpty())
        return origins;
    const QString stored = preferences->get(confirmedKey(account.id), QString());
    // A missing or unreadable setting parses to an empty array, which leaves the account with its
    // server alone.
    const QJsonArray confirmed = QJsonDocument::fromJson(stored.toUtf8()).array();
    for (const QJsonValue &value : confirmed) {
        const QUrl origin(value.toString(), QUrl::StrictMode);
        // Stored entries are checked again; one that is not a string gives an empty address and is
        // skipped.
        if (isHttpUrl(origin))
            origins.append(originOf(origin));
    }
    return origins;
}

void confirm(PreferencesRepository *preferences, const QString &accountId, const QList<QUrl> &urls)
{
    if (!preferences || accountId.isEmpty())
        return;
    QJsonArray confirmed = QJsonDocument::fromJson(preferences->get(confirmedKey(accountId), QString()).toUtf8()).array();
    for (const QUrl &url : urls) {
        if (!isHttpUrl(url))
            continue;
        const QString origin = originOf(url).toString();
        // Two calendars at /a and /b on one host reduce to the same text and leave a single entry.
        if (!confirmed.contains(origin))
            confirmed.append(origin);
    }
    preferences->set(confirmedKey(accountId), QString::fromUtf8(QJsonDocument(confirmed).toJson(QJsonDocument::Compact)));
}

bool holdFor(const Account &before, const Account &after)
{
    // Going from http to https on the same host already counts as a move here, because
    // isSameOrigin wants equal schemes.
    return before.username == after.username
        && isSameOrigin(QUrl(before.serverUrl, QUrl::TolerantMode), QUrl(after.serverUrl, QUrl::TolerantMode));
}

void forgetConfirmed(PreferencesRepository *preferences, const QString &accountId)
{
    if (preferences && !accountId.isEmpty() && preferences->get(confirmedKey(accountId)))
        preferences->remove(confirmedKey(accountId));
}

void forgetAccount(PreferencesRepository *preferences, const QString &accountId)
{
    forgetConfirmed(preferences, accountId);
    if (preferences && !accountId.isEmpty() && preferences->get(plainHttpKey(accountId)))
        preferences->remove(plainHttpKey(accountId));
}

int removeUnreachableCalendars(const PreferencesRepository *preferences, CalendarRepository *calendars,
                               const Account &account)
{
    if (!calendars)
        return 0;
    const QList<QUrl> origins = ofAccount(preferences, account);
    const QUrl server(account.serverUrl, QUrl::TolerantMode);
    int removed = 0;
    const QList<Calendar> own = calendars->getForAccount(account.id);
    for (const Calendar &calendar : own) {
        const QUrl url = HttpsMove::onServer(QUrl(calendar.url, QUrl::TolerantMode), server);
        // A calendar on an allowed origin is never put up for deletion, and one that could not be
        // deleted is not counted.
        if (!CalDavClient::isOnOrigins(origins, url) && calendars->hardDelete(calendar.id))
            ++removed;
    }
    return removed;
}

} // namespace CalDavOrigins
