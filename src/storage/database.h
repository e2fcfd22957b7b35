#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The program's one connection to its SQLite file (Qt's default connection) and the runner of
// the embedded schema migrations. Open, then migrate once; every repository then builds its
// queries on connection(). GUI thread only.
class Database : public QObject
{
    Q_OBJECT

public:
    // The schema version this program builds and understands.
    static constexpr int LatestVersion = 16;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Opens (or creates) the file, refusing one that is not a readable and writable SQLite
    // database; then switches on write-ahead journaling and foreign keys.
    bool open(const QString &path);

    // Applies every migration newer than the file's version, each in its own transaction.
    // Refuses a file whose version is newer than LatestVersion without touching it.
    bool migrate();

    QSqlDatabase &connection() { return m_connection; }
    bool isOpen() const { return m_isOpen; }

    // The text of the last failure of open() or migrate(), for the caller's error message.
    QString lastError() const { return m_lastError; }

    // Splits a migration script into statements. A statement ends on a line whose trimmed text
    // ends with ";" outside a BEGIN ... END block; whole comment lines are dropped.
    static QStringList splitStatements(const QString &script);

signals:
    void migrationApplied(int version, const QString &name);
    void migrationError(int version, const QString &error);

private:
    bool applyMigration(int version, const QString &name, const QString &script);
    void failMigration(int version, const QString &error);

    QSqlDatabase m_connection;
    bool m_isOpen = false;
    QString m_lastError;
};
