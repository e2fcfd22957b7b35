#pragma once

#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "radicalehome.h"
#include "storage/filterrulerepository.h"
#include "support/radicaleserver.h"
#include "support/storestest.h"

#include <QTest>

#include <memory>

// The base of the tests that change a series as the user does and read back what every store
// holds: the stores with filter rules, an undo stack and CalendarChanges over them, and for a
// CalDAV account the sync of one calendar with the user's "home" calendar on Radicale.
class SeriesStoresTest : public StoresTest
{
protected:
    SeriesStoresTest(QString user, QString password, QString calendarId)
        : m_user(std::move(user)), m_password(std::move(password)), m_calendarId(std::move(calendarId))
    {
    }

    // For init(), as the stores' own.
    void openStores(AccountKind kind = AccountKind::CalDav)
    {
        StoresTest::openStores(kind);
        if (QTest::currentTestFailed())
            return;
        m_filterRules = std::make_unique<FilterRuleRepository>(m_database->database());
        m_undo = std::make_unique<UndoStack>();
        m_changes = std::make_unique<CalendarChanges>(
            CalendarStores{m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get(), m_filterRules.get()},
            m_undo.get());
    }

    // For cleanup(): everything goes, the users of the database before it.
    void closeStores()
    {
        m_client.reset();
        m_changes.reset();
        m_undo.reset();
        m_filterRules.reset();
        StoresTest::closeStores();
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
