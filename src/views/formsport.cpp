/*
 * Holds the one set of callbacks through which views ask questions, show messages and run context
 * menus, and fills those three entries with real Qt dialogs. The wrappers look the entry up at
 * each call, so a callback replaced later takes effect at once.
 */
#include "views/formsport.h"

#include <QMenu>

namespace {

FormsPort makeDefaultPort()
{
    FormsPort port;
    port.question = [](QWidget *parent, const QString &title, const QString &text,
                       QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
        QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
        // By default Qt guesses the format, and text that looks like markup would be rendered.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(defaultButton);
        return QMessageBox::StandardButton(box.exec());
    };
    port.information = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    port.execMenu = [](QMenu *menu, const QPoint &globalPos) { return menu->exec(globalPos); };
    return port;
}

} // namespace

FormsPort &formsPort()
{
    // Built on the first call; callers get a reference, so an assignment changes the port for the
    // whole process.
    static FormsPort port = makeDefaultPort();
    return port;
}

QMessageBox::StandardButton askQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    const FormsPort &port = formsPort();
    // Calling an empty std::function throws, hence the test.
    if (!port.question)
        return QMessageBox::NoButton;
    return port.question(parent, title, text, buttons, defaultButton);
}

QAction *execMenu(QMenu *menu, const QPoint &globalPos)
{
    const FormsPort &port = formsPort();
    return port.execMenu ? port.execMenu(menu, globalPos) : nullptr;
}

void showInformation(QWidget *parent, const QString &title, const QString &text)
{
    const FormsPort &port = formsPort();
    if (port.information)
        port.information(parent, title, text);
}
