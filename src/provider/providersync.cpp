#include "provider/providersync.h"

#include "caldav/conflictresolutionservice.h"
#include "model/eventzone.h"
#include "model/offthread.h"
#include "model/recurrence.h"
#include "model/syncmerge.h"
#include "model/walltime.h"
#include "provider/providerlogging.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/changeorigin.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/sqltransaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <atomic>

ProviderRemote::~ProviderRemote() = default;

namespace {

// The UTC start a recurrence id ("yyyyMMddTHHmmssZ") names; invalid for anything else.
QDateTime occurrenceStart(const QString &recurrenceId)
{
    const QDateTime read = QDateTime::fromString(recurrenceId, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return read.isValid() ? QDateTime(read.date(), read.time(), Qt::UTC) : QDateTime();
}

// The exception dates with the occurrence `recurrenceId` added, unless it is there already.
QString withExclusion(const QString &exceptionDates, const QString &recurrenceId)
{
    const QDateTime start = occurrenceStart(recurrenceId);
    if (!start.isValid() || parseExceptionDates(exceptionDates).contains(start.toMSecsSinceEpoch()))
        return exceptionDates;
    QJsonArray dates = QJsonDocument::fromJson(exceptionDates.toUtf8()).array();
    dates.append(recurrenceId);
    return QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact));
}

// The exception dates `listed` (as the provider's version of a series holds them) with those of
// `stored` added: the provider reports a deleted occurrence once, apart from its series.
QString withStoredExclusions(const QString &listed, const QString &stored)
{
    if (stored.isEmpty() || stored == listed)
        return listed;
    QSet<qint64> known = parseExceptionDates(listed);
    QJsonArray dates = QJsonDocument::fromJson(listed.toUtf8()).array();
    bool added = false;
    for (const QJsonValue &value : QJsonDocument::fromJson(stored.toUtf8()).array()) {
        const QString one = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
        const QSet<qint64> at = parseExceptionDates(one);
        if (at.isEmpty() || known.contains(at))
            continue;
        known.unite(at);
        dates.append(value);
        added = true;
    }
    return added ? QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact)) : listed;
}

// The starts a series excludes, in order.
QList<QDateTime> excludedStarts(const Event &series)
{
    QList<qint64> excluded = parseExceptionDates(series.exceptionDates).values();
    std::sort(excluded.begin(), excluded.end());
    QList<QDateTime> starts;
    for (const qint64 msecs : std::as_const(excluded))
        starts.append(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
    return starts;
}

// A series whose first occurrence was moved after its insert (see OccurrenceMove) is read back
// from the provider at the start the provider gives it: the row keeps its own start and end
// while the provider's start is that one.
void keepMovedFirstStart(const ProviderSync::Provider &provider, Event &record, const Event &before)
{
    if (!provider.firstOccurrenceMove || record.recurrenceRule != before.recurrenceRule)
        return;
    const std::optional<OccurrenceMove> move = provider.firstOccurrenceMove(before);
    if (!move || record.startTime.toMSecsSinceEpoch() != move->providerStart.toMSecsSinceEpoch())
        return;
    record.startTime = before.startTime;
    record.endTime = before.endTime;
}

// A listing to store, with what its apply reads of the run.
struct ListingToStore
{
    Calendar calendar;
    QString ownEmail;
    bool completeRead = false;
    QDateTime windowStart;
    QDateTime windowEnd;
    QList<QJsonObject> items;
    QString nextToken;
    QHash<QString, QSet<qint64>> listedOccurrences;
    QDateTime occurrencesFrom;
    QDateTime occurrencesTo;
};

// What storing a listing did; nothing of it was kept unless `saved`.
struct StoredListing
{
    bool saved = false;
    int upserted = 0;
    int removed = 0;
    int failed = 0;   // rows the store refused
    int skipped = 0;  // events without a readable start
    QSet<QString> changedUids;  // the series whose rows the listing changed here (not echoes of pushes)
    bool tokenStored = false;
    // Titles of the events edited here that the provider deleted: they go out again as new.
    QStringList recreated;
};

// Stores a listing in one batch in which a row the store refuses is skipped alone and counted
// as failed, and with it the listing's token unless a row failed.
StoredListing storeListing(EventRepository &events, CalendarRepository &calendars,
                           const ProviderSync::Provider &provider, const ListingToStore &listing)
{
    StoredListing stored;
    const QString calendarId = listing.calendar.id;
    QHash<QString, EventRepository::ProviderRow> byProviderId;
    // Rows not yet confirmed by the provider, by the key their insert leaves on its event.
    QSet<QString> unconfirmed;
    const QList<EventRepository::ProviderRow> rows = events.getProviderRows(calendarId);
    for (const EventRepository::ProviderRow &row : rows) {
        if (!row.providerEventId.isEmpty())
            byProviderId.insert(row.providerEventId, row);
        else
            unconfirmed.insert(provider.insertKeyOfRow(row.id));
    }

    int &upserted = stored.upserted;
    int &removed = stored.removed;
    int &failed = stored.failed;
    int &skipped = stored.skipped;
    QSet<QString> listed;
    QSet<QString> removedIds;
    QSet<QString> recreatedIds;
    // The occurrence rows of each series, by the series' uid.
    QMultiHash<QString, QString> occurrencesByUid;
    for (const EventRepository::ProviderRow &row : rows) {
        if (!row.recurrenceId.isEmpty())
            occurrencesByUid.insert(row.uid, row.id);
    }
    const QMultiHash<QString, QString> storedOccurrencesByUid = occurrencesByUid;
    const auto removeById = [&](const QString &localId, const QString &uid) {
        if (removedIds.contains(localId))
            return;
        removedIds.insert(localId);
        if (events.hardDelete(localId)) {
            ++removed;
            stored.changedUids.insert(uid);
        } else {
            ++failed;
        }
    };
    const auto removeRow = [&](const QString &providerEventId) {
        const auto found = byProviderId.constFind(providerEventId);
        if (found == byProviderId.cend())
            return;
        const EventRepository::ProviderRow master = *found;
        removeById(master.id, master.uid);
        if (!master.recurrenceId.isEmpty())
            return;
        // A series goes with its moved and cancelled occurrences, which hang off its uid.
        for (const QString &occurrenceId : occurrencesByUid.values(master.uid))
            removeById(occurrenceId, master.uid);
    };
    // An event edited here that the provider deleted loses its provider identity, so the push
    // makes it anew; a series takes its occurrence rows along, which then go to the new series.
    const auto recreate = [&](const EventRepository::ProviderRow gone) {
        const auto madeAnew = [&](const QString &localId) {
            std::optional<Event> row = events.getById(localId);
            if (!row || row->deletedAt)
                return false;
            row->providerEventId.clear();
            row->etag.clear();
            row->href.clear();
            row->syncStatus = SyncStatus::Pending;
            if (!events.update(*row)) {
                ++failed;
                return false;
            }
            recreatedIds.insert(localId);
            return true;
        };
        byProviderId.remove(gone.providerEventId);
        if (!madeAnew(gone.id))
            return;
        if (const std::optional<Event> row = events.getById(gone.id))
            stored.recreated.append(row->title);
        if (gone.recurrenceId.isEmpty()) {
            for (const QString &occurrenceId : occurrencesByUid.values(gone.uid))
                madeAnew(occurrenceId);
        }
    };
    // Whether the listing's removal of a row meets an edit of it waiting to be pushed.
    const auto isUnsentEdit = [](const EventRepository::ProviderRow &row) {
        return row.syncStatus == SyncStatus::Pending && !row.isDeleted && row.recurrenceId.isEmpty();
    };
    // Series first, then their occurrences, so that an occurrence listed with its series (on a
    // first read, or when both changed) finds the series' row.
    QList<qsizetype> order;
    order.reserve(listing.items.size());
    for (qsizetype i = 0; i < listing.items.size(); ++i) {
        if (provider.masterIdOf(listing.items.at(i)).isEmpty())
            order.append(i);
    }
    for (qsizetype i = 0; i < listing.items.size(); ++i) {
        if (!provider.masterIdOf(listing.items.at(i)).isEmpty())
            order.append(i);
    }
    const QHash<QString, EventRepository::ProviderRow> storedByProviderId = byProviderId;
    // The listed items by their provider id.
    QHash<QString, qsizetype> itemsById;
    for (qsizetype i = 0; i < listing.items.size(); ++i)
        itemsById.insert(listing.items.at(i).value(QLatin1String("id")).toString(), i);
    const auto storeAll = [&] {
        stored = StoredListing();
        listed.clear();
        removedIds.clear();
        recreatedIds.clear();
        byProviderId = storedByProviderId;
        occurrencesByUid = storedOccurrencesByUid;
        for (const qsizetype index : std::as_const(order)) {
            const QJsonObject &item = listing.items.at(index);
            const QString id = item.value(QLatin1String("id")).toString();
            if (id.isEmpty())
                continue;
            listed.insert(id);
            if (const std::optional<CancelledOccurrence> cancelled = provider.cancelledOccurrence(item)) {
                // A cancelled occurrence excludes its start from the series; the master keeps its
                // sync state, so a pending edit of it still goes out.
                const auto master = byProviderId.constFind(cancelled->masterProviderId);
                if (master != byProviderId.cend()) {
                    std::optional<Event> row = events.getById(master->id);
                    if (row && !row->deletedAt) {
                        const QString dates = withExclusion(row->exceptionDates, cancelled->recurrenceId);
                        if (dates != row->exceptionDates) {
                            row->exceptionDates = dates;
                            if (!events.update(*row))
                                ++failed;
                        }
                    }
                }
                removeRow(id);
                continue;
            }
            if (provider.isRemoval(item)) {
                const auto local = byProviderId.constFind(id);
                if (local != byProviderId.cend() && isUnsentEdit(*local))
                    recreate(*local);
                else
                    removeRow(id);
                continue;
            }
            Event record = provider.fromJson(item, calendarId, listing.ownEmail);
            if (!record.startTime.isValid()) {
                qCWarning(lcProvider).noquote() << provider.logName << "sync" << listing.calendar.name
                                              << "skipped an event without a readable start";
                ++skipped;
                continue;
            }
            const auto local = byProviderId.constFind(id);
            const bool isNew = local == byProviderId.cend();
            if (local != byProviderId.cend() && local->syncStatus == SyncStatus::Pending)
                continue; // the local change wins and is pushed below
            if (local == byProviderId.cend() && unconfirmed.contains(provider.insertKeyOfListed(item)))
                continue; // made by a push whose answer was lost: the row's push below meets it
            if (!record.recurrenceId.isEmpty()) {
                // An occurrence belongs to the series under the master's local uid.
                const auto master = byProviderId.constFind(record.uid);
                if (master != byProviderId.cend()) {
                    record.uid = master->uid;
                    record.masterEventUid = master->uid;
                }
            }
            // A service answers with instants: a start the row states at a wall time the clock
            // skips keeps that wall time while the service names the same instant.
            if (local != byProviderId.cend() && !record.isAllDay && !record.skippedStartTime.isValid()
                && skippedWallNaming(record.startTime, eventTimeZone(record)).isValid()) {
                if (const std::optional<Event> before = events.getById(local->id))
                    keepStatedSkippedStart(record, *before);
            }
            bool ok = false;
            if (local != byProviderId.cend()) {
                if (local->isSeriesMaster && !record.recurrenceRule.isEmpty()) {
                    if (const std::optional<Event> before = events.getById(local->id)) {
                        record.exceptionDates = withStoredExclusions(record.exceptionDates, before->exceptionDates);
                        keepMovedFirstStart(provider, record, *before);
                    }
                }
                record.id = local->id;
                record.uid = local->uid;
                if (!record.recurrenceId.isEmpty())
                    record.masterEventUid = local->uid;
                ok = events.update(record);
            } else {
                ok = events.insert(record);
            }
            if (!ok) {
                ++failed;
                continue;
            }
            ++upserted;
            if (isNew || local->etag.isEmpty() || local->etag != record.etag)
                stored.changedUids.insert(record.uid);
            EventRepository::ProviderRow row;
            row.id = record.id;
            row.uid = record.uid;
            row.providerEventId = id;
            row.recurrenceId = record.recurrenceId;
            row.etag = record.etag;
            row.syncStatus = SyncStatus::Synced;
            row.startTime = record.startTime;
            row.isSeriesMaster = !record.recurrenceRule.isEmpty();
            byProviderId.insert(id, row);
            if (!record.recurrenceId.isEmpty() && isNew)
                occurrencesByUid.insert(record.uid, record.id);
        }
        // Occurrences of a series that the provider no longer lists (deleted or cancelled there)
        // are excluded, unless the series has an occurrence row of its own for them. What the
        // provider should list follows from its own version of the series: the row's while it
        // is in sync, the listed one while the row waits with an edit of its own (an occurrence
        // the edit adds is not on the provider yet); without a listed one nothing is concluded.
        for (auto series = listing.listedOccurrences.cbegin(); series != listing.listedOccurrences.cend(); ++series) {
            const auto master = byProviderId.constFind(series.key());
            if (master == byProviderId.cend() || !master->recurrenceId.isEmpty() || removedIds.contains(master->id))
                continue;
            std::optional<Event> row = events.getById(master->id);
            if (!row || row->deletedAt || row->recurrenceRule.isEmpty())
                continue;
            std::optional<Event> providerSeries;
            if (master->syncStatus == SyncStatus::Pending) {
                const auto listedMaster = itemsById.constFind(series.key());
                if (listedMaster == itemsById.cend())
                    continue;
                providerSeries = provider.fromJson(listing.items.at(*listedMaster), calendarId, listing.ownEmail);
                if (providerSeries->recurrenceRule.isEmpty())
                    continue;
            }
            QSet<QString> ownRows;
            for (const QString &occurrenceId : occurrencesByUid.values(row->uid)) {
                if (const std::optional<Event> occurrence = events.getById(occurrenceId))
                    ownRows.insert(occurrence->recurrenceId);
            }
            // A day inside each edge, so that an occurrence at an edge is not judged by how the
            // provider rounds it.
            const QDateTime from = listing.occurrencesFrom.addDays(1);
            const QDateTime to = listing.occurrencesTo.addDays(-1);
            const QList<Event> generated = expandRecurringEvent(providerSeries ? *providerSeries : *row, from, to);
            QSet<qint64> generatedStarts;
            for (const Event &occurrence : generated)
                generatedStarts.insert(occurrence.startTime.toMSecsSinceEpoch());
            // The days the row itself shows: an exclusion is added only where it hides one.
            QSet<qint64> shownStarts = generatedStarts;
            if (providerSeries) {
                shownStarts.clear();
                for (const Event &occurrence : expandRecurringEvent(*row, from, to))
                    shownStarts.insert(occurrence.startTime.toMSecsSinceEpoch());
            }
            // An occurrence listed where the series' own pattern has none: the two read the
            // pattern differently, and nothing is concluded from what is missing.
            const bool patternsAgree = std::all_of(series->cbegin(), series->cend(), [&](qint64 listedStart) {
                const QDateTime at = QDateTime::fromMSecsSinceEpoch(listedStart, Qt::UTC);
                return at < from || at > to || generatedStarts.contains(listedStart);
            });
            if (!patternsAgree) {
                qCInfo(lcProvider).noquote() << provider.logName << "the occurrences listed for" << row->id
                                           << "do not follow its pattern; none is taken as deleted";
                continue;
            }
            QString dates = row->exceptionDates;
            for (const Event &occurrence : generated) {
                const qint64 start = occurrence.startTime.toMSecsSinceEpoch();
                if (occurrence.startTime < from || occurrence.startTime > to || series->contains(start)
                    || !shownStarts.contains(start)) {
                    continue;
                }
                const QString key = ProviderJson::occurrenceKey(occurrence.startTime);
                if (!ownRows.contains(key))
                    dates = withExclusion(dates, key);
            }
            if (dates != row->exceptionDates) {
                row->exceptionDates = dates;
                if (!events.update(*row))
                    ++failed;
            }
        }
        if (listing.completeRead && failed == 0) {
            // Whether the read would have listed the row's event, had the provider still held it.
            const auto isCovered = [&](const EventRepository::ProviderRow &row) {
                bool covered = !listing.windowStart.isValid() || row.isSeriesMaster;
                if (!covered && row.startTime >= listing.windowStart && row.startTime <= listing.windowEnd) {
                    // The read held what starts and ends within the window; an event running
                    // past its end was not asked for.
                    const std::optional<Event> full = events.getById(row.id);
                    covered = full && full->endTime.value_or(full->startTime) <= listing.windowEnd;
                }
                return covered;
            };
            for (const EventRepository::ProviderRow &row : rows) {
                if (!row.providerEventId.isEmpty() && isUnsentEdit(row) && !listed.contains(row.providerEventId)
                    && isCovered(row)) {
                    recreate(row);
                }
            }
            for (const EventRepository::ProviderRow &row : rows) {
                if (row.providerEventId.isEmpty() || row.isDeleted || row.syncStatus != SyncStatus::Synced
                    || listed.contains(row.providerEventId)) {
                    continue;
                }
                if (removedIds.contains(row.id) || recreatedIds.contains(row.id))
                    continue;
                if (isCovered(row))
                    removeById(row.id, row.uid);
            }
        }
        if (failed == 0 && !listing.nextToken.isEmpty()) {
            stored.tokenStored = provider.windowedDeltaRead
                ? calendars.updateSyncTokens(calendarId, std::nullopt, listing.nextToken)
                : calendars.updateSyncTokens(calendarId, listing.nextToken, std::nullopt);
            if (!stored.tokenStored)
                ++failed;
        }
        return true;
    };
    // Nearly every listing goes in whole; only one with a refused row is written again, then
    // with a savepoint for each row (a savepoint per row throughout would double the time).
    if (!events.writeBatch(storeAll, ChangeOrigin::Sync)
        && !events.writeBatchSkippingRefused(storeAll, ChangeOrigin::Sync)) {
        return StoredListing();
    }
    stored.saved = true;
    return stored;
}

QString listingConnectionName()
{
    static std::atomic_int next{0};
    return QStringLiteral("provider-listing-%1").arg(next.fetch_add(1));
}

// The same on a connection of its own to the file, for a pool thread. The file's write lock is
// taken before the stored rows are read, so an edit saved meanwhile on another connection is
// either read as pending or waits until the listing is in. Announces nothing.
StoredListing storeListingOnConnectionOfItsOwn(const QString &path, const ProviderSync::Provider &provider,
                                               const ListingToStore &listing)
{
    Database database(listingConnectionName());
    if (!database.open(path)) {
        qCWarning(lcProvider).noquote() << provider.logName << "could not open the database to store a listing:"
                                      << database.lastError();
        return StoredListing();
    }
    EventRepository events(&database);
    events.blockSignals(true);
    CalendarRepository calendars(&database);
    calendars.blockSignals(true);
    SqlTransaction transaction(database.connection(), SqlTransaction::Start::WriteLock);
    if (!transaction.isActive()) {
        qCWarning(lcProvider).noquote() << provider.logName << "the database is busy; the listing is not stored:"
                                      << transaction.error();
        return StoredListing();
    }
    const StoredListing stored = storeListing(events, calendars, provider, listing);
    if (!stored.saved || !transaction.commit())
        return StoredListing();
    return stored;
}

} // namespace

// One calendar's sync, from the token to its end signal.
struct ProviderSync::Run
{
    Calendar calendar;
    QString ownEmail;
    QString accessToken;
    std::shared_ptr<ProviderRemote> remote;
    bool relisted = false;
    bool renewedAfterRefusal = false;
    // The listing runs without a token: it holds every event it covers (within the window when
    // one is set), so a synced row it lacks was deleted on the provider.
    bool completeRead = false;
    QDateTime windowStart;
    QDateTime windowEnd;
    QSet<QString> receivedUids;  // the series whose rows the listings changed here
    QSet<QString> sentUids;      // the series of the rows the provider took (written or deleted)
    QHash<QString, QSet<qint64>> listedOccurrences;
    QDateTime occurrencesFrom;
    QDateTime occurrencesTo;
    QString applyFailure;
    int replacedChanges = 0; // events whose server change the user's own replaced
    QStringList notices;     // for the user, before the end signal
    int failedWrites = 0;
    int refusedWrites = 0; // writes refused with 401
    QString firstWriteFailure;
    int remaining = 0;
    bool ended = false;
};

ProviderSync::ProviderSync(const ProviderSyncParts &parts, Provider provider, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_provider(std::move(provider))
{
}

ProviderSync::~ProviderSync()
{
    for (const std::weak_ptr<Run> &weak : std::as_const(m_runs)) {
        if (const RunPtr run = weak.lock())
            run->remote.reset();
    }
}

void ProviderSync::withAccessToken(const Calendar &calendar, QObject *context,
                                   std::function<void(const QString &)> onToken,
                                   std::function<void(const QString &)> onFailure, const QString &refused)
{
    m_parts.tokens->accessToken(
        calendar.accountId, m_provider.tokensKeyPrefix + calendar.accountId, m_provider.renew, context,
        [this, onToken = std::move(onToken), onFailure = std::move(onFailure)](const ProviderTokens::Access &access) {
            switch (access.failure) {
            case ProviderTokens::Failure::None:
                onToken(access.accessToken);
                return;
            case ProviderTokens::Failure::AccountMissing:
                onFailure(tr("Parent account missing"));
                return;
            case ProviderTokens::Failure::NotSignedIn:
                onFailure(m_provider.noCredentialsText);
                return;
            case ProviderTokens::Failure::RenewalFailed:
                onFailure(m_provider.refreshFailedText.arg(access.reason));
                return;
            case ProviderTokens::Failure::NotSaved:
                onFailure(tr("The system keyring did not store the renewed sign-in."));
                return;
            case ProviderTokens::Failure::KeyringSilent:
                onFailure(tr("The system keyring did not answer, so the saved sign-in could not be read. Sync "
                             "again once the keyring answers."));
                return;
            case ProviderTokens::Failure::KeyringLocked:
                onFailure(tr("The system keyring is locked, so the saved sign-in could not be read. Unlock it and "
                             "sync again."));
                return;
            }
        },
        refused);
}

void ProviderSync::syncCalendar(const Calendar &calendar)
{
    auto run = std::make_shared<Run>();
    run->calendar = calendar;
    m_runs.removeIf([](const std::weak_ptr<Run> &weak) { return weak.expired(); });
    m_runs.append(run);
    ++m_active;
    emit calendarSyncStarted(calendar.id);
    if (!calendar.syncEnabled) {
        // Switched off by the user: nothing is read or sent.
        finish(run);
        return;
    }
    withAccessToken(
        calendar, this,
        [this, run](const QString &token) {
            run->accessToken = token;
            if (const std::optional<Account> account = m_parts.accounts->getById(run->calendar.accountId))
                run->ownEmail = account->username;
            runPull(run);
        },
        [this, run](const QString &reason) { fail(run, reason); });
}

void ProviderSync::runPull(const RunPtr &run)
{
    run->remote = m_provider.remote(run->accessToken, this);
    const QString token = m_provider.windowedDeltaRead ? run->calendar.deltaSyncToken : run->calendar.syncToken;
    run->completeRead = token.isEmpty();
    run->windowStart = QDateTime();
    run->windowEnd = QDateTime();
    if (m_provider.windowedDeltaRead && token.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        run->windowStart = now.addMonths(-6);
        run->windowEnd = now.addMonths(24);
    }
    run->remote->list(run->calendar.url, token, run->windowStart, run->windowEnd,
                      [this, run](const ProviderRemote::Listing &listing) {
        switch (listing.outcome) {
        case ProviderRemote::Listing::Outcome::Failed:
            fail(run, listing.reason);
            return;
        case ProviderRemote::Listing::Outcome::Refused:
            if (run->renewedAfterRefusal) {
                fail(run, listing.reason);
                return;
            }
            // Revoked or cut short before its stored expiry: renewed once, and the listing sent again.
            run->renewedAfterRefusal = true;
            withAccessToken(
                run->calendar, this,
                [this, run](const QString &token) {
                    run->accessToken = token;
                    runPull(run);
                },
                [this, run](const QString &reason) { fail(run, reason); }, run->accessToken);
            return;
        case ProviderRemote::Listing::Outcome::TokenExpired:
            if (run->relisted) {
                fail(run, tr("The calendar's changes could not be listed: its full listing expired at once."));
                return;
            }
            // The token is gone on the provider's side: the calendar is listed whole, once.
            run->relisted = true;
            run->calendar.deltaSyncToken.clear();
            if (m_provider.windowedDeltaRead) {
                m_parts.calendars->updateSyncTokens(run->calendar.id, std::nullopt, QString());
            } else {
                run->calendar.syncToken.clear();
                m_parts.calendars->updateSyncTokens(run->calendar.id, QString(), QString());
            }
            runPull(run);
            return;
        case ProviderRemote::Listing::Outcome::Listed:
            break;
        }
        m_parts.tokens->noteAccepted(run->calendar.accountId);
        run->listedOccurrences = listing.listedOccurrences;
        run->occurrencesFrom = listing.occurrencesFrom;
        run->occurrencesTo = listing.occurrencesTo;
        applyPage(run, listing.items, listing.nextToken);
    });
}

void ProviderSync::applyPage(const RunPtr &run, const QList<QJsonObject> &items, const QString &nextToken)
{
    ListingToStore listing{run->calendar, run->ownEmail, run->completeRead, run->windowStart, run->windowEnd,
                           items, nextToken, {}, {}, {}};
    listing.listedOccurrences = run->listedOccurrences;
    listing.occurrencesFrom = run->occurrencesFrom;
    listing.occurrencesTo = run->occurrencesTo;
    const auto stored = [this, run, nextToken](const StoredListing &result) {
        qCInfo(lcProvider).noquote() << m_provider.logName << "sync" << run->calendar.name << "upserted"
                                   << result.upserted << "tombstoned" << result.removed << "failed" << result.failed
                                   << "skipped" << result.skipped;
        if (!result.saved) {
            fail(run, tr("The calendar's events could not be saved."));
            return;
        }
        run->receivedUids.unite(result.changedUids);
        if (result.tokenStored) {
            if (m_provider.windowedDeltaRead)
                run->calendar.deltaSyncToken = nextToken;
            else
                run->calendar.syncToken = nextToken;
        }
        if (result.failed > 0)
            run->applyFailure = tr("%n event(s) failed to save locally; will retry next sync.", nullptr, result.failed);
        for (const QString &title : result.recreated) {
            qCInfo(lcProvider).noquote() << m_provider.logName << "an event edited here was deleted on the provider;"
                                       << "it goes out again as new";
            run->notices.append(tr("\"%1\" was deleted on the server; your changes put it back.").arg(title));
        }
        runPush(run);
    };
    // The listing is mapped and stored on a pool thread on a connection of its own to the file,
    // so that a large calendar keeps the window responsive. Without a file (or without the
    // database part) there is only this connection: the listing is then stored here.
    const QString path = m_parts.database ? m_parts.database->connection().databaseName() : QString();
    if (path.isEmpty() || path == u":memory:") {
        stored(storeListing(*m_parts.events, *m_parts.calendars, m_provider, listing));
        return;
    }
    runOffThread(this, [path, provider = m_provider, listing] {
        return storeListingOnConnectionOfItsOwn(path, provider, listing);
    }, [this, run, stored](const StoredListing &result) {
        if (result.saved)
            m_parts.events->announceWrittenElsewhere(run->calendar.id, ChangeOrigin::Sync);
        stored(result);
    });
}

void ProviderSync::runPush(const RunPtr &run)
{
    const QList<Event> pendingRows = m_parts.events->getPending(run->calendar.id);
    if (pendingRows.isEmpty()) {
        finish(run);
        return;
    }
    run->remaining = int(pendingRows.size());
    for (const Event &listedRow : pendingRows) {
        if (run->ended)
            return;
        // With its reminders and attendees, which the pending list leaves out.
        const std::optional<Event> row = m_parts.events->getById(listedRow.id);
        if (!row) {
            rowDone(run);
            continue;
        }
        pushRow(run, *row);
    }
}

void ProviderSync::removeRemote(const RunPtr &run, const Event &row, const QString &remoteId, const QString &etag,
                                bool isRetry)
{
    run->remote->remove(row.id, run->calendar.url, remoteId, etag,
                        [this, run, row, remoteId, isRetry](const ProviderRemote::Written &written) {
        if (written.ok) {
            onEventDeleted(run, row);
            return;
        }
        if (written.status == 412 && isRetry) {
            // Changed there again since it was read: the row stays deleted and pending here.
            onEventWriteFailed(run, row,
                               tr("\"%1\" was changed on the server again while it was being deleted; the next "
                                  "sync tries again.")
                                   .arg(row.title),
                               written.status);
            return;
        }
        if (written.status != 412) {
            onEventWriteFailed(run, row, written.reason, written.status);
            return;
        }
        // Changed on the provider since the last sync: its current version settles the delete.
        run->remote->fetch(row.id, run->calendar.url, remoteId,
                           [this, run, row, remoteId, written](const ProviderRemote::Fetched &fetched) {
            if ((!fetched.ok && (fetched.status == 404 || fetched.status == 410))
                || (fetched.ok && m_provider.isRemoval(fetched.event))) {
                onEventDeleted(run, row); // deleted there meanwhile
                return;
            }
            if (!fetched.ok) {
                onEventWriteFailed(run, row, written.reason, written.status);
                return;
            }
            settleDeleteOfChanged(run, row, remoteId, fetched.event);
        });
    });
}

void ProviderSync::settleDeleteOfChanged(const RunPtr &run, const Event &row, const QString &remoteId,
                                         const QJsonObject &serverJson)
{
    Event server = m_provider.fromJson(serverJson, run->calendar.id, run->ownEmail);
    const QJsonObject baseJson = ProviderJson::storedResource(row.rawIcalendar);
    if (!baseJson.isEmpty()
        && !eventChangedFrom(m_provider.fromJson(baseJson, run->calendar.id, run->ownEmail), server)) {
        // Nothing the user would see changed: the deletion goes over the current version.
        removeRemote(run, row, remoteId, m_provider.etagOf(serverJson), true);
        return;
    }
    EventRepository *events = m_parts.events;
    const std::optional<Event> current = events->getById(row.id);
    if (!current || current->lastModified != row.lastModified || current->sequence != row.sequence
        || !current->deletedAt) {
        rowDone(run); // changed here meanwhile: that change goes out next time
        return;
    }
    // Deleted here, changed there: the server's version comes back, and the deletion is
    // recorded as a conflict.
    Event restored = withServerVersion(run, *current, serverJson);
    restored.providerEventId = remoteId;
    restored.etag = m_provider.etagOf(serverJson);
    restored.deletedAt.reset();
    restored.syncStatus = SyncStatus::Synced;
    QList<Event> occurrences;
    if (restored.recurrenceId.isEmpty()) {
        // The series' occurrence rows deleted with it come back with it.
        for (const EventRepository::ProviderRow &stored : events->getProviderRows(run->calendar.id)) {
            if (stored.uid != restored.uid || stored.recurrenceId.isEmpty() || !stored.isDeleted
                || stored.syncStatus != SyncStatus::Pending) {
                continue;
            }
            if (const std::optional<Event> occurrence = events->getById(stored.id))
                occurrences.append(*occurrence);
        }
    }
    const bool written = events->writeBatch([&] {
        if (!events->update(restored))
            return false;
        for (Event occurrence : std::as_const(occurrences)) {
            if (occurrence.providerEventId.isEmpty()) {
                if (!events->hardDelete(occurrence.id))
                    return false;
                continue;
            }
            occurrence.deletedAt.reset();
            occurrence.syncStatus = SyncStatus::Synced;
            if (!events->update(occurrence))
                return false;
        }
        return true;
    }, ChangeOrigin::Sync);
    if (!written) {
        onEventWriteFailed(run, row, tr("The calendar's events could not be saved."), 0);
        return;
    }
    qCInfo(lcProvider).noquote() << m_provider.logName << "conflict: deleted here, changed on the server; kept"
                               << row.id << "as the server has it";
    if (m_parts.conflicts) {
        server.id = row.id;
        m_parts.conflicts->addConflict(*current, server);
    }
    run->notices.append(tr("\"%1\" was changed on the server, so it was not deleted.").arg(restored.title));
    rowDone(run);
}

Event ProviderSync::withServerVersion(const RunPtr &run, const Event &current, const QJsonObject &json) const
{
    Event stored = m_provider.fromJson(json, run->calendar.id, run->ownEmail);
    keepStatedSkippedStart(stored, current);
    stored.id = current.id;
    stored.uid = current.uid;
    stored.masterEventUid = current.masterEventUid;
    stored.recurrenceId = current.recurrenceId;
    stored.reminders = current.reminders;
    stored.created = current.created;
    // What only this device holds; the provider's version has none of it.
    stored.color = current.color;
    stored.relatedToUid = current.relatedToUid;
    stored.geoLocation = current.geoLocation;
    if (m_provider.excludesByDeletingInstances)
        stored.exceptionDates = current.exceptionDates; // not part of the provider's body
    return stored;
}

void ProviderSync::pushRow(const RunPtr &run, const Event &row)
{
    const QString url = run->calendar.url;
    if (!row.recurrenceId.isEmpty()) {
        // An occurrence of a series deleted here goes with the series' own delete.
        const std::optional<Event> master =
            m_parts.events->getByUidAndRecurrenceId(row.masterEventUid.isEmpty() ? row.uid : row.masterEventUid,
                                                    run->calendar.id, QString());
        if (master && master->deletedAt && master->syncStatus == SyncStatus::Pending) {
            rowDone(run);
            return;
        }
    }
    if (row.deletedAt) {
        if (!row.providerEventId.isEmpty()) {
            removeRemote(run, row, row.providerEventId, row.etag, false);
            return;
        }
        if (!row.recurrenceId.isEmpty()) {
            pushOccurrence(run, row);
            return;
        }
        // Never reached the provider.
        removeLocally(run, row);
        rowDone(run);
        return;
    }
    if (!row.providerEventId.isEmpty()) {
        if (m_provider.unsendableChange) {
            if (const QString reason = m_provider.unsendableChange(row); !reason.isEmpty()) {
                onEventWriteFailed(run, row, reason, 0);
                return;
            }
        }
        if (m_provider.excludesByDeletingInstances && !row.recurrenceRule.isEmpty() && !row.exceptionDates.isEmpty()) {
            deleteExcludedInstances(run, row, excludedStarts(row), 0);
            return;
        }
        sendUpdate(run, row, row.providerEventId, m_provider.patchBody(row), row.etag, false);
        return;
    }
    if (!row.recurrenceId.isEmpty()) {
        pushOccurrence(run, row);
        return;
    }
    run->remote->insert(row.id, url, m_provider.insertBody(row), [this, run, row](const ProviderRemote::Written &written) {
        if (!written.ok) {
            onEventWriteFailed(run, row, written.reason, written.status);
            return;
        }
        if (m_provider.excludesByDeletingInstances && !row.recurrenceRule.isEmpty() && !row.exceptionDates.isEmpty()
            && !written.providerEventId.isEmpty()) {
            // The new series holds every occurrence: the ones excluded here are deleted on it
            // before the row counts as written.
            Event inserted = row;
            inserted.providerEventId = written.providerEventId;
            inserted.etag = written.etag;
            if (!written.event.isEmpty())
                inserted.rawIcalendar = ProviderJson::compactJson(written.event);
            deleteExcludedInstances(run, inserted, excludedStarts(row), 0);
            return;
        }
        if (m_provider.firstOccurrenceMove && !written.providerEventId.isEmpty()) {
            if (const std::optional<OccurrenceMove> move = m_provider.firstOccurrenceMove(row)) {
                moveFirstOccurrence(run, row, written, *move);
                return;
            }
        }
        onEventWritten(run, row, written);
    });
}

void ProviderSync::moveFirstOccurrence(const RunPtr &run, const Event &row, const ProviderRemote::Written &inserted,
                                       const OccurrenceMove &move)
{
    // The series is on the provider whatever becomes of the move: it counts as written, and a
    // move that fails leaves its first occurrence where the provider put it. A moved one keeps
    // the series' start here, as the provider's version now begins.
    const auto done = [this, run, row, inserted, move](const QString &failure) {
        ProviderRemote::Written kept = inserted;
        if (!failure.isEmpty()) {
            qCWarning(lcProvider).noquote() << m_provider.logName << "could not move the first occurrence of" << row.id
                                            << "to its start:" << failure;
        } else if (!kept.event.isEmpty()) {
            for (const QString &key : {QStringLiteral("start"), QStringLiteral("end")})
                kept.event.insert(key, move.body.value(key));
        }
        onEventWritten(run, row, kept);
    };
    const QString url = run->calendar.url;
    run->remote->findInstance(row.id, url, inserted.providerEventId, move.providerStart,
                              [this, run, row, url, move, done](const ProviderRemote::Fetched &fetched) {
        if (run->ended || !run->remote)
            return;
        if (!fetched.ok) {
            done(fetched.reason);
            return;
        }
        const QString instanceId = fetched.event.value(QLatin1String("id")).toString();
        run->remote->update(row.id, url, instanceId, move.body, m_provider.etagOf(fetched.event),
                            [done](const ProviderRemote::Written &written) { done(written.ok ? QString() : written.reason); });
    });
}

void ProviderSync::pushOccurrence(const RunPtr &run, const Event &row)
{
    // An occurrence is written to the provider's instance of the series, never as an event of
    // its own; until the master has reached the provider it waits, holding back nothing.
    const std::optional<Event> master =
        m_parts.events->getByUidAndRecurrenceId(row.masterEventUid.isEmpty() ? row.uid : row.masterEventUid,
                                                run->calendar.id, QString());
    if (!master || master->providerEventId.isEmpty()) {
        rowDone(run);
        return;
    }
    run->remote->findInstance(row.id, run->calendar.url, master->providerEventId, occurrenceStart(row.recurrenceId),
                              [this, run, row](const ProviderRemote::Fetched &fetched) {
        if (!fetched.ok) {
            onEventWriteFailed(run, row, fetched.reason, fetched.status);
            return;
        }
        const QString instanceId = fetched.event.value(QLatin1String("id")).toString();
        const QString etag = m_provider.etagOf(fetched.event);
        if (row.deletedAt) {
            removeRemote(run, row, instanceId, etag, false);
            return;
        }
        // Only what differs from the instance goes out.
        Event asInstance = row;
        asInstance.rawIcalendar = ProviderJson::compactJson(fetched.event);
        sendUpdate(run, row, instanceId, m_provider.patchBody(asInstance), etag, false);
    });
}

void ProviderSync::deleteExcludedInstances(const RunPtr &run, const Event &row, const QList<QDateTime> &starts,
                                           qsizetype index)
{
    if (run->ended || !run->remote)
        return;
    if (index >= starts.size()) {
        sendUpdate(run, row, row.providerEventId, m_provider.patchBody(row), row.etag, false);
        return;
    }
    const QString url = run->calendar.url;
    run->remote->findInstance(row.id, url, row.providerEventId, starts.at(index),
                              [this, run, row, starts, index, url](const ProviderRemote::Fetched &fetched) {
        if (!fetched.ok) {
            // Not listed: the occurrence is gone on the provider already.
            if (fetched.status == 404)
                deleteExcludedInstances(run, row, starts, index + 1);
            else
                onEventWriteFailed(run, row, fetched.reason, fetched.status);
            return;
        }
        const QString instanceId = fetched.event.value(QLatin1String("id")).toString();
        run->remote->remove(row.id, url, instanceId, m_provider.etagOf(fetched.event),
                            [this, run, row, starts, index](const ProviderRemote::Written &written) {
            if (!written.ok) {
                onEventWriteFailed(run, row, written.reason, written.status);
                return;
            }
            qCInfo(lcProvider).noquote() << m_provider.logName << "pushed the exclusion of an occurrence of" << row.id;
            deleteExcludedInstances(run, row, starts, index + 1);
        });
    });
}

void ProviderSync::sendUpdate(const RunPtr &run, const Event &row, const QString &eventId, const QJsonObject &body,
                              const QString &etag, bool isRetry)
{
    run->remote->update(row.id, run->calendar.url, eventId, body, etag,
                        [this, run, row, eventId, body, isRetry](const ProviderRemote::Written &written) {
        if (written.ok) {
            onEventWritten(run, row, written);
            return;
        }
        if (written.status == 412 && !isRetry) {
            // Changed on the provider since the last sync: its current version is merged with
            // the user's, field by field, and what differs goes once more over it.
            run->remote->fetch(row.id, run->calendar.url, eventId,
                               [this, run, row, eventId, body, written](const ProviderRemote::Fetched &fetched) {
                if (!fetched.ok) {
                    onEventWriteFailed(run, row, written.reason, written.status);
                    return;
                }
                const QString etag = m_provider.etagOf(fetched.event);
                const std::optional<Event> merged = mergeWithServer(run, row, fetched.event);
                if (!merged) {
                    sendUpdate(run, row, eventId, body, etag, true);
                    return;
                }
                sendUpdate(run, *merged, eventId, m_provider.patchBody(*merged), etag, true);
            });
            return;
        }
        if (written.status == 404 && row.recurrenceId.isEmpty() && !isRetry) {
            // Gone on the provider: the event is made anew.
            qCInfo(lcProvider).noquote() << m_provider.logName << "cleared stale providerEventId on" << row.id
                                       << "for retry as insert";
            run->remote->insert(row.id, run->calendar.url, m_provider.insertBody(row),
                                [this, run, row](const ProviderRemote::Written &inserted) {
                if (!inserted.ok) {
                    onEventWriteFailed(run, row, inserted.reason, inserted.status);
                    return;
                }
                run->notices.append(tr("\"%1\" was deleted on the server; your changes put it back.").arg(row.title));
                onEventWritten(run, row, inserted);
            });
            return;
        }
        if (written.status == 412) {
            // Changed there again since it was read and merged: the row stays pending here.
            onEventWriteFailed(run, row,
                               tr("\"%1\" was changed on the server again while your change was being sent; the "
                                  "next sync tries again.")
                                   .arg(row.title),
                               written.status);
            return;
        }
        onEventWriteFailed(run, row, written.reason, written.status);
    });
}

std::optional<Event> ProviderSync::mergeWithServer(const RunPtr &run, const Event &row, const QJsonObject &serverJson)
{
    const QJsonObject baseJson = ProviderJson::storedResource(row.rawIcalendar);
    if (baseJson.isEmpty() || !row.recurrenceId.isEmpty())
        return std::nullopt;
    const Event base = m_provider.fromJson(baseJson, run->calendar.id, run->ownEmail);
    Event server = m_provider.fromJson(serverJson, run->calendar.id, run->ownEmail);
    EventMerge merge = mergeEventChanges(base, row, server);
    // The merged row stands on the server's version: the next body is what differs from it.
    merge.merged.rawIcalendar = ProviderJson::compactJson(serverJson);
    merge.merged.etag = server.etag;
    merge.merged.syncStatus = SyncStatus::Pending;
    EventRepository *events = m_parts.events;
    const std::optional<Event> current = events->getById(row.id);
    if (!current || current->lastModified != row.lastModified || current->sequence != row.sequence)
        return std::nullopt; // edited meanwhile: that edit goes out next time
    merge.merged.lastModified = row.lastModified;
    merge.merged.sequence = row.sequence;
    if (!events->writeBatch([&] { return events->update(merge.merged); }, ChangeOrigin::Sync))
        return std::nullopt;
    if (!merge.replaced.isEmpty()) {
        qCInfo(lcProvider).noquote() << m_provider.logName << "server changes replaced by local ones for" << row.id
                                   << row.title << merge.replaced.join(QLatin1String(", "));
        ++run->replacedChanges;
        if (m_parts.conflicts) {
            server.id = row.id;
            m_parts.conflicts->addConflict(row, server);
        }
    }
    return events->getById(row.id);
}

void ProviderSync::onEventWritten(const RunPtr &run, const Event &pushed, const ProviderRemote::Written &written)
{
    run->sentUids.insert(pushed.uid);
    EventRepository *events = m_parts.events;
    const std::optional<Event> current = events->getById(pushed.id);
    if (!current) {
        qCWarning(lcProvider).noquote() << m_provider.logName << "push success but local row gone:" << pushed.id;
        rowDone(run);
        return;
    }
    const bool changedMeanwhile = current->lastModified != pushed.lastModified || current->sequence != pushed.sequence
        || bool(current->deletedAt) != bool(pushed.deletedAt);
    Event stored = *current;
    if (!written.event.isEmpty() && !changedMeanwhile) {
        // The provider's version is kept, so changes it made beside the user's arrive too.
        stored = withServerVersion(run, *current, written.event);
    } else if (!written.event.isEmpty()) {
        stored.rawIcalendar = ProviderJson::compactJson(written.event);
    }
    if (!written.providerEventId.isEmpty())
        stored.providerEventId = written.providerEventId;
    stored.etag = written.etag;
    // An edit made while the write was in flight stays pending and goes out next time.
    stored.syncStatus = changedMeanwhile ? SyncStatus::Pending : SyncStatus::Synced;
    if (!changedMeanwhile)
        stored.lastModified = QDateTime::currentDateTimeUtc();
    events->writeBatch([&] { return events->update(stored); }, ChangeOrigin::Sync);
    qCInfo(lcProvider).noquote() << m_provider.logName << "pushed" << pushed.id << "→ providerEventId="
                               << stored.providerEventId.left(16) + QStringLiteral("...");
    rowDone(run);
}

void ProviderSync::onEventDeleted(const RunPtr &run, const Event &row)
{
    run->sentUids.insert(row.uid);
    removeLocally(run, row);
    qCInfo(lcProvider).noquote() << m_provider.logName << "pushed delete" << row.id;
    rowDone(run);
}

void ProviderSync::removeLocally(const RunPtr &run, const Event &row)
{
    EventRepository *events = m_parts.events;
    QStringList ids{row.id};
    if (row.recurrenceId.isEmpty() && !row.recurrenceRule.isEmpty()) {
        // A series goes with its moved and cancelled occurrences, also those a pull of this
        // sync brought.
        for (const EventRepository::ProviderRow &stored : events->getProviderRows(run->calendar.id)) {
            if (stored.uid == row.uid && !stored.recurrenceId.isEmpty())
                ids.append(stored.id);
        }
    }
    events->writeBatch([&] {
        for (const QString &id : std::as_const(ids)) {
            if (!events->hardDelete(id))
                return false;
        }
        return true;
    }, ChangeOrigin::Sync);
}

void ProviderSync::onEventWriteFailed(const RunPtr &run, const Event &row, const QString &reason, int status)
{
    qCWarning(lcProvider).noquote() << m_provider.logName << "push failed for" << row.id << "status" << status
                                  << "reason" << reason;
    if (run->failedWrites++ == 0)
        run->firstWriteFailure = reason;
    if (status == 401)
        ++run->refusedWrites;
    rowDone(run);
}

void ProviderSync::rowDone(const RunPtr &run)
{
    if (--run->remaining <= 0)
        finish(run);
}

void ProviderSync::fail(const RunPtr &run, const QString &reason)
{
    if (run->ended)
        return;
    run->ended = true;
    run->remote.reset();
    --m_active;
    emit calendarSyncFailed(run->calendar.id, reason);
}

void ProviderSync::finish(const RunPtr &run)
{
    if (!run->ended) {
        for (const QString &notice : std::exchange(run->notices, {}))
            emit calendarSyncNotice(run->calendar.id, notice);
    }
    if (run->replacedChanges > 0 && !run->ended) {
        emit calendarSyncNotice(run->calendar.id, tr("%n change(s) on the server were replaced by yours", nullptr,
                                                     std::exchange(run->replacedChanges, 0)));
    }
    if (run->refusedWrites > 0 && !run->renewedAfterRefusal && !run->ended) {
        // The token was refused while the rows went out: renewed once, and what is still
        // pending is sent again.
        run->renewedAfterRefusal = true;
        run->refusedWrites = 0;
        run->failedWrites = 0;
        run->firstWriteFailure.clear();
        withAccessToken(
            run->calendar, this,
            [this, run](const QString &token) {
                run->accessToken = token;
                run->remote = m_provider.remote(token, this);
                runPush(run);
            },
            [this, run](const QString &reason) { fail(run, reason); }, run->accessToken);
        return;
    }
    if (run->failedWrites > 0) {
        fail(run, tr("%n change(s) could not be sent to %1: %2", nullptr, run->failedWrites)
                      .arg(run->calendar.name, run->firstWriteFailure));
        return;
    }
    if (!run->applyFailure.isEmpty()) {
        fail(run, run->applyFailure);
        return;
    }
    if (run->ended)
        return;
    run->ended = true;
    run->remote.reset();
    --m_active;
    emit calendarSyncCompleted(run->calendar.id, int(run->receivedUids.size() + run->sentUids.size()), 0);
}
