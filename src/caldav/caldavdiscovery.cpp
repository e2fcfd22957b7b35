/*
 * Turns a typed address into an account's list of calendars through a chain of PROPFIND requests.
 * Each reply handler reads one answer and either sends the next request or ends the run: principal
 * candidates first, then the calendar home set, then the calendars. Every request goes through one
 * sender, which notes the address asked in shared state, because later steps resolve links against
 * it or fall back on it. A run counter keeps answers to an abandoned run from reaching the
 * handlers.
 */
#include "caldav/caldavdiscovery.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavlogging.h"
#include "caldav/caldavorigins.h"

#include <QPointer>

CalDavDiscovery::CalDavDiscovery(CalDavClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    qRegisterMetaType<CalDavParse::DiscoveredCalendar>();
    qRegisterMetaType<QList<CalDavParse::DiscoveredCalendar>>();
}

bool CalDavDiscovery::isFollowableHref(const QUrl &origin, const QUrl &target)
{
    return CalDavClient::isFollowableRedirect(origin, target);
}

bool CalDavDiscovery::isFollowable(const QUrl &target) const
{
    return isFollowableHref(m_originUrl, target) || CalDavClient::isOnOrigins(m_client->allowedOrigins(), target);
}

void CalDavDiscovery::discover(const QUrl &url)
{
    // Raised before anything can fail, so that a reply still due to an earlier run is dropped even
    // when the new address turns out unusable.
    ++m_run;
    m_unconfirmedHomeSet.clear();
    m_homeSet.clear();
    QUrl address = url;
    if (address.scheme().isEmpty() && !address.toString().isEmpty())
        address = QUrl(QStringLiteral("https://") + url.toString(), QUrl::TolerantMode);
    // Cut before the origin and the candidates are derived from the address; the client adds the
    // credentials itself.
    address.setUserInfo(QString());

    const QString invalidAddress = tr("Enter a CalDAV URL starting with http:// or https://");
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()
        || (address.scheme() != u"http" && address.scheme() != u"https")) {
        fail(invalidAddress);
        return;
    }
    const QString refusal = CalDavClient::refusalReason(address, m_client->allowsPlainHttp());
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }

    m_originUrl = address;
    m_originUrl.setPath(QString());
    m_originUrl.setQuery(QString());
    m_originUrl.setFragment(QString());

    m_candidates.clear();
    const QString path = address.path(QUrl::FullyDecoded);
    // A typed path /dav gives three candidates in this order: /dav, /.well-known/caldav and /. A
    // bare host or a lone slash gives only the last two, since the root is appended below anyway.
    if (!path.isEmpty() && path != u"/")
        m_candidates.append(address);
    m_candidates.append(m_originUrl.resolved(QUrl(QStringLiteral("/.well-known/caldav"))));
    m_candidates.append(m_originUrl.resolved(QUrl(QStringLiteral("/"))));
    m_candidateIndex = 0;
    m_fallbackUrl.reset();
    m_authRejected = false;
    m_redirectTarget.clear();
    tryNextPrincipalCandidate();
}

void CalDavDiscovery::send(const QUrl &url, const QByteArray &body, int depth,
                           void (CalDavDiscovery::*step)(int, const QByteArray &, const QString &))
{
    m_currentUrl = url;
    const int run = m_run;
    const QPointer<CalDavDiscovery> self(this);
    m_client->propfind(url, body, depth, [this, self, run, url, step](const CalDavClient::Response &response) {
        // The object is tested before the run number, because `m_run` cannot be read once the
        // discovery is deleted, and the client may still call back then.
        if (!self || run != m_run)
            return;
        // A redirect seen here is one the client did not follow. Its target is kept only for the
        // message of a failed run and is not asked.
        if (response.status >= 300 && response.status < 400) {
            for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it) {
                if (it.key().toLower() != "location" || it.value().isEmpty())
                    continue;
                QUrl target = url.resolved(QUrl(QString::fromUtf8(it.value()), QUrl::TolerantMode));
                target.setUserInfo(QString());
                if (target.isValid() && (target.scheme() == u"http" || target.scheme() == u"https"))
                    m_redirectTarget = target.toDisplayString();
            }
        }
        (this->*step)(response.status, response.body, response.error);
    });
}

void CalDavDiscovery::tryNextPrincipalCandidate()
{
    if (m_candidateIndex < m_candidates.size()) {
        send(m_candidates.at(m_candidateIndex), CalDavParse::principalPropfindBody(), 0,
             &CalDavDiscovery::onPrincipalReply);
        return;
    }
    // No candidate answered with success. A 401 from any of them decides the wording, even if the
    // others answered 404.
    if (!m_fallbackUrl) {
        QString reason = m_authRejected ? tr("The server rejected the username or password.")
                                        : tr("Could not find a CalDAV account on that server. Check the URL.");
        if (!m_redirectTarget.isEmpty())
            reason += u' ' + tr("The server pointed to %1. Try that address instead.").arg(m_redirectTarget);
        fail(reason);
        return;
    }
    // A candidate answered but named no principal that may be followed, so it is treated as the
    // principal itself and asked for the home set.
    send(*m_fallbackUrl, CalDavParse::homeSetPropfindBody(), 0, &CalDavDiscovery::onHomeSetReply);
}

void CalDavDiscovery::onPrincipalReply(int status, const QByteArray &body, const QString &error)
{
    // An error text means that no HTTP reply arrived. The candidates share one origin, so the run
    // ends here instead of trying the rest.
    if (!error.isEmpty()) {
        fail(tr("Could not reach the server: %1").arg(error));
        return;
    }
    if (status >= 200 && status <= 299) {
        const std::optional<QUrl> principal = CalDavParse::parseCurrentUserPrincipal(body, m_originUrl);
        if (principal && isFollowable(*principal)) {
            send(*principal, CalDavParse::homeSetPropfindBody(), 0, &CalDavDiscovery::onHomeSetReply);
            return;
        }
        // Only the first such candidate is kept, which favours the typed path over the well-known
        // path and the root.
        if (!m_fallbackUrl)
            m_fallbackUrl = m_currentUrl;
    } else if (status == 401) {
        m_authRejected = true;
    }
    ++m_candidateIndex;
    tryNextPrincipalCandidate();
}

void CalDavDiscovery::onHomeSetReply(int status, const QByteArray &body, const QString &error)
{
    if (!error.isEmpty()) {
        fail(tr("Lost connection during calendar-home-set discovery: %1").arg(error));
        return;
    }
    if (status < 200 || status > 299) {
        fail(tr("Server returned HTTP %1 during home-set discovery.").arg(status));
        return;
    }
    // Without a usable named home set, the address just asked is listed itself. That also covers a
    // link over plain http to a host that is not allowed, which neither branch below accepts.
    QUrl homeSet = m_currentUrl;
    const std::optional<QUrl> named = CalDavParse::parseCalendarHomeSet(body, CalDavOrigins::originOf(m_currentUrl));
    if (named && isFollowable(*named)) {
        homeSet = *named;
    } else if (named && named->scheme() == u"https" && !named->host().isEmpty() && named->userInfo().isEmpty()) {
        // A hosted layout: the principal lives here, the calendars on another host. That host
        // gets the password only after the user's yes.
        m_unconfirmedHomeSet = *named;
        fail(tr("Your calendars are on another server, %1, which has not been confirmed for this account.")
                 .arg(named->port() == -1 ? named->host(QUrl::FullyDecoded)
                                          : QStringLiteral("%1:%2").arg(named->host(QUrl::FullyDecoded)).arg(named->port())));
        return;
    }
    m_homeSet = homeSet;
    // Depth 1 returns the home set and its direct children; parseCalendars drops what is not a
    // calendar.
    send(homeSet, CalDavParse::calendarsPropfindBody(), 1, &CalDavDiscovery::onCalendarsReply);
}

void CalDavDiscovery::onCalendarsReply(int status, const QByteArray &body, const QString &error)
{
    if (!error.isEmpty()) {
        fail(tr("Lost connection during calendar enumeration: %1").arg(error));
        return;
    }
    if (status < 200 || status > 299) {
        fail(tr("Server returned HTTP %1 during calendar enumeration.").arg(status));
        return;
    }
    QList<CalDavParse::DiscoveredCalendar> calendars;
    const QList<CalDavParse::DiscoveredCalendar> listed = CalDavParse::parseCalendars(body, CalDavOrigins::originOf(m_currentUrl));
    // Copied because `onAccountHost` is set on each entry. A calendar on the account's own hosts
    // stays whatever its scheme; one elsewhere stays only over https.
    for (CalDavParse::DiscoveredCalendar calendar : listed) {
        const QUrl href(calendar.href);
        calendar.onAccountHost = isFollowable(href);
        if (calendar.onAccountHost || (href.scheme() == u"https" && !href.host().isEmpty()))
            calendars.append(calendar);
    }
    // A valid listing with no calendar left is a failure, so `completed` never carries an empty
    // list.
    if (calendars.isEmpty()) {
        fail(tr("No calendars found at the discovered home set."));
        return;
    }
    emit completed(calendars);
}

// Callers return straight after this; a request sent afterwards would let one run report twice.
void CalDavDiscovery::fail(const QString &reason)
{
    qCWarning(lcCalDavSync) << "[CalDAV discovery]" << reason;
    emit failed(reason);
}
