#pragma once

#include "storage/changecoalescer.h"
#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqltransaction.h"
#include "storage/storagelogging.h"

#include <QObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QtDebug>

#include <functional>
#include <memory>

// The write side that the event and task stores share: each write runs as one transaction of
// its own, or inside the caller's batch, and successful writes are announced per calendar
// through a ChangeCoalescer (one announcement per batch, naming every calendar it touched).
// `Statements` is the store's StatementCache, kept for the length of one transaction. Used on
// the thread of its Database's connection; the Database is not owned and must outlive this object.
template<typename Statements>
class AtomicWrites
{
public:
    AtomicWrites(Database *database, QObject *owner, ChangeCoalescer::EmitChange emitChange)
        : m_database(database)
        , m_coalescer(owner, std::move(emitChange))
    {
    }

    // Runs `body(Statements &)` all or nothing. Inside a batch it joins the batch, and a failure
    // fails the whole batch; a batch that has failed runs nothing more.
    template<typename Body>
    bool run(Body &&body)
    {
        if (m_batch) {
            if (m_batch->failed)
                return false;
            if (m_batch->skipRefused) {
                // Each write is a savepoint of its own: a refused one leaves nothing behind and
                // the batch goes on.
                SqlTransaction write(m_database->connection());
                return write.isActive() && body(m_batch->statements) && write.commit();
            }
            if (body(m_batch->statements))
                return true;
            m_batch->failed = true;
            return false;
        }
        Statements statements(m_database->connection());
        SqlTransaction transaction(m_database->connection());
        if (!transaction.isActive() || !body(statements))
            return false;
        return transaction.commit();
    }

    // Runs one statement with `values` bound from position 0, as run() does. On failure, `failure`
    // (when given) is logged with the driver's error.
    bool runStatement(const QString &sql, const QVariantList &values, const char *failure)
    {
        return run([&](Statements &) {
            QSqlQuery query(m_database->connection());
            query.prepare(sql);
            SqlStatements::bindValues(query, values);
            if (query.exec())
                return true;
            if (failure)
                qCWarning(lcStorage) << failure << query.lastError().text();
            return false;
        });
    }

    // Runs `writes` as one transaction: when it returns false or any write inside fails, nothing
    // of it is kept. A successful batch is announced once. Batches may nest; the outermost one
    // decides, also on the origin the announcement carries.
    // With `skipRefused`, a write that fails inside the batch is undone alone and the batch goes
    // on; only `writes` returning false or a failed commit discards the batch.
    bool runBatch(const std::function<bool()> &writes, ChangeOrigin origin = ChangeOrigin::User,
                  bool skipRefused = false)
    {
        if (m_batch) {
            if (!writes())
                m_batch->failed = true;
            return !m_batch->failed;
        }
        m_batch = std::make_unique<Batch>(m_database->connection());
        m_batch->origin = origin;
        m_batch->skipRefused = skipRefused;
        bool ok = m_batch->transaction.isActive() && writes() && !m_batch->failed;
        if (ok)
            ok = m_batch->transaction.commit();
        else
            m_batch->transaction.rollback();
        const bool changed = ok && m_batch->changed;
        const QSet<QString> calendarIds = m_batch->calendarIds;
        const ChangeOrigin batchOrigin = m_batch->origin;
        m_batch.reset();
        if (changed)
            m_coalescer.notify(calendarIds, batchOrigin);
        return ok;
    }

    // Records a successful write: announced at once (coalesced), or when the batch commits with
    // the batch's origin.
    void announce(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User)
    {
        if (m_batch) {
            ++m_changeCount;
            m_batch->changed = true;
            m_batch->calendarIds.insert(calendarId);
            return;
        }
        notifyChanged(calendarId, origin);
    }

    void notifyChanged(const QString &calendarId, ChangeOrigin origin = ChangeOrigin::User)
    {
        ++m_changeCount;
        m_coalescer.notify(calendarId, origin);
    }

    // How many writes were recorded and changes announced; it moves with each at once, before
    // the coalesced announcement.
    quint64 changeCount() const { return m_changeCount; }

private:
    struct Batch
    {
        explicit Batch(QSqlDatabase &connection)
            : statements(connection)
            , transaction(connection)
        {
        }

        Statements statements;
        SqlTransaction transaction;
        bool failed = false;
        bool skipRefused = false;
        bool changed = false;
        QSet<QString> calendarIds;
        ChangeOrigin origin = ChangeOrigin::User;
    };

    Database *m_database;
    ChangeCoalescer m_coalescer;
    std::unique_ptr<Batch> m_batch;
    quint64 m_changeCount = 0;
};
