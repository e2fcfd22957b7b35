#pragma once

#include <QString>
#include <QStringList>

class Database;

// Whether the file holds anything a user made or synced: an account other than
// `builtInAccountIds`, or an event or task (tombstones too) whose id does not start with
// `generatedIdPrefix`. True as well when the file cannot be read, so that callers leave a file
// whose content is unknown alone. Thread of the database's connection.
bool holdsUserData(Database &database, const QStringList &builtInAccountIds, const QString &generatedIdPrefix);
