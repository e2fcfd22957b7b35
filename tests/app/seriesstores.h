#pragma once

#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "radicalehome.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"

#include <QDateTime>
#include <QObject>
#include <QTest>

#include <memory>

// The base of the tests that change a series as the user does and read back what every store
// holds: a fresh database per test with its repositories, an undo stack and CalendarChanges over
// them, account "acc", and for a CalDAV account the sync of one calendar with the user's "home"
// calendar on Radicale.
class SeriesStoresTest : public QObject
{
protected:
    SeriesStoresTest(QString user, QString password, QString calendarId)
        : m_user(std::move(user)), m_password(std::move(password)), m_calendarId(std::move(calendarId))
    {
    }

    // For init(): fails the test when the database or the account cannot be made.
    void openStores(AccountKind kind = AccountKind::CalDav)
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        m_accounts = std::make_unique<AccountRepository>(m_database->database());
        m_calendars = std::make_unique<CalendarRepository>(m_database->database());
        m_events = std::make_unique<EventRepository>(m_database->database());
        m_tasks = std::make_unique<TaskRepository>(m_database->database());
        m_filterRules = std::make_unique<FilterRuleRepository>(m_database->database());
        m_undo = std::make_unique<UndoStack>();
        m_changes = std::make_unique<CalendarChanges>(
            CalendarStores{m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get(), m_filterRules.get()},
            m_undo.get());
        Account account;
        account.id = QStringLiteral("acc");
        account.name = kind == AccountKind::CalDav ? QStringLiteral("Server") : QStringLiteral("Local");
        account.type = kind;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(account));
    }

    // For cleanup(): everything goes, the users of the database before it.
    void closeStores()
    {
        m_client.reset();
        m_changes.reset();
        m_undo.reset();
        m_filterRules.reset();
        m_tasks.reset();
        m_events.reset();
        m_calendars.reset();
        m_accounts.reset();
        m_database.reset();
        m_radicale.reset();
    }

    // False (the test skipped or failed) when Radicale is missing or did not start.
    bool startRadicale()
    {
        m_radicale = startRadicaleWithHome(m_user, m_password);
        return m_radicale != nullptr;
    }

    void addCalendar() { QVERIFY(m_calendars->insert(homeCalendar(*m_radicale, m_user, m_calendarId))); }

    // One sync of the calendar with Radicale; true when it completed.
    bool sync()
    {
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(CalDavSyncStores{
                m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get()});
        }
        return syncWithRadicale(*m_client, *m_calendars->getById(m_calendarId), m_user, m_password);
    }

    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<AccountRepository> m_accounts;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<TaskRepository> m_tasks;
    std::unique_ptr<FilterRuleRepository> m_filterRules;
    std::unique_ptr<UndoStack> m_undo;
    std::unique_ptr<CalendarChanges> m_changes;
    std::unique_ptr<CalDavSyncClient> m_client;
    std::unique_ptr<RadicaleServer> m_radicale;

private:
    QString m_user;
    QString m_password;
    QString m_calendarId;
};
