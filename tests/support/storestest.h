#pragma once

#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/tempdatabase.h"

#include <QDateTime>
#include <QObject>
#include <QTest>

#include <memory>

// The base of the tests that sync or change an account's calendars and read back what the stores
// hold: a fresh database per test with the repositories of accounts, calendars, events and tasks,
// and account "acc".
class StoresTest : public QObject
{
protected:
    // For init(): fails the test when the database or the account cannot be made.
    void openStores(AccountKind kind = AccountKind::CalDav)
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_database->database());
        m_calendars = std::make_unique<CalendarRepository>(m_database->database());
        m_events = std::make_unique<EventRepository>(m_database->database());
        m_tasks = std::make_unique<TaskRepository>(m_database->database());
        Account account;
        account.id = QStringLiteral("acc");
        account.name = kind == AccountKind::CalDav ? QStringLiteral("Server") : QStringLiteral("Local");
        account.type = kind;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(account));
    }

    // For cleanup(), after whatever uses the stores is gone.
    void closeStores()
    {
        m_tasks.reset();
        m_events.reset();
        m_calendars.reset();
        m_accounts.reset();
        m_database.reset();
    }

    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<TaskRepository> m_tasks;
};
