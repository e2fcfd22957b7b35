#include "caldav/webcalsyncclient.h"

#include "caldav/caldavlogging.h"
#include "model/icalreader.h"
#include "model/offthread.h"
#include "model/version.h"
#include "network/bodytext.h"
#include "network/boundedreply.h"
#include "network/threadnetwork.h"
#include "storage/database.h"
#include "storage/eventrepository.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUuid>

#include <atomic>
#include <memory>
#include <optional>

namespace Webcal {

// What a refresh from a feed's body did to its calendar.
struct FeedRefresh
{
    enum class Outcome { Refreshed, NotCalendar, NotSaved };
    Outcome outcome = Outcome::NotSaved;
    int changedSeries = 0;  // the feed's events (a series with its moved occurrences once) written or removed
    int written = 0;
    int removed = 0;
};

namespace {

// One event of a feed or of the calendar: its UID and recurrence id (empty for a master).
using SeriesKey = QPair<QString, QString>;

SeriesKey seriesKey(const QString &uid, const QString &recurrenceId)
{
    return {uid, recurrenceId.isEmpty() ? QString() : recurrenceId};
}

// The row of the calendar that a feed event may replace, as far as the refresh needs it.
struct StoredRow
{
    QString id;
    QString rawIcalendar;
    bool isCurrent = false; // live and synced: no local change or tombstone to overwrite
};

// True when the text is one or more whole VCALENDAR objects: it starts with BEGIN:VCALENDAR and
// ends with END:VCALENDAR. An HTML error page or a body that was cut off is not.
bool isWholeCalendar(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    text = text.trimmed();
    return text.startsWith(u"BEGIN:VCALENDAR", Qt::CaseInsensitive)
        && text.endsWith(u"END:VCALENDAR", Qt::CaseInsensitive);
}

// A property's value on one unfolded line ("NAME;PARAMS:value"), when the line is that property.
std::optional<QString> propertyValue(const QString &line, QLatin1StringView name)
{
    if (!line.startsWith(name, Qt::CaseInsensitive) || line.size() <= name.size())
        return std::nullopt;
    const QChar next = line.at(name.size());
    if (next != u':' && next != u';')
        return std::nullopt;
    const qsizetype colon = line.indexOf(u':', name.size());
    return colon < 0 ? QString() : line.mid(colon + 1);
}

// The feed with a UID for every top-level VEVENT that has none, made from its contents (its
// start, its summary and its place among events with the same two), so that it keeps its
// identity and its row from one refresh to the next.
QString withDerivedUids(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList output;
    output.reserve(lines.size());
    QHash<QString, int> seen;
    qsizetype beginAt = -1;
    int depth = 0;
    bool hasUid = false;
    QString start;
    QString summary;
    QString current;  // the unfolded line being read
    const auto takeProperty = [&](const QString &line) {
        if (depth != 0)
            return;
        if (propertyValue(line, QLatin1StringView("UID")))
            hasUid = true;
        else if (const std::optional<QString> value = propertyValue(line, QLatin1StringView("DTSTART")))
            start = *value;
        else if (const std::optional<QString> value = propertyValue(line, QLatin1StringView("SUMMARY")))
            summary = *value;
    };
    for (const QString &raw : lines) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const bool continuation = line.startsWith(u' ') || line.startsWith(u'\t');
        if (beginAt >= 0 && continuation) {
            current += line.mid(1);
            output.append(raw);
            continue;
        }
        if (beginAt >= 0 && !current.isEmpty())
            takeProperty(current);
        current.clear();
        if (beginAt < 0) {
            if (line.compare(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive) == 0) {
                beginAt = output.size();
                depth = 0;
                hasUid = false;
                start.clear();
                summary.clear();
            }
            output.append(raw);
            continue;
        }
        if (line.compare(QLatin1StringView("END:VEVENT"), Qt::CaseInsensitive) == 0 && depth == 0) {
            if (!hasUid) {
                const QString contents = start + u'\n' + summary;
                const int position = seen[contents]++;
                const QByteArray digest = QCryptographicHash::hash((contents + u'\n' + QString::number(position)).toUtf8(),
                                                                   QCryptographicHash::Sha256);
                output.insert(beginAt + 1, QStringLiteral("UID:feed-") + QString::fromLatin1(digest.toHex().left(32))
                                               + (raw.endsWith(u'\r') ? QStringLiteral("\r") : QString()));
            }
            beginAt = -1;
        } else if (line.startsWith(QLatin1StringView("BEGIN:"), Qt::CaseInsensitive)) {
            ++depth;
        } else if (line.startsWith(QLatin1StringView("END:"), Qt::CaseInsensitive)) {
            --depth;
        } else {
            current = line;
        }
        output.append(raw);
    }
    return output.join(QLatin1Char('\n'));
}

// A network error text with the address in it shown without its user name and password.
QString withoutUserInfo(QString text, const QUrl &url)
{
    if (url.userInfo().isEmpty())
        return text;
    for (const QUrl::ComponentFormattingOption format : {QUrl::PrettyDecoded, QUrl::FullyEncoded, QUrl::FullyDecoded}) {
        text.replace(url.toString(format), url.toString(QUrl::FormattingOptions(QUrl::RemoveUserInfo) | format));
        text.replace(url.userInfo(format) + u'@', QString());
    }
    return text;
}

// Makes the calendar's rows match the feed's events: events are matched by UID and recurrence
// id, unchanged ones are left alone, those gone from the feed are deleted; all in one batch.
FeedRefresh mirrorFeed(EventRepository &events, const QString &calendarId, const QString &icsText)
{
    QList<Event> feedEvents = parseIcsEvents(withDerivedUids(icsText));

    QHash<SeriesKey, StoredRow> stored;
    const QList<EventRepository::StoredCopy> rows = events.getStoredCopies(calendarId);
    stored.reserve(rows.size());
    for (const EventRepository::StoredCopy &row : rows)
        stored.insert(seriesKey(row.uid, row.recurrenceId),
                      StoredRow{row.id, row.rawIcalendar, !row.isDeleted && row.syncStatus == SyncStatus::Synced});

    int eventCount = 0;
    int written = 0;
    int removed = 0;
    QSet<QString> changedUids;  // the series whose rows this refresh wrote or removed
    QSet<SeriesKey> inFeed;
    inFeed.reserve(feedEvents.size());
    const bool saved = events.writeBatch([&] {
        for (Event &event : feedEvents) {
            if (event.uid.isEmpty())
                continue;
            const SeriesKey key = seriesKey(event.uid, event.recurrenceId);
            inFeed.insert(key);
            ++eventCount;
            event.calendarId = calendarId;
            event.syncStatus = SyncStatus::Synced;

            const auto found = stored.find(key);
            if (found != stored.end()) {
                // Rewriting an unchanged event would only reset its reminders' acknowledgement.
                if (found->isCurrent && found->rawIcalendar == event.rawIcalendar)
                    continue;
                event.id = found->id;
                if (!events.update(event))
                    return false;
                found->rawIcalendar = event.rawIcalendar;
                found->isCurrent = true;
            } else {
                event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                if (!events.insert(event))
                    return false;
                stored.insert(key, StoredRow{event.id, event.rawIcalendar, true});
            }
            ++written;
            changedUids.insert(event.uid);
        }
        for (const EventRepository::StoredCopy &row : rows) {
            if (row.isDeleted || inFeed.contains(seriesKey(row.uid, row.recurrenceId)))
                continue;
            if (!events.hardDelete(row.id))
                return false;
            ++removed;
            changedUids.insert(row.uid);
        }
        return true;
    }, ChangeOrigin::Sync);

    if (!saved)
        return FeedRefresh();
    qCInfo(lcWebcal) << "refreshed" << calendarId << "events:" << eventCount << "written:" << written
                     << "removed:" << removed;
    return FeedRefresh{FeedRefresh::Outcome::Refreshed, int(changedUids.size()), written, removed};
}

// The refresh of a calendar from a feed's body as the server sent it.
FeedRefresh refreshFromBody(EventRepository &events, const QString &calendarId, const QByteArray &body,
                            const QByteArray &contentType)
{
    const QString text = bodyText(body, contentType);
    if (!isWholeCalendar(text))
        return FeedRefresh{FeedRefresh::Outcome::NotCalendar};
    return mirrorFeed(events, calendarId, text);
}

QString refreshConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("webcal-refresh-%1").arg(next.fetch_add(1));
}

// The same on a connection of its own to the database file, for a pool thread. It announces
// nothing: the caller tells the GUI thread's store.
FeedRefresh refreshOnConnectionOfItsOwn(const QString &path, const QString &calendarId, const QByteArray &body,
                                        const QByteArray &contentType)
{
    Database database(refreshConnectionName());
    if (!database.open(path)) {
        qCWarning(lcWebcal) << "could not open the database to refresh" << calendarId << database.lastError();
        return FeedRefresh();
    }
    EventRepository events(&database);
    events.blockSignals(true);
    return refreshFromBody(events, calendarId, body, contentType);
}

} // namespace

QUrl feedUrl(const QString &address)
{
    QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"webcal" || scheme == u"webcals")
        url.setScheme(QStringLiteral("https"));
    else if (scheme != u"http" && scheme != u"https")
        return QUrl();
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

bool isSameFeed(const QString &address, const QString &other)
{
    const auto reached = [](const QString &text) {
        QUrl url = feedUrl(text);
        if (!url.isValid())
            return QUrl();
        url.setUserInfo(QString());
        if (url.port() == (url.scheme() == u"https" ? 443 : 80))
            url.setPort(-1);
        if (url.path().isEmpty())
            url.setPath(QStringLiteral("/"));
        return url;
    };
    const QUrl first = reached(address);
    const QUrl second = reached(other);
    if (!first.isValid() || !second.isValid())
        return address.trimmed() == other.trimmed();
    return first == second;
}

SyncClient::SyncClient(EventRepository *events, Database *database, QObject *parent)
    : QObject(parent)
    , m_events(events)
    , m_database(database)
{
}

SyncClient::~SyncClient() = default;

void SyncClient::setTransferTimeout(int milliseconds)
{
    m_transferTimeoutMs = milliseconds;
}

void SyncClient::setDeadline(int milliseconds)
{
    m_deadlineMs = milliseconds;
}

void SyncClient::syncCalendar(const Calendar &calendar, const QString &user, const QString &password)
{
    const QString calendarId = calendar.id;
    emit calendarSyncStarted(calendarId);

    QUrl url = feedUrl(calendar.url);
    if (!url.isValid()) {
        emit calendarSyncFailed(calendarId, tr("Invalid subscription URL: %1")
                                                .arg(withoutUserInfo(calendar.url, QUrl(calendar.url, QUrl::TolerantMode))));
        return;
    }
    Login login{url, user, password};
    if (!url.userInfo().isEmpty()) {
        login.user = url.userName(QUrl::FullyDecoded);
        login.password = url.password(QUrl::FullyDecoded);
        url.setUserInfo(QString());
        login.feed = url;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VelmoraCalendar/%1 (+webcal)").arg(calendarVersion()));
    request.setRawHeader("Accept", "text/calendar, text/plain, */*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_transferTimeoutMs);

    QNetworkReply *reply = nullptr;
    if (login.user.isEmpty() && login.password.isEmpty()) {
        reply = threadNetworkManager()->get(request);
    } else {
        // A network manager of its own: the login it caches serves this fetch alone.
        auto *manager = new QNetworkAccessManager(this);
        connect(manager, &QNetworkAccessManager::authenticationRequired, this, &SyncClient::answerLogin);
        reply = manager->get(request);
        m_logins.insert(reply, login);
        connect(reply, &QObject::destroyed, manager, &QObject::deleteLater);
    }
    auto *fetch = new BoundedReply(reply, ReplyLimits{maxFeedBytes, m_deadlineMs}, this);
    connect(fetch, &BoundedReply::finished, this, [this, fetch, calendarId] { handleReply(fetch, calendarId); });
}

void SyncClient::answerLogin(QNetworkReply *reply, QAuthenticator *authenticator)
{
    const auto found = m_logins.find(reply);
    if (found == m_logins.end() || found->given)
        return;
    // Only the feed's own scheme, host and port, and only once: a refused login fails the fetch.
    const QUrl at = reply->url();
    const int defaultPort = at.scheme() == u"https" ? 443 : 80;
    if (at.scheme() != found->feed.scheme() || at.host().compare(found->feed.host(), Qt::CaseInsensitive) != 0
        || at.port(defaultPort) != found->feed.port(defaultPort))
        return;
    found->given = true;
    authenticator->setUser(found->user);
    authenticator->setPassword(found->password);
}

void SyncClient::handleReply(BoundedReply *fetch, const QString &calendarId)
{
    fetch->deleteLater();
    const QNetworkReply *reply = fetch->reply();

    m_logins.remove(reply);

    if (fetch->stoppedBy() == BoundedReply::Stop::TooLarge) {
        emit calendarSyncFailed(calendarId, tr("Subscription is larger than %1 MB and was not loaded.")
                                                .arg(maxFeedBytes / (1024 * 1024)));
        return;
    }
    if (fetch->stoppedBy() == BoundedReply::Stop::DeadlinePassed) {
        emit calendarSyncFailed(calendarId,
                                tr("Subscription fetch failed: the server did not finish within %n seconds.", nullptr,
                                   (m_deadlineMs + 999) / 1000));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Past the bounds, only the transfer timeout cancels a fetch: deleting the client drops its
    // replies without reaching this handler.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        emit calendarSyncFailed(calendarId,
                                tr("Subscription fetch failed: the server did not answer within %n seconds.", nullptr,
                                   (m_transferTimeoutMs + 999) / 1000));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit calendarSyncFailed(calendarId, tr("Subscription fetch failed (%1): %2")
                                                .arg(QString::number(status), withoutUserInfo(reply->errorString(), reply->url())));
        return;
    }
    if (status < 200 || status > 299) {
        emit calendarSyncFailed(calendarId, tr("Subscription fetch failed: HTTP %1").arg(status));
        return;
    }

    const QByteArray body = fetch->takeBody();
    if (body.isEmpty()) {
        emit calendarSyncFailed(calendarId, tr("Subscription returned an empty body"));
        return;
    }
    const QByteArray contentType = reply->rawHeader("Content-Type");
    // A large feed is decoded, parsed and written on a pool thread on a connection of its own to
    // the file, so that the window stays responsive. A database without a file has only this
    // connection: the feed is then stored here.
    const QString path = m_database ? m_database->connection().databaseName() : QString();
    if (path.isEmpty() || path == u":memory:") {
        finishRefresh(calendarId, refreshFromBody(*m_events, calendarId, body, contentType));
        return;
    }
    runOffThread(this, [path, calendarId, body, contentType] {
        return refreshOnConnectionOfItsOwn(path, calendarId, body, contentType);
    }, [this, calendarId](const FeedRefresh &refresh) {
        if (refresh.written > 0 || refresh.removed > 0)
            m_events->announceWrittenElsewhere(calendarId, ChangeOrigin::Sync);
        finishRefresh(calendarId, refresh);
    });
}

void SyncClient::finishRefresh(const QString &calendarId, const FeedRefresh &refresh)
{
    switch (refresh.outcome) {
    case FeedRefresh::Outcome::NotCalendar:
        emit calendarSyncFailed(calendarId, tr("Subscription did not return calendar data."));
        return;
    case FeedRefresh::Outcome::NotSaved:
        emit calendarSyncFailed(calendarId, tr("Subscription could not be saved to the calendar database."));
        return;
    case FeedRefresh::Outcome::Refreshed:
        emit calendarSyncCompleted(calendarId, refresh.changedSeries, 0);
        return;
    }
}

} // namespace Webcal
