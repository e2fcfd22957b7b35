#pragma once

#include "storage/calendarview.h"
#include "storage/changetime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Database;

// The calendar groups (table `calendar_views`), default group first. Tombstones stay readable
// through getById and getAllIncludingDeleted for the settings-bucket sync. GUI thread only.
class ViewRepository : public QObject
{
    Q_OBJECT

public:
    explicit ViewRepository(Database *database, QObject *parent = nullptr);

    QList<CalendarView> getAll() const;
    QList<CalendarView> getAllIncludingDeleted() const;
    std::optional<CalendarView> getById(const QString &id) const;

    bool insert(const CalendarView &view);
    // Writes the record's own sync status; stamps updated_at (or keeps the record's); never
    // revives a tombstone.
    bool update(const CalendarView &view, ChangeTime changeTime = ChangeTime::Now);
    bool softDelete(const QString &id);
    bool remove(const QString &id);
    // sort_order 10, 20, 30, ... in list order, marked pending, atomically.
    bool reorder(const QStringList &ids);

signals:
    void viewsChanged();

private:
    QList<CalendarView> select(const QString &condition, const QVariantList &values = {}) const;

    Database *m_database;
};
