#include "cloudsync/syncclient.h"

#include "account/apiclient.h"
#include "caldav/conflictresolutionservice.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/cloudsynclogging.h"
#include "cloudsync/serviceobjects.h"
#include "model/icalreader.h"
#include "model/offthread.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/sqltransaction.h"
#include "storage/taskrepository.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <atomic>
#include <memory>

namespace Velmora {

// What the apply of one pull did; `stored` false: nothing of it was kept.
struct PullApplied
{
    bool stored = false;
    int storedCount = 0;
    int deletedCount = 0;
    QSet<QString> changedUids;  // the series whose rows the pull changed here (not its own echoes)
    QList<QPair<Event, Event>> conflicts;  // the local row that stays, the service's version
};

namespace {

const QString serviceScheme = QStringLiteral("velmora://");
// How long the answers of a push gather before they are written, in ms.
constexpr int pushWriteInterval = 100;
// How many requests of a push are out at once.
constexpr qsizetype pushRequestsInFlight = 16;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString eventsPath(const QString &serverId)
{
    return QStringLiteral("/calendars/") + VelAccount::pathSegment(serverId) + QStringLiteral("/events");
}

// The pull cursor of a reply: a number cut to a whole one, a string as sent, anything else none.
QString cursorOf(const QJsonValue &timestamp)
{
    if (timestamp.isDouble())
        return QString::number(qint64(timestamp.toDouble()));
    return timestamp.toString();
}

// Whether a row is still as the push read it: an edit, a deletion or an undo made while its
// request was out keeps it pending.
bool unchangedSince(const Event &read, const Event &now)
{
    return now.syncStatus == read.syncStatus && now.lastModified == read.lastModified
        && now.deletedAt.has_value() == read.deletedAt.has_value()
        && eventToServiceJson(now) == eventToServiceJson(read);
}

// One element of a pull as read from the reply.
struct PulledEvent
{
    QString uid;
    QString recurrenceId;
    QString etag;
    bool isDeletion = false;
    std::optional<Event> remote;  // the event of its text, when it is no deletion and holds one
};

// The elements of a pull with their iCalendar texts read; elements without a uid are left out.
QList<PulledEvent> readPulledEvents(const QJsonArray &elements)
{
    QList<PulledEvent> pulled;
    pulled.reserve(elements.size());
    for (const QJsonValue &value : elements) {
        const QJsonObject element = value.toObject();
        PulledEvent item;
        item.uid = element.value(QLatin1String("uid")).toString();
        if (item.uid.isEmpty())
            continue;
        const QJsonValue deletedAt = element.value(QLatin1String("deleted_at"));
        item.isDeletion = !deletedAt.isUndefined() && !deletedAt.isNull();
        const QString raw = element.value(QLatin1String("raw_icalendar")).toString();
        if (!item.isDeletion && !raw.isEmpty()) {
            const QList<Event> parsed = parseIcsEvents(raw);
            if (!parsed.isEmpty()) {
                item.remote = parsed.first();
                if (item.remote->rawIcalendar.isEmpty())
                    item.remote->rawIcalendar = raw;
            }
        }
        item.recurrenceId = element.value(QLatin1String("recurrence_id")).toString();
        if (item.recurrenceId.isEmpty() && item.remote)
            item.recurrenceId = item.remote->recurrenceId;
        item.etag = element.value(QLatin1String("etag")).toString();
        pulled.append(std::move(item));
    }
    return pulled;
}

// Writes a pull into the calendar's rows as one batch in which a row the store refuses is
// skipped alone: a synced row takes the service's version or goes with its deletion;
// a pending row stays, and meets a differing service version as a conflict.
PullApplied applyPulledEvents(EventRepository &events, const QString &calendarId, const QList<PulledEvent> &pulled)
{
    PullApplied result;
    QHash<QString, EventRepository::SyncRow> stored;
    const auto applyAll = [&] {
        result = PullApplied();
        // The stored rows by uid and recurrence id, read once (not once per element).
        stored.clear();
        for (const EventRepository::SyncRow &row : events.getSyncRows(calendarId))
            stored.insert(row.uid + u'\n' + row.recurrenceId, row);
        for (const PulledEvent &item : pulled) {
            const QString key = item.uid + u'\n' + item.recurrenceId;
            const auto found = stored.constFind(key);
            const std::optional<EventRepository::SyncRow> row =
                found != stored.constEnd() ? std::optional(*found) : std::nullopt;
            const bool isPending = row && row->syncStatus == SyncStatus::Pending;

            if (item.isDeletion) {
                if (!row)
                    continue;
                if (!isPending) {
                    if (events.hardDelete(row->id)) {
                        ++result.deletedCount;
                        result.changedUids.insert(item.uid);
                        stored.remove(key);
                    }
                    continue;
                }
                // The local edit outlives the remote deletion: its push creates the event again.
                if (!row->isDeleted) {
                    Event gone;
                    gone.id = row->id;
                    gone.uid = item.uid;
                    gone.calendarId = calendarId;
                    gone.etag = item.etag;
                    gone.deletedAt = QDateTime::currentDateTimeUtc();
                    if (const std::optional<Event> local = events.getById(row->id))
                        result.conflicts.append({*local, gone});
                }
                continue;
            }
            if (isPending) {
                if (!item.etag.isEmpty() && !row->etag.isEmpty() && item.etag != row->etag) {
                    Event copy = item.remote.value_or(Event());
                    copy.id = row->id;
                    copy.uid = item.uid;
                    copy.etag = item.etag;
                    copy.calendarId = calendarId;
                    if (const std::optional<Event> local = events.getById(row->id))
                        result.conflicts.append({*local, copy});
                }
                continue;
            }
            if (!item.remote)
                continue;
            Event incoming = *item.remote;
            incoming.calendarId = calendarId;
            incoming.uid = item.uid;
            incoming.recurrenceId = item.recurrenceId;
            incoming.etag = item.etag;
            incoming.syncStatus = SyncStatus::Synced;
            bool written = false;
            if (row) {
                incoming.id = row->id;
                written = events.update(incoming);
            } else {
                incoming.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                written = events.insert(incoming);
            }
            if (written) {
                ++result.storedCount;
                if (!row || row->etag.isEmpty() || row->etag != item.etag)
                    result.changedUids.insert(item.uid);
                EventRepository::SyncRow &kept = stored[key];
                kept.id = incoming.id;
                kept.uid = item.uid;
                kept.recurrenceId = item.recurrenceId;
                kept.etag = incoming.etag;
                kept.syncStatus = incoming.syncStatus;
                kept.isDeleted = false;
            }
        }
        return true;
    };
    // Nearly every pull goes in whole; only one with a refused row is written again, then with
    // a savepoint for each row (a savepoint per row throughout would double the time).
    const bool saved = events.writeBatch(applyAll, ChangeOrigin::Sync)
        || events.writeBatchSkippingRefused(applyAll, ChangeOrigin::Sync);
    if (!saved)
        return PullApplied();
    result.stored = true;
    return result;
}

QString pullConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("cloudsync-pull-%1").arg(next.fetch_add(1));
}

// The same on a connection of its own to the file, for a pool thread. The file's write lock is
// taken before the stored rows are read, so a user's edit saved meanwhile on another
// connection is either read as pending or waits until the pull is in; nothing is announced
// (the GUI thread's store does that).
PullApplied applyOnConnectionOfItsOwn(const QString &path, const QString &calendarId, const QList<PulledEvent> &pulled)
{
    Database database(pullConnectionName());
    if (!database.open(path)) {
        qCWarning(lcCloudSync).noquote() << "[Velmora] could not open the database to store a pull:"
                                         << database.lastError();
        return PullApplied();
    }
    EventRepository events(&database);
    events.blockSignals(true);
    SqlTransaction transaction(database.connection(), SqlTransaction::Start::WriteLock);
    if (!transaction.isActive()) {
        qCWarning(lcCloudSync).noquote() << "[Velmora] the database is busy; the pull is not stored:"
                                         << transaction.error();
        return PullApplied();
    }
    PullApplied result = applyPulledEvents(events, calendarId, pulled);
    if (!result.stored || !transaction.commit())
        return PullApplied();
    return result;
}

} // namespace

SyncClient::SyncClient(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_syncApi(syncApi)
{
}

void SyncClient::syncCalendar(const Calendar &calendar)
{
    emit calendarSyncStarted(calendar.id);
    if (calendar.sharedWithMe)
        runPull(calendar);
    else
        ensureOnServer(calendar);
}

void SyncClient::ensureOnServer(const Calendar &calendar)
{
    const QString serverId = normaliseServerCalendarId(calendar.url, calendar.url);
    const QPointer<SyncClient> self(this);
    m_syncApi->post(QStringLiteral("/calendars"), calendarRegistrationJson(calendar, serverId),
                    [self, calendar, serverId](bool ok, int status, const QJsonObject &) {
        if (!self)
            return;
        if (!ok) {
            qCWarning(lcCloudSync).noquote() << "[Velmora] register failed for" << quoted(calendar.name) << "HTTP"
                                             << status << "- no events will be pulled for it";
            emit self->calendarSyncFailed(calendar.id,
                                          tr("Couldn't register calendar with Velmora (HTTP %1)").arg(status));
            return;
        }
        const QString serviceUrl = serviceScheme + serverId;
        if (serviceUrl == calendar.url) {
            self->runPull(calendar);
            return;
        }
        Calendar moved = calendar;
        moved.url = serviceUrl;
        moved.canonicalKey = canonicalCalendarKey(AccountKind::Velmora, serviceUrl).value_or(calendar.canonicalKey);
        self->m_stores.calendars->updateServiceIdentity(calendar.id, moved.url, moved.canonicalKey);
        self->runPull(moved);
    });
}

void SyncClient::runPull(const Calendar &calendar)
{
    // The cursor as stored now: an earlier run of this calendar may have moved it.
    const std::optional<Calendar> stored = m_stores.calendars->getById(calendar.id);
    const QString cursor = stored ? stored->deltaSyncToken : calendar.deltaSyncToken;
    QUrlQuery query;
    if (!cursor.isEmpty())
        query.addQueryItem(QStringLiteral("since"), cursor);
    const QPointer<SyncClient> self(this);
    m_syncApi->get(eventsPath(serverCalendarId(calendar.url)),
                   [self, calendar, cursor](bool ok, int status, const QJsonObject &body) {
        if (!self)
            return;
        if (!ok) {
            qCWarning(lcCloudSync).noquote() << "[Velmora] pull failed for" << quoted(calendar.name) << "HTTP" << status;
            emit self->calendarSyncFailed(calendar.id, tr("Velmora pull failed (HTTP %1)").arg(status));
            return;
        }
        Calendar pulled = calendar;
        pulled.deltaSyncToken = cursor;
        self->applyPull(pulled, body);
    }, query);
}

void SyncClient::applyPull(const Calendar &calendar, const QJsonObject &body)
{
    if (!body.value(QLatin1String("events")).isArray()) {
        qCWarning(lcCloudSync).noquote() << "[Velmora] pull for" << quoted(calendar.name)
                                         << "returned no event list; nothing applied";
        emit calendarSyncFailed(calendar.id, tr("Velmora pull failed: the answer could not be read"));
        return;
    }
    const QJsonArray elements = body.value(QLatin1String("events")).toArray();
    const QString newCursor = cursorOf(body.value(QLatin1String("timestamp")));
    qCInfo(lcCloudSync).noquote() << "[Velmora] pull" << quoted(calendar.name) << "since=" + calendar.deltaSyncToken
                                  << "returned" << elements.size() << "event(s)";
    if (elements.isEmpty()) {
        PullApplied nothing;
        nothing.stored = true;
        finishPull(calendar, newCursor, nothing);
        return;
    }
    // The texts are read, and the rows written, on a pool thread on a connection of its own to
    // the file, so that a large pull keeps the window responsive. A database without a file has
    // only this connection: the pull is then stored here.
    const QString path = m_stores.database->connection().databaseName();
    if (path.isEmpty() || path == u":memory:") {
        finishPull(calendar, newCursor, applyPulledEvents(*m_stores.events, calendar.id, readPulledEvents(elements)));
        return;
    }
    const QPointer<SyncClient> self(this);
    runOffThread(this, [elements, path, calendarId = calendar.id] {
        return applyOnConnectionOfItsOwn(path, calendarId, readPulledEvents(elements));
    }, [self, calendar, newCursor](const PullApplied &applied) {
        if (!self)
            return;
        if (applied.stored)
            self->m_stores.events->announceWrittenElsewhere(calendar.id, ChangeOrigin::Sync);
        self->finishPull(calendar, newCursor, applied);
    });
}

void SyncClient::finishPull(const Calendar &calendar, const QString &newCursor, const PullApplied &applied)
{
    if (!applied.stored) {
        qCWarning(lcCloudSync).noquote() << "[Velmora] pull for" << quoted(calendar.name)
                                         << "could not be stored; nothing kept";
        emit calendarSyncFailed(calendar.id, tr("Velmora pull could not be stored"));
        return;
    }
    qCInfo(lcCloudSync).noquote() << "[Velmora] pull" << quoted(calendar.name) << "stored" << applied.storedCount
                                  << "deleted" << applied.deletedCount << "kept" << applied.conflicts.size()
                                  << "local change(s)";
    if (m_stores.conflicts) {
        for (const auto &pair : applied.conflicts)
            m_stores.conflicts->addConflict(pair.first, pair.second);
    }
    if (!newCursor.isEmpty())
        m_stores.calendars->updateDeltaSyncToken(calendar.id, newCursor);
    runPush(calendar, int(applied.changedUids.size()));
}

// One push of a calendar: its counters and the answers not yet written.
struct SyncClient::Push
{
    // A row the service took (created, updated or deleted), to be marked synced or removed.
    struct Taken
    {
        Event row;
        QString etag;
    };

    Calendar calendar;
    int receivedCount = 0;    // events the pull changed here
    QSet<QString> sentUids;   // the series of the rows the service took
    QList<Event> rows;        // the pending rows in the order they are sent
    qsizetype next = 0;       // the first row not yet sent
    qsizetype outstanding = 0;
    int failures = 0;
    QList<Taken> taken;
    bool writeScheduled = false;
};

void SyncClient::runPush(const Calendar &calendar, int receivedCount)
{
    const QList<Event> pending = m_stores.events->getPending(calendar.id);
    if (pending.isEmpty()) {
        emit calendarSyncCompleted(calendar.id, receivedCount, 0);
        return;
    }
    auto push = std::make_shared<Push>();
    push->calendar = calendar;
    push->receivedCount = receivedCount;
    push->rows = pending;
    push->outstanding = pending.size();
    // The requests go out in the order of the rows, a few at a time (the network layer sends
    // only a few at once to one host anyway), so that thousands of rows do not hold thousands
    // of waiting requests and their timers.
    while (push->next < push->rows.size() && push->next < pushRequestsInFlight)
        sendPushRequest(push);
}

void SyncClient::sendPushRequest(const std::shared_ptr<Push> &push)
{
    const Event row = push->rows.at(push->next++);
    const QString path = eventsPath(serverCalendarId(push->calendar.url));
    const QString eventPath = path + u'/' + VelAccount::pathSegment(row.uid);
    const QPointer<SyncClient> self(this);
    if (row.deletedAt) {
        QUrlQuery query;
        if (!row.recurrenceId.isEmpty())
            query.addQueryItem(QStringLiteral("recurrence_id"), row.recurrenceId);
        m_syncApi->del(eventPath, [self, push, row](bool ok, int status, const QJsonObject &) {
            if (!self)
                return;
            const bool gone = ok || status == 404;
            if (gone)
                push->taken.append({row, QString()});
            self->pushAnswered(push, !gone);
        }, query);
    } else if (!row.providerEventId.isEmpty()) {
        QJsonObject object = eventToServiceJson(row);
        if (!row.etag.isEmpty())
            object.insert("etag", row.etag);
        m_syncApi->put(eventPath, object, [self, push, row](bool ok, int status, const QJsonObject &body) {
            if (!self)
                return;
            if (ok) {
                push->taken.append({row, body.value(QLatin1String("etag")).toString()});
            } else if (status == 404) {
                // Not on the service: the next push creates it.
                EventRepository *events = self->m_stores.events;
                if (std::optional<Event> copy = events->getById(row.id)) {
                    copy->providerEventId.clear();
                    copy->etag.clear();
                    events->writeBatch([&] { return events->update(*copy); }, ChangeOrigin::Sync);
                }
            }
            self->pushAnswered(push, !ok && status != 404);
        });
    } else {
        m_syncApi->post(path, eventToServiceJson(row), [self, push, row](bool ok, int, const QJsonObject &body) {
            if (!self)
                return;
            if (ok)
                push->taken.append({row, body.value(QLatin1String("etag")).toString()});
            self->pushAnswered(push, !ok);
        });
    }
}

void SyncClient::pushAnswered(const std::shared_ptr<Push> &push, bool failed)
{
    if (failed)
        ++push->failures;
    if (push->next < push->rows.size())
        sendPushRequest(push);
    if (--push->outstanding > 0) {
        // The answers are written together, a few times a second rather than once each: a
        // transaction per row would make a large push wait on the disk thousands of times.
        if (!push->taken.isEmpty() && !push->writeScheduled) {
            push->writeScheduled = true;
            const QPointer<SyncClient> self(this);
            QTimer::singleShot(pushWriteInterval, this, [self, push] {
                push->writeScheduled = false;
                if (self && push->outstanding > 0)
                    self->writePushAnswers(*push);
            });
        }
        return;
    }
    writePushAnswers(*push);
    if (push->failures == 0)
        emit calendarSyncCompleted(push->calendar.id, push->receivedCount + int(push->sentUids.size()), 0);
    else
        emit calendarSyncFailed(push->calendar.id, tr("Velmora push: %n event(s) failed", nullptr, push->failures));
}

void SyncClient::writePushAnswers(Push &push)
{
    if (push.taken.isEmpty())
        return;
    const QList<Push::Taken> taken = std::exchange(push.taken, {});
    // What the service took counts as synced, as what the pull changed does.
    for (const Push::Taken &row : taken)
        push.sentUids.insert(row.row.uid);
    EventRepository *events = m_stores.events;
    // The rows as they are now: one taken while an edit, a deletion or an undo was made stays
    // pending (a row no longer pending is not among them).
    QStringList ids;
    ids.reserve(taken.size());
    for (const Push::Taken &answer : taken)
        ids.append(answer.row.id);
    QHash<QString, Event> pendingNow;
    for (const Event &row : events->getPendingByIds(push.calendar.id, ids))
        pendingNow.insert(row.id, row);
    const auto writeAll = [&] {
        for (const Push::Taken &answer : taken) {
            const auto now = pendingNow.constFind(answer.row.id);
            if (now == pendingNow.cend() || !unchangedSince(answer.row, *now))
                continue;
            if (answer.row.deletedAt)
                events->hardDelete(answer.row.id);
            else
                events->markSynced(answer.row.id, answer.row.id, answer.etag);
        }
        return true;
    };
    // Nearly always in one go; a row the store refuses is skipped alone (it stays pending).
    if (!events->writeBatch(writeAll, ChangeOrigin::Sync))
        events->writeBatchSkippingRefused(writeAll, ChangeOrigin::Sync);
}

void SyncClient::pullCalendarList()
{
    // What is on the service by this device's knowledge now: only these may be dropped when the
    // list lacks them (a calendar moved onto the service meanwhile is not in this list).
    QSet<QString> askedIds;
    for (const Calendar &calendar : m_stores.calendars->getAll()) {
        if (calendar.url.startsWith(serviceScheme))
            askedIds.insert(calendar.id);
    }
    const QPointer<SyncClient> self(this);
    m_syncApi->get(QStringLiteral("/calendars"), [self, askedIds](bool ok, int, const QJsonObject &body) {
        if (!self)
            return;
        if (!ok || !body.value(QLatin1String("calendars")).isArray()) {
            emit self->calendarListPulled(0);
            return;
        }
        self->applyCalendarList(body, askedIds);
    });
}

void SyncClient::applyCalendarList(const QJsonObject &body, const QSet<QString> &askedIds)
{
    QString accountId;
    for (const Account &account : m_stores.accounts->getAll()) {
        if (account.type == AccountKind::Velmora) {
            accountId = account.id;
            break;
        }
    }
    QSet<QString> tombstones;
    for (const Calendar &calendar : m_stores.calendars->getDeleted())
        tombstones.insert(normaliseServerCalendarId(calendar.url, calendar.id));

    QSet<QString> seen;
    int newCount = 0;
    const QJsonArray list = body.value(QLatin1String("calendars")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject element = value.toObject();
        const QString rawId = element.value(QLatin1String("id")).toString();
        if (rawId.isEmpty())
            continue;
        seen.insert(rawId);
        const QString serviceUrl = serviceScheme + rawId;
        if (tombstones.contains(normaliseServerCalendarId(serviceUrl, rawId)))
            continue;
        const QString key = canonicalCalendarKey(AccountKind::Velmora, serviceUrl).value_or(QString());

        std::optional<Calendar> found;
        for (const Calendar &calendar : m_stores.calendars->getAll()) {
            if (calendar.url == serviceUrl || (!key.isEmpty() && key == calendar.canonicalKey)
                || (calendar.id == u"velmora-personal-default" && rawId == u"personal")) {
                found = calendar;
                break;
            }
        }
        if (found) {
            const std::optional<Account> account = m_stores.accounts->getById(found->accountId);
            const bool blocked = account && account->excludeFromSync;
            const bool isStub = found->isReadOnly && !found->syncEnabled && !found->canonicalKey.isEmpty();
            if (!found->syncEnabled && !blocked) {
                m_stores.calendars->updateServiceFlags(found->id, true, isStub ? false : found->isReadOnly);
                qCInfo(lcCloudSync).noquote() << "[Velmora]" << (isStub ? "claimed stub" : "re-enabled sync") << "for"
                                              << quoted(found->name);
            }
            continue;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Calendar calendar;
        calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        calendar.accountId = accountId;
        calendar.url = serviceUrl;
        const QJsonValue name = element.value(QLatin1String("name"));
        calendar.name = name.isString() ? name.toString() : rawId;
        calendar.description = element.value(QLatin1String("description")).toString();
        calendar.color = CalendarRepository::givenColor(element.value(QLatin1String("color")).toString());
        calendar.timezone = element.value(QLatin1String("timezone")).toString(QStringLiteral("UTC"));
        calendar.canonicalKey = key;
        calendar.syncEnabled = true;
        calendar.createdAt = now;
        calendar.updatedAt = now;
        if (m_stores.calendars->insert(calendar))
            ++newCount;
    }
    dropCalendarsGoneFromServer(accountId, seen, askedIds);
    emit calendarListPulled(newCount);
}

void SyncClient::dropCalendarsGoneFromServer(const QString &accountId, const QSet<QString> &seenIds,
                                             const QSet<QString> &askedIds)
{
    const QSet<QString> known = serverIdSet(seenIds);
    if (known.isEmpty() || accountId.isEmpty())
        return;
    for (const Calendar &calendar : m_stores.calendars->getAll()) {
        if (calendar.accountId != accountId || !calendar.url.startsWith(serviceScheme)
            || !askedIds.contains(calendar.id) || containsServerId(known, calendar.url, calendar.id))
            continue;
        if (!m_stores.events->getPending(calendar.id).isEmpty() || !m_stores.tasks->getPending(calendar.id).isEmpty())
            continue;
        if (m_stores.calendars->hardDelete(calendar.id))
            qCInfo(lcCloudSync).noquote() << "[Velmora] dropped calendar" << quoted(calendar.name)
                                          << "- no longer on the server";
        else
            qCWarning(lcCloudSync).noquote() << "[Velmora] failed to drop calendar" << quoted(calendar.name);
    }
}

void SyncClient::pushCalendarDeletions(std::function<void()> done)
{
    QList<Calendar> queued;
    for (const Calendar &calendar : m_stores.calendars->getDeleted()) {
        const std::optional<Account> account = m_stores.accounts->getById(calendar.accountId);
        if (!account || account->type != AccountKind::Velmora || account->excludeFromSync)
            m_stores.calendars->remove(calendar.id);
        else
            queued.append(calendar);
    }
    if (queued.isEmpty()) {
        if (done)
            done();
        return;
    }
    auto outstanding = std::make_shared<qsizetype>(queued.size());
    const QPointer<SyncClient> self(this);
    for (const Calendar &calendar : std::as_const(queued)) {
        const QString path = QStringLiteral("/calendars/")
            + VelAccount::pathSegment(normaliseServerCalendarId(calendar.url, calendar.id));
        m_syncApi->del(path, [self, calendar, outstanding, done](bool ok, int status, const QJsonObject &) {
            if (!self)
                return;
            if (ok || status == 404) {
                if (self->m_stores.calendars->hardDelete(calendar.id))
                    qCInfo(lcCloudSync).noquote() << "[Velmora] deleted calendar" << quoted(calendar.name) << "on server";
                else
                    qCWarning(lcCloudSync).noquote() << "[Velmora] deleted calendar" << quoted(calendar.name)
                                                     << "on server but could not clear it locally; will retry";
            } else {
                qCInfo(lcCloudSync).noquote() << "[Velmora] calendar delete for" << quoted(calendar.name)
                                              << "still pending (HTTP" << status << ")";
            }
            if (--*outstanding == 0 && done)
                done();
        });
    }
}

} // namespace Velmora
