#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>

// Prepared statements in slots numbered by the owner; each slot holds the statement it was first
// prepared with. It keeps no copy of the connection, so a store may keep it for its whole life
// and parse the statements it runs on every click of the user once. Closing the connection
// finalizes the statements; the owner forgets one that failed, so that its next use prepares it
// again. A read must be finished (QSqlQuery::finish) once its rows are taken, or the connection
// keeps its snapshot of the file until the statement's next use.
template<int SlotCount>
class KeptStatements
{
public:
    // The prepared statement of `slot` on `connection`, prepared from `sql` at its first use;
    // nullptr when the driver refuses it (the error is then in `error`).
    QSqlQuery *prepared(const QSqlDatabase &connection, int slot, const QString &sql, QSqlError *error = nullptr)
    {
        std::unique_ptr<QSqlQuery> &query = m_queries[slot];
        if (!query) {
            auto created = std::make_unique<QSqlQuery>(connection);
            // Rows are taken once, in order: the driver need not keep them.
            created->setForwardOnly(true);
            if (!created->prepare(sql)) {
                if (error)
                    *error = created->lastError();
                return nullptr;
            }
            query = std::move(created);
        }
        return query.get();
    }

    // Drops the statement of `slot`; its next use prepares it again.
    void forget(int slot) { m_queries[slot].reset(); }

private:
    std::array<std::unique_ptr<QSqlQuery>, SlotCount> m_queries;
};

// Prepared statements kept for one unit of writes, so that a batch of a thousand writes parses
// each statement once. Lives only as long as the unit of writes.
template<int SlotCount>
class StatementCache
{
public:
    explicit StatementCache(const QSqlDatabase &connection)
        : m_connection(connection)
    {
    }

    // The prepared statement of `slot`, prepared from `sql` at its first use; nullptr when the
    // driver refuses it (the error is then in `error`).
    QSqlQuery *prepared(int slot, const QString &sql, QSqlError *error = nullptr)
    {
        return m_statements.prepared(m_connection, slot, sql, error);
    }

    // Runs the statement of `slot` (prepared from `sql` at its first use) after `bind` has bound
    // its values. False when it cannot be prepared or run; the error is then in `error`.
    bool exec(int slot, const QString &sql, const std::function<void(QSqlQuery &)> &bind, QSqlError *error)
    {
        QSqlQuery *query = prepared(slot, sql, error);
        if (!query)
            return false;
        bind(*query);
        if (query->exec())
            return true;
        if (error)
            *error = query->lastError();
        return false;
    }

    // As above, with `values` bound from position 0.
    bool exec(int slot, const QString &sql, const QVariantList &values, QSqlError *error)
    {
        return exec(
            slot, sql,
            [&values](QSqlQuery &query) {
                for (qsizetype i = 0; i < values.size(); ++i)
                    query.bindValue(int(i), values.at(i));
            },
            error);
    }

private:
    QSqlDatabase m_connection;
    KeptStatements<SlotCount> m_statements;
};
