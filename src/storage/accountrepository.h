#pragma once

#include "storage/account.h"
#include "storage/changetime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Database;

// The accounts (table `accounts`), in the user's order. Removing an account leaves a tombstone
// for the settings-bucket sync and removes all its calendars with their rows at once.
// GUI thread only.
class AccountRepository : public QObject
{
    Q_OBJECT

public:
    explicit AccountRepository(Database *database, QObject *parent = nullptr);

    QList<Account> getAll() const;
    QList<Account> getAllIncludingDeleted() const;
    std::optional<Account> getById(const QString &id) const;
    // The live account of that type and username on the same server (see sameAccountIdentity);
    // absent for an empty username.
    std::optional<Account> getByIdentity(AccountKind type, const QString &username, const QString &serverUrl,
                                         const QString &calendarHomeSet, const QString &principalUrl) const;

    bool insert(const Account &account);
    // Stamps updated_at with the current time (or keeps the record's); never revives a tombstone.
    bool update(const Account &account, ChangeTime changeTime = ChangeTime::Now);
    // Soft delete plus removal of every calendar of the account with its rows, as one unit.
    bool remove(const QString &id);
    // Deletes the row alone, tombstone or not (fails while calendars still point at it).
    // Returns how many rows went (0 or 1); -1 on failure.
    int removeRow(const QString &id);
    // Drops the row only when it is a tombstone.
    bool reapTombstone(const QString &id);
    // Makes a tombstone live again (its calendars are gone with the removal).
    bool restore(const QString &id);
    // sort_order 10, 20, 30, ... in list order, atomically.
    bool reorder(const QStringList &ids);
    // Merges CalDAV-family rows with the same type, username and server into the oldest one;
    // each merge is atomic. Returns the number of rows merged away.
    int mergeDuplicateAccounts();

signals:
    void accountsChanged();

private:
    QList<Account> select(const QString &condition, const QVariantList &values = {}) const;
    bool softDeleteWithCalendars(const QString &id);
    bool cascadeDeleteCalendars(const QString &accountId);
    bool moveCalendars(const QString &duplicateId, const QString &keeperId);

    Database *m_database;
};
