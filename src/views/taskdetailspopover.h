#pragma once

#include "model/task.h"
#include "views/viewactioncontext.h"

#include <QDate>
#include <QFrame>

class TaskRepository;
class QLabel;
class QPushButton;

// The read-only card of one task or reminder item, built like the event popover, with Edit, Add
// Subtask, the completion toggle and Delete. At most one is open at a time (independent of the
// event popover); it deletes itself on close. Reads and writes through the tasks, events,
// calendars and accounts of its context, which must be set.
class TaskDetailsPopover : public QFrame
{
    Q_OBJECT

public:
    TaskDetailsPopover(const ViewActionContext &context, const Task &task, QWidget *parent = nullptr);
    ~TaskDetailsPopover() override;

    QLabel *titleLabel() const { return m_title; }
    QLabel *startLabel() const { return m_start; }
    QLabel *dueLabel() const { return m_due; }
    QLabel *calendarLabel() const { return m_calendar; }
    QLabel *priorityLabel() const { return m_priority; }
    QLabel *notesLabel() const { return m_notes; }
    QLabel *categoriesLabel() const { return m_categories; }
    QLabel *linkedEventsLabel() const { return m_linkedEvents; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *addSubtaskButton() const { return m_addSubtaskButton; }
    QPushButton *toggleButton() const { return m_toggleButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    bool isShownOverdue() const { return m_overdue; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void populate();
    void onEdit();
    void onAddSubtask();
    void onToggle();
    void onDelete();

    ViewActionContext m_context;
    Task m_task;
    QLabel *m_title = nullptr;
    QLabel *m_start = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_calendar = nullptr;
    QLabel *m_priority = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_categories = nullptr;
    QLabel *m_linkedEvents = nullptr;
    QString m_linkedEventId;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_addSubtaskButton = nullptr;
    QPushButton *m_toggleButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    bool m_overdue = false;
};

// The stored, not deleted row of a task id; none when it is gone or a tombstone.
std::optional<Task> liveStoredTask(TaskRepository &tasks, const QString &taskId);
// Closes the open task popover, if any.
void closeTaskPopover();
// The calendar date a task's start or due value belongs to: its stored date when it is date-only,
// else its local date.
QDate taskValueDate(const QDateTime &value, bool dateOnly);
// "Today", "Tomorrow", "Yesterday" or the long date, then "  ·  " and the time in the clock
// pattern for a timed value that is not at midnight (`localWallTimeText`: named by its pass where
// the clock shows it twice).
QString taskDateText(const QDateTime &value, bool dateOnly, const QDate &today = QDate::currentDate(),
                     const QString &timeFormat = QStringLiteral("h:mm AP"));
// True for a task with a due date before today that is neither completed nor cancelled.
bool isTaskOverdue(const Task &task, const QDate &today = QDate::currentDate());
