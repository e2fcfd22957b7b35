#pragma once

#include "model/displaytext.h"
#include "model/event.h"
#include "storage/rangesplit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class Database;
class ReadConnections;
struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

// Reads event rows for the event store: through the SQLite C API on the Qt connection's own
// handle where the driver shares this program's SQLite (through Qt's driver otherwise), with
// their reminder and attendee rows when asked, and long range scans in consecutive parts on
// several threads as its RangeSplit says. Every statement it runs selects `columns()` (or
// `paintingColumns`) in that order. Used on the thread of its Database's connection, which is
// not owned and must outlive the reader.
class EventRowReader
{
public:
    EventRowReader(Database *database, const RangeSplit &split);
    ~EventRowReader();

    // The column list every read selects, and the same for painting: without the texts painting
    // never needs (the raw iCalendar text, and the description unless asked), and with the free
    // texts (title, location, description, URLs, organizer) cut after `paintingTextLimit`
    // characters, which is more than any row or popover shows. Positions stay the same. A record
    // read with the painting columns is for showing and filtering only: what edits, exports or
    // syncs an event reads it whole by id.
    static QString columns();
    static QString paintingColumns(bool withDescription);
    // The columns a series' occurrences are found with (its id, start and end, all-day flag,
    // zone and recurrence texts) at their positions in `columns()`, every other one NULL. A record
    // read with them is for finding occurrences only.
    static QString recurrenceColumns();
    static constexpr qsizetype paintingTextLimit = displayTextLimit;
    // Ids per statement of the child-row and id-list reads: small enough for an SQLite built
    // with the old default limit of 999 variables.
    static constexpr qsizetype childChunkSize = 500;

    // The rows of `sql` with `values` that overlap [fromMs, toMs) by instant (every row with the
    // default bounds), with their child rows when asked; room is made for `expectedRows` at once.
    // Empty when the read fails.
    QList<Event> read(const QString &sql, const QVariantList &values, bool withChildRows,
                      qint64 fromMs = std::numeric_limits<qint64>::min(),
                      qint64 toMs = std::numeric_limits<qint64>::max(), qsizetype expectedRows = 0);
    // The rows of `sql` with `values` as read() reads them without child rows, except that a row
    // for which `known` gives a record (nullptr: none) is that record instead of being decoded:
    // one record per row, in order. Nullopt when the rows cannot be read through the SQLite C
    // API on this connection or the read fails.
    std::optional<QList<Event>> readUnlessKnown(const QString &sql, const QVariantList &values,
                                                const std::function<const Event *(sqlite3_stmt *row)> &known);
    // Fills the reminders and attendees of the events from `first` on; false when a read failed.
    bool loadChildRows(QList<Event> &events, qsizetype first = 0);

    enum class SplitRead { NotSplit, Done, Failed };
    // The rows of a range scan over the start index (`values` starting with its two start texts)
    // read in consecutive parts of those texts on several threads and connections, with their
    // child rows when asked, appended to `result` in order. NotSplit when the split, the range,
    // the scan (`overStartIndex` false: another index leads) or the connection does not allow it.
    SplitRead readSplit(const QString &sql, const QVariantList &values, qint64 fromMs, qint64 toMs,
                        bool overStartIndex, bool withChildRows, QList<Event> &result);

    // One statement of `scanRows` and what takes each of its result rows.
    struct RowScan
    {
        QString sql;
        std::function<void(sqlite3_stmt *row)> takeRow;
    };
    // Runs the statements in order on one snapshot of the file, through the SQLite C API; false
    // when the driver's handle cannot be used here or a statement fails (rows may have been
    // taken before that).
    bool scanRows(const std::vector<RowScan> &scans);

    // The SQLite handle under a Qt connection, or nullptr when the driver is not SQLite's or
    // does not run on the SQLite library this program links.
    static sqlite3 *sqliteHandleOf(const QSqlDatabase &connection);

private:
    static QStringList columnNames();

    Database *m_database;
    RangeSplit m_split;
    QHash<QString, QTimeZone> m_zones;
    std::unique_ptr<ReadConnections> m_readConnections;  // opened by the first split read
};
