/*
 * Builds a message box from the two addresses, runs it and turns the button that closed it into a
 * choice. Anything but the continue button counts as signing out.
 */
#include "dialogs/serviceuserquestion.h"

#include <QMessageBox>
#include <QPushButton>

ServiceUserChoice ServiceUserQuestion::ask(QWidget *parent, const QString &earlierEmail, const QString &newEmail)
{
    const QString earlier = earlierEmail.isEmpty() ? tr("another account") : earlierEmail;
    // Each sentence is filled by one two-argument arg() call, so a "%2" inside an address is not
    // replaced.
    const QString text =
        tr("You signed in to Velmora as %1, but the Velmora calendars on this computer belong to %2.").arg(newEmail, earlier)
        + QStringLiteral("\n\n")
        + tr("Continue as %1 removes the Velmora calendars of %2 and the events of your Personal calendar from this "
             "computer, then syncs the calendars of %1. Sign out keeps everything as it is.")
              .arg(newEmail, earlier);
    QMessageBox box(QMessageBox::Question, tr("Another Velmora Account"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // A button text reads "&" as a mnemonic mark.
    QString buttonEmail = newEmail;
    // Done on a copy, for the button only: "a&b" becomes "a&&b" and shows one "&".
    buttonEmail.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QPushButton *continueButton = box.addButton(tr("Continue as %1").arg(buttonEmail), QMessageBox::AcceptRole);
    QPushButton *signOutButton = box.addButton(tr("Sign out"), QMessageBox::RejectRole);
    // Enter on the freshly opened box and Escape both sign out.
    box.setDefaultButton(signOutButton);
    box.setEscapeButton(signOutButton);
    box.exec();
    return box.clickedButton() == continueButton ? ServiceUserChoice::ContinueAsNewUser : ServiceUserChoice::SignOut;
}
