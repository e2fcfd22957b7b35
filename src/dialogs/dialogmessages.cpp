/*
 * Shows a message through the replaceable handler when one is set, and otherwise in a modal
 * plain-text box that blocks until it is closed.
 */
#include "dialogs/dialogmessages.h"

namespace DialogMessages {

Handler &handler()
{
    static Handler current;
    return current;
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (const Handler &current = handler()) {
        current(parent, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace DialogMessages
