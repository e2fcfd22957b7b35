#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <memory>

class Database;

// A fresh database file in its own temporary folder, opened and migrated to the latest
// version through Database (so it is Qt's default connection). One at a time per process.
class TempDatabase
{
public:
    TempDatabase();
    ~TempDatabase();

    bool isValid() const { return m_valid; }
    QString path() const;
    Database *database() const { return m_database.get(); }
    QSqlDatabase &connection();

    // Runs one statement with bound values; false (and a test warning) when it fails.
    bool exec(const QString &statement, const QVariantList &values = {});
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString &statement, const QVariantList &values = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_database;
    bool m_valid = false;
};

namespace TestSql {

// Builds a database file at `path` by running the first `version` embedded migration scripts,
// recording each in schema_version as the runner does, on a connection of its own that is
// closed again before returning. Used to test upgrades from older files.
bool buildAtVersion(const QString &path, int version, QString *error = nullptr);

} // namespace TestSql
