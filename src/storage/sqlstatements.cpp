#include "storage/sqlstatements.h"

#include "storage/sqltransaction.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtDebug>

namespace SqlStatements {

QString newRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString notNullText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString placeholders(qsizetype count, QStringView separator)
{
    QString text;
    text.reserve(count * (1 + separator.size()));
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += QLatin1Char('?');
    }
    return text;
}

QString updateStatement(const QString &table, const QString &columns)
{
    QStringList assignments = columns.split(QStringLiteral(", "));
    assignments.removeAll(QStringLiteral("id"));
    assignments.removeAll(QStringLiteral("created"));
    for (QString &column : assignments)
        column += QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, assignments.join(QStringLiteral(", ")));
}

void bindValues(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
}

bool runStatement(QSqlDatabase &connection, const QString &sql, const QVariantList &values, const char *failure)
{
    QSqlQuery query(connection);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    if (failure)
        qCWarning(lcStorage).noquote() << failure << query.lastError().text();
    return false;
}

int runCountedStatement(QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                        const char *failure)
{
    QSqlQuery query(connection);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return query.numRowsAffected();
    if (failure)
        qCWarning(lcStorage).noquote() << failure << query.lastError().text();
    return -1;
}

bool writeSortOrder(QSqlDatabase &connection, const QString &statement, const QStringList &ids)
{
    SqlTransaction transaction(connection);
    if (!transaction.isActive())
        return false;
    const QString now = SqlValues::nowText();
    int sortOrder = 10;
    for (const QString &id : ids) {
        if (!runStatement(connection, statement, {sortOrder, now, id}))
            return false;
        sortOrder += 10;
    }
    return transaction.commit();
}

} // namespace SqlStatements
