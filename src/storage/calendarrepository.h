#pragma once

#include "storage/calendar.h"
#include "storage/changetime.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class Database;

// The calendars of all accounts (table `calendars`). Reads never see tombstones except through
// getDeleted(); every successful write emits calendarsChanged. GUI thread only.
class CalendarRepository : public QObject
{
    Q_OBJECT

public:
    explicit CalendarRepository(Database *database, QObject *parent = nullptr);

    QList<Calendar> getAll() const;
    QList<Calendar> getForAccount(const QString &accountId) const;
    std::optional<Calendar> getById(const QString &id) const;
    QList<Calendar> getDeleted() const;

    // Runs `writes` (calls of this store) as one transaction, announced by one calendarsChanged
    // when anything was written; when `writes` returns false nothing of it is kept. Batches
    // may nest; the outermost one decides.
    bool writeBatch(const std::function<bool()> &writes);

    // Stores the record as given, time stamps included; isDefault is written as it is. A record
    // whose colour is empty (its source named none) gets the first palette colour that no visible
    // calendar has (CalendarPalette::nextFreeColor).
    bool insert(const Calendar &calendar);
    // Stamps updated_at with the current time (or keeps the record's); never revives a tombstone.
    bool update(const Calendar &calendar, ChangeTime changeTime = ChangeTime::Now);
    // Writes only the sync columns (ctag, sync token, last sync error), so a rename or colour
    // change made while a sync ran stays; the change time stays too, as it dates the user's changes.
    bool updateSyncState(const QString &id, const QString &ctag, const QString &syncToken,
                         const QString &lastSyncError);
    // The service sync's own columns, each written alone with the change time, so that whatever
    // else the user changed meanwhile stays. False when no live row has the id.
    // Where the calendar lives on the service: its URL and canonical key.
    bool updateServiceIdentity(const QString &id, const QString &url, const QString &canonicalKey);
    // The pull cursor (delta sync token).
    bool updateDeltaSyncToken(const QString &id, const QString &deltaSyncToken);
    // The sync-enabled and read-only flags.
    bool updateServiceFlags(const QString &id, bool syncEnabled, bool isReadOnly);
    // The sync token and the delta token the caller gives (the other stays as stored).
    bool updateSyncTokens(const QString &id, const std::optional<QString> &syncToken,
                          const std::optional<QString> &deltaSyncToken);
    // Clears the allow-tasks flag alone.
    bool clearAllowTasksOverride(const QString &id);
    bool softDelete(const QString &id);
    bool restore(const QString &id);
    // Deletes the row alone; fails while events or tasks still point at it.
    bool remove(const QString &id);
    // Deletes the rows whose id starts with `prefix`, alone (fails while events or tasks still
    // point at them). Returns how many went; -1 on failure.
    int removeByIdPrefix(const QString &prefix);
    // Deletes the calendar with all its events, tasks and their child rows.
    bool hardDelete(const QString &id);
    // Makes the calendar the only default one, atomically.
    bool setDefault(const QString &id);

    // Deletes a calendar with every event, task, attendee, attachment and reminder of it, as
    // one unit: on failure nothing is deleted. Emits nothing.
    static bool deleteDeep(Database *database, const QString &calendarId);

    // "#" and 3, 6 or 8 hex digits as stored (a missing "#" added); anything else "#4285F4".
    static QString normalizeColor(const QString &color);
    // A colour a source gave, normalised as above; empty when it gave none or no colour, so that
    // a new calendar takes a colour of its own on insert.
    static QString givenColor(const QString &color);

signals:
    void calendarsChanged();

private:
    QList<Calendar> select(const QString &condition, const QString &boundValue = QString()) const;
    // The palette colour a calendar inserted without one gets.
    QString freeColor();
    // Sets the columns of `assignments` ("a = ?, b = ?") from `values` and the change time on
    // the live row of the id.
    bool updateLiveRow(const QString &assignments, QVariantList values, const QString &id, const char *failure);
    // calendarsChanged now, or once the batch commits.
    void announce();

    Database *m_database;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    // How many visible calendars have each colour text, kept while a batch only inserts, so that
    // a listing of many calendars is not counted again for each one.
    std::optional<QHash<QString, int>> m_colorUses;
};
