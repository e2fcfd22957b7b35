#include "storage/database.h"

#include "storage/textmatch.h"

#include "storage/storagelogging.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include <array>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct MigrationStep
{
    int version;
    const char *name;
    const char *resourcePath;
};

constexpr std::array<MigrationStep, Database::LatestVersion> migrationSteps = {{
    {1, "initial", ":/sql/sql/migrations/001_initial.sql"},
    {2, "event_sync", ":/sql/sql/migrations/002_event_sync.sql"},
    {3, "tasks_sync", ":/sql/sql/migrations/003_tasks_sync.sql"},
    {4, "accounts_sort_order", ":/sql/sql/migrations/004_accounts_sort_order.sql"},
    {5, "provider_event_idx", ":/sql/sql/migrations/005_provider_event_id_index.sql"},
    {6, "events_uid_unique", ":/sql/sql/migrations/006_events_uid_unique.sql"},
    {7, "tasks_dateonly_repeat", ":/sql/sql/migrations/007_tasks_dateonly_and_repeat_mode.sql"},
    {8, "accounts_soft_delete", ":/sql/sql/migrations/008_accounts_soft_delete.sql"},
    {9, "event_related_to", ":/sql/sql/migrations/009_event_related_to.sql"},
    {10, "task_reminders", ":/sql/sql/migrations/010_task_reminders.sql"},
    {11, "task_item_type", ":/sql/sql/migrations/011_task_item_type.sql"},
    {12, "reap_orphaned_calendars", ":/sql/sql/migrations/012_reap_orphaned_calendars.sql"},
    {13, "calendar_allow_tasks_override", ":/sql/sql/migrations/013_calendar_allow_tasks_override.sql"},
    {14, "local_calendars_support_tasks", ":/sql/sql/migrations/014_local_calendars_support_tasks.sql"},
    {15, "drop_sync_queue", ":/sql/sql/migrations/015_drop_sync_queue.sql"},
    {16, "calendars_soft_delete", ":/sql/sql/migrations/016_calendars_soft_delete.sql"},
}};

void appendStatement(QStringList &statements, const QString &pending)
{
    QString statement = pending.trimmed();
    if (statement.isEmpty() || statement == QLatin1String(";"))
        return;
    if (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    statement = statement.trimmed();
    if (!statement.isEmpty())
        statements.append(statement);
}

// The file's schema version when it already has a schema_version table, else 0. Reads only.
int recordedVersion(QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'"))
        || !query.next())
        return 0;
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QString newerVersionError(int version)
{
    return QStringLiteral("The database was written by a newer version of the program "
                          "(schema version %1, this program knows up to %2).")
        .arg(version)
        .arg(Database::LatestVersion);
}

// The kind of failure an SQLite error stands for, by its primary result code.
DatabaseFailure failureOf(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return DatabaseFailure::Other;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return DatabaseFailure::Locked;
    case 8: // SQLITE_READONLY
        return DatabaseFailure::ReadOnly;
    case 11: // SQLITE_CORRUPT
        return DatabaseFailure::Damaged;
    case 26: // SQLITE_NOTADB
        return DatabaseFailure::NotADatabase;
    default:
        return DatabaseFailure::Other;
    }
}

// Calendars are personal: the file and its journals are readable by the user alone. A new file
// is created empty with those rights, so the journals SQLite creates beside it inherit them.
void makePrivate(const QByteArray &path)
{
#ifdef Q_OS_UNIX
    const int created = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0)
        ::close(created);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = path + suffix;
        struct stat info;
        if (::stat(name.constData(), &info) == 0 && (info.st_mode & 077) != 0)
            ::chmod(name.constData(), info.st_mode & 0700);
    }
#else
    Q_UNUSED(path);
#endif
}

// Whether this process may write at `path` (a file, or a folder to create files in).
bool isWritable(const QByteArray &path, bool folder)
{
#ifdef Q_OS_UNIX
    return ::access(path.constData(), folder ? (W_OK | X_OK) : (R_OK | W_OK)) == 0;
#else
    Q_UNUSED(folder);
    return QFileInfo(QFile::decodeName(path)).isWritable();
#endif
}

} // namespace

Database::Database(QObject *parent)
    : Database(QLatin1String(QSqlDatabase::defaultConnection), parent)
{
}

Database::Database(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
}

Database::~Database()
{
    if (m_isOpen)
        m_connection.close();
    const QString name = m_connection.connectionName();
    m_connection = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

void Database::preferBulkWrites()
{
    QSqlQuery pragma(m_connection);
    pragma.exec(QStringLiteral("PRAGMA cache_size=-4000"));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=0"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

bool Database::checkpointFully()
{
    QSqlQuery checkpoint(m_connection);
    if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)")) || !checkpoint.next()) {
        qCWarning(lcStorage) << "Checkpoint failed:" << checkpoint.lastError().text();
        return false;
    }
    if (checkpoint.value(0).toInt() != 0) {
        qCWarning(lcStorage) << "Checkpoint left undone, the database is busy";
        return false;
    }
    return true;
}

bool Database::open(const QString &path)
{
    m_isOpen = false;
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return refuse(QStringLiteral("The folder %1 does not exist.").arg(folder), DatabaseFailure::FolderMissing);

    // SQLite opens a file it may not write read-only without a word, and a WAL file's first
    // read creates its -wal and -shm files. Refuse before either can happen.
    const QByteArray encoded = QFile::encodeName(file.absoluteFilePath());
    if (!isWritable(QFile::encodeName(folder), true))
        return refuse(QStringLiteral("The folder %1 is read-only.").arg(folder), DatabaseFailure::ReadOnly);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = encoded + suffix;
        if (QFile::exists(QFile::decodeName(name)) && !isWritable(name, false))
            return refuse(QStringLiteral("%1 is read-only.").arg(QFile::decodeName(name)), DatabaseFailure::ReadOnly);
    }
    makePrivate(encoded);

    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(path);
    if (!m_connection.open())
        return refuse(m_connection.lastError().text(), failureOf(m_connection.lastError()));

    // SQLite opens lazily: a file that is not a database, is truncated, is read-only, is held
    // by another writer or comes from a newer program only shows it at the first read and
    // write. Find out now with a real write that is rolled back, before anything (even the
    // journal mode) is kept, so the caller can report it instead of failing later.
    QSqlQuery probe(m_connection);
    QSqlError failure;
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        failure = probe.lastError();
    } else if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        failure = probe.lastError();
    } else {
        QSqlQuery version(m_connection);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
            failure = version.lastError();
        } else {
            const int userVersion = version.value(0).toInt();
            version.finish();
            if (!version.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion)))
                failure = version.lastError();
        }
        version.finish();
        probe.exec(QStringLiteral("ROLLBACK"));
    }
    QString newerError;
    if (!failure.isValid()) {
        const int version = recordedVersion(m_connection);
        if (version > LatestVersion)
            newerError = newerVersionError(version);
    }
    probe.finish();
    if (failure.isValid() || !newerError.isEmpty()) {
        m_connection.close();
        if (failure.isValid())
            return refuse(failure.text(), failureOf(failure));
        return refuse(newerError, DatabaseFailure::NewerVersion);
    }

    QSqlQuery pragma(m_connection);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // Pages are read into a bounded page cache, not through a memory map. A mapping counts each
    // page it reached as the program's memory, and more than those, since the system maps the
    // cached pages around each one read: the lookups of rows by key all over the file that
    // follow an import map nearly all of it. Five megabytes keep a year's range reads within a
    // fifth of their time through the map.
    pragma.exec(QStringLiteral("PRAGMA mmap_size=0"));
    pragma.exec(QStringLiteral("PRAGMA cache_size=-5000"));
    // Searches match text with a function of their own where the driver allows (LIKE otherwise).
    TextMatch::install(m_connection);
    makePrivate(encoded);

    m_isOpen = true;
    m_lastError.clear();
    m_failure = DatabaseFailure::None;
    return true;
}

bool Database::refuse(const QString &error, DatabaseFailure failure)
{
    m_lastError = error;
    m_failure = failure;
    qCCritical(lcStorage).noquote() << "Failed to open database:" << error;
    return false;
}

bool Database::migrate()
{
    if (!m_isOpen) {
        m_lastError = QStringLiteral("Database is not open");
        m_failure = DatabaseFailure::Other;
        qCCritical(lcStorage).noquote() << "Cannot migrate:" << m_lastError;
        return false;
    }

    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                   "version INTEGER PRIMARY KEY, "
                                   "name TEXT NOT NULL, "
                                   "applied_at TEXT NOT NULL DEFAULT (datetime('now')))"))) {
        m_lastError = query.lastError().text();
        m_failure = failureOf(query.lastError());
        qCCritical(lcStorage).noquote() << "Failed to create schema_version table:" << m_lastError;
        return false;
    }
    query.finish();

    for (const MigrationStep &step : migrationSteps) {
        const QString resourcePath = QString::fromLatin1(step.resourcePath);
        QFile file(resourcePath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QString error = QStringLiteral("Cannot read migration file: %1").arg(resourcePath);
            qCCritical(lcStorage).noquote() << error;
            failMigration(step.version, error, DatabaseFailure::Other);
            return false;
        }
        const QString script = QString::fromUtf8(file.readAll());
        if (!applyMigration(step.version, QString::fromLatin1(step.name), script))
            return false;
    }
    m_lastError.clear();
    m_failure = DatabaseFailure::None;
    return true;
}

bool Database::applyMigration(int version, const QString &name, const QString &script)
{
    // The version is read inside the write transaction: another program migrating the same
    // file holds the write lock until its step is committed, so this one waits and then sees
    // the step as done. The statements and the version row form one transaction; every step
    // of it is checked, so a version is only ever recorded and announced once its commit has
    // succeeded.
    QSqlQuery begin(m_connection);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        const QString error = begin.lastError().text();
        qCCritical(lcStorage).noquote() << "Migration" << version << "failed to begin a transaction:" << error;
        failMigration(version, error, failureOf(begin.lastError()));
        return false;
    }
    begin.finish();
    const auto rollback = [this] {
        QSqlQuery end(m_connection);
        end.exec(QStringLiteral("ROLLBACK"));
    };

    QSqlQuery current(m_connection);
    // A file whose version cannot be read is not migrated: running the first script on top of
    // an unreadable table list could only fail or, worse, build a second schema beside it.
    if (!current.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        const QString error = current.lastError().text();
        const DatabaseFailure kind = failureOf(current.lastError());
        current.finish();
        rollback();
        qCCritical(lcStorage).noquote() << "Failed to read schema version:" << error;
        m_lastError = error;
        m_failure = kind;
        return false;
    }
    const int currentVersion = current.next() ? current.value(0).toInt() : 0;
    current.finish();
    if (currentVersion > LatestVersion) {
        rollback();
        const QString error = newerVersionError(currentVersion);
        qCCritical(lcStorage).noquote() << error;
        failMigration(currentVersion, error, DatabaseFailure::NewerVersion);
        return false;
    }
    if (version <= currentVersion) {
        rollback();
        return true;
    }

    const QStringList statements = splitStatements(script);
    for (const QString &statement : statements) {
        QSqlQuery query(m_connection);
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            const DatabaseFailure kind = failureOf(query.lastError());
            qCCritical(lcStorage).noquote() << "Migration" << version << "failed:" << error
                                  << "\nStatement:" << statement.left(200);
            query.finish();
            rollback();
            failMigration(version, error, kind);
            return false;
        }
    }

    QSqlQuery record(m_connection);
    record.prepare(QStringLiteral("INSERT INTO schema_version (version, name) VALUES (?, ?)"));
    record.addBindValue(version);
    record.addBindValue(name);
    if (!record.exec()) {
        const QString error = record.lastError().text();
        const DatabaseFailure kind = failureOf(record.lastError());
        record.finish();
        rollback();
        failMigration(version, error, kind);
        return false;
    }
    record.finish();

    QSqlQuery commit(m_connection);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const QString error = commit.lastError().text();
        const DatabaseFailure kind = failureOf(commit.lastError());
        commit.finish();
        qCCritical(lcStorage).noquote() << "Migration" << version << "failed to commit:" << error;
        rollback();
        failMigration(version, error, kind);
        return false;
    }

    qCInfo(lcStorage).noquote() << "Applied migration" << version << name;
    emit migrationApplied(version, name);
    return true;
}

void Database::failMigration(int version, const QString &error, DatabaseFailure failure)
{
    m_lastError = error;
    m_failure = failure;
    emit migrationError(version, error);
}

QStringList Database::splitStatements(const QString &script)
{
    QStringList statements;
    QString pending;
    int depth = 0;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        pending += line;
        pending += QLatin1Char('\n');

        const QString upper = trimmed.toUpper();
        if (upper.contains(QLatin1String("BEGIN")))
            ++depth;
        if (upper.startsWith(QLatin1String("END")) && depth > 0)
            --depth;

        if (depth == 0 && trimmed.endsWith(QLatin1Char(';'))) {
            appendStatement(statements, pending);
            pending.clear();
        }
    }
    appendStatement(statements, pending);
    return statements;
}
