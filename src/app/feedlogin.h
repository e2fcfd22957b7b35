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

// False when the secret store is missing or refused the write.
bool save(const QString &calendarId, const Login &login);
// An empty login when none is stored or the store cannot be read. Waits for the store.
Login load(const QString &calendarId);
// The same, read off the GUI thread and handed to `done` on the thread of `context` (not at all
// once `context` is gone).
void loadOffThread(QObject *context, const QString &calendarId, std::function<void(const Login &)> done);
void remove(const QString &calendarId);

} // namespace FeedLogin
