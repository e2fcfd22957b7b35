#pragma once

#include <QPushButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLatin1String>
#include <QtGlobal>

// The child widget of this object name; a missing one ends the test run, since every later step
// would only fail on a null pointer.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Clicks the OK button of the dialog's button box.
inline void pressOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}
