#pragma once

#include <QString>

#include <functional>

class QObject;

// The login of a subscription whose feed asks for one, kept in the system's secret store under
// the subscription's calendar id; the stored feed address never holds it.
namespace FeedLogin {

struct Login
{
    QString user;
    QString password;
};

// Stores the login off the GUI thread, after the secret writes asked for before; `done` (may be
// empty) gets on the GUI thread whether the store took it (false when it is missing or refused).
void save(const QString &calendarId, const Login &login, std::function<void(bool stored)> done = {});
// An empty login when none is stored or the store cannot be read. Waits for the store, so it is
// not for the GUI thread.
Login load(const QString &calendarId);
// The same, read off the GUI thread and handed to `done` on the thread of `context` (not at all
// once `context` is gone).
void loadOffThread(QObject *context, const QString &calendarId, std::function<void(const Login &)> done);
// Removes the login off the GUI thread, after the secret writes asked for before.
void remove(const QString &calendarId);

} // namespace FeedLogin
