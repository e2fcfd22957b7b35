#pragma once

#include "model/task.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class AccountRepository;
class CalendarRepository;
class DateTimePicker;
class PreferencesRepository;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// What the task form reads, writes through and asks with. The stores are not owned and must
// outlive the form. The writer entries return the id of the row written, empty when nothing was
// stored (nothing changed then).
struct TaskFormParts
{
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    PreferencesRepository *preferences = nullptr;
    // Qt day (1 Monday .. 7 Sunday) the pickers and the recurrence editor start weeks on.
    int firstDayOfWeek = 1;
    // The user's clock pattern of the time fields ("HH:mm" or "h:mm AP").
    QString timeFormat = QStringLiteral("h:mm AP");
    // Stores a new task made from `draft`.
    std::function<QString(const Task &draft)> addTask;
    // Writes an edit of a stored task: `edit` is applied to the row as stored at that moment; a
    // changed calendar moves the task with its subtasks, a row gone meanwhile is stored anew.
    std::function<QString(const QString &taskId, const std::function<void(Task &)> &edit)> saveTask;
    // The task as stored now, none when it is gone; a save compares it with the task the form
    // loaded to find what was changed elsewhere meanwhile. Empty: nothing is compared.
    std::function<std::optional<Task>(const QString &taskId)> storedTask;
    // The current local time; empty: the system clock.
    std::function<QDateTime()> now;
    // A message box with an OK button, text shown as plain text; empty: a modal QMessageBox.
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>
        showMessage;
};

// Which of the two kinds of task the form shows: a to-do, or a reminder (a to-do that nudges the
// user at its due time and is listed in the reminders pane).
enum class TaskItemType { Task, Reminder };

// The modal form that creates a task (no `task`) or edits a stored one. Nothing is written before
// OK; OK checks the input and stores the task through the parts' writer. An edit writes only the
// parts the user changed, over the row as stored at save time; a part also changed elsewhere
// meanwhile is the user's choice. GUI thread only.
class TaskFormDialog : public QDialog
{
    Q_OBJECT

public:
    TaskFormDialog(const TaskFormParts &parts, const std::optional<Task> &task, QWidget *parent = nullptr);
    ~TaskFormDialog() override;

    // Presets for a new item, called before exec(); an edited task keeps its own type and parent.
    void setItemType(TaskItemType itemType);
    // A non-empty uid makes the new task a subtask of that task; the calendar list is then locked
    // and the form is titled with the parent's title (shortened to one line).
    void setParentTaskUid(const QString &parentUid, const QString &parentTitle);
    // Selects the calendar of this id when it is listed; otherwise nothing changes.
    void setCalendarId(const QString &calendarId);

    // The text of a reminder offset of `minutes` before the due time.
    static QString reminderOffsetLabel(int minutes);

private:
    void buildUi();
    void populateCalendars();
    void loadTask(const Task &task);
    void addReminder();
    void removeReminder(int minutes);
    void rebuildReminderRows();
    void editRecurrence();
    void refreshRepeatButton();
    void applyReminderLayout();
    void save();

    bool isEditMode() const { return editedTask.has_value(); }
    QDateTime currentTime() const;
    void message(QMessageBox::Icon icon, const QString &title, const QString &text);
    // Tells the user that `text` in a date or time field names no date or time.
    void tellUnreadable(const QString &text);
    // Copies what the form shows into `task` (a new draft or the row as stored at save time).
    // The priority and the completion the user left as loaded stay as `task` holds them when
    // they differ from the loaded task's.
    void applyForm(Task &task, const QDateTime &nowUtc) const;
    // Whether the user changed the priority bucket, resp. the completed box, from what the form
    // showed of the loaded task.
    bool isPriorityTouched() const;
    bool isCompletionTouched() const;
    QList<Reminder> remindersFor(const Task &stored) const;

    TaskFormParts parts;
    std::optional<Task> editedTask;
    QLabel *headerLabel = nullptr;
    QLabel *subtitleLabel = nullptr;
    QFormLayout *formLayout = nullptr;
    QWidget *startRow = nullptr;
    QWidget *dueRow = nullptr;
    QWidget *remindersRow = nullptr;
    bool reminderLayoutApplied = false;
    std::optional<TaskItemType> itemTypePreset;
    QLineEdit *titleEdit = nullptr;
    QComboBox *calendarCombo = nullptr;
    QCheckBox *startCheck = nullptr;
    DateTimePicker *startPicker = nullptr;
    QCheckBox *dueCheck = nullptr;
    DateTimePicker *duePicker = nullptr;
    QComboBox *priorityCombo = nullptr;
    QCheckBox *completedCheck = nullptr;
    QPushButton *repeatButton = nullptr;
    QString recurrenceRule;
    QComboBox *repeatModeCombo = nullptr;
    QString repeatMode = QStringLiteral("fromDueDate");
    QLineEdit *categoriesEdit = nullptr;
    QPlainTextEdit *notesEdit = nullptr;
    QComboBox *reminderPresetCombo = nullptr;
    QVBoxLayout *reminderRowsLayout = nullptr;
    QList<int> reminderMinutes;
    QString parentTaskUidPreset;
    QPushButton *okButton = nullptr;
};
