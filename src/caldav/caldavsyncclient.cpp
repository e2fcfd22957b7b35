#include "caldav/caldavsyncclient.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavlogging.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncrun.h"
#include "caldav/conflictresolutionservice.h"
#include "caldav/httpsmove.h"
#include "caldav/objectlocation.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/offthread.h"
#include "model/syncmerge.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/sqltransaction.h"
#include "storage/taskrepository.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

namespace CalDavSyncRun {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

std::optional<ReplyFailure> replyFailure(const CalDavClient::Response &response, const QString &statusText)
{
    if (!response.error.isEmpty())
        return ReplyFailure{ReplyFailure::Kind::Network, CalDavSyncClient::tr("Network error: %1").arg(response.error)};
    if (isSuccess(response.status))
        return std::nullopt;
    const QString text = statusText.isEmpty() ? CalDavSyncClient::tr("Server returned HTTP %1") : statusText;
    return ReplyFailure{ReplyFailure::Kind::HttpStatus, text.arg(response.status)};
}

namespace {

// A header's value whatever the case the server wrote its name in.
QByteArray headerValue(const QHash<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

} // namespace

QString etagOf(const CalDavClient::Response &response)
{
    return QString::fromUtf8(headerValue(response.headers, "ETag")).remove(QLatin1Char('"'));
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isMemberHref(const QUrl &collection, const QString &href)
{
    return !href.isEmpty() && storedObjectLocation(collection, href).isValid();
}

} // namespace CalDavSyncRun

using namespace CalDavSyncRun;

namespace {

// The collection's ctag and, when asked, its sync token. Some servers read every resource to
// answer each of the two, so a sync that holds a token leaves it out: a changed collection is
// then read with the stored token, whose reply carries the next one.
QByteArray ctagPropfindBody(bool withSyncToken)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">\n"
                             "  <d:prop>\n"
                             "    <cs:getctag/>\n")
        + (withSyncToken ? QByteArrayLiteral("    <d:sync-token/>\n") : QByteArray())
        + QByteArrayLiteral("  </d:prop>\n"
                            "</d:propfind>\n");
}

// Why the collection's read ended in a redirect to another host, which nothing follows; none
// for any other reply.
std::optional<QString> movedAwayReason(const QString &calendarName, const QUrl &asked,
                                       const CalDavClient::Response &response)
{
    const int status = response.status;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QUrl answered = response.url.isValid() ? response.url : asked;
    const std::optional<QUrl> target = CalDavClient::redirectTarget(response, answered);
    if (!target || !target->isValid() || target->host().isEmpty()
        || CalDavClient::comparableHost(*target) == CalDavClient::comparableHost(answered))
        return std::nullopt;
    return CalDavSyncClient::tr("The server says \"%1\" moved to another host, %2. The move was not followed, so "
                                "nothing was sent there.")
        .arg(calendarName, target->host(QUrl::EncodeUnicode));
}

// The resources of a REPORT reply as read off the GUI thread.
struct ReadObjects
{
    QList<CalDavParse::CalendarObject> objects;
    CalDavParse::ReadStatus read;
};

ReadObjects readObjects(const QByteArray &body, const QUrl &url)
{
    ReadObjects result;
    result.objects = CalDavParse::parseCalendarObjects(body, url, &result.read);
    return result;
}

// Why a reply that came with a success status cannot be used.
QString unreadableReason(const CalDavParse::ReadStatus &read)
{
    if (read.problem == CalDavParse::ReadStatus::Problem::TooDeep)
        return CalDavSyncClient::tr("The server's reply nests its elements more than %1 levels deep and was not read.")
            .arg(CalDavParse::MaximumDepth);
    return CalDavSyncClient::tr("The server's reply could not be read.");
}

// Whether a sync-collection answer refuses the token itself (and only then is the whole
// collection read again): 410, or 403 or 409 whose DAV error names no other precondition than
// valid-sync-token.
bool isRefusedToken(const CalDavClient::Response &response)
{
    if (response.status == 410)
        return true;
    if (response.status != 403 && response.status != 409)
        return false;
    if (response.body.trimmed().isEmpty())
        return true;
    QXmlStreamReader reader(response.body);
    int depth = 0;
    bool isError = false;
    QStringList conditions;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (++depth > CalDavParse::MaximumDepth)
                return false;
            if (depth == 1)
                isError = reader.name() == QLatin1StringView("error");
            else if (depth == 2)
                conditions.append(reader.name().toString());
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (reader.hasError() || !isError)
        return false;
    return conditions.isEmpty() || conditions == QStringList{QStringLiteral("valid-sync-token")};
}

QString seriesKey(const QString &uid, const QString &recurrenceId)
{
    return uid + QLatin1Char('\n') + recurrenceId;
}

// The text without the VEVENT of `uid` and `recurrenceId`; every other line stays as it was.
QString withoutVEvent(const QString &text, const QString &uid, const QString &recurrenceId)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    QStringList block;
    QStringList bareBlock;
    bool inEvent = false;
    int depth = 0;
    for (const QString &line : lines) {
        const QString bare = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        if (!inEvent) {
            if (bare.compare(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive) == 0) {
                inEvent = true;
                depth = 0;
                block = {line};
                bareBlock = {bare};
            } else {
                kept.append(line);
            }
            continue;
        }
        block.append(line);
        bareBlock.append(bare);
        if (bare.compare(QLatin1StringView("END:VEVENT"), Qt::CaseInsensitive) == 0 && depth == 0) {
            inEvent = false;
            const QList<Event> parsed = parseIcsEvents(QStringLiteral("BEGIN:VCALENDAR\r\n")
                                                       + bareBlock.join(QStringLiteral("\r\n"))
                                                       + QStringLiteral("\r\nEND:VCALENDAR\r\n"));
            const bool target =
                parsed.size() == 1 && parsed.first().uid == uid && parsed.first().recurrenceId == recurrenceId;
            if (!target)
                kept.append(block);
        } else if (bare.startsWith(QLatin1StringView("BEGIN:"), Qt::CaseInsensitive)) {
            ++depth;
        } else if (bare.startsWith(QLatin1StringView("END:"), Qt::CaseInsensitive)) {
            --depth;
        }
    }
    if (inEvent)
        kept.append(block);
    return kept.join(QLatin1Char('\n'));
}

// The text as it goes on the wire: CR LF line ends and a calendar wrapper.
QByteArray putBody(const QString &text, const QString &title)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const bool wrapped = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(QLatin1StringView("BEGIN:VCALENDAR"), Qt::CaseInsensitive);
    });
    if (!wrapped) {
        qCWarning(lcCalDavSync) << "[CalDav] rawIcalendar for" << title << "missing VCALENDAR wrapper —"
                                << "re-wrapping for push";
        lines.prepend(QStringLiteral("PRODID:-//Velmora//Calendar Desktop//EN"));
        lines.prepend(QStringLiteral("VERSION:2.0"));
        lines.prepend(QStringLiteral("BEGIN:VCALENDAR"));
        lines.append(QStringLiteral("END:VCALENDAR"));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Whether the text holds a component other than events (a task resource is no unreadable event).
bool holdsOtherComponent(const QString &text)
{
    return text.contains(QLatin1StringView("BEGIN:VTODO"), Qt::CaseInsensitive)
        || text.contains(QLatin1StringView("BEGIN:VJOURNAL"), Qt::CaseInsensitive);
}

// The row that keeps a resource's whole text: its series master, else its first event. The
// other rows of the resource keep their own VEVENT only, so a series with many changed
// instances stores its text about twice rather than once per instance.
QString holderKey(const QList<Event> &parsed)
{
    for (const Event &event : parsed) {
        if (!event.uid.isEmpty() && event.recurrenceId.isEmpty())
            return seriesKey(event.uid, event.recurrenceId);
    }
    for (const Event &event : parsed) {
        if (!event.uid.isEmpty())
            return seriesKey(event.uid, event.recurrenceId);
    }
    return QString();
}

// The event of `uid` and `recurrenceId` as `text` holds it.
std::optional<Event> eventOfText(const QString &text, const QString &uid, const QString &recurrenceId)
{
    if (!text.contains(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return std::nullopt;
    const QList<Event> parsed = parseIcsEvents(text);
    for (const Event &event : parsed) {
        if (event.uid == uid && event.recurrenceId == recurrenceId)
            return event;
    }
    return std::nullopt;
}

// The recurrence id under which the server holds an override row: that of its own VEVENT in the
// text of the last sync. Empty for a master, a row never sent, or a text that does not tell.
QString recurrenceIdOnServer(const Event &row)
{
    if (row.href.isEmpty() || row.recurrenceId.isEmpty())
        return QString();
    QString held;
    for (const Event &event : parseIcsEvents(row.rawIcalendar)) {
        if (event.uid != row.uid || event.recurrenceId.isEmpty())
            continue;
        if (!held.isEmpty())
            return QString();
        held = event.recurrenceId;
    }
    return held;
}

// Whether the user left the row as it was when its push was sent.
bool sameLocalVersion(const Event &now, const Event &sent)
{
    return now.sequence == sent.sequence && now.lastModified == sent.lastModified
        && now.deletedAt.has_value() == sent.deletedAt.has_value() && now.syncStatus == sent.syncStatus
        && now.title == sent.title && now.description == sent.description && now.location == sent.location
        && now.startTime == sent.startTime && now.endTime == sent.endTime && now.isAllDay == sent.isAllDay
        && now.recurrenceRule == sent.recurrenceRule && now.exceptionDates == sent.exceptionDates
        && now.recurrenceDates == sent.recurrenceDates && now.status == sent.status
        && now.rawIcalendar == sent.rawIcalendar;
}



// The resource's text as last stored: the row that keeps it whole, else the text of a row
// that was never sent.
QString resourceText(const PushUnit &unit, const QHash<QString, Event> &rows)
{
    QString text;
    for (const Event &row : rows) {
        if (row.href != unit.href || row.rawIcalendar.isEmpty())
            continue;
        if (row.recurrenceId.isEmpty())
            return row.rawIcalendar;
        if (row.rawIcalendar.size() > text.size())
            text = row.rawIcalendar;
    }
    if (!text.isEmpty())
        return text;
    for (const Event &pendingRow : unit.rows) {
        const auto row = rows.constFind(pendingRow.id);
        if (row != rows.cend() && !row->rawIcalendar.isEmpty() && !row->deletedAt && row->recurrenceId.isEmpty())
            return row->rawIcalendar;
    }
    return text;
}

// One resource of a pull with its events, read off the GUI thread.
struct PulledResource
{
    CalDavParse::CalendarObject object;
    QList<Event> events;
    bool otherComponent = false;  // holds tasks or journal entries: no unreadable event
};

QList<PulledResource> readResources(const QList<CalDavParse::CalendarObject> &objects)
{
    QList<PulledResource> resources;
    resources.reserve(objects.size());
    for (const CalDavParse::CalendarObject &object : objects) {
        PulledResource resource{object, {}, false};
        if (!object.calendarData.isEmpty()) {
            resource.events = parseIcsEvents(object.calendarData);
            resource.otherComponent = holdsOtherComponent(object.calendarData);
        }
        resources.append(std::move(resource));
    }
    return resources;
}

// A pull to store, with what storing it reads of the run.
struct PullToStore
{
    QUrl url;
    QString calendarId;
    QString calendarName;
    QList<PulledResource> resources;
    QDateTime now;
};

// What storing a pull found and wrote; nothing of it was kept unless `saved`. Rows the user
// changed here (pending) are not written: the server's versions are left for a merge.
struct StoredPull
{
    bool saved = false;
    QSet<QString> hrefs;          // every member resource listed
    QSet<QString> hrefsWithData;  // those that came whole and were read
    QSet<QString> serverKeys;     // the series keys they hold
    QList<std::pair<QString, Event>> toMerge;  // a pending row's id and the server's version
    QList<EventRepository::SyncRow> rows;      // the calendar's rows once the pull was written
    QSet<QString> changedHrefs;                // resources whose rows were written or await a merge
    quint64 changeCount = 0;                   // the store's count of the calendar's writes then
    int processed = 0;
    int upserted = 0;
    int unreadable = 0;
};

void storeResource(EventRepository &events, const PullToStore &pull, const PulledResource &resource,
                   const QHash<QString, EventRepository::SyncRow> &stored, StoredPull &result,
                   const std::function<void(int)> &reportProgress)
{
    const CalDavParse::CalendarObject &object = resource.object;
    if (!isMemberHref(pull.url, object.href)) {
        qCWarning(lcCalDavSync) << "[CalDav]" << pull.calendarName << "skipped a resource outside the calendar:"
                                << object.href;
        return;
    }
    result.hrefs.insert(object.href);
    if (object.calendarData.isEmpty())
        return;
    const QList<Event> &parsed = resource.events;
    if (!std::any_of(parsed.cbegin(), parsed.cend(), [](const Event &event) { return !event.uid.isEmpty(); })) {
        // A resource that is not read removes nothing: its rows stay as they are.
        if (!resource.otherComponent) {
            qCWarning(lcCalDavSync) << "[CalDav]" << pull.calendarName << "could not read" << object.href;
            ++result.unreadable;
        }
        return;
    }
    result.hrefsWithData.insert(object.href);
    const QString holder = holderKey(parsed);
    for (Event event : parsed) {
        if (event.uid.isEmpty())
            continue;
        const QString key = seriesKey(event.uid, event.recurrenceId);
        result.serverKeys.insert(key);
        event.calendarId = pull.calendarId;
        event.href = object.href;
        event.etag = object.etag;
        if (key == holder)
            event.rawIcalendar = object.calendarData;
        event.syncStatus = SyncStatus::Synced;
        if (!event.created.isValid())
            event.created = pull.now;
        if (!event.lastModified.isValid())
            event.lastModified = event.created;

        const auto found = stored.constFind(key);
        ++result.processed;
        if (found != stored.cend() && found->syncStatus == SyncStatus::Pending) {
            if (found->etag == object.etag && found->href == object.href)
                continue;
            result.toMerge.append({found->id, event});
            result.changedHrefs.insert(object.href);
            continue;
        }
        if (found != stored.cend() && found->href == object.href && found->etag == object.etag
            && !object.etag.isEmpty()) {
            continue;
        }
        bool written = false;
        if (found != stored.cend()) {
            event.id = found->id;
            written = events.update(event);
        } else {
            event.id = newId();
            written = events.insert(event);
        }
        if (written) {
            ++result.upserted;
            result.changedHrefs.insert(object.href);
        }
        if (result.processed % 25 == 0)
            reportProgress(result.processed);
    }
}

// Writes the pulled resources in one batch in which a row the store refuses is skipped (the
// store logs why), matching them with the calendar's rows as they are stored now.
StoredPull storePull(EventRepository &events, const PullToStore &pull, const std::function<void(int)> &reportProgress)
{
    QHash<QString, EventRepository::SyncRow> stored;
    for (const EventRepository::SyncRow &row : events.getSyncRows(pull.calendarId))
        stored.insert(seriesKey(row.uid, row.recurrenceId), row);
    StoredPull result;
    result.saved = events.writeBatchSkippingRefused([&] {
        for (const PulledResource &resource : pull.resources)
            storeResource(events, pull, resource, stored, result, reportProgress);
        return true;
    }, ChangeOrigin::Sync);
    if (!result.saved)
        return StoredPull();
    result.rows = events.getSyncRows(pull.calendarId);
    result.changeCount = events.changeCount(pull.calendarId);
    return result;
}

QString pullConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("caldav-pull-%1").arg(next.fetch_add(1));
}

// The same on a connection of its own to the file, for a pool thread. The file's write lock is
// taken before the stored rows are read, so a user's edit saved meanwhile on another connection
// is either read as pending (and merged) or waits until the pull is in. Announces nothing.
StoredPull storePullOnConnectionOfItsOwn(const QString &path, const PullToStore &pull,
                                         const std::function<void(int)> &reportProgress)
{
    Database database(pullConnectionName());
    if (!database.open(path)) {
        qCWarning(lcCalDavSync) << "[CalDav]" << pull.calendarName
                                << "could not open the database to store a pull:" << database.lastError();
        return StoredPull();
    }
    EventRepository events(&database);
    events.blockSignals(true);
    SqlTransaction transaction(database.connection(), SqlTransaction::Start::WriteLock);
    if (!transaction.isActive()) {
        qCWarning(lcCalDavSync) << "[CalDav]" << pull.calendarName << "the database is busy; the pull is not stored:"
                                << transaction.error();
        return StoredPull();
    }
    StoredPull result = storePull(events, pull, reportProgress);
    if (!result.saved || !transaction.commit())
        return StoredPull();
    return result;
}

} // namespace

// A stored pull being finished: what storing it found, and the calendar's rows after it.
struct CalDavSyncClient::Apply
{
    QList<EventRepository::SyncRow> rows;
    QSet<QString> hrefs;
    QSet<QString> hrefsWithData;
    QSet<QString> serverKeys;
    int processed = 0;
    int upserted = 0;
    int unreadable = 0;
};

CalDavSyncClient::CalDavSyncClient(const CalDavSyncStores &stores, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
{
}

CalDavSyncClient::~CalDavSyncClient() = default;

void CalDavSyncClient::syncCalendar(const Calendar &calendar, const QString &serverUrl, const QString &username,
                                    const QString &password, const QString &pinnedFingerprint, bool allowPlainHttp,
                                    const QList<QUrl> &confirmedOrigins)
{
    qCDebug(lcCalDavSync) << "[CalDav] syncCalendar started for" << calendar.name;
    emit calendarSyncStarted(calendar.id);

    ++m_activeSyncs;
    auto run = std::make_shared<Run>();
    run->client = new CalDavClient(this);
    run->client->setCredentials(username, password);
    if (!serverUrl.isEmpty())
        run->client->setAllowedOrigins(QList<QUrl>{QUrl(serverUrl, QUrl::TolerantMode)} + confirmedOrigins);
    if (!pinnedFingerprint.isEmpty())
        run->client->setPinnedFingerprint(pinnedFingerprint);
    run->client->setAllowPlainHttp(allowPlainHttp);
    if (m_transferTimeoutMs > 0)
        run->client->setTransferTimeout(m_transferTimeoutMs);
    if (m_requestDeadlineMs > 0)
        run->client->setDeadline(m_requestDeadlineMs);
    run->calendar = calendar;
    run->url = QUrl(calendar.url, QUrl::TolerantMode);
    run->client->setRedirectScope(run->url);
    // An account whose server moved to https on the same host takes its http calendars along.
    moveCalendar(run, HttpsMove::onServer(run->url, QUrl(serverUrl, QUrl::TolerantMode)));
    runPull(run);
}

void CalDavSyncClient::moveCalendar(const RunPtr &run, const QUrl &url)
{
    if (url == run->url || !url.isValid())
        return;
    qCInfo(lcCalDavSync) << "[CalDav]" << run->calendar.name << "moved to https on the same host";
    run->url = url;
    run->client->setRedirectScope(url);
    run->calendar.url = url.toString();
    if (!m_stores.calendars->updateServiceIdentity(run->calendar.id, run->calendar.url, run->calendar.canonicalKey))
        qCWarning(lcCalDavSync) << "[CalDav] the new address of" << run->calendar.name << "was not stored";
}

void CalDavSyncClient::fail(const RunPtr &run, const QString &reason)
{
    if (run->ended)
        return;
    run->ended = true;
    --m_activeSyncs;
    run->pushQueue.clear();
    run->taskQueue.clear();
    run->client->deleteLater();
    // A certificate the account's pin does not cover is never taken here, in the background:
    // the user reviews it where they can answer.
    if (run->client->pendingUntrustedCert()) {
        emit calendarSyncFailed(run->calendar.id,
                                tr("The server's certificate is not the one trusted for this account, so \"%1\" "
                                   "was not synced. Review the certificate in Calendar Accounts: choose \"Refresh "
                                   "calendars\" in the account's menu.")
                                    .arg(run->calendar.name));
        return;
    }
    emit calendarSyncFailed(run->calendar.id, reason);
    for (const QString &notice : std::as_const(run->notices))
        emit calendarSyncNotice(run->calendar.id, notice);
}

void CalDavSyncClient::complete(const RunPtr &run)
{
    if (run->ended)
        return;
    if (run->pullAgain && !run->pulledAgain) {
        // The server's newer copies are read and merged, and the merged rows go out.
        run->pullAgain = false;
        run->pulledAgain = true;
        run->calendar.ctag.clear();
        runPull(run);
        return;
    }
    if (run->pullAgain) {
        // Still newer on the server: the next sync reads the collection again.
        m_stores.calendars->updateSyncState(run->calendar.id, QString(), run->calendar.syncToken, QString());
    }
    if (run->replacedChanges == 1)
        run->notices.append(tr("1 change on the server was replaced by yours"));
    else if (run->replacedChanges > 1)
        run->notices.append(tr("%1 changes on the server were replaced by yours").arg(run->replacedChanges));
    if (!run->failures.isEmpty()) {
        fail(run, run->failures.join(QLatin1Char(' ')));
        return;
    }
    run->ended = true;
    --m_activeSyncs;
    run->client->deleteLater();
    emit calendarSyncCompleted(run->calendar.id, int(run->receivedEventHrefs.size()) + run->sentEvents,
                               run->receivedTasks + run->sentTasks);
    for (const QString &notice : std::as_const(run->notices))
        emit calendarSyncNotice(run->calendar.id, notice);
}

void CalDavSyncClient::runPull(const RunPtr &run)
{
    const bool asksSyncToken = run->calendar.syncToken.isEmpty();
    run->client->propfind(run->url, ctagPropfindBody(asksSyncToken), 0, [this, run](const CalDavClient::Response &response) {
        if (const std::optional<ReplyFailure> failure =
                replyFailure(response, tr("Server returned HTTP %1 during ctag check"))) {
            fail(run, movedAwayReason(run->calendar.name, run->url, response).value_or(failure->text));
            return;
        }
        if (HttpsMove::isUpgrade(run->url, response.url)) {
            // The server moved the calendar to https: every later request, the writes too, goes
            // there, and so does every later sync.
            QUrl moved = run->url;
            moved.setScheme(response.url.scheme());
            moved.setHost(response.url.host());
            moved.setPort(response.url.port());
            moveCalendar(run, moved);
        }
        CalDavParse::ReadStatus read;
        const CalDavParse::CollectionTags tags = CalDavParse::parseCollectionTags(response.body, &read);
        if (!read.isReadable()) {
            fail(run, unreadableReason(read));
            return;
        }
        run->ctag = tags.ctag;
        run->serverSyncToken = tags.syncToken.value_or(QString());
        const QString &storedToken = run->calendar.syncToken;
        run->collectionUnchanged = run->ctag
            ? !run->calendar.ctag.isEmpty() && *run->ctag == run->calendar.ctag
            : !storedToken.isEmpty() && run->serverSyncToken == storedToken;
        if (run->collectionUnchanged) {
            qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "collection unchanged, no query";
            runPush(run);
            return;
        }
        if (!storedToken.isEmpty())
            runSyncCollection(run);
        else
            runQuery(run);
    });
}

void CalDavSyncClient::runQuery(const RunPtr &run)
{
    const QByteArray body = CalDavParse::calendarQueryBody(QDateTime(), QDateTime(), QStringLiteral("VEVENT"));
    run->client->report(run->url, body, 1, [this, run](const CalDavClient::Response &response) {
        if (const std::optional<ReplyFailure> failure = replyFailure(response)) {
            fail(run, failure->text);
            return;
        }
        runOffThread(this, [body = response.body, url = run->url] { return readObjects(body, url); },
                     [this, run](ReadObjects read) { queried(run, std::move(read.objects), read.read); });
    });
}

void CalDavSyncClient::queried(const RunPtr &run, QList<CalDavParse::CalendarObject> &&objects,
                               const CalDavParse::ReadStatus &read)
{
    if (!read.isReadable()) {
        fail(run, unreadableReason(read));
        return;
    }
    run->objects = std::move(objects);
    QStringList missing;
    for (const CalDavParse::CalendarObject &object : std::as_const(run->objects)) {
        if (object.calendarData.isEmpty() && !object.href.isEmpty())
            missing.append(object.href);
    }
    if (missing.isEmpty()) {
        applyEvents(run);
        return;
    }
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "calendar-query returned" << missing.size()
                          << "hrefs without inline data, running multiget";
    run->client->report(run->url, CalDavParse::calendarMultigetBody(missing), 1,
                        [this, run](const CalDavClient::Response &reply) {
        if (!reply.error.isEmpty() || !isSuccess(reply.status)) {
            qCWarning(lcCalDavSync) << "[CalDav]" << run->calendar.id << "multiget failed:" << reply.error
                       << "status=" << reply.status;
            applyEvents(run);
            return;
        }
        runOffThread(this, [body = reply.body, url = run->url] { return readObjects(body, url); },
                     [this, run](ReadObjects read) { multigetRead(run, read.objects, read.read); });
    });
}

void CalDavSyncClient::multigetRead(const RunPtr &run, const QList<CalDavParse::CalendarObject> &fetched,
                                    const CalDavParse::ReadStatus &read)
{
    if (!read.isReadable()) {
        qCWarning(lcCalDavSync) << "[CalDav]" << run->calendar.id << "multiget reply could not be read";
        applyEvents(run);
        return;
    }
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < run->objects.size(); ++i)
        index.insert(run->objects.at(i).href, i);
    for (const CalDavParse::CalendarObject &object : fetched) {
        const auto found = index.constFind(object.href);
        if (found == index.cend()) {
            run->objects.append(object);
            continue;
        }
        CalDavParse::CalendarObject &listed = run->objects[*found];
        listed.calendarData = object.calendarData;
        if (!object.etag.isEmpty())
            listed.etag = object.etag;
    }
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.id << "multiget filled" << fetched.size() << "of"
                          << run->objects.size() << "resources";
    for (const CalDavParse::CalendarObject &object : std::as_const(run->objects)) {
        if (object.calendarData.isEmpty())
            qCWarning(lcCalDavSync) << "[CalDav]" << run->calendar.id << "still missing body for href" << object.href;
    }
    applyEvents(run);
}

void CalDavSyncClient::runSyncCollection(const RunPtr &run)
{
    const QByteArray body = CalDavParse::syncCollectionBody(run->calendar.syncToken);
    run->client->report(run->url, body, 1, [this, run](const CalDavClient::Response &response) {
        const std::optional<ReplyFailure> failure = replyFailure(response);
        if (failure && (failure->kind == ReplyFailure::Kind::Network || !isRefusedToken(response))) {
            fail(run, failure->text);
            return;
        }
        if (failure) {
            // An expired or unknown token: start over from the whole collection.
            qCInfo(lcCalDavSync) << "[CalDav]" << run->calendar.name << "sync token refused with HTTP"
                                 << response.status << "- running a full pull";
            run->calendar.syncToken.clear();
            // The token to keep after the full pull, read before it so no change falls between.
            run->client->propfind(run->url, ctagPropfindBody(true), 0, [this, run](const CalDavClient::Response &reply) {
                if (reply.error.isEmpty() && isSuccess(reply.status))
                    run->serverSyncToken = CalDavParse::parseCollectionTags(reply.body).syncToken.value_or(QString());
                runQuery(run);
            });
            return;
        }
        CalDavParse::ReadStatus read;
        const CalDavParse::SyncCollectionChanges changes =
            CalDavParse::parseSyncCollection(response.body, run->url, &read);
        if (!read.isReadable()) {
            fail(run, unreadableReason(read));
            return;
        }
        run->incremental = true;
        run->nextSyncToken = changes.syncToken;
        run->removedHrefs = QSet<QString>(changes.removed.cbegin(), changes.removed.cend());

        // Resources whose ETag the rows already hold (the sync's own pushes among them) need
        // no fetch.
        QHash<QString, QString> storedEtags;
        const QList<EventRepository::SyncRow> rows = m_stores.events->getSyncRows(run->calendar.id);
        for (const EventRepository::SyncRow &row : rows) {
            if (!row.href.isEmpty())
                storedEtags.insert(row.href, row.etag);
        }
        QStringList fetch;
        for (const CalDavParse::CalendarObject &object : changes.changed) {
            const auto stored = storedEtags.constFind(object.href);
            if (object.etag.isEmpty() || stored == storedEtags.cend() || *stored != object.etag)
                fetch.append(object.href);
        }
        qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "sync-collection:" << changes.changed.size()
                              << "changed," << fetch.size() << "to fetch," << changes.removed.size() << "removed";
        if (fetch.isEmpty()) {
            run->objects.clear();
            applyEvents(run);
            return;
        }
        fetchChanged(run, fetch);
    });
}

void CalDavSyncClient::fetchChanged(const RunPtr &run, const QStringList &hrefs)
{
    run->client->report(run->url, CalDavParse::calendarMultigetBody(hrefs), 1,
                        [this, run, hrefs](const CalDavClient::Response &response) {
        if (const std::optional<ReplyFailure> failure = replyFailure(response)) {
            fail(run, failure->text);
            return;
        }
        runOffThread(this, [body = response.body, url = run->url] { return readObjects(body, url); },
                     [this, run, hrefs](ReadObjects read) { changesRead(run, hrefs, std::move(read.objects), read.read); });
    });
}

void CalDavSyncClient::changesRead(const RunPtr &run, const QStringList &hrefs,
                                   QList<CalDavParse::CalendarObject> &&objects, const CalDavParse::ReadStatus &read)
{
    if (!read.isReadable()) {
        fail(run, unreadableReason(read));
        return;
    }
    run->objects = std::move(objects);
    QSet<QString> received;
    for (const CalDavParse::CalendarObject &object : std::as_const(run->objects)) {
        if (!object.calendarData.isEmpty())
            received.insert(object.href);
    }
    for (const QString &href : hrefs) {
        if (!received.contains(href)) {
            // A change not applied must come again: the next sync reads the whole collection.
            qCInfo(lcCalDavSync) << "[CalDav]" << run->calendar.name << "no data for changed" << href
                                 << "- the next sync runs a full pull";
            run->nextSyncToken.clear();
            break;
        }
    }
    applyEvents(run);
}

void CalDavSyncClient::applyEvents(const RunPtr &run)
{
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "applying" << run->objects.size() << "resources";
    PullToStore pull{run->url, run->calendar.id, run->calendar.name, {}, QDateTime::currentDateTimeUtc()};
    // Reported from wherever the pull is stored, on this thread.
    const auto reportProgress = [self = QPointer<CalDavSyncClient>(this), calendarId = run->calendar.id](int processed) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, calendarId, processed] {
            if (self)
                emit self->calendarSyncProgress(calendarId, processed);
        }, Qt::QueuedConnection);
    };
    // Once the pull is stored, the rows changed here are merged with the server's versions, then
    // what the server no longer holds goes and the collection's state is stored, in one
    // transaction on this thread.
    const auto finish = [this, run](StoredPull &&stored) {
        if (!stored.saved) {
            fail(run, tr("The calendar could not be saved."));
            return;
        }
        EventRepository *events = m_stores.events;
        run->apply = std::make_unique<Apply>();
        Apply &apply = *run->apply;
        apply.rows = std::move(stored.rows);
        apply.hrefs = std::move(stored.hrefs);
        apply.hrefsWithData = std::move(stored.hrefsWithData);
        apply.serverKeys = std::move(stored.serverKeys);
        apply.processed = stored.processed;
        apply.upserted = stored.upserted;
        apply.unreadable = stored.unreadable;
        const bool saved = events->writeBatchSkippingRefused([&] {
            for (const auto &[id, server] : std::as_const(stored.toMerge))
                mergePendingEvent(run, id, server);
            return finishApply(run);
        }, ChangeOrigin::Sync);
        run->receivedEventHrefs.unite(stored.changedHrefs);
        run->apply.reset();
        if (!saved) {
            fail(run, tr("The calendar could not be saved."));
            return;
        }
        runPush(run);
    };
    auto objects = std::exchange(run->objects, {});
    // The resources are read, and the rows written, on a pool thread on a connection of its own
    // to the file, so that a large pull keeps the window responsive. A database without a file
    // has only this connection: the pull is then read there and stored here.
    const QString path = m_stores.database ? m_stores.database->connection().databaseName() : QString();
    if (path.isEmpty() || path == u":memory:") {
        runOffThread(this, [objects = std::move(objects)] { return readResources(objects); },
                     [this, pull, reportProgress, finish](QList<PulledResource> resources) mutable {
            pull.resources = std::move(resources);
            finish(storePull(*m_stores.events, pull, reportProgress));
        });
        return;
    }
    runOffThread(this, [objects = std::move(objects), path, pull, reportProgress]() mutable {
        pull.resources = readResources(objects);
        return storePullOnConnectionOfItsOwn(path, pull, reportProgress);
    }, [this, run, finish](StoredPull stored) {
        EventRepository *events = m_stores.events;
        if (stored.saved) {
            // The rows as the pull left them are read again when the calendar was written since
            // (a row the user changed meanwhile is then pending, and kept).
            if (stored.changeCount != events->changeCount(run->calendar.id))
                stored.rows = events->getSyncRows(run->calendar.id);
            events->announceWrittenElsewhere(run->calendar.id, ChangeOrigin::Sync);
        }
        finish(std::move(stored));
    });
}

bool CalDavSyncClient::finishApply(const RunPtr &run)
{
    EventRepository *events = m_stores.events;
    Apply &apply = *run->apply;
    const QString calendarId = run->calendar.id;
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "parsed=" << apply.processed
                          << "upserted=" << apply.upserted << "from" << apply.hrefs.size() << "resources";

    const auto resourceGone = [&](const EventRepository::SyncRow &row) {
        return run->incremental ? run->removedHrefs.contains(row.href) : !apply.hrefs.contains(row.href);
    };
    // Series edited here whose resource the server deleted: they go out again as new resources.
    QSet<QString> recreatedUids;
    for (const EventRepository::SyncRow &row : std::as_const(apply.rows)) {
        if (!row.href.isEmpty() && row.syncStatus == SyncStatus::Pending && !row.isDeleted && resourceGone(row))
            recreatedUids.insert(row.uid);
    }
    int removed = 0;
    for (const EventRepository::SyncRow &row : std::as_const(apply.rows)) {
        if (row.href.isEmpty() || row.isDeleted)
            continue;
        const bool gone = resourceGone(row);
        // A resource that came back whole without this row's instance no longer holds it.
        const bool instanceGone = apply.hrefsWithData.contains(row.href)
            && !apply.serverKeys.contains(seriesKey(row.uid, row.recurrenceId));
        if (!gone && !instanceGone)
            continue;
        if (gone && recreatedUids.contains(row.uid)) {
            recreateOnServer(run, row.id, row.syncStatus == SyncStatus::Pending);
            continue;
        }
        if (row.syncStatus == SyncStatus::Synced && events->hardDelete(row.id)) {
            ++removed;
            run->receivedEventHrefs.insert(row.href);
        }
    }
    if (removed > 0)
        qCInfo(lcCalDavSync) << "[CalDav] Pull removed" << removed << "server-deleted event(s) for"
                             << run->calendar.name;

    if (apply.unreadable > 0) {
        // The collection's state is not taken, so the next sync reads these resources again.
        run->failures.append(tr("%n event(s) on the server could not be read; they were left as they were.", nullptr,
                                apply.unreadable));
        return true;
    }
    if (run->ctag)
        run->calendar.ctag = *run->ctag;
    run->calendar.syncToken = run->incremental ? run->nextSyncToken : run->serverSyncToken;
    run->calendar.lastSyncError.clear();
    return m_stores.calendars->updateSyncState(calendarId, run->calendar.ctag, run->calendar.syncToken, QString());
}

void CalDavSyncClient::mergePendingEvent(const RunPtr &run, const QString &id, const Event &server)
{
    EventRepository *events = m_stores.events;
    const std::optional<Event> local = events->getById(id);
    if (!local)
        return;
    const std::optional<Event> base = eventOfText(local->rawIcalendar, server.uid, server.recurrenceId);
    if (local->deletedAt) {
        if (!base || eventChangedFrom(*base, server)) {
            // Deleted here, changed on the server: the server's version comes back.
            Event restored = server;
            restored.id = local->id;
            if (events->update(restored)) {
                run->notices.append(tr("\"%1\" was changed on the server, so it was not deleted.").arg(server.title));
            }
            return;
        }
        Event tombstone = *local;
        tombstone.etag = server.etag;
        tombstone.href = server.href;
        tombstone.rawIcalendar = server.rawIcalendar;
        events->update(tombstone);
        return;
    }
    EventMerge merge{*local, {}};
    if (base)
        merge = mergeEventChanges(*base, *local, server);
    else if (eventChangedFrom(*local, server))
        merge.replaced.append(QStringLiteral("*"));
    merge.merged.etag = server.etag;
    merge.merged.href = server.href;
    merge.merged.rawIcalendar = server.rawIcalendar;
    merge.merged.syncStatus = SyncStatus::Pending;
    if (!events->update(merge.merged)) {
        qCWarning(lcCalDavSync) << "[CalDav] pending row kept its old ETag, id=" << id;
        return;
    }
    if (merge.replaced.isEmpty())
        return;
    qCInfo(lcCalDavSync) << "[CalDav] server changes replaced by local ones for id=" << id << merge.replaced;
    ++run->replacedChanges;
    if (m_stores.conflicts) {
        Event remote = server;
        remote.id = local->id;
        m_stores.conflicts->addConflict(*local, remote);
    }
}

void CalDavSyncClient::recreateOnServer(const RunPtr &run, const QString &id, bool edited)
{
    std::optional<Event> row = m_stores.events->getById(id);
    if (!row)
        return;
    row->href.clear();
    row->etag.clear();
    row->syncStatus = SyncStatus::Pending;
    if (m_stores.events->update(*row) && edited)
        run->notices.append(tr("\"%1\" was deleted on the server; your changes put it back.").arg(row->title));
}

void CalDavSyncClient::runPush(const RunPtr &run)
{
    EventRepository *events = m_stores.events;
    const QString calendarId = run->calendar.id;
    const QList<Event> pendingRows = events->getPending(calendarId);
    if (pendingRows.isEmpty()) {
        runTaskPull(run);
        return;
    }
    qCDebug(lcCalDavSync) << "[CalDav] Event push for" << run->calendar.name << "pending=" << pendingRows.size();

    const QList<EventRepository::SyncRow> rows = events->getSyncRows(calendarId);
    QHash<QString, EventRepository::SyncRow> masters;
    QHash<QString, QStringList> membersByUid;
    for (const EventRepository::SyncRow &row : rows) {
        membersByUid[row.uid].append(row.id);
        if (row.recurrenceId.isEmpty())
            masters.insert(row.uid, row);
    }

    QList<PushUnit> units;
    QHash<QString, qsizetype> unitOfUid;
    for (const Event &row : pendingRows) {
        qCDebug(lcCalDavSync) << "  -" << row.title << "id=" << row.id << "uid=" << row.uid
                              << "deletedAt=" << (row.deletedAt ? "yes" : "no")
                              << "href=" << (row.href.isEmpty() ? QStringLiteral("(empty)") : row.href);
        const bool isOverride = !row.recurrenceId.isEmpty();
        const auto master = masters.constFind(row.uid);
        if (isOverride && master == masters.cend()) {
            qCWarning(lcCalDavSync) << "[CalDav] override without its series stays pending:" << row.title
                                    << "id=" << row.id;
            continue;
        }
        if (isOverride && row.deletedAt && master->href.isEmpty() && row.href.isEmpty()) {
            // Never sent, so nothing to take back from the server.
            writeAsSync(events, [&] { return events->hardDelete(row.id); });
            continue;
        }
        auto found = unitOfUid.constFind(row.uid);
        if (found == unitOfUid.cend()) {
            PushUnit unit;
            unit.uid = row.uid;
            unit.memberIds = membersByUid.value(row.uid);
            if (master != masters.cend()) {
                unit.href = master->href;
                unit.etag = master->etag;
            } else {
                unit.href = row.href;
                unit.etag = row.etag;
            }
            found = unitOfUid.insert(row.uid, units.size());
            units.append(unit);
        }
        PushUnit &unit = units[*found];
        if (!isOverride && row.deletedAt)
            unit.deletesResource = true;
        if (unit.href.isEmpty() && !row.href.isEmpty()) {
            unit.href = row.href;
            unit.etag = row.etag;
        }
        unit.rows.append(row);
    }
    run->pushQueue = units;
    pushNext(run);
}

void CalDavSyncClient::pushNext(const RunPtr &run)
{
    EventRepository *events = m_stores.events;
    while (!run->ended) {
        if (run->pushQueue.isEmpty()) {
            runTaskPull(run);
            return;
        }
        PushUnit unit = run->pushQueue.takeFirst();
        const QString title = unit.rows.first().title;

        if (unit.deletesResource && unit.href.isEmpty()) {
            qCDebug(lcCalDavSync) << "[CalDav] Local-only delete skip-push for" << title;
            for (const QString &id : std::as_const(unit.memberIds))
                writeAsSync(events, [&] { return events->hardDelete(id); });
            continue;
        }

        const ObjectLocation location = unit.href.isEmpty() ? newObjectLocation(run->url, unit.uid)
                                                            : storedObjectLocation(run->url, unit.href);
        if (!location.isValid()) {
            // This resource cannot be written; the calendar's other changes still go out.
            qCWarning(lcCalDavSync) << "[CalDav] No usable address for" << title << ":" << location.error;
            run->failures.append(tr("\"%1\" was not sent: %2").arg(title, location.error));
            continue;
        }

        // Every row of the resource as it is now: a row the user changes while the request is
        // in flight must stay pending when the answer comes.
        QHash<QString, Event> sent;
        for (const QString &id : std::as_const(unit.memberIds)) {
            if (std::optional<Event> member = events->getById(id))
                sent.insert(id, *member);
        }

        if (unit.deletesResource) {
            run->client->deleteResource(location.url, [this, run, sent, title](const CalDavClient::Response &r) {
                qCDebug(lcCalDavSync) << "[CalDav] Push response for" << title << "→ HTTP" << r.status << "err=" << r.error
                                      << "(delete)";
                if (const WriteOutcome outcome = checkWrite(run, r, title, true); outcome != WriteOutcome::Written) {
                    if (outcome == WriteOutcome::Conflict)
                        pushNext(run);
                    return;
                }
                ++run->sentEvents;
                for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
                    const std::optional<Event> row = m_stores.events->getById(it.key());
                    if (!row)
                        continue;
                    if (sameLocalVersion(*row, it.value())) {
                        writeAsSync(m_stores.events, [&] { return m_stores.events->hardDelete(row->id); });
                        continue;
                    }
                    // Brought back while the delete was in flight: it goes out again as new.
                    writeAsSync(m_stores.events, [&] {
                        return m_stores.events->recordPush(row->id, QString(), QString(), row->rawIcalendar, false);
                    });
                }
                pushNext(run);
            }, unit.etag);
            return;
        }

        // The resource's text as the server last sent it, with every pending row of it merged in.
        QString text = resourceText(unit, sent);
        // What goes first, so that a row may take the place of one that went: the VEVENTs of
        // deleted rows, and those of overrides that now replace another occurrence.
        QStringList sentIds;
        QList<Event> changedRows;
        for (const Event &pendingRow : std::as_const(unit.rows)) {
            const auto row = sent.constFind(pendingRow.id);
            if (row == sent.cend())
                continue;
            sentIds.append(row->id);
            const QString heldId = recurrenceIdOnServer(*row);
            if (!heldId.isEmpty() && heldId != row->recurrenceId)
                text = withoutVEvent(text, row->uid, heldId);
            if (row->deletedAt)
                text = withoutVEvent(text, row->uid, row->recurrenceId);
            else
                changedRows.append(*row);
        }
        for (const Event &row : std::as_const(changedRows))
            text = updateIcsEvent(text, row);
        if (!text.contains(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive)) {
            qCWarning(lcCalDavSync) << "[CalDav] nothing to send for" << title;
            continue;
        }
        const QString kind = unit.href.isEmpty() ? QStringLiteral("(create)") : QStringLiteral("(update)");
        const QString previousEtag = unit.etag;
        const QString href = location.href;
        const bool isCreate = unit.href.isEmpty();
        auto handle = [this, run, sent, sentIds, title, kind, previousEtag, href, text,
                       isCreate](const CalDavClient::Response &r) {
            qCDebug(lcCalDavSync) << "[CalDav] Push response for" << title << "→ HTTP" << r.status << "err=" << r.error
                                  << kind;
            if (const WriteOutcome outcome = checkWrite(run, r, title, false); outcome != WriteOutcome::Written) {
                if (outcome == WriteOutcome::Conflict)
                    pushNext(run);
                return;
            }
            ++run->sentEvents;
            QString etag = etagOf(r);
            if (etag.isEmpty())
                etag = isCreate ? QString() : previousEtag;
            const QList<Event> written = parseIcsEvents(text);
            const QString holder = holderKey(written);
            QHash<QString, QString> ownTexts;
            for (const Event &event : written)
                ownTexts.insert(seriesKey(event.uid, event.recurrenceId), event.rawIcalendar);
            for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
                const std::optional<Event> row = m_stores.events->getById(it.key());
                if (!row)
                    continue;
                const bool unchanged = sameLocalVersion(*row, it.value());
                if (row->deletedAt && unchanged) {
                    // An instance taken out of the series: the resource no longer holds it.
                    if (sentIds.contains(row->id))
                        writeAsSync(m_stores.events, [&] { return m_stores.events->hardDelete(row->id); });
                    continue;
                }
                const QString key = seriesKey(row->uid, row->recurrenceId);
                const QString rowText = key == holder ? text : ownTexts.value(key, text);
                if (!writeAsSync(m_stores.events, [&] {
                        return m_stores.events->recordPush(row->id, href, etag, rowText, unchanged);
                    })) {
                    qCWarning(lcCalDavSync) << "[CalDav] recording the push failed for" << title << "id=" << row->id;
                }
            }
            pushNext(run);
        };
        if (isCreate) {
            run->client->putNew(location.url, putBody(text, title), QStringLiteral("text/calendar; charset=utf-8"),
                                handle);
        } else {
            run->client->put(location.url, putBody(text, title), QStringLiteral("text/calendar; charset=utf-8"),
                             handle, unit.etag);
        }
        return;
    }
}

CalDavSyncClient::WriteOutcome CalDavSyncClient::checkWrite(const RunPtr &run, const CalDavClient::Response &r, const QString &title,
                                  bool isDelete)
{
    if (!r.error.isEmpty()) {
        qCWarning(lcCalDavSync) << "[CalDav] Push network error for" << title << ":" << r.error;
        fail(run, tr("Push error: %1").arg(r.error));
        return WriteOutcome::Failed;
    }
    if (isSuccess(r.status) || (isDelete && r.status == 404))
        return WriteOutcome::Written;
    if (r.status == 412) {
        // Changed on the server since the last pull: the row stays pending, the pull brings
        // the server's copy and merges it, and the push goes out again after it.
        qCInfo(lcCalDavSync) << "[CalDav] Push of" << title << "met a newer copy on the server";
        run->pullAgain = true;
        return WriteOutcome::Conflict;
    }
    qCWarning(lcCalDavSync) << "[CalDav] Push HTTP" << r.status << "for" << title;
    fail(run, tr("Server returned HTTP %1 pushing \"%2\"").arg(r.status).arg(title));
    return WriteOutcome::Failed;
}
