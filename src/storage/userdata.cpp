#include "storage/userdata.h"

#include "storage/database.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>

bool holdsUserData(Database &database, const QStringList &builtInAccountIds, const QString &generatedIdPrefix)
{
    QSqlQuery query(database.connection());
    QStringList marks;
    for (qsizetype i = 0; i < builtInAccountIds.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString accountCondition =
        marks.isEmpty() ? QStringLiteral("1") : QStringLiteral("id NOT IN (%1)").arg(marks.join(QLatin1Char(',')));
    // substr rather than LIKE: the prefix is compared as it stands, wildcards and all.
    query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM accounts WHERE %1)"
                                 " OR EXISTS (SELECT 1 FROM events WHERE substr(id, 1, length(?)) <> ?)"
                                 " OR EXISTS (SELECT 1 FROM tasks WHERE substr(id, 1, length(?)) <> ?)")
                      .arg(accountCondition));
    int position = 0;
    for (const QString &id : builtInAccountIds)
        query.bindValue(position++, id);
    for (int i = 0; i < 4; ++i)
        query.bindValue(position++, generatedIdPrefix);
    if (!query.exec() || !query.next()) {
        qCWarning(lcStorage) << "holdsUserData failed:" << query.lastError().text();
        return true;
    }
    return query.value(0).toBool();
}
