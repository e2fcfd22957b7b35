#include "storage/database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include <array>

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

} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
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

bool Database::open(const QString &path)
{
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                             QLatin1String(QSqlDatabase::defaultConnection));
    m_connection.setDatabaseName(path);
    if (!m_connection.open()) {
        m_lastError = m_connection.lastError().text();
        qCritical().noquote() << "Failed to open database:" << m_lastError;
        return false;
    }

    // SQLite opens lazily: a file that is not a database, is truncated, is read-only, is held
    // by another writer or comes from a newer program only shows it at the first read and
    // write. Find out now, before anything (even the journal mode) is written, so the caller
    // can report it instead of failing later.
    QSqlQuery probe(m_connection);
    QString failure;
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        failure = probe.lastError().text();
    else if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE")))
        failure = probe.lastError().text();
    else
        probe.exec(QStringLiteral("ROLLBACK"));
    if (failure.isEmpty()) {
        const int version = recordedVersion(m_connection);
        if (version > LatestVersion)
            failure = newerVersionError(version);
    }
    probe.finish();
    if (!failure.isEmpty()) {
        m_lastError = failure;
        qCritical().noquote() << "Failed to open database:" << failure;
        m_connection.close();
        return false;
    }

    QSqlQuery pragma(m_connection);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));

    m_isOpen = true;
    m_lastError.clear();
    return true;
}

bool Database::migrate()
{
    if (!m_isOpen) {
        m_lastError = QStringLiteral("Database is not open");
        qCritical().noquote() << "Cannot migrate:" << m_lastError;
        return false;
    }

    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                   "version INTEGER PRIMARY KEY, "
                                   "name TEXT NOT NULL, "
                                   "applied_at TEXT NOT NULL DEFAULT (datetime('now')))"))) {
        m_lastError = query.lastError().text();
        qCritical().noquote() << "Failed to create schema_version table:" << m_lastError;
        return false;
    }

    // A file whose version cannot be read is not migrated: running the first script on top of
    // an unreadable table list could only fail or, worse, build a second schema beside it.
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        m_lastError = query.lastError().text();
        qCritical().noquote() << "Failed to read schema version:" << m_lastError;
        return false;
    }
    const int currentVersion = query.next() ? query.value(0).toInt() : 0;
    query.finish();

    if (currentVersion > LatestVersion) {
        m_lastError = newerVersionError(currentVersion);
        qCritical().noquote() << m_lastError;
        emit migrationError(currentVersion, m_lastError);
        return false;
    }

    for (const MigrationStep &step : migrationSteps) {
        if (step.version <= currentVersion)
            continue;
        const QString resourcePath = QString::fromLatin1(step.resourcePath);
        QFile file(resourcePath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QString error = QStringLiteral("Cannot read migration file: %1").arg(resourcePath);
            qCritical().noquote() << error;
            failMigration(step.version, error);
            return false;
        }
        const QString script = QString::fromUtf8(file.readAll());
        if (!applyMigration(step.version, QString::fromLatin1(step.name), script))
            return false;
    }
    m_lastError.clear();
    return true;
}

bool Database::applyMigration(int version, const QString &name, const QString &script)
{
    // The statements and the version row form one transaction. Every step of it is checked,
    // so a version is only ever recorded and announced once its commit has succeeded.
    if (!m_connection.transaction()) {
        const QString error = m_connection.lastError().text();
        qCritical().noquote() << "Migration" << version << "failed to begin a transaction:" << error;
        failMigration(version, error);
        return false;
    }

    const QStringList statements = splitStatements(script);
    for (const QString &statement : statements) {
        QSqlQuery query(m_connection);
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            qCritical().noquote() << "Migration" << version << "failed:" << error
                                  << "\nStatement:" << statement.left(200);
            query.finish();
            m_connection.rollback();
            failMigration(version, error);
            return false;
        }
    }

    QSqlQuery record(m_connection);
    record.prepare(QStringLiteral("INSERT INTO schema_version (version, name) VALUES (?, ?)"));
    record.addBindValue(version);
    record.addBindValue(name);
    if (!record.exec()) {
        const QString error = record.lastError().text();
        record.finish();
        m_connection.rollback();
        failMigration(version, error);
        return false;
    }
    record.finish();

    if (!m_connection.commit()) {
        const QString error = m_connection.lastError().text();
        qCritical().noquote() << "Migration" << version << "failed to commit:" << error;
        m_connection.rollback();
        failMigration(version, error);
        return false;
    }

    qInfo().noquote() << "Applied migration" << version << name;
    emit migrationApplied(version, name);
    return true;
}

void Database::failMigration(int version, const QString &error)
{
    m_lastError = error;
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
