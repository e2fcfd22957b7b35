/*
 * Builds and runs the form that creates or edits a task, a reminder or a subtask. The constructor
 * lays out the widgets, fills the calendar list and then loads the task, in that order, because
 * loading selects entries that must already exist. Reminder offsets, the recurrence rule and the
 * repeat mode live in fields beside the widgets, while the other values are read from the widgets
 * on saving. `save()` checks the input, lets `applyForm()` lay the form over a task and hands the
 * result to the callbacks in `parts`. For an existing task it writes a set of changed parts over
 * the row as it is stored at that moment.
 */
#include "editors/taskformdialog.h"

#include "app/calendarlabel.h"
#include "app/defaultcalendar.h"
#include "editors/formpatch.h"
#include "editors/recurrenceeditdialog.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/localday.h"
#include "model/recurrencetext.h"
#include "model/ruleuntil.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/preferencesrepository.h"
#include "theme/formscrollarea.h"
#include "theme/screenfit.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/datetimepicker.h"
#include "views/taskdetailspopover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kReminderType = QStringLiteral("reminder");
const QString kCompleted = QStringLiteral("completed");

// The bucket a stored priority shows in: 0 none, 1 high, 5 medium, 9 low.
int priorityBucket(int priority)
{
    // A stored 2 shows as high (1), a 4 as medium (5) and a 7 as low (9). `loadTask()` looks the
    // result up in the item data of `priorityCombo`, so the values here and there must stay the
    // same. Negative values count as none.
    if (priority <= 0)
        return 0;
    if (priority <= 3)
        return 1;
    if (priority <= 6)
        return 5;
    return 9;
}

// What a picker shows of a stored task date: a date-only value is the date it names (held at
// midnight UTC), shown on that date in every zone; a timed one is its local time.
QDateTime pickerValue(const QDateTime &stored, bool dateOnly)
{
    // The date is taken in UTC before it becomes a local day. Converting to local time first would
    // lose a day west of UTC: midnight UTC on 10 May is 19:00 on 9 May at UTC-5.
    if (dateOnly)
        return localDayStart(stored.toUTC().date());
    return stored.toLocalTime();
}

// The stored value of a picked date: a date-only one at midnight UTC of the picked date; a timed
// one the instant it names, in UTC, so that it stays put when the machine's zone changes. A timed
// value the picker shows as it was stored (`stored`) stays as stored: saving it unchanged never
// moves it, nor pins a floating time to this zone.
QDateTime storedValue(const DateTimePicker *picker, bool dateOnly, const std::optional<QDateTime> &stored,
                      bool storedDateOnly)
{
    if (dateOnly)
        return allDayValue(picker->date(), Qt::UTC);
    // A stored date-only value is left out here: its midnight is a way of holding a date, not a
    // time that could have been kept unchanged.
    if (stored && stored->isValid() && !storedDateOnly) {
        // The picker shows whole minutes.
        const QDateTime shown = pickerValue(*stored, false);
        const QTime picked = picker->time();
        // A stored 14:05:30 shows as 14:05; left alone, it is returned with its 30 seconds.
        // Picking 14:06 fails the test and takes the conversion below.
        if (shown.date() == picker->date() && shown.time().hour() == picked.hour()
            && shown.time().minute() == picked.minute())
            return *stored;
    }
    return picker->dateTime().toUTC();
}

// A form layout keeps label and field as separate widgets, so hiding the field alone would leave
// its label behind. A row without a label just has its field switched.
void setRowVisible(QFormLayout *form, QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (QWidget *label = form->labelForField(field))
        label->setVisible(visible);
}

// Does nothing for a row whose label is absent or is not a QLabel.
void setRowLabel(QFormLayout *form, QWidget *field, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
        label->setText(text);
}

// A parent task's title as a form names it: one line, at most about forty characters.
QString shortTitle(const QString &title)
{
    constexpr qsizetype limit = 40;
    const QString line = displayLine(title).simplified();
    if (line.size() <= limit)
        return line;
    // One place is kept for the ellipsis: a line of 50 UTF-16 units is cut to 39, which makes 40
    // with the ellipsis.
    qsizetype cut = limit - 1;
    // If the last unit kept is the first half of a surrogate pair, it goes too; otherwise a
    // character such as an emoji would be cut in two.
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut).trimmed() + QChar(0x2026);
}

// Whether two optional task dates are the same: a date-only one by the date it names, a timed one
// by its instant.
bool sameTaskDate(const std::optional<QDateTime> &a, bool aDateOnly, const std::optional<QDateTime> &b,
                  bool bDateOnly)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // A date-only value and a timed one differ even when both hold the same midnight, so switching
    // a date to or from all-day counts as a change.
    if (aDateOnly != bDateOnly)
        return false;
    return aDateOnly ? a->toUTC().date() == b->toUTC().date() : *a == *b;
}

// Whether two tasks are equally far along: status, percent complete and completion time.
bool sameCompletion(const Task &a, const Task &b)
{
    return a.status == b.status && a.percentComplete == b.percentComplete && a.completedDate == b.completedDate;
}

// The parts of a task the form edits, as a save compares and writes them. A priority the form
// shows as its bucket, and a status other than completed, are stored as the form shows them
// unless the user left them and they were changed elsewhere (see `TaskFormDialog::applyForm`).
QList<FormPart<Task>> taskPatchParts()
{
    // An entry holds a name, a test for equality and a copier. The copier must carry over what the
    // test compares, or a part would still differ after being written. The title test ignores
    // outer spaces because `applyForm()` trims them, which is no edit of the user's.
    return {
        {QObject::tr("Title"), [](const Task &a, const Task &b) { return a.title.trimmed() == b.title.trimmed(); },
         [](Task &to, const Task &from) { to.title = from.title; }},
        {QObject::tr("Calendar"), [](const Task &a, const Task &b) { return a.calendarId == b.calendarId; },
         [](Task &to, const Task &from) { to.calendarId = from.calendarId; }},
        {QObject::tr("Start date"),
         [](const Task &a, const Task &b) {
             return sameTaskDate(a.startDate, a.startIsDateOnly, b.startDate, b.startIsDateOnly);
         },
         [](Task &to, const Task &from) {
             // The date and its flag travel together, since the flag decides whether the value is
             // read as a date or as an instant.
             to.startDate = from.startDate;
             to.startIsDateOnly = from.startIsDateOnly;
         }},
        {QObject::tr("Due date"),
         [](const Task &a, const Task &b) { return sameTaskDate(a.dueDate, a.dueIsDateOnly, b.dueDate, b.dueIsDateOnly); },
         [](Task &to, const Task &from) {
             to.dueDate = from.dueDate;
             to.dueIsDateOnly = from.dueIsDateOnly;
         }},
        {QObject::tr("Reminders"),
         [](const Task &a, const Task &b) { return sortedReminderMinutes(a) == sortedReminderMinutes(b); },
         [](Task &to, const Task &from) { to.reminders = from.reminders; }},
        {QObject::tr("Repeat"),
         [](const Task &a, const Task &b) {
             // The mode counts only while there is a rule. The form fills an empty mode with
             // "fromDueDate", and for a task that does not repeat that would otherwise look like a
             // change.
             return a.recurrenceRule == b.recurrenceRule && (a.recurrenceRule.isEmpty() || a.repeatMode == b.repeatMode);
         },
         [](Task &to, const Task &from) {
             to.recurrenceRule = from.recurrenceRule;
             to.repeatMode = from.repeatMode;
         }},
        {QObject::tr("Priority"),
         [](const Task &a, const Task &b) { return a.priority == b.priority; },
         [](Task &to, const Task &from) { to.priority = from.priority; }},
        {QObject::tr("Completed"), sameCompletion,
         [](Task &to, const Task &from) {
             to.status = from.status;
             to.percentComplete = from.percentComplete;
             to.completedDate = from.completedDate;
         }},
        {QObject::tr("Categories"), [](const Task &a, const Task &b) { return a.categories == b.categories; },
         [](Task &to, const Task &from) { to.categories = from.categories; }},
        {QObject::tr("Notes"), [](const Task &a, const Task &b) { return a.description == b.description; },
         [](Task &to, const Task &from) { to.description = from.description; }},
    };
}

} // namespace

// A task passed with an empty id serves as a template: its values fill the form, and `save()`
// stores the result as a new task.
TaskFormDialog::TaskFormDialog(const TaskFormParts &parts, const std::optional<Task> &task, QWidget *parent)
    : QDialog(parent)
    , parts(parts)
    , editedTask(task)
{
    closeTaskPopover();
    setWindowTitle(isEditMode() ? tr("Edit Task") : tr("New Task"));
    setModal(true);
    buildUi();
    populateCalendars();
    // The reminder list is built once, for what the task holds (none for a new task).
    if (editedTask) {
        loadTask(*editedTask);
        // `setItemType()` stops early in edit mode, so the layout of an existing reminder has to
        // come from its stored type here.
        if (editedTask->itemType == kReminderType)
            applyReminderLayout();
    } else {
        rebuildReminderRows();
    }
}

TaskFormDialog::~TaskFormDialog() = default;

QDateTime TaskFormDialog::currentTime() const
{
    // The pickers' first values, the fallback anchor of the recurrence editor and the completion
    // stamp come from this one clock, so a supplied `now` governs them together.
    return parts.now ? parts.now() : QDateTime::currentDateTime();
}

void TaskFormDialog::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // A supplied handler replaces the message box entirely, and no modal loop is started here.
    if (parts.showMessage) {
        parts.showMessage(this, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    // The text can quote what the user typed, which must not be interpreted as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TaskFormDialog::tellUnreadable(const QString &text)
{
    message(QMessageBox::Warning, tr("Date or time not understood"),
            tr("\"%1\" cannot be read as a date or a time. Nothing was saved; type it as the field "
               "shows it.").arg(text.trimmed()));
}

// Stores the preset before any early return, but `save()` reads it only on its path for new tasks.
// A reminder layout, once applied, is not taken back by a later call with another type.
void TaskFormDialog::setItemType(TaskItemType itemType)
{
    itemTypePreset = itemType;
    if (itemType != TaskItemType::Reminder || isEditMode())
        return;
    // The reminder layout hides the rows for adding offsets, so a new reminder starts with offset
    // 0, at the due time itself.
    if (reminderMinutes.isEmpty()) {
        reminderMinutes.append(0);
        rebuildReminderRows();
    }
    applyReminderLayout();
}

// Locks the calendar box without choosing a calendar; the parent's one has to be selected through
// `setCalendarId()`, which works on the locked box too. The reminder layout writes the same window
// title and heading, so of the two calls the later one shows. An empty uid unlocks the box and
// leaves the headings alone.
void TaskFormDialog::setParentTaskUid(const QString &parentUid, const QString &parentTitle)
{
    if (isEditMode())
        return;
    parentTaskUidPreset = parentUid;
    calendarCombo->setEnabled(parentUid.isEmpty());
    calendarCombo->setToolTip(parentUid.isEmpty() ? QString() : tr("Subtasks stay in their parent task's calendar."));
    if (parentUid.isEmpty())
        return;
    const QString parent = shortTitle(parentTitle);
    // Without a usable parent title the wording drops the quotes instead of showing an empty pair.
    if (parent.isEmpty()) {
        setWindowTitle(tr("New Subtask"));
        headerLabel->setText(tr("New subtask"));
    } else {
        setWindowTitle(tr("New Subtask of \"%1\"").arg(parent));
        headerLabel->setText(tr("New subtask of \"%1\"").arg(parent));
    }
}

// An id that is not in the list leaves the selection as it is, so this has an effect only after
// `populateCalendars()`.
void TaskFormDialog::setCalendarId(const QString &calendarId)
{
    const int index = calendarCombo->findData(calendarId);
    if (index >= 0)
        calendarCombo->setCurrentIndex(index);
}

// Creates and connects the widgets but loads no task. `populateCalendars()`, `loadTask()` and
// `rebuildReminderRows()` write into widgets made here, so this has to run first.
void TaskFormDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    headerLabel = new QLabel(isEditMode() ? tr("Edit task") : tr("New task"), this);
    QFont headingFont = headerLabel->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSize(Theme::fontXl());
    headerLabel->setFont(headingFont);
    layout->addWidget(headerLabel);

    subtitleLabel = new QLabel(isEditMode() ? tr("Update the task and save to apply.")
                                            : tr("Drop a quick to-do; due date and priority are optional."),
                               this);
    subtitleLabel->setProperty("muted", true);
    subtitleLabel->setWordWrap(true);
    layout->addWidget(subtitleLabel);
    layout->addSpacing(8);

    // The fields scroll where the screen is shorter than the form; the buttons stay below them.
    auto *scroll = new FormScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    auto *fields = new QWidget(scroll);
    fields->setAutoFillBackground(false);
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    formLayout = new QFormLayout;
    formLayout->setLabelAlignment(Qt::AlignRight);
    formLayout->setHorizontalSpacing(12);
    formLayout->setVerticalSpacing(12);

    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setPlaceholderText(tr("Buy birthday gift, prep Q1 report…"));
    formLayout->addRow(tr("&Title"), titleEdit);

    calendarCombo = new QComboBox(this);
    calendarCombo->setObjectName(QStringLiteral("calendarCombo"));
    formLayout->addRow(tr("&Calendar"), calendarCombo);

    const QDateTime now = currentTime();
    // The check box and the picker come in as references to pointers, so the lambda sets the
    // dialog's own fields. `name` is a prefix for the object names: "due" gives "dueCheck" and
    // "duePicker".
    auto pickerRow = [this](QCheckBox *&check, DateTimePicker *&picker, const QString &checkText,
                            const QDateTime &initial, const char *name) {
        auto *row = new QWidget(this);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        check = new QCheckBox(checkText, row);
        check->setObjectName(QStringLiteral("%1Check").arg(QLatin1String(name)));
        picker = new DateTimePicker(parts.firstDayOfWeek, row);
        picker->setObjectName(QStringLiteral("%1Picker").arg(QLatin1String(name)));
        picker->setTimeFormat(parts.timeFormat);
        picker->setDateTime(initial);
        // `toggled` fires only on a change, so the picker must be disabled by hand to match the
        // box, which starts unticked.
        picker->setEnabled(false);
        rowLayout->addWidget(check, 0);
        rowLayout->addWidget(picker, 1);
        connect(check, &QCheckBox::toggled, picker, &QWidget::setEnabled);
        connect(picker, &DateTimePicker::unreadableEntry, this, &TaskFormDialog::tellUnreadable);
        return row;
    };
    startRow = pickerRow(startCheck, startPicker, tr("Set start date"), now, "start");
    formLayout->addRow(tr("&Starts"), startRow);
    // The due picker starts one day ahead: with a clock at 3 May 10:00, ticking the box offers 4
    // May 10:00.
    dueRow = pickerRow(dueCheck, duePicker, tr("Set due date"), now.addDays(1), "due");
    formLayout->addRow(tr("&Due"), dueRow);
    // Both check boxes take the wider one's width, so the two date fields start at one x.
    const int checkWidth = std::max(startCheck->sizeHint().width(), dueCheck->sizeHint().width());
    startCheck->setMinimumWidth(checkWidth);
    dueCheck->setMinimumWidth(checkWidth);

    remindersRow = new QWidget(this);
    auto *remindersLayout = new QVBoxLayout(remindersRow);
    remindersLayout->setContentsMargins(0, 0, 0, 0);
    remindersLayout->setSpacing(8);
    reminderRowsLayout = new QVBoxLayout;
    reminderRowsLayout->setContentsMargins(0, 0, 0, 0);
    reminderRowsLayout->setSpacing(2);
    remindersLayout->addLayout(reminderRowsLayout);
    auto *addLayout = new QHBoxLayout;
    addLayout->setContentsMargins(0, 0, 0, 0);
    reminderPresetCombo = new QComboBox(remindersRow);
    reminderPresetCombo->setObjectName(QStringLiteral("reminderPresetCombo"));
    // The offset in minutes is stored as item data, which `addReminder()` reads; the label is for
    // display only. 1440 is one day and 2880 two.
    for (const int minutes : {0, 10, 30, 60, 1440, 2880})
        reminderPresetCombo->addItem(reminderOffsetLabel(minutes), minutes);
    auto *addButton = new QPushButton(tr("Add"), remindersRow);
    addButton->setObjectName(QStringLiteral("addReminderButton"));
    connect(addButton, &QPushButton::clicked, this, &TaskFormDialog::addReminder);
    addLayout->addWidget(reminderPresetCombo, 1);
    addLayout->addWidget(addButton, 0);
    remindersLayout->addLayout(addLayout);
    formLayout->addRow(tr("Re&minders"), remindersRow);

    repeatButton = new QPushButton(tr("Does not repeat"), this);
    repeatButton->setObjectName(QStringLiteral("repeatButton"));
    repeatButton->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
    connect(repeatButton, &QPushButton::clicked, this, &TaskFormDialog::editRecurrence);
    formLayout->addRow(tr("&Repeat"), repeatButton);

    repeatModeCombo = new QComboBox(this);
    repeatModeCombo->setObjectName(QStringLiteral("repeatModeCombo"));
    // The item data is the value kept in `repeatMode` and stored with the task. The visible text
    // is translated and must not be used for that.
    repeatModeCombo->addItem(tr("Due date"), QStringLiteral("fromDueDate"));
    repeatModeCombo->addItem(tr("Completion date"), QStringLiteral("fromCompletionDate"));
    repeatModeCombo->setToolTip(
        tr("Due date: next due = current due + interval.\nCompletion date: next due = today + interval."));
    repeatModeCombo->setEnabled(false);
    // Connected after the items are added, because adding the first one selects it and would
    // already overwrite `repeatMode`. From here on a selection made by code reaches the field as
    // well.
    connect(repeatModeCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { repeatMode = repeatModeCombo->itemData(index).toString(); });
    formLayout->addRow(tr("Repeats &from"), repeatModeCombo);

    priorityCombo = new QComboBox(this);
    priorityCombo->setObjectName(QStringLiteral("priorityCombo"));
    priorityCombo->addItem(tr("— None"), 0);
    priorityCombo->addItem(tr("● High"), 1);
    priorityCombo->addItem(tr("● Medium"), 5);
    priorityCombo->addItem(tr("● Low"), 9);
    formLayout->addRow(tr("&Priority"), priorityCombo);

    completedCheck = new QCheckBox(tr("Completed"), this);
    completedCheck->setObjectName(QStringLiteral("completedCheck"));
    formLayout->addRow(QString(), completedCheck);

    categoriesEdit = new QLineEdit(this);
    categoriesEdit->setObjectName(QStringLiteral("categoriesEdit"));
    categoriesEdit->setPlaceholderText(tr("e.g. Personal, Health, Errands"));
    formLayout->addRow(tr("&Categories"), categoriesEdit);

    notesEdit = new QPlainTextEdit(this);
    notesEdit->setObjectName(QStringLiteral("notesEdit"));
    notesEdit->setPlaceholderText(tr("Steps, links, context…"));
    notesEdit->setMinimumHeight(110);
    notesEdit->setMaximumHeight(160);
    formLayout->addRow(tr("&Notes"), notesEdit);

    fieldsLayout->addLayout(formLayout);
    fieldsLayout->addStretch();
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    ThemeFollower::setTextColor(line, Theme::border);
    layout->addWidget(line);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(isEditMode() ? tr("Save changes") : tr("Create task"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // OK leads to `save()` rather than `accept()`, so input that fails a check, or a write that
    // fails, leaves the form open with what was typed.
    connect(buttons, &QDialogButtonBox::accepted, this, &TaskFormDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resizeWithinScreen(this, 480);
    titleEdit->setFocus();
}

void TaskFormDialog::populateCalendars()
{
    QHash<QString, QString> accountNames;
    if (parts.accounts) {
        for (const Account &account : parts.accounts->getAll())
            accountNames.insert(account.id, account.name);
    }
    struct Item
    {
        QString label;
        Calendar calendar;
    };
    QList<Item> items;
    if (parts.calendars) {
        for (const Calendar &calendar : parts.calendars->getAll()) {
            // Offers just the calendars a task can be written to and that the user has visible.
            // The list can therefore end up empty, which `save()` answers with a message.
            if (calendar.isVisible && !calendar.isReadOnly && takesTasks(calendar))
                items.append({calendarDisplayLabel(accountNames, calendar), calendar});
        }
    }
    // Sorts the way the user's locale orders names; calendars with equal labels keep the order in
    // which the repository returned them.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return QString::localeAwareCompare(a.label, b.label) < 0; });
    // The box is filled in the order of `items`, so an index into the list is also an index into
    // the box; the choice of the flagged calendar below relies on that.
    for (const Item &item : std::as_const(items))
        calendarCombo->addItem(Theme::colorDotIcon(item.calendar.color), displayLine(item.label), item.calendar.id);
    if (items.isEmpty())
        return;

    // The preselection tries three sources in turn: the preferred calendar, the first one flagged
    // as default, then the first in the list. A preferred id that is not offered gives -1 from
    // `findData()` and moves on to the next source.
    const QString preferred = parts.preferences ? defaultCalendarId(parts.preferences, true) : QString();
    int selected = preferred.isEmpty() ? -1 : calendarCombo->findData(preferred);
    if (selected < 0) {
        const auto flagged =
            std::find_if(items.cbegin(), items.cend(), [](const Item &item) { return item.calendar.isDefault; });
        selected = flagged == items.cend() ? 0 : int(flagged - items.cbegin());
    }
    calendarCombo->setCurrentIndex(selected);
}

void TaskFormDialog::loadTask(const Task &task)
{
    titleEdit->setText(task.title);
    setCalendarId(task.calendarId);
    // A date that is present but invalid is treated like a missing one: the box stays unticked and
    // the picker keeps its first value.
    if (task.dueDate && task.dueDate->isValid()) {
        dueCheck->setChecked(true);
        duePicker->setDateTime(pickerValue(*task.dueDate, task.dueIsDateOnly));
        duePicker->setAllDay(task.dueIsDateOnly);
    }
    if (task.startDate && task.startDate->isValid()) {
        startCheck->setChecked(true);
        startPicker->setDateTime(pickerValue(*task.startDate, task.startIsDateOnly));
        startPicker->setAllDay(task.startIsDateOnly);
    }
    recurrenceRule = task.recurrenceRule;
    // An empty mode is read as "fromDueDate", the same fallback `applyForm()` uses when writing.
    repeatMode = task.repeatMode.isEmpty() ? QStringLiteral("fromDueDate") : task.repeatMode;
    // Has to follow the two assignments above, since it derives the button text, the enabled state
    // and the selected mode from those fields.
    refreshRepeatButton();
    categoriesEdit->setText(task.categories.join(QStringLiteral(", ")));
    priorityCombo->setCurrentIndex(priorityCombo->findData(priorityBucket(task.priority)));
    completedCheck->setChecked(task.status == kCompleted);
    notesEdit->setPlainText(task.description);
    // Only the offsets are kept for editing. The stored rows with their ids stay in `editedTask`,
    // and `remindersFor()` matches them to the offsets again on saving.
    reminderMinutes.clear();
    for (const Reminder &reminder : task.reminders)
        reminderMinutes.append(reminder.minutesBefore);
    std::sort(reminderMinutes.begin(), reminderMinutes.end());
    rebuildReminderRows();
}

void TaskFormDialog::addReminder()
{
    const int minutes = reminderPresetCombo->currentData().toInt();
    // The offset is what identifies a reminder in this form, so adding one that is already listed
    // changes nothing.
    if (reminderMinutes.contains(minutes))
        return;
    reminderMinutes.append(minutes);
    std::sort(reminderMinutes.begin(), reminderMinutes.end());
    rebuildReminderRows();
}

void TaskFormDialog::removeReminder(int minutes)
{
    // Removes every entry with this offset; if a loaded task held the same offset twice, both go.
    reminderMinutes.removeAll(minutes);
    rebuildReminderRows();
}

void TaskFormDialog::rebuildReminderRows()
{
    // A row goes through the event loop (its remove button may be the sender), hidden at once:
    // a row out of the layout would otherwise stay drawn where it was until it is deleted.
    while (QLayoutItem *item = reminderRowsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // `takeAt()` hands over the layout item, which has to be deleted here. Deleting it does
        // not delete the widget it refers to.
        delete item;
    }
    if (reminderMinutes.isEmpty()) {
        auto *none = new QLabel(tr("No reminders"), remindersRow);
        none->setProperty("muted", true);
        reminderRowsLayout->addWidget(none);
        return;
    }
    for (const int minutes : std::as_const(reminderMinutes)) {
        auto *row = new QWidget(remindersRow);
        row->setObjectName(QStringLiteral("reminderRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(reminderOffsetLabel(minutes), row), 1);
        auto *remove = new QToolButton(row);
        // The icon font's close mark: the UI font has no multiplication X of its own.
        remove->setFont(QFont(Theme::iconFontFamily()));
        remove->setText(QString(QChar(0xE5CD)));
        remove->setObjectName(QStringLiteral("removeReminderButton"));
        remove->setAutoRaise(true);
        remove->setFixedWidth(28);
        remove->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
        remove->setToolTip(tr("Remove reminder"));
        // Captures the offset rather than a row position, so the button still means the same
        // reminder after the list has been sorted or shortened.
        connect(remove, &QPushButton::clicked, this, [this, minutes] { removeReminder(minutes); });
        rowLayout->addWidget(remove, 0);
        reminderRowsLayout->addWidget(row);
    }
}

// Names an offset in its largest whole unit and drops the remainder: 90 gives "1 hour before", 150
// gives "2 hours before" and 4000, divided by 1440, gives "2 days before". The single hour and day
// have branches of their own.
QString TaskFormDialog::reminderOffsetLabel(int minutes)
{
    if (minutes == 0)
        return tr("At due time");
    if (minutes < 60)
        return tr("%n minutes before", nullptr, minutes);
    if (minutes < 120)
        return tr("1 hour before");
    if (minutes < 1440)
        return tr("%n hours before", nullptr, minutes / 60);
    if (minutes < 2880)
        return tr("1 day before");
    return tr("%n days before", nullptr, minutes / 1440);
}

void TaskFormDialog::editRecurrence()
{
    // The rule is edited against the due date if one is set, else the start date, else today.
    // `applyForm()` prefers the due date in the same way when it adapts the rule's end.
    QDate anchor = currentTime().date();
    if (dueCheck->isChecked())
        anchor = duePicker->date();
    else if (startCheck->isChecked())
        anchor = startPicker->date();
    RecurrenceEditDialog editor(recurrenceRule, anchor, parts.firstDayOfWeek, this);
    // Cancelling the editor leaves the rule and the button as they were.
    if (editor.exec() != QDialog::Accepted)
        return;
    recurrenceRule = editor.rrule();
    refreshRepeatButton();
}

void TaskFormDialog::refreshRepeatButton()
{
    repeatButton->setText(recurrenceRule.isEmpty() ? tr("Does not repeat") : displayLine(describeRecurrence(recurrenceRule)));
    repeatModeCombo->setEnabled(!recurrenceRule.isEmpty());
    // A stored mode the box does not offer is not found, so the selection stays, no signal fires
    // and `repeatMode` keeps the stored value for saving.
    const int index = repeatModeCombo->findData(repeatMode);
    if (index >= 0)
        repeatModeCombo->setCurrentIndex(index);
}

void TaskFormDialog::applyReminderLayout()
{
    // Runs at most once. The flag also steers saving: with it set, `applyForm()` stores the due
    // value with a time, and `save()` makes sure that there is an offset.
    if (reminderLayoutApplied)
        return;
    reminderLayoutApplied = true;
    setWindowTitle(isEditMode() ? tr("Edit Reminder") : tr("New Reminder"));
    headerLabel->setText(isEditMode() ? tr("Edit reminder") : tr("New reminder"));
    subtitleLabel->setText(tr("A reminder is a to-do that nudges you at the time you set."));
    // Hidden widgets keep their values and `applyForm()` still reads them, so the start date,
    // priority and completion of an edited reminder are not lost.
    setRowVisible(formLayout, startRow, false);
    setRowVisible(formLayout, priorityCombo, false);
    setRowVisible(formLayout, completedCheck, false);
    setRowVisible(formLayout, remindersRow, false);
    setRowLabel(formLayout, dueRow, tr("Remind me"));
    // A reminder needs its time, so the due box is ticked and then hidden, which leaves the user
    // no way to switch the date off.
    dueCheck->setChecked(true);
    dueCheck->hide();
    duePicker->setEnabled(true);
    setRowLabel(formLayout, categoriesEdit, tr("Tags"));
    okButton->setText(isEditMode() ? tr("Save changes") : tr("Create reminder"));
    // The hidden rows leave the layouts only once they are activated again.
    formLayout->parentWidget()->layout()->activate();
    layout()->activate();
    // Sized again because the form is shorter without the hidden rows.
    resizeWithinScreen(this, 480);
}

bool TaskFormDialog::isPriorityTouched() const
{
    // Compares bucket with bucket. A stored 2 shows as 1, and a comparison with the raw value
    // would report a change nobody made.
    return editedTask && priorityCombo->currentData().toInt() != priorityBucket(editedTask->priority);
}

bool TaskFormDialog::isCompletionTouched() const
{
    // The box shows only whether the status is completed, so any other status counts as unticked.
    // Without a loaded task nothing is touched.
    return editedTask && completedCheck->isChecked() != (editedTask->status == kCompleted);
}

QList<Reminder> TaskFormDialog::remindersFor(const Task &stored) const
{
    // An offset that stays keeps its row (id, acknowledgement, trigger); the store re-arms it
    // when its trigger moves into the future.
    QList<Reminder> earlier = stored.reminders;
    // The result follows the order of the form's offsets, and a stored reminder whose offset is no
    // longer listed is simply not carried over.
    QList<Reminder> reminders;
    for (const int minutes : reminderMinutes) {
        const auto kept = std::find_if(earlier.begin(), earlier.end(),
                                       [minutes](const Reminder &r) { return r.minutesBefore == minutes; });
        if (kept != earlier.end()) {
            Reminder reminder = *kept;
            reminder.taskId = stored.id;
            reminders.append(reminder);
            // A row that has been used leaves the working copy, so two reminders with the same
            // offset take one stored row each instead of both taking the first.
            earlier.erase(kept);
            continue;
        }
        Reminder reminder;
        reminder.taskId = stored.id;
        reminder.minutesBefore = minutes;
        reminders.append(reminder);
    }
    return reminders;
}

// Overwrites the fields the form can edit and leaves the others, such as the uid and the parent,
// as the given task has them. `save()` applies it to several tasks, namely the loaded copy, the
// stored row, the row being written and a new draft, so it must not change the form.
void TaskFormDialog::applyForm(Task &task, const QDateTime &nowUtc) const
{
    task.calendarId = calendarCombo->currentData().toString();
    task.title = titleEdit->text().trimmed();
    task.description = notesEdit->toPlainText();
    // The form shows a bucket of the priority and only whether the task is completed. Left as
    // shown, they write the form's value over the row it loaded; a value stored elsewhere
    // meanwhile stays, as it is no change of the user's.
    const bool isLoadedRow = editedTask && !task.id.isEmpty();
    // With 2 loaded and shown as high, a row still at 2 gets 1. A row set to 7 elsewhere keeps its
    // 7 unless the user picked another bucket.
    if (!isLoadedRow || isPriorityTouched() || task.priority == editedTask->priority)
        task.priority = priorityCombo->currentData().toInt();

    const bool dueDateOnly = duePicker->isAllDay() && !reminderLayoutApplied;
    const bool startDateOnly = startPicker->isAllDay();
    task.dueDate = dueCheck->isChecked()
        ? std::optional(storedValue(duePicker, dueDateOnly, task.dueDate, task.dueIsDateOnly))
        : std::nullopt;
    task.startDate = startCheck->isChecked()
        ? std::optional(storedValue(startPicker, startDateOnly, task.startDate, task.startIsDateOnly))
        : std::nullopt;
    // Written after both dates, because `storedValue()` above still needs the old flags to tell
    // how the previous values were stored.
    task.dueIsDateOnly = dueDateOnly;
    task.startIsDateOnly = startDateOnly;

    // UNTIL follows the value type of the date the series runs on: the due, else the start.
    task.recurrenceRule = recurrenceRule;
    // A rule without a due or start date has no value type to follow and is stored as it was
    // edited.
    if (!recurrenceRule.isEmpty() && (task.dueDate || task.startDate)) {
        const bool anchorIsDate = task.dueDate ? dueDateOnly : startDateOnly;
        task.recurrenceRule = ruleWithUntilMatchingStart(recurrenceRule, anchorIsDate, QTimeZone::systemTimeZone());
    }
    task.repeatMode = repeatMode.isEmpty() ? QStringLiteral("fromDueDate") : repeatMode;

    task.categories.clear();
    // Empty pieces are dropped: "Home, , Work" gives two categories, and an empty field gives
    // none.
    for (const QString &piece : categoriesEdit->text().split(QLatin1Char(','))) {
        const QString category = piece.trimmed();
        if (!category.isEmpty())
            task.categories.append(category);
    }

    // Completion follows the form for a new task, after the user toggled the box, or while the row
    // is still as far along as when loaded. A task completed elsewhere meanwhile otherwise keeps
    // its status, percentage and time.
    if (!isLoadedRow || isCompletionTouched() || sameCompletion(task, *editedTask)) {
        if (completedCheck->isChecked()) {
            task.status = kCompleted;
            task.percentComplete = 100;
            // An existing completion time stays, so saving a completed task again does not move it
            // to now.
            if (!task.completedDate)
                task.completedDate = nowUtc;
        } else {
            task.status = QStringLiteral("needs-action");
            task.percentComplete = 0;
            task.completedDate.reset();
        }
    }
    task.reminders = remindersFor(task);
}

void TaskFormDialog::save()
{
    if (titleEdit->text().trimmed().isEmpty()) {
        message(QMessageBox::Warning, tr("Title required"), tr("Please enter a title for the task."));
        titleEdit->setFocus();
        return;
    }
    if (calendarCombo->count() == 0 || calendarCombo->currentIndex() < 0) {
        message(QMessageBox::Warning, tr("No calendars"), tr("Create a calendar first."));
        return;
    }
    for (DateTimePicker *picker : {startPicker, duePicker}) {
        // A disabled picker belongs to a date that is switched off, so text left in it does not
        // block saving.
        const QString typed = picker->isEnabled() ? picker->unreadableText() : QString();
        if (!typed.isEmpty()) {
            tellUnreadable(typed);
            picker->setFocus();
            return;
        }
    }
    // The offset rows are hidden in this layout, so a loaded reminder without any offset gets one
    // at its due time.
    if (reminderLayoutApplied && dueCheck->isChecked() && reminderMinutes.isEmpty()) {
        reminderMinutes.append(0);
        rebuildReminderRows();
    }

    // Taken once and passed to each `applyForm()` call. Separate clock readings would give the
    // copies compared below different completion times.
    const QDateTime nowUtc = currentTime().toUTC();
    QString writtenId;
    if (editedTask && !editedTask->id.isEmpty()) {
        // Only the parts the user changed, over the row as stored now; a part changed elsewhere
        // meanwhile too is the user's choice.
        Task mine = *editedTask;
        // `mine` is the form over the task as loaded, so comparing it with `editedTask` shows what
        // the form would change. `mineOverStored` is the same form over the row as it is now.
        applyForm(mine, nowUtc);
        const std::optional<Task> stored = parts.storedTask ? parts.storedTask(editedTask->id) : std::nullopt;
        Task mineOverStored = stored.value_or(Task());
        if (stored)
            applyForm(mineOverStored, nowUtc);
        const std::optional<QList<FormPart<Task>>> patch =
            partsToWrite(this, taskPatchParts(), *editedTask, mine, stored, mineOverStored);
        // No value ends the save without writing and leaves the form open. An empty list is still
        // a value and goes on to the write.
        if (!patch)
            return;
        // The callback captures local variables by reference, so `saveTask` has to run it before
        // it returns.
        writtenId = parts.saveTask ? parts.saveTask(editedTask->id, [&](Task &task) {
            // A row gone meanwhile comes back as a new task (a uid of its own) with what the form
            // showed.
            if (task.id.isEmpty()) {
                // The form has no widgets for these two, so they are carried over from the loaded
                // task before the form fills in the rest.
                task.parentTaskUid = editedTask->parentTaskUid;
                task.itemType = editedTask->itemType;
                applyForm(task, nowUtc);
                return;
            }
            // The form goes over a copy, and only the chosen parts are copied back; the other
            // parts keep what the row holds at this moment.
            Task form = task;
            applyForm(form, nowUtc);
            copyParts(*patch, task, form);
        })
                                   : QString();
    } else {
        Task draft;
        if (editedTask)
            draft = *editedTask;
        // A template may carry the identity of the task it came from. These are emptied so that
        // the draft is stored as a task of its own.
        draft.id.clear();
        draft.uid.clear();
        draft.etag.clear();
        draft.href.clear();
        // Applied after the template is copied, so a parent or type set by the caller wins over
        // the template's.
        if (!parentTaskUidPreset.isEmpty())
            draft.parentTaskUid = parentTaskUidPreset;
        if (itemTypePreset)
            draft.itemType = *itemTypePreset == TaskItemType::Reminder ? kReminderType : QStringLiteral("task");
        // `remindersFor()` reuses the rows it finds in the task; with none left, it creates new
        // ones that are not tied to the template's.
        draft.reminders.clear();
        applyForm(draft, nowUtc);
        writtenId = parts.addTask ? parts.addTask(draft) : QString();
    }
    // An empty id is the sign of failure on both paths, including the case where no callback was
    // supplied. The form stays open, so nothing typed is lost.
    if (writtenId.isEmpty()) {
        message(QMessageBox::Critical, tr("Database Error"), tr("Could not save the task."));
        return;
    }
    // The task is stored; the calendar to offer next time must not make the user wait for the
    // file a second time.
    const QString calendarId = calendarCombo->currentData().toString();
    if (parts.preferences && !calendarId.isEmpty())
        parts.preferences->setWithoutWaiting(lastUsedCalendarKey(true), calendarId);
    // Reached only after a write returned an id, so Accepted tells the caller that the task was
    // stored.
    accept();
}
