#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

// Statement text, bound values and small statement runners that the stores share. Every value
// is bound as a parameter; only column and table names the code itself spells go into the text.
namespace SqlStatements {

// A fresh row id: a UUID without braces.
QString newRowId();

// Columns that may not hold NULL take an absent text as empty.
QString notNullText(const QString &text);

// `count` parameter marks joined by `separator`: "?, ?, ?".
QString placeholders(qsizetype count, QStringView separator);

// "UPDATE table SET a = ?, b = ? WHERE id = ?" over the comma-separated column list, leaving out
// `id` and `created`; the id is bound last.
QString updateStatement(const QString &table, const QString &columns);

// Binds `values` from position 0.
void bindValues(QSqlQuery &query, const QVariantList &values);

// Prepares and runs one statement with `values`. On failure, `failure` (when given) is logged
// with the driver's error.
bool runStatement(QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                  const char *failure = nullptr);

// The same, returning how many rows the statement changed; -1 when it fails.
int runCountedStatement(QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                        const char *failure = nullptr);

// Every row of `sql` with `values`, turned into records by `fromQuery`; empty when the query fails.
template<typename Record, typename FromQuery>
QList<Record> selectRecords(QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                            FromQuery fromQuery);

// Writes the order of `ids` into their rows as 10, 20, 30 ... in one transaction, with
// `statement` taking the order, the current time and the id.
bool writeSortOrder(QSqlDatabase &connection, const QString &statement, const QStringList &ids);

} // namespace SqlStatements

template<typename Record, typename FromQuery>
QList<Record> SqlStatements::selectRecords(QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                                           FromQuery fromQuery)
{
    QList<Record> records;
    QSqlQuery query(connection);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return records;
    while (query.next())
        records.append(fromQuery(query));
    return records;
}
