#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The information, warning and error boxes of the dialogs, shown modally with their text as plain
// text (names and reasons may come from a server). Tests replace the handler to read the
// messages instead of answering a modal box. GUI thread only.
namespace DialogMessages {

using Handler = std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>;

// The handler in use; assigning an empty one restores the modal box.
Handler &handler();

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
inline void information(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Information, title, text);
}
inline void warning(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Warning, title, text);
}
inline void critical(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Critical, title, text);
}

} // namespace DialogMessages
