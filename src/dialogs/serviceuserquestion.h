#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The answer to the question asked when another user signs in to Velmora on a computer that
// holds an earlier user's service calendars.
enum class ServiceUserChoice {
    ContinueAsNewUser, // the earlier user's service calendars go, then the new user's sync
    SignOut,           // everything stays as it is, signed out
};

// The question itself: modal over `parent`, naming both e-mail addresses (as plain text).
// Closing the box signs out: nothing is removed without the user's yes.
class ServiceUserQuestion
{
    Q_DECLARE_TR_FUNCTIONS(ServiceUserQuestion)

public:
    static ServiceUserChoice ask(QWidget *parent, const QString &earlierEmail, const QString &newEmail);
};
