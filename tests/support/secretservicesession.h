#pragma once

#include <QString>
#include <QStringList>

// Runs this test binary again inside a private D-Bus session with an unlocked
// gnome-keyring-daemon, so that tests also run against the real Secret Service. In that child
// `inSecretServiceSession()` is true. The parent gets the outcome: Passed, Skipped (with the
// reason: a tool is missing or the daemon did not come up) or Failed (with the child's output).
namespace SecretServiceSession {

bool inSecretServiceSession();

struct Outcome
{
    enum Result { Passed, Skipped, Failed } result = Failed;
    QString details;
};

// `functions` limits the child run to these test functions (empty: all).
Outcome runChild(const QStringList &functions = {});

} // namespace SecretServiceSession
