#include "google/providersync.h"

#include "google/googlelogging.h"
#include "model/offthread.h"
#include "model/recurrence.h"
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
};

// What storing a listing did; nothing of it was kept unless `saved`.
struct StoredListing
{
    bool saved = false;
    int upserted = 0;
    int removed = 0;
    int failed = 0;   // rows the store refused
    int skipped = 0;  // events without a readable start
    bool tokenStored = false;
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
    const auto removeRow = [&](const QString &providerEventId) {
        const auto found = byProviderId.constFind(providerEventId);
        if (found == byProviderId.cend())
            return;
        if (events.hardDelete(found->id))
            ++removed;
        else
            ++failed;
    };
    const auto storeAll = [&] {
        stored = StoredListing();
        listed.clear();
        for (const QJsonObject &item : listing.items) {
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
                removeRow(id);
                continue;
            }
            Event record = provider.fromJson(item, calendarId, listing.ownEmail);
            if (!record.startTime.isValid()) {
                qCWarning(lcGoogle).noquote() << provider.logName << "sync" << listing.calendar.name
                                              << "skipped an event without a readable start";
                ++skipped;
                continue;
            }
            const auto local = byProviderId.constFind(id);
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
            bool ok = false;
            if (local != byProviderId.cend()) {
                record.id = local->id;
                record.uid = local->uid;
                if (!record.recurrenceId.isEmpty())
                    record.masterEventUid = local->uid;
                ok = events.update(record);
            } else {
                ok = events.insert(record);
            }
            ok ? ++upserted : ++failed;
        }
        if (listing.completeRead && failed == 0) {
            for (const EventRepository::ProviderRow &row : rows) {
                if (row.providerEventId.isEmpty() || row.isDeleted || row.syncStatus != SyncStatus::Synced
                    || listed.contains(row.providerEventId)) {
                    continue;
                }
                const bool covered = !listing.windowStart.isValid() || row.isSeriesMaster
                    || (row.startTime >= listing.windowStart && row.startTime <= listing.windowEnd);
                if (!covered)
                    continue;
                if (events.hardDelete(row.id))
                    ++removed;
                else
                    ++failed;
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
        qCWarning(lcGoogle).noquote() << provider.logName << "could not open the database to store a listing:"
                                      << database.lastError();
        return StoredListing();
    }
    EventRepository events(&database);
    events.blockSignals(true);
    CalendarRepository calendars(&database);
    calendars.blockSignals(true);
    SqlTransaction transaction(database.connection(), SqlTransaction::Start::WriteLock);
    if (!transaction.isActive()) {
        qCWarning(lcGoogle).noquote() << provider.logName << "the database is busy; the listing is not stored:"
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
    // The listing runs without a token: it holds every event it covers (within the window when
    // one is set), so a synced row it lacks was deleted on the provider.
    bool completeRead = false;
    QDateTime windowStart;
    QDateTime windowEnd;
    int pulledCount = 0;
    QString applyFailure;
    int failedWrites = 0;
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
                                   std::function<void(const QString &)> onFailure)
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
            }
        });
}

void ProviderSync::syncCalendar(const Calendar &calendar)
{
    auto run = std::make_shared<Run>();
    run->calendar = calendar;
    m_runs.removeIf([](const std::weak_ptr<Run> &weak) { return weak.expired(); });
    m_runs.append(run);
    ++m_active;
    emit calendarSyncStarted(calendar.id);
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
        run->pulledCount = int(listing.items.size());
        applyPage(run, listing.items, listing.nextToken);
    });
}

void ProviderSync::applyPage(const RunPtr &run, const QList<QJsonObject> &items, const QString &nextToken)
{
    const ListingToStore listing{run->calendar, run->ownEmail, run->completeRead, run->windowStart, run->windowEnd,
                                 items, nextToken};
    const auto stored = [this, run, nextToken](const StoredListing &result) {
        qCInfo(lcGoogle).noquote() << m_provider.logName << "sync" << run->calendar.name << "upserted"
                                   << result.upserted << "tombstoned" << result.removed << "failed" << result.failed
                                   << "skipped" << result.skipped;
        if (!result.saved) {
            fail(run, tr("The calendar's events could not be saved."));
            return;
        }
        if (result.tokenStored) {
            if (m_provider.windowedDeltaRead)
                run->calendar.deltaSyncToken = nextToken;
            else
                run->calendar.syncToken = nextToken;
        }
        if (result.failed > 0)
            run->applyFailure = tr("%n event(s) failed to save locally; will retry next sync.", nullptr, result.failed);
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

void ProviderSync::pushRow(const RunPtr &run, const Event &row)
{
    const QString url = run->calendar.url;
    if (row.deletedAt) {
        if (!row.providerEventId.isEmpty()) {
            run->remote->remove(row.id, url, row.providerEventId, row.etag,
                                [this, run, row](const ProviderRemote::Written &written) {
                if (written.ok)
                    onEventDeleted(run, row.id);
                else
                    onEventWriteFailed(run, row, written.reason, written.status);
            });
            return;
        }
        if (!row.recurrenceId.isEmpty()) {
            pushOccurrence(run, row);
            return;
        }
        // Never reached the provider.
        m_parts.events->writeBatch([&] { return m_parts.events->hardDelete(row.id); }, ChangeOrigin::Sync);
        rowDone(run);
        return;
    }
    if (!row.providerEventId.isEmpty()) {
        sendUpdate(run, row, row.providerEventId, m_provider.patchBody(row), row.etag, false);
        return;
    }
    if (!row.recurrenceId.isEmpty()) {
        pushOccurrence(run, row);
        return;
    }
    run->remote->insert(row.id, url, m_provider.insertBody(row), [this, run, row](const ProviderRemote::Written &written) {
        if (written.ok)
            onEventWritten(run, row, written);
        else
            onEventWriteFailed(run, row, written.reason, written.status);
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
        const QString etag = fetched.event.value(m_provider.etagKey).toString();
        if (row.deletedAt) {
            run->remote->remove(row.id, run->calendar.url, instanceId, etag,
                                [this, run, row](const ProviderRemote::Written &written) {
                if (written.ok)
                    onEventDeleted(run, row.id);
                else
                    onEventWriteFailed(run, row, written.reason, written.status);
            });
            return;
        }
        // Only what differs from the instance goes out.
        Event asInstance = row;
        asInstance.rawIcalendar = ProviderJson::compactJson(fetched.event);
        sendUpdate(run, row, instanceId, m_provider.patchBody(asInstance), etag, false);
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
            // Changed on the provider since the last sync: the same changed keys go once more
            // over its current version, so the user's changes win and the provider's others stay.
            run->remote->fetch(row.id, run->calendar.url, eventId,
                               [this, run, row, eventId, body, written](const ProviderRemote::Fetched &fetched) {
                if (!fetched.ok) {
                    onEventWriteFailed(run, row, written.reason, written.status);
                    return;
                }
                sendUpdate(run, row, eventId, body, fetched.event.value(m_provider.etagKey).toString(), true);
            });
            return;
        }
        if (written.status == 404 && row.recurrenceId.isEmpty() && !isRetry) {
            // Gone on the provider: the event is made anew.
            qCInfo(lcGoogle).noquote() << m_provider.logName << "cleared stale providerEventId on" << row.id
                                       << "for retry as insert";
            run->remote->insert(row.id, run->calendar.url, m_provider.insertBody(row),
                                [this, run, row](const ProviderRemote::Written &inserted) {
                if (inserted.ok)
                    onEventWritten(run, row, inserted);
                else
                    onEventWriteFailed(run, row, inserted.reason, inserted.status);
            });
            return;
        }
        onEventWriteFailed(run, row, written.reason, written.status);
    });
}

void ProviderSync::onEventWritten(const RunPtr &run, const Event &pushed, const ProviderRemote::Written &written)
{
    EventRepository *events = m_parts.events;
    const std::optional<Event> current = events->getById(pushed.id);
    if (!current) {
        qCWarning(lcGoogle).noquote() << m_provider.logName << "push success but local row gone:" << pushed.id;
        rowDone(run);
        return;
    }
    const bool changedMeanwhile = current->lastModified != pushed.lastModified || current->sequence != pushed.sequence
        || bool(current->deletedAt) != bool(pushed.deletedAt);
    Event stored = *current;
    if (!written.event.isEmpty() && !changedMeanwhile) {
        // The provider's version is kept, so changes it made beside the user's arrive too.
        stored = m_provider.fromJson(written.event, run->calendar.id, run->ownEmail);
        stored.id = current->id;
        stored.uid = current->uid;
        stored.masterEventUid = current->masterEventUid;
        stored.recurrenceId = current->recurrenceId;
        stored.reminders = current->reminders;
        stored.created = current->created;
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
    qCInfo(lcGoogle).noquote() << m_provider.logName << "pushed" << pushed.id << "→ providerEventId="
                               << stored.providerEventId.left(16) + QStringLiteral("...");
    rowDone(run);
}

void ProviderSync::onEventDeleted(const RunPtr &run, const QString &localId)
{
    m_parts.events->writeBatch([&] { return m_parts.events->hardDelete(localId); }, ChangeOrigin::Sync);
    qCInfo(lcGoogle).noquote() << m_provider.logName << "pushed delete" << localId;
    rowDone(run);
}

void ProviderSync::onEventWriteFailed(const RunPtr &run, const Event &row, const QString &reason, int status)
{
    qCWarning(lcGoogle).noquote() << m_provider.logName << "push failed for" << row.id << "status" << status
                                  << "reason" << reason;
    if (run->failedWrites++ == 0)
        run->firstWriteFailure = reason;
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
    emit calendarSyncCompleted(run->calendar.id, run->pulledCount);
}
