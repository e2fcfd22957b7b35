#pragma once

#include <QObject>
#include <QString>

#include <QList>

#include <memory>
#include <optional>
#include <utility>

class Database;

// The user's preferences and one-time markers as key/value rows of `settings`, read through
// typed getters with defaults. No cache: every get is a query. GUI thread only.
class PreferencesRepository : public QObject
{
    Q_OBJECT

public:
    explicit PreferencesRepository(Database *database, QObject *parent = nullptr);
    ~PreferencesRepository() override;

    std::optional<QString> get(const QString &key) const;
    QString get(const QString &key, const QString &defaultValue) const;
    // True exactly for the stored texts "1" and "true".
    bool getBool(const QString &key, bool defaultValue) const;
    // The default when there is no row or the text is not a base-10 integer.
    int getInt(const QString &key, int defaultValue) const;

    // Inserts or replaces the value and emits changed(key); false when the write failed.
    bool set(const QString &key, const QString &value);
    // Writes every key and value as one transaction, all or none, and then emits changed() for
    // each key. False when nothing was stored; `error` (when given) then says why.
    bool setValues(const QList<std::pair<QString, QString>> &values, QString *error = nullptr);
    // As set(), for a write that follows one the user already waited for: a value stored as it is
    // writes nothing, and while another connection holds the file's write lock it gives up at
    // once (false) instead of waiting for the lock again, so that one action waits once.
    bool setWithoutWaiting(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInt(const QString &key, int value);
    // True when the statement ran, whether or not the key existed. Emits nothing.
    bool remove(const QString &key);

signals:
    void changed(const QString &key);

private:
    bool write(const QString &key, const QString &value, QString *error);

    struct Statements;

    Database *m_database;
    std::unique_ptr<Statements> m_statements;
};
