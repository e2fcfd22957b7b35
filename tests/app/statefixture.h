#pragma once

#include "account/client.h"
#include "app/appstate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// An initialised AppState over a database in a folder of its own. Only one may be alive at a
// time (the database is Qt's default connection). `reopen` starts a new state over the same
// file, as a restart of the program would.
class StateFixture
{
    QTemporaryDir m_folder; // declared first: outlives the state

public:
    StateFixture()
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(m_folder.path()));
    }

    AppState *open()
    {
        state.reset();
        state = std::make_unique<AppState>();
        initialized = state->initialize();
        // The stored sign-in is read off the GUI thread; tests start from its decision.
        if (initialized && !QTest::qWaitFor([this] {
                return state->accountClient->authClient()->state() != VelAccount::AuthState::Unknown;
            })) {
            qWarning("the stored sign-in was not decided in time");
        }
        return state.get();
    }

    AppState *reopen() { return open(); }

    QString folder() const { return m_folder.path(); }

    std::unique_ptr<AppState> state;
    bool initialized = false;
};
