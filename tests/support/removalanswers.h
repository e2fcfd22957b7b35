#pragma once

#include "support/modalscript.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

// The answers a user gives before something goes for good, as steps of a ModalScript.
namespace RemovalAnswers {

// Types `typed` into the "Are you sure?" dialog and presses "Delete Permanently".
inline ModalScript::Step typedDelete(const QString &typed = QStringLiteral("DELETE"))
{
    return [typed] {
        auto *sure = ModalScript::modal<QDialog>();
        if (!sure || sure->windowTitle() != u"Are you sure?")
            return false;
        sure->findChild<QLineEdit *>()->setText(typed);
        return ModalScript::click(sure, QStringLiteral("Delete Permanently"));
    };
}

// Answers a calendar's removal: "Delete" in the box that names what goes (its text into
// `asked` when given), then DELETE typed.
inline ModalScript &removeCalendar(ModalScript &script, QString *asked = nullptr)
{
    return script
        .then([asked] {
            auto *box = ModalScript::modal<QMessageBox>();
            if (!box)
                return false;
            if (asked)
                *asked = box->text();
            return ModalScript::click(box, QStringLiteral("Delete"));
        })
        .then(typedDelete());
}

} // namespace RemovalAnswers
