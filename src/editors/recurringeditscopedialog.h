#pragma once

#include "app/recurringedit.h"
#include "model/event.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class CalendarChanges;

// The question which occurrences of a series a dragged change or a deletion covers: this one,
// this and the following ones, or all of them. `scope` holds the answer (a RecurringEditScope
// value) once `exec()` returns: 1..3 after Accepted, 0 after Cancel, Escape or closing.
class RecurringEditScopeDialog : public QDialog
{
    Q_OBJECT

public:
    // The title is shown as plain text.
    RecurringEditScopeDialog(const QString &eventTitle, RecurringEditKind kind, QWidget *parent = nullptr);

    int scope = 0;
};

// Asks which occurrences of the series titled `eventTitle` to delete; Cancel when cancelled.
RecurringEditScope askRecurringDeleteScope(QWidget *parent, const QString &eventTitle);

// Asks the scope question with `parent` as parent and writes the answer through the writer of
// user changes. A write that fails shows "Couldn't save the change — see log." in the status bar
// of the parent's main window; a cancelled question writes nothing.
void changeRecurringTimesAskingScope(CalendarChanges *changes, QWidget *parent, const Event &master,
                                     const QDateTime &instanceStart, const QDateTime &newStart,
                                     const std::optional<QDateTime> &newEnd);
