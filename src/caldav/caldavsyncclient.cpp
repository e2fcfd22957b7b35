#include "caldav/caldavsyncclient.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/objectlocation.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCalDavSync, "calendar.caldav", QtWarningMsg)

namespace {

const QString synced = QStringLiteral("synced");
const QString pending = QStringLiteral("pending");
const QString davNamespace = QStringLiteral("DAV:");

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

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// Whether the body is one whole, well-formed WebDAV multistatus document.
bool isMultistatus(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!rootSeen && reader.isStartElement()) {
            if (reader.namespaceUri() != davNamespace || reader.name() != QLatin1StringView("multistatus"))
                return false;
            rootSeen = true;
        }
    }
    return rootSeen && !reader.hasError();
}

// A header's value whatever the case the server wrote its name in.
QByteArray headerValue(const QHash<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QString etagOf(const CalDavClient::Response &response)
{
    return QString::fromUtf8(headerValue(response.headers, "ETag")).remove(QLatin1Char('"'));
}

// Runs one write of the push as a change made by the sync.
template<typename Repository, typename Write>
bool writeAsSync(Repository *repository, Write &&write)
{
    bool result = false;
    repository->writeBatch([&] {
        result = write();
        return true;
    }, ChangeOrigin::Sync);
    return result;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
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

// One server resource with the pending rows that go out together in its one request.
struct PushUnit
{
    QString uid;
    QString href;             // empty: a new resource
    QString etag;
    QString baseText;         // the resource's text as last stored
    QList<Event> rows;        // pending rows of the resource, tombstones included
    QStringList memberIds;    // every stored row of the resource, pending or not
    bool deletesResource = false;
};

} // namespace

struct CalDavSyncClient::Run
{
    CalDavClient *client = nullptr;
    Calendar calendar;
    QUrl url;
    std::optional<QString> ctag;
    QString serverSyncToken;      // the collection's token when the sync began
    bool collectionUnchanged = false;
    bool incremental = false;     // the pull holds only what changed since the stored token
    QSet<QString> removedHrefs;   // incremental: resources the server reported gone
    QString nextSyncToken;        // incremental: the token the changes lead to
    QList<CalDavParse::CalendarObject> objects;
    int eventCount = 0;
    int taskCount = 0;
    QList<PushUnit> pushQueue;
    QList<Task> taskQueue;
    bool ended = false;
};

CalDavSyncClient::CalDavSyncClient(const CalDavSyncStores &stores, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
{
}

CalDavSyncClient::~CalDavSyncClient() = default;

bool CalDavSyncClient::supportsTasks(const Calendar &calendar)
{
    if (calendar.allowTasksOverride)
        return true;
    const QJsonArray components = QJsonDocument::fromJson(calendar.supportedComponents.toUtf8()).array();
    for (const QJsonValue &component : components) {
        if (component.toString().compare(QLatin1StringView("VTODO"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CalDavSyncClient::syncCalendar(const Calendar &calendar, const QString &serverUrl, const QString &username,
                                    const QString &password, const QString &pinnedFingerprint, bool allowPlainHttp)
{
    Q_UNUSED(serverUrl)
    qCDebug(lcCalDavSync) << "[CalDav] syncCalendar started for" << calendar.name;
    emit calendarSyncStarted(calendar.id);

    ++m_activeSyncs;
    auto run = std::make_shared<Run>();
    run->client = new CalDavClient(this);
    run->client->setCredentials(username, password);
    if (!pinnedFingerprint.isEmpty())
        run->client->setPinnedFingerprint(pinnedFingerprint);
    run->client->setAllowPlainHttp(allowPlainHttp);
    if (m_transferTimeoutMs > 0)
        run->client->setTransferTimeout(m_transferTimeoutMs);
    run->calendar = calendar;
    run->url = QUrl(calendar.url, QUrl::TolerantMode);
    run->client->setRedirectScope(run->url);
    runPull(run);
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
}

void CalDavSyncClient::complete(const RunPtr &run)
{
    if (run->ended)
        return;
    run->ended = true;
    --m_activeSyncs;
    run->client->deleteLater();
    emit calendarSyncCompleted(run->calendar.id, run->eventCount + run->taskCount);
}

void CalDavSyncClient::runPull(const RunPtr &run)
{
    const bool asksSyncToken = run->calendar.syncToken.isEmpty();
    run->client->propfind(run->url, ctagPropfindBody(asksSyncToken), 0, [this, run](const CalDavClient::Response &response) {
        if (!response.error.isEmpty()) {
            fail(run, tr("Network error: %1").arg(response.error));
            return;
        }
        if (!isSuccess(response.status)) {
            fail(run, tr("Server returned HTTP %1 during ctag check").arg(response.status));
            return;
        }
        bool wellFormed = false;
        run->ctag = CalDavParse::parseCtag(response.body, &wellFormed);
        if (!wellFormed || !isMultistatus(response.body)) {
            fail(run, tr("The server's reply could not be read."));
            return;
        }
        if (run->ctag && run->ctag->isEmpty())
            run->ctag.reset();
        run->serverSyncToken = CalDavParse::parseSyncToken(response.body).value_or(QString());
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
        if (!response.error.isEmpty()) {
            fail(run, tr("Network error: %1").arg(response.error));
            return;
        }
        if (!isSuccess(response.status)) {
            fail(run, tr("Server returned HTTP %1").arg(response.status));
            return;
        }
        bool wellFormed = false;
        run->objects = CalDavParse::parseCalendarObjects(response.body, run->url, &wellFormed);
        if (!wellFormed || !isMultistatus(response.body)) {
            fail(run, tr("The server's reply could not be read."));
            return;
        }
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
            bool readable = false;
            const QList<CalDavParse::CalendarObject> fetched =
                reply.error.isEmpty() && isSuccess(reply.status)
                ? CalDavParse::parseCalendarObjects(reply.body, run->url, &readable)
                : QList<CalDavParse::CalendarObject>();
            if (readable) {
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
                        qWarning() << "[CalDav]" << run->calendar.id << "still missing body for href" << object.href;
                }
            } else {
                qWarning() << "[CalDav]" << run->calendar.id << "multiget failed:" << reply.error
                           << "status=" << reply.status;
            }
            applyEvents(run);
        });
    });
}

void CalDavSyncClient::runSyncCollection(const RunPtr &run)
{
    const QByteArray body = CalDavParse::syncCollectionBody(run->calendar.syncToken);
    run->client->report(run->url, body, 1, [this, run](const CalDavClient::Response &response) {
        if (!response.error.isEmpty()) {
            fail(run, tr("Network error: %1").arg(response.error));
            return;
        }
        if (!isSuccess(response.status)) {
            // An expired or unknown token: start over from the whole collection.
            qCInfo(lcCalDavSync) << "[CalDav]" << run->calendar.name << "sync token refused with HTTP"
                                 << response.status << "- running a full pull";
            run->calendar.syncToken.clear();
            // The token to keep after the full pull, read before it so no change falls between.
            run->client->propfind(run->url, ctagPropfindBody(true), 0, [this, run](const CalDavClient::Response &reply) {
                if (reply.error.isEmpty() && isSuccess(reply.status))
                    run->serverSyncToken = CalDavParse::parseSyncToken(reply.body).value_or(QString());
                runQuery(run);
            });
            return;
        }
        bool wellFormed = false;
        const CalDavParse::SyncCollectionChanges changes =
            CalDavParse::parseSyncCollection(response.body, run->url, &wellFormed);
        if (!wellFormed || !isMultistatus(response.body)) {
            fail(run, tr("The server's reply could not be read."));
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
        if (!response.error.isEmpty()) {
            fail(run, tr("Network error: %1").arg(response.error));
            return;
        }
        if (!isSuccess(response.status)) {
            fail(run, tr("Server returned HTTP %1").arg(response.status));
            return;
        }
        bool wellFormed = false;
        run->objects = CalDavParse::parseCalendarObjects(response.body, run->url, &wellFormed);
        if (!wellFormed || !isMultistatus(response.body)) {
            fail(run, tr("The server's reply could not be read."));
            return;
        }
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
    });
}

void CalDavSyncClient::applyEvents(const RunPtr &run)
{
    EventRepository *events = m_stores.events;
    const QString calendarId = run->calendar.id;
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "applying" << run->objects.size() << "resources";

    QHash<QString, EventRepository::SyncRow> stored;
    const QList<EventRepository::SyncRow> rows = events->getSyncRows(calendarId);
    for (const EventRepository::SyncRow &row : rows)
        stored.insert(seriesKey(row.uid, row.recurrenceId), row);

    int processed = 0;
    int upserted = 0;
    // One transaction; a row the store refuses is skipped (the store logs why).
    const bool saved = events->writeBatchSkippingRefused([&] {
    QSet<QString> hrefs;
    QSet<QString> hrefsWithData;
    QSet<QString> serverKeys;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const CalDavParse::CalendarObject &object : std::as_const(run->objects)) {
        if (!object.href.isEmpty())
            hrefs.insert(object.href);
        if (object.calendarData.isEmpty())
            continue;
        if (!object.href.isEmpty())
            hrefsWithData.insert(object.href);
        const QList<Event> parsed = parseIcsEvents(object.calendarData);
        for (Event event : parsed) {
            if (event.uid.isEmpty())
                continue;
            const QString key = seriesKey(event.uid, event.recurrenceId);
            serverKeys.insert(key);
            event.calendarId = calendarId;
            event.href = object.href;
            event.etag = object.etag;
            event.rawIcalendar = object.calendarData;
            event.syncStatus = synced;
            if (!event.created.isValid())
                event.created = now;
            if (!event.lastModified.isValid())
                event.lastModified = event.created;

            const auto found = stored.constFind(key);
            ++processed;
            if (found != stored.cend() && found->syncStatus == pending) {
                // The local change wins; it takes the server's identity and, when the server's
                // copy changed, the server's text with the local record merged in.
                if (found->etag == object.etag && (object.href.isEmpty() || found->href == object.href))
                    continue;
                std::optional<Event> local = events->getById(found->id);
                if (!local)
                    continue;
                local->etag = object.etag;
                if (!object.href.isEmpty())
                    local->href = object.href;
                if (!local->deletedAt)
                    local->rawIcalendar = object.calendarData;
                if (!events->update(*local))
                    qCWarning(lcCalDavSync) << "[CalDav] pending row kept its old ETag, id=" << found->id;
                continue;
            }
            if (found != stored.cend() && found->href == object.href && found->etag == object.etag
                && !object.etag.isEmpty()) {
                continue;
            }
            bool written = false;
            if (found != stored.cend()) {
                event.id = found->id;
                written = events->update(event);
            } else {
                event.id = newId();
                written = events->insert(event);
            }
            if (written)
                ++upserted;
            if (processed % 25 == 0)
                emit calendarSyncProgress(calendarId, processed);
        }
    }
    qCDebug(lcCalDavSync) << "[CalDav]" << run->calendar.name << "parsed=" << processed << "upserted=" << upserted
                          << "from" << run->objects.size() << "resources";

    int removed = 0;
    for (const EventRepository::SyncRow &row : rows) {
        if (row.syncStatus != synced || row.isDeleted || row.href.isEmpty())
            continue;
        const bool resourceGone = run->incremental ? run->removedHrefs.contains(row.href) : !hrefs.contains(row.href);
        // A resource that came back whole without this row's instance no longer holds it.
        const bool instanceGone = hrefsWithData.contains(row.href)
            && !serverKeys.contains(seriesKey(row.uid, row.recurrenceId));
        if ((resourceGone || instanceGone) && events->hardDelete(row.id))
            ++removed;
    }
    if (removed > 0)
        qCInfo(lcCalDavSync) << "[CalDav] Pull removed" << removed << "server-deleted event(s) for"
                             << run->calendar.name;

    if (run->ctag)
        run->calendar.ctag = *run->ctag;
    run->calendar.syncToken = run->incremental ? run->nextSyncToken : run->serverSyncToken;
    run->calendar.lastSyncError.clear();
    return m_stores.calendars->updateSyncState(calendarId, run->calendar.ctag, run->calendar.syncToken, QString());
    }, ChangeOrigin::Sync);
    if (!saved) {
        fail(run, tr("The calendar could not be saved."));
        return;
    }
    run->eventCount = processed;
    runPush(run);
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
            qCWarning(lcCalDavSync) << "[CalDav] No usable address for" << title << ":" << location.error;
            fail(run, tr("Push error: %1").arg(location.error));
            return;
        }

        if (unit.deletesResource) {
            const QStringList members = unit.memberIds;
            run->client->deleteResource(location.url, [this, run, members, title](const CalDavClient::Response &r) {
                qCDebug(lcCalDavSync) << "[CalDav] Push response for" << title << "→ HTTP" << r.status << "err=" << r.error
                                      << "(delete)";
                if (!r.error.isEmpty()) {
                    fail(run, tr("Push error: %1").arg(r.error));
                    return;
                }
                if (!isSuccess(r.status) && r.status != 404) {
                    qCWarning(lcCalDavSync) << "[CalDav] Push HTTP" << r.status << "for" << title << "(delete)";
                    fail(run, tr("Server returned HTTP %1 pushing \"%2\"").arg(r.status).arg(title));
                    return;
                }
                for (const QString &id : members) {
                    if (!writeAsSync(m_stores.events, [&] { return m_stores.events->hardDelete(id); }))
                        qCWarning(lcCalDavSync) << "[CalDav] hardDelete failed for" << title << "id=" << id;
                }
                pushNext(run);
            }, unit.etag);
            return;
        }

        // The resource's text as the server last sent it, with every pending row of it merged in.
        QString text;
        for (const QString &id : std::as_const(unit.memberIds)) {
            std::optional<Event> member = events->getById(id);
            if (member && !member->rawIcalendar.isEmpty() && member->href == unit.href
                && member->recurrenceId.isEmpty()) {
                text = member->rawIcalendar;
                break;
            }
        }
        QStringList sentIds;
        for (const Event &pendingRow : std::as_const(unit.rows)) {
            std::optional<Event> row = events->getById(pendingRow.id);
            if (!row)
                continue;
            sentIds.append(row->id);
            if (text.isEmpty() && !row->rawIcalendar.isEmpty() && !row->deletedAt && row->recurrenceId.isEmpty())
                text = row->rawIcalendar;
            if (row->deletedAt)
                text = withoutVEvent(text, row->uid, row->recurrenceId);
            else
                text = updateIcsEvent(text, *row);
        }
        if (!text.contains(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive)) {
            qCWarning(lcCalDavSync) << "[CalDav] nothing to send for" << title;
            continue;
        }
        const QString kind = unit.href.isEmpty() ? QStringLiteral("(create)") : QStringLiteral("(update)");
        const QString previousEtag = unit.etag;
        const QStringList members = unit.memberIds;
        const QString href = location.href;
        const bool isCreate = unit.href.isEmpty();
        run->client->put(location.url, putBody(text, title), QStringLiteral("text/calendar; charset=utf-8"),
                         [this, run, members, sentIds, title, kind, previousEtag, href, text,
                          isCreate](const CalDavClient::Response &r) {
            qCDebug(lcCalDavSync) << "[CalDav] Push response for" << title << "→ HTTP" << r.status << "err=" << r.error
                                  << kind;
            if (!r.error.isEmpty()) {
                qCWarning(lcCalDavSync) << "[CalDav] Push network error for" << title << ":" << r.error;
                fail(run, tr("Push error: %1").arg(r.error));
                return;
            }
            if (!isSuccess(r.status)) {
                qCWarning(lcCalDavSync) << "[CalDav] Push HTTP" << r.status << "for" << title << kind;
                fail(run, tr("Server returned HTTP %1 pushing \"%2\"").arg(r.status).arg(title));
                return;
            }
            QString etag = etagOf(r);
            if (etag.isEmpty())
                etag = isCreate ? QString() : previousEtag;
            QStringList ids = members;
            for (const QString &id : sentIds) {
                if (!ids.contains(id))
                    ids.append(id);
            }
            for (const QString &id : std::as_const(ids)) {
                std::optional<Event> row = m_stores.events->getById(id);
                if (!row)
                    continue;
                if (row->deletedAt) {
                    // An instance taken out of the series: the resource no longer holds it.
                    if (sentIds.contains(id) && !writeAsSync(m_stores.events, [&] { return m_stores.events->hardDelete(id); }))
                        qCWarning(lcCalDavSync) << "[CalDav] hardDelete failed for" << title << "id=" << id;
                    continue;
                }
                if (!writeAsSync(m_stores.events, [&] { return m_stores.events->markSynced(id, href, etag, text); }))
                    qCWarning(lcCalDavSync) << "[CalDav] markSynced failed for" << title << "id=" << id;
            }
            pushNext(run);
        }, unit.etag);
        return;
    }
}

void CalDavSyncClient::runTaskPull(const RunPtr &run)
{
    if (!supportsTasks(run->calendar) || run->collectionUnchanged) {
        runTaskPush(run);
        return;
    }
    const QByteArray body = CalDavParse::calendarQueryBody(QDateTime(), QDateTime(), QStringLiteral("VTODO"));
    run->client->report(run->url, body, 1, [this, run](const CalDavClient::Response &response) {
        if (!response.error.isEmpty()) {
            fail(run, tr("Network error during task pull: %1").arg(response.error));
            return;
        }
        bool wellFormed = false;
        const QList<CalDavParse::CalendarObject> objects =
            isSuccess(response.status) ? CalDavParse::parseCalendarObjects(response.body, run->url, &wellFormed)
                                       : QList<CalDavParse::CalendarObject>();
        if (!isSuccess(response.status) || !wellFormed || !isMultistatus(response.body)) {
            qInfo() << "Task pull skipped (HTTP" << response.status << ") for" << run->calendar.id;
            runTaskPush(run);
            return;
        }

        TaskRepository *tasks = m_stores.tasks;
        int written = 0;
        const bool saved = tasks->writeBatchSkippingRefused([&] {
        QSet<QString> uids;
        bool everyResourceHasData = true;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const CalDavParse::CalendarObject &object : objects) {
            if (object.calendarData.isEmpty()) {
                everyResourceHasData = false;
                continue;
            }
            const QList<Task> parsed = parseIcsTasks(object.calendarData);
            for (Task task : parsed) {
                if (task.uid.isEmpty())
                    continue;
                uids.insert(task.uid);
                task.calendarId = run->calendar.id;
                task.href = object.href;
                task.etag = object.etag;
                task.syncStatus = synced;
                if (!task.created.isValid())
                    task.created = now;
                if (!task.lastModified.isValid())
                    task.lastModified = task.created;
                std::optional<Task> stored = tasks->getByUid(task.uid, run->calendar.id);
                if (stored && stored->syncStatus == pending) {
                    if (stored->etag == object.etag && (object.href.isEmpty() || stored->href == object.href))
                        continue;
                    stored->etag = object.etag;
                    if (!object.href.isEmpty())
                        stored->href = object.href;
                    tasks->update(*stored);
                    continue;
                }
                if (stored && stored->href == task.href && stored->etag == task.etag && !task.etag.isEmpty())
                    continue;
                bool ok = false;
                if (stored) {
                    task.id = stored->id;
                    ok = tasks->update(task);
                } else {
                    task.id = newId();
                    ok = tasks->insert(task);
                }
                if (ok)
                    ++written;
            }
        }
        if (!everyResourceHasData) {
            qWarning() << "[CalDav]" << run->calendar.name << "task REPORT returned" << objects.size()
                       << "resources without inline data for all of them; skipping deletion reconciliation rather "
                          "than removing tasks the server never described. Tasks on this server need the "
                          "calendar-multiget fallback the event pull has.";
        } else {
            int removed = 0;
            const QList<Task> live = tasks->getForCalendar(run->calendar.id);
            for (const Task &task : live) {
                if (task.syncStatus == synced && !task.uid.isEmpty() && !task.href.isEmpty() && !uids.contains(task.uid)
                    && tasks->hardDelete(task.id)) {
                    ++removed;
                }
            }
            if (removed > 0)
                qInfo() << "[CalDav] Task pull removed" << removed << "server-deleted task(s) for" << run->calendar.name;
        }
        return true;
        }, ChangeOrigin::Sync);
        if (!saved) {
            fail(run, tr("The calendar could not be saved."));
            return;
        }
        run->taskCount = written;
        runTaskPush(run);
    });
}

void CalDavSyncClient::runTaskPush(const RunPtr &run)
{
    run->taskQueue = m_stores.tasks->getPending(run->calendar.id);
    if (!run->taskQueue.isEmpty())
        qInfo() << "[CalDav] Task push for" << run->calendar.name << "pending=" << run->taskQueue.size();
    pushNextTask(run);
}

void CalDavSyncClient::pushNextTask(const RunPtr &run)
{
    while (!run->ended) {
        if (run->taskQueue.isEmpty()) {
            complete(run);
            return;
        }
        const Task task = run->taskQueue.takeFirst();
        qInfo() << "[CalDav] PUT task" << task.title << "status=" << task.status << "isCreate=" << task.href.isEmpty()
                << "isDelete=" << task.deletedAt.has_value()
                << "etag=" << (task.etag.isEmpty() ? QStringLiteral("(empty)") : task.etag);
        if (task.deletedAt && task.href.isEmpty()) {
            qInfo() << "[CalDav] Local-only task delete skip-push for" << task.title;
            writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->hardDelete(task.id); });
            continue;
        }
        sendTask(run, task, false);
        return;
    }
}

void CalDavSyncClient::sendTask(const RunPtr &run, const Task &task, bool retried)
{
    const bool isCreate = task.href.isEmpty();
    const bool isDelete = task.deletedAt.has_value();
    const ObjectLocation location =
        isCreate ? newObjectLocation(run->url, task.uid) : storedObjectLocation(run->url, task.href);
    if (!location.isValid()) {
        fail(run, tr("Task push error: %1").arg(location.error));
        return;
    }
    const QString etag = retried ? QString() : task.etag;
    auto handle = [this, run, task, retried, isCreate, isDelete, href = location.href](const CalDavClient::Response &r) {
        qInfo() << "[CalDav] PUT task" << task.title << "→ HTTP" << r.status << r.error;
        if (!r.error.isEmpty()) {
            fail(run, tr("Task push error: %1").arg(r.error));
            return;
        }
        if (isSuccess(r.status) || (isDelete && r.status == 404)) {
            if (isDelete) {
                writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->hardDelete(task.id); });
            } else {
                QString etag = etagOf(r);
                if (etag.isEmpty())
                    etag = isCreate ? QString() : task.etag;
                writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->markSynced(task.id, href, etag); });
            }
            pushNextTask(run);
            return;
        }
        if (r.status == 412 && !retried && !isCreate) {
            qInfo() << "[CalDav] Task push 412 for" << task.title << "- retrying without If-Match";
            sendTask(run, task, true);
            return;
        }
        if (r.status == 403 && !isDelete) {
            const std::optional<Calendar> current = m_stores.calendars->getById(run->calendar.id);
            if (current && current->allowTasksOverride) {
                m_stores.calendars->clearAllowTasksOverride(run->calendar.id);
                const bool moved = moveRefusedTask(run, task);
                const QString reason = moved
                    ? tr("\"%1\" was moved to your local task list: this calendar does not accept tasks. "
                         "Task support has been turned off for it.").arg(task.title)
                    : tr("\"%1\" was rejected: this calendar does not accept tasks. "
                         "Task support has been turned off for it.").arg(task.title);
                emit calendarSyncFailed(run->calendar.id, reason);
                pushNextTask(run);
                return;
            }
        }
        fail(run, tr("Server returned HTTP %1 pushing task \"%2\"").arg(r.status).arg(task.title));
    };
    if (isDelete)
        run->client->deleteResource(location.url, handle, etag);
    else
        run->client->put(location.url, taskToIcs(task).toUtf8(), QStringLiteral("text/calendar; charset=utf-8"), handle,
                         etag);
}

bool CalDavSyncClient::moveRefusedTask(const RunPtr &run, const Task &task)
{
    const QList<Calendar> calendars = m_stores.calendars->getAll();
    for (const Calendar &calendar : calendars) {
        if (calendar.id == run->calendar.id || !supportsTasks(calendar))
            continue;
        const std::optional<Account> account =
            m_stores.accounts ? m_stores.accounts->getById(calendar.accountId) : std::nullopt;
        if (!account || account->type != QLatin1StringView("velmora"))
            continue;
        // Moved into a calendar of its own kind: a local change there, sent by that calendar's sync.
        Task moved = task;
        moved.calendarId = calendar.id;
        moved.href.clear();
        moved.etag.clear();
        moved.syncStatus = pending;
        return writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->update(moved); });
    }
    writeAsSync(m_stores.tasks, [&] { return m_stores.tasks->markSynced(task.id, QString(), QString()); });
    return false;
}
