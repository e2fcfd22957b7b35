#pragma once

#include "model/filterrule.h"
#include "storage/changetime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Database;

// The client-side filter rules (table `filter_rules`), ordered by priority then name. Every
// successful write emits filterRulesChanged. GUI thread only.
class FilterRuleRepository : public QObject
{
    Q_OBJECT

public:
    explicit FilterRuleRepository(Database *database, QObject *parent = nullptr);

    QList<FilterRule> getAll() const;
    QList<FilterRule> getEnabled() const;
    QList<FilterRule> getAllIncludingDeleted() const;
    // Finds tombstones too.
    std::optional<FilterRule> getById(const QString &id) const;

    // Stores the record as given, sync status and time stamps included.
    bool insert(const FilterRule &rule);
    // Writes the record's own sync status; stamps updated_at (or keeps the record's); never
    // revives a tombstone.
    bool update(const FilterRule &rule, ChangeTime changeTime = ChangeTime::Now);
    bool setEnabled(const QString &id, bool enabled);
    // Sets the enabled flag of every listed rule in one transaction and announces the change
    // once; false (nothing written) when any write fails.
    bool setEnabled(const QStringList &ids, bool enabled);
    bool softDelete(const QString &id);
    bool remove(const QString &id);
    // Priorities 10, 20, 30, ... in list order, marked pending, atomically.
    bool reorder(const QStringList &ids);

signals:
    void filterRulesChanged();

private:
    QList<FilterRule> select(const QString &condition, const QVariantList &values = {}) const;
    bool runWrite(const QString &statement, const QVariantList &values);

    Database *m_database;
};
