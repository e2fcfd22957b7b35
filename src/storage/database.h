#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Why a database file was refused or could not be migrated, for the message the user sees.
enum class DatabaseFailure {
    None,
    FolderMissing, // the folder of the file does not exist
    ReadOnly,      // the file, its journal or its folder cannot be written
    NotADatabase,  // the file is something else
    Damaged,       // a database whose content is broken
    Locked,        // another program holds the file
    NewerVersion,  // written by a newer version of the program
    Other,
};

// A connection to the program's SQLite file and the runner of the embedded schema migrations.
// Open, then migrate once; every repository then builds its queries on connection(). The GUI
// thread's is Qt's default connection; a worker thread opens one of its own under another name
// and uses it on that thread only.
class Database : public QObject
{
    Q_OBJECT

public:
    // The schema version this program builds and understands.
    static constexpr int LatestVersion = 16;

    explicit Database(QObject *parent = nullptr);
    // A connection of the given name (for a worker thread).
    explicit Database(const QString &connectionName, QObject *parent = nullptr);
    ~Database() override;

    // Opens (or creates, private to the user) the file, refusing one that is not a readable and
    // writable SQLite database before anything is written beside it; then switches on
    // write-ahead journaling and foreign keys. The file and its journals are made private to the
    // user.
    bool open(const QString &path);

    // Applies every migration newer than the file's version, each in its own write transaction
    // that reads the version first, so a second program migrating the same file waits and then
    // finds the work done. Refuses a file whose version is newer than LatestVersion untouched.
    bool migrate();

    QSqlDatabase &connection() { return m_connection; }

    // Sets this connection up for a long run of writes with few reads: a small page cache, no
    // memory mapping, and commits that are not synced one by one (checkpoints still sync).
    void preferBulkWrites();
    // Moves the write-ahead log into the database file and syncs both. False (and logged) when
    // it failed, or when readers of older snapshots kept it from finishing.
    bool checkpointFully();
    bool isOpen() const { return m_isOpen; }

    // The text of the last failure of open() or migrate(), for the caller's error message.
    QString lastError() const { return m_lastError; }
    // What kind of failure lastError() describes; None after a success.
    DatabaseFailure failure() const { return m_failure; }

    // Splits a migration script into statements. A statement ends on a line whose trimmed text
    // ends with ";" outside a BEGIN ... END block; whole comment lines are dropped.
    static QStringList splitStatements(const QString &script);

signals:
    void migrationApplied(int version, const QString &name);
    void migrationError(int version, const QString &error);

private:
    bool applyMigration(int version, const QString &name, const QString &script);
    void failMigration(int version, const QString &error, DatabaseFailure failure);
    bool refuse(const QString &error, DatabaseFailure failure);

    QString m_connectionName;
    QSqlDatabase m_connection;
    bool m_isOpen = false;
    QString m_lastError;
    DatabaseFailure m_failure = DatabaseFailure::None;
};
