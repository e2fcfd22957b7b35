#include "support/tempdatabase.h"

#include "storage/database.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

bool runOn(QSqlQuery &query, const QString &statement, const QVariantList &values, QString *error)
{
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = ok && query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text() + QStringLiteral(" in: ") + statement;
    return ok;
}

bool runStatement(QSqlDatabase &connection, const QString &statement, const QVariantList &values,
                  QString *error)
{
    QSqlQuery query(connection);
    return runOn(query, statement, values, error);
}

} // namespace

namespace {

// A migrated file built once per process; every TempDatabase starts from a copy of it, which
// is much quicker than running the sixteen migrations (each with its own commit) every time.
QString migratedTemplate()
{
    static QTemporaryDir folder;
    static QString path;
    if (path.isEmpty() && folder.isValid()) {
        const QString candidate = folder.filePath(QStringLiteral("template.db"));
        Database database;
        if (database.open(candidate) && database.migrate())
            path = candidate;
    }
    return path;
}

} // namespace

TempDatabase::TempDatabase()
{
    const QString source = migratedTemplate();
    if (!source.isEmpty() && m_dir.isValid())
        QFile::copy(source, path());
    m_database = std::make_unique<Database>();
    m_valid = m_dir.isValid() && m_database->open(path()) && m_database->migrate();
    if (!m_valid)
        qWarning() << "TempDatabase could not be prepared:" << m_database->lastError();
}

TempDatabase::~TempDatabase() = default;

QString TempDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("calendar.db"));
}

QSqlDatabase &TempDatabase::connection()
{
    return m_database->connection();
}

bool TempDatabase::exec(const QString &statement, const QVariantList &values)
{
    QString error;
    if (runStatement(connection(), statement, values, &error))
        return true;
    qWarning().noquote() << "TempDatabase::exec failed:" << error;
    return false;
}

QVariant TempDatabase::scalar(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(connection());
    QString error;
    if (!runOn(query, statement, values, &error)) {
        qWarning().noquote() << "TempDatabase::scalar failed:" << error;
        return {};
    }
    return query.next() ? query.value(0) : QVariant();
}

namespace TestSql {

bool buildAtVersion(const QString &path, int version, QString *error)
{
    const QString connectionName = QStringLiteral("build-at-version");
    bool ok = true;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(path);
        ok = connection.open();
        if (!ok && error)
            *error = connection.lastError().text();
        if (ok)
            ok = runStatement(connection, QStringLiteral("PRAGMA synchronous=OFF"), {}, error)
                 && runStatement(connection, QStringLiteral("PRAGMA foreign_keys=ON"), {}, error)
                 && runStatement(connection,
                                 QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                                "version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                                                "applied_at TEXT NOT NULL DEFAULT (datetime('now')))"),
                                 {}, error);

        QStringList scripts = QDir(QStringLiteral(":/sql/sql/migrations")).entryList(QDir::Files, QDir::Name);
        for (int i = 0; ok && i < version && i < scripts.size(); ++i) {
            QFile file(QStringLiteral(":/sql/sql/migrations/") + scripts.at(i));
            ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
            if (!ok) {
                if (error)
                    *error = QStringLiteral("cannot read ") + file.fileName();
                break;
            }
            ok = connection.transaction();
            const QStringList statements = Database::splitStatements(QString::fromUtf8(file.readAll()));
            for (const QString &statement : statements) {
                ok = ok && runStatement(connection, statement, {}, error);
            }
            ok = ok && runStatement(connection,
                                    QStringLiteral("INSERT INTO schema_version (version, name) VALUES (?, ?)"),
                                    {i + 1, scripts.at(i).mid(4).chopped(4)}, error);
            ok = ok ? connection.commit() : (connection.rollback(), false);
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

} // namespace TestSql
