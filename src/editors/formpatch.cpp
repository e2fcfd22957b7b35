/*
 * Names the clashing parts in one question, joined by commas, and maps the pressed button to the
 * choice that partsToWrite acts on.
 */
#include "editors/formpatch.h"

#include "views/formsport.h"

#include <QCoreApplication>

ChangedElsewhereChoice askChangedElsewhere(QWidget *parent, const QStringList &labels)
{
    const QString text = QCoreApplication::translate(
        "FormPatch",
        "While this form was open, these fields were also changed elsewhere (by a sync or in another "
        "window): %1.\n\nYes: save what you entered over them.\nNo: keep what is stored now for them; "
        "your other changes are saved.\nCancel: go back to the form.")
                             .arg(labels.join(QStringLiteral(", ")));
    const QMessageBox::StandardButton answer =
        askQuestion(parent, QCoreApplication::translate("FormPatch", "Changed elsewhere"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return ChangedElsewhereChoice::KeepMine;
    if (answer == QMessageBox::No)
        return ChangedElsewhereChoice::KeepStored;
    // Cancel and every answer other than Yes or No end here, so an unclear answer writes nothing:
    // partsToWrite then returns an empty optional.
    return ChangedElsewhereChoice::BackToForm;
}
