#pragma once

#include <QString>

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
// An empty login when none is stored or the store cannot be read.
Login load(const QString &calendarId);
void remove(const QString &calendarId);

} // namespace FeedLogin
