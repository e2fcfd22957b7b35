#include "storage/preferencesrepository.h"

#include "storage/database.h"
#include "storage/sqltransaction.h"
#include "storage/statementcache.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A form's OK stores the calendar it saved to, so the write is prepared once.
enum Statement { SetValue, StatementCount };

} // namespace

struct PreferencesRepository::Statements : KeptStatements<StatementCount>
{
};

PreferencesRepository::PreferencesRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_statements(std::make_unique<Statements>())
{
}

PreferencesRepository::~PreferencesRepository() = default;

std::optional<QString> PreferencesRepository::get(const QString &key) const
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

QString PreferencesRepository::get(const QString &key, const QString &defaultValue) const
{
    return get(key).value_or(defaultValue);
}

bool PreferencesRepository::getBool(const QString &key, bool defaultValue) const
{
    const std::optional<QString> value = get(key);
    if (!value)
        return defaultValue;
    return *value == QLatin1String("1") || *value == QLatin1String("true");
}

int PreferencesRepository::getInt(const QString &key, int defaultValue) const
{
    const std::optional<QString> value = get(key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool PreferencesRepository::set(const QString &key, const QString &value)
{
    if (!write(key, value, nullptr))
        return false;
    emit changed(key);
    return true;
}

bool PreferencesRepository::setWithoutWaiting(const QString &key, const QString &value)
{
    if (get(key) == (value.isNull() ? QStringLiteral("") : value))
        return true;
    // The busy wait is the connection's; it is put back as it was once the write is done.
    QSqlQuery pragma(m_database->connection());
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout")) || !pragma.next())
        return false;
    const int busyTimeoutMs = pragma.value(0).toInt();
    pragma.finish();
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return false;
    const bool written = write(key, value, nullptr);
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs)))
        qCWarning(lcStorage) << "Could not put the busy wait back:" << pragma.lastError().text();
    if (!written)
        return false;
    emit changed(key);
    return true;
}

bool PreferencesRepository::setValues(const QList<std::pair<QString, QString>> &values, QString *error)
{
    SqlTransaction transaction(m_database->connection());
    bool written = transaction.isActive();
    QString reason = transaction.error();
    for (qsizetype i = 0; written && i < values.size(); ++i)
        written = write(values.at(i).first, values.at(i).second, &reason);
    if (written && !transaction.commit()) {
        written = false;
        reason = transaction.error();
    }
    if (!written) {
        if (error)
            *error = reason;
        return false;
    }
    for (const auto &[key, value] : values)
        emit changed(key);
    return true;
}

bool PreferencesRepository::write(const QString &key, const QString &value, QString *error)
{
    // A value set again as it is writes nothing, so it costs no commit to the disk.
    QSqlError prepareError;
    QSqlQuery *query = m_statements->prepared(m_database->connection(), SetValue,
                                              QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?) "
                                                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value "
                                                             "WHERE value IS NOT excluded.value"),
                                              &prepareError);
    if (!query) {
        if (error)
            *error = prepareError.text();
        return false;
    }
    query->bindValue(0, key);
    // A null text would violate NOT NULL; a preference set to "nothing" is the empty text.
    query->bindValue(1, value.isNull() ? QStringLiteral("") : value);
    if (!query->exec()) {
        if (error)
            *error = query->lastError().text();
        m_statements->forget(SetValue);
        return false;
    }
    return true;
}

void PreferencesRepository::setBool(const QString &key, bool value)
{
    set(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void PreferencesRepository::setInt(const QString &key, int value)
{
    set(key, QString::number(value));
}

bool PreferencesRepository::remove(const QString &key)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("DELETE FROM settings WHERE key = ?"));
    query.addBindValue(key);
    return query.exec();
}
