/*
 * Runs the form that edits one event template held in editedTemplate. The constructor builds the
 * widgets from that copy, then fills in the calendars, colour, recurrence and reminder rows.
 * Colour, recurrence rule and reminders change the copy as soon as the user picks them, and their
 * widgets are then redrawn from it. Text fields, calendar, all-day flag and duration stay in their
 * widgets until OK passes the checks in validateAndAccept, which copies them over, stamps the
 * times and closes the dialog.
 */
#include "editors/templateeditordialog.h"

#include "editors/recurrenceeditdialog.h"
#include "model/displaytext.h"
#include "model/recurrencetext.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "theme/formscrollarea.h"
#include "theme/screenfit.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Swatch fill when the template has no colour or its text cannot be read as one.
const QString kSwatchFallback = QStringLiteral("#cccccc");
// Where the colour dialog starts when there is no usable colour to start from.
const QString kPickerFallback = QStringLiteral("#4285F4");
// In minutes; validateAndAccept raises shorter durations to this.
constexpr int kMinimumDuration = 15;

// The colour as a style sheet may take it, or an invalid colour when the text is not one.
QColor acceptedColor(const QString &text)
{
    // Callers put only QColor::name() of the result into a style sheet, so the template's own text
    // never reaches it: "red" arrives there as "#ff0000".
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

} // namespace

// The seam, when set, replaces the box entirely; otherwise the call blocks until the user closes
// the box, so callers can move the focus right after it.
void showTemplateMessage(const TemplateDialogParts &parts, QWidget *parent, const QString &title, const QString &text)
{
    if (parts.showMessage) {
        parts.showMessage(parent, QMessageBox::Warning, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // By default QMessageBox guesses the format and would render text that looks like HTML as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// buildUi must run first: every later step works on widgets it creates.
TemplateEditorDialog::TemplateEditorDialog(const TemplateDialogParts &parts, const EventTemplate &eventTemplate,
                                           QWidget *parent)
    : QDialog(parent)
    , parts(parts)
    , editedTemplate(eventTemplate)
{
    // An empty id marks a new template, the same test validateAndAccept uses to decide whether to
    // assign one.
    setWindowTitle(editedTemplate.id.isEmpty() ? tr("New Template") : tr("Edit Template"));
    setModal(true);
    buildUi();
    populateCalendars();
    // The swatch's style sheet holds the border colour as fixed text, so refreshColorButton is
    // registered as a whole to be run for the theme instead of setting a colour once.
    ThemeFollower::follow(colorButton, [this] { refreshColorButton(); });
    refreshRecurrenceButton();
    rebuildReminderRows();
    // 620 is the wanted height; with only 500 usable the form opens at 500 and the fields scroll.
    resize(560, std::min(620, usableWindowHeight(openingScreen(this))));
    nameEdit->setFocus();
}

TemplateEditorDialog::~TemplateEditorDialog() = default;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order here is the order of the entries in each reminder combo.
const QList<int> &TemplateEditorDialog::reminderPresetMinutes()
{
    static const QList<int> minutes{0, 5, 10, 15, 30, 60, 120, 1440};
    return minutes;
}

// Works from special cases to the general one. Days are tested before hours because every multiple
// of 1440 is also a multiple of 60: 2880 gives 2 days, 120 gives 2 hours, and 90 fits neither and
// stays 90 minutes. Zero and negative offsets both read as the start of the event.
QString TemplateEditorDialog::reminderOffsetLabel(int minutes)
{
    if (minutes <= 0)
        return tr("At time of event");
    if (minutes < 60)
        return tr("%n minute(s) before", nullptr, minutes);
    if (minutes == 60)
        return tr("1 hour before");
    if (minutes % 1440 == 0)
        return tr("%n day(s) before", nullptr, minutes / 1440);
    if (minutes % 60 == 0)
        return tr("%n hour(s) before", nullptr, minutes / 60);
    return tr("%n minute(s) before", nullptr, minutes);
}

void TemplateEditorDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    // The fields scroll where the screen is shorter than the form (a template may carry many
    // reminders); the buttons stay below them.
    auto *scroll = new FormScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    auto *fields = new QWidget(scroll);
    fields->setAutoFillBackground(false);
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);

    nameEdit = new QLineEdit(editedTemplate.name, this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setPlaceholderText(tr("e.g., Standup, Doctor visit"));
    form->addRow(tr("Template name"), nameEdit);

    titleEdit = new QLineEdit(editedTemplate.title, this);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setPlaceholderText(tr("Event title shown on the calendar"));
    form->addRow(tr("Event title"), titleEdit);

    descriptionEdit = new QPlainTextEdit(this);
    descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    descriptionEdit->setPlainText(editedTemplate.description);
    descriptionEdit->setFixedHeight(72);
    form->addRow(tr("Description"), descriptionEdit);

    locationEdit = new QLineEdit(editedTemplate.location, this);
    locationEdit->setObjectName(QStringLiteral("locationEdit"));
    locationEdit->setPlaceholderText(tr("Optional location"));
    form->addRow(tr("Location"), locationEdit);

    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(8);
    colorButton = new QToolButton(this);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedSize(28, 28);
    colorButton->setCursor(Qt::PointingHandCursor);
    connect(colorButton, &QToolButton::clicked, this, &TemplateEditorDialog::pickColor);
    colorRow->addWidget(colorButton);
    useCalendarColorButton = new QPushButton(tr("Use calendar color"), this);
    useCalendarColorButton->setObjectName(QStringLiteral("useCalendarColorButton"));
    useCalendarColorButton->setFlat(true);
    // Push buttons in a dialog are auto-default and would take over the Enter key from OK while
    // focused; the other push buttons in this form switch that off too.
    useCalendarColorButton->setAutoDefault(false);
    useCalendarColorButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::setTextColor(useCalendarColorButton, Theme::accent);
    connect(useCalendarColorButton, &QPushButton::clicked, this, &TemplateEditorDialog::useCalendarColor);
    colorRow->addWidget(useCalendarColorButton);
    colorRow->addStretch();
    form->addRow(tr("Color"), colorRow);

    calendarCombo = new QComboBox(this);
    calendarCombo->setObjectName(QStringLiteral("calendarCombo"));
    form->addRow(tr("Calendar"), calendarCombo);

    allDayCheck = new QCheckBox(tr("All-day event"), this);
    allDayCheck->setObjectName(QStringLiteral("allDayCheck"));
    allDayCheck->setChecked(editedTemplate.isAllDay);
    form->addRow(QString(), allDayCheck);

    // A negative duration counts as 0, so the division and remainder below never go negative. 95
    // minutes shows as 1h and 35m.
    const int duration = std::max(0, editedTemplate.durationMinutes);
    auto *durationRow = new QHBoxLayout;
    durationRow->setSpacing(8);
    durationHoursSpin = new QSpinBox(this);
    durationHoursSpin->setObjectName(QStringLiteral("durationHoursSpin"));
    durationHoursSpin->setRange(0, 24);
    durationHoursSpin->setSuffix(tr("h"));
    durationHoursSpin->setValue(duration / 60);
    durationMinutesSpin = new QSpinBox(this);
    durationMinutesSpin->setObjectName(QStringLiteral("durationMinutesSpin"));
    durationMinutesSpin->setRange(0, 59);
    durationMinutesSpin->setSingleStep(5);
    durationMinutesSpin->setSuffix(tr("m"));
    durationMinutesSpin->setValue(duration % 60);
    durationRow->addWidget(durationHoursSpin);
    durationRow->addWidget(durationMinutesSpin);
    durationRow->addStretch();
    form->addRow(tr("Default duration"), durationRow);

    recurrenceButton = new QPushButton(this);
    recurrenceButton->setObjectName(QStringLiteral("recurrenceButton"));
    recurrenceButton->setAutoDefault(false);
    recurrenceButton->setCursor(Qt::PointingHandCursor);
    connect(recurrenceButton, &QPushButton::clicked, this, &TemplateEditorDialog::editRecurrence);
    form->addRow(tr("Recurrence"), recurrenceButton);

    // The reminder rows and the add button, in the field column like every other field.
    auto *reminders = new QWidget(this);
    reminders->setObjectName(QStringLiteral("remindersField"));
    auto *remindersLayout = new QVBoxLayout(reminders);
    remindersLayout->setContentsMargins(0, 0, 0, 0);
    remindersLayout->setSpacing(8);
    // Kept as a member because rebuildReminderRows empties and refills just this inner layout,
    // leaving the add button below it in place.
    reminderRowsLayout = new QVBoxLayout;
    reminderRowsLayout->setSpacing(4);
    remindersLayout->addLayout(reminderRowsLayout);
    addReminderButton = new QPushButton(tr("+ Add reminder"), reminders);
    addReminderButton->setObjectName(QStringLiteral("addReminderButton"));
    addReminderButton->setFlat(true);
    addReminderButton->setAutoDefault(false);
    addReminderButton->setCursor(Qt::PointingHandCursor);
    // A function rather than a finished string, so the accent colour is read whenever the sheet is
    // made.
    ThemeFollower::setStyleSheet(addReminderButton, [] {
        return QStringLiteral("QPushButton { color: %1; text-align: left; }").arg(Theme::accent().name());
    });
    connect(addReminderButton, &QPushButton::clicked, this, &TemplateEditorDialog::addReminder);
    remindersLayout->addWidget(addReminderButton, 0, Qt::AlignLeft);
    form->addRow(tr("Reminders"), reminders);

    fieldsLayout->addLayout(form);
    // Takes up spare height, so the form rows stay together at the top.
    fieldsLayout->addStretch(1);
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through the checks and not straight to accept(), so a form with a missing name or
    // title stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateEditorDialog::validateAndAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TemplateEditorDialog::populateCalendars()
{
    // The empty id stands for no particular calendar. This entry must stay first, since the search
    // below starts at index 1 to skip it.
    calendarCombo->addItem(tr("(use default)"), QString());
    if (parts.calendars) {
        for (const Calendar &calendar : parts.calendars->getAll()) {
            if (!calendar.isReadOnly)
                calendarCombo->addItem(Theme::colorDotIcon(calendar.color), displayLine(calendar.name), calendar.id);
        }
    }
    // A calendar that is gone or read-only leaves "(use default)" selected.
    for (int i = 1; i < calendarCombo->count(); ++i) {
        if (calendarCombo->itemData(i).toString() == editedTemplate.calendarId) {
            calendarCombo->setCurrentIndex(i);
            break;
        }
    }
}

// Redraws the swatch, its tooltip and the reset button from the working copy; call it after each
// change to the colour.
void TemplateEditorDialog::refreshColorButton()
{
    const QColor color = acceptedColor(editedTemplate.color);
    const QString swatch = color.isValid() ? color.name() : kSwatchFallback;
    colorButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                   .arg(swatch, Theme::border().name()));
    colorButton->setToolTip(editedTemplate.color.isEmpty() ? tr("Inherits the calendar's color. Click to override.")
                                                           : tr("%1, click to change.").arg(swatch));
    // Tests the text and not whether it is a valid colour, so an unreadable colour can still be
    // cleared with this button.
    useCalendarColorButton->setVisible(!editedTemplate.color.isEmpty());
}

void TemplateEditorDialog::pickColor()
{
    QColor initial = acceptedColor(editedTemplate.color);
    if (!initial.isValid())
        initial = QColor::fromString(kPickerFallback);
    const QString title = tr("Template color");
    const QColor chosen = parts.chooseColor ? parts.chooseColor(initial, this, title)
                                            : QColorDialog::getColor(initial, this, title);
    // An invalid colour means the dialog was cancelled; the template keeps what it had, including
    // no colour.
    if (!chosen.isValid())
        return;
    // name() gives the "#rrggbb" form, which acceptedColor reads back.
    editedTemplate.color = chosen.name();
    refreshColorButton();
}

// An empty colour is how a template says it inherits the calendar's; the refresh then hides the
// button that was just clicked.
void TemplateEditorDialog::useCalendarColor()
{
    editedTemplate.color.clear();
    refreshColorButton();
}

void TemplateEditorDialog::editRecurrence()
{
    // Only the date is passed on, taken from the injected clock when there is one.
    const QDate today = (parts.now ? parts.now() : QDateTime::currentDateTime()).date();
    RecurrenceEditDialog editor(editedTemplate.recurrenceRule, today, parts.firstDayOfWeek, this);
    // Cancelling leaves both the rule and the button text untouched.
    if (editor.exec() != QDialog::Accepted)
        return;
    editedTemplate.recurrenceRule = editor.rrule();
    refreshRecurrenceButton();
}

void TemplateEditorDialog::refreshRecurrenceButton()
{
    recurrenceButton->setText(editedTemplate.recurrenceRule.isEmpty()
                                  ? tr("Does not repeat")
                                  : displayLine(describeRecurrence(editedTemplate.recurrenceRule)));
}

// Throws away all rows and builds them again from the working copy. Each row's handlers hold its
// index in the reminder list, so rows cannot simply be patched: with 5, 30 and 60, removing 30
// moves 60 from index 2 to index 1. Call this after each change to the list's length.
void TemplateEditorDialog::rebuildReminderRows()
{
    while (QLayoutItem *item = reminderRowsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // This may run inside the click handler of a remove button in the very row being
            // dropped, so deletion waits for the event loop. Hiding keeps the old row from showing
            // until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget; both have to be
        // released.
        delete item;
    }
    if (editedTemplate.reminders.isEmpty()) {
        auto *none = new QLabel(tr("No reminders"), this);
        none->setObjectName(QStringLiteral("noRemindersLabel"));
        ThemeFollower::setTextColor(none, Theme::textMuted);
        reminderRowsLayout->addWidget(none);
        return;
    }
    for (int i = 0; i < editedTemplate.reminders.size(); ++i) {
        const int minutes = editedTemplate.reminders.at(i);
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("reminderRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *combo = new QComboBox(row);
        for (const int preset : reminderPresetMinutes())
            combo->addItem(reminderOffsetLabel(preset), preset);
        // An offset that is not a preset, such as 45, gets its own entry at the top, so opening
        // the form does not alter it.
        int selected = combo->findData(minutes);
        if (selected < 0) {
            combo->insertItem(0, reminderOffsetLabel(minutes), minutes);
            selected = 0;
        }
        combo->setCurrentIndex(selected);
        // Connected after the initial selection, so filling the combo writes nothing back. The new
        // offset goes straight into the list; no rebuild is needed because the indexes stay the
        // same.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, i](int index) {
            if (i < editedTemplate.reminders.size() && index >= 0)
                editedTemplate.reminders[i] = combo->itemData(index).toInt();
        });
        rowLayout->addWidget(combo, 1);
        auto *remove = new QToolButton(row);
        remove->setText(QStringLiteral("\u00D7"));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(tr("Remove reminder"));
        connect(remove, &QToolButton::clicked, this, [this, i] {
            if (i >= editedTemplate.reminders.size())
                return;
            // The rebuild must follow at once, since the rows after this one now hold indexes that
            // are one too high.
            editedTemplate.reminders.removeAt(i);
            rebuildReminderRows();
        });
        rowLayout->addWidget(remove);
        reminderRowsLayout->addWidget(row);
    }
}

void TemplateEditorDialog::addReminder()
{
    // 15 is one of the presets, so the new row needs no extra entry. Duplicates are not filtered:
    // clicking twice gives two rows of 15 minutes.
    editedTemplate.reminders.append(15);
    rebuildReminderRows();
}

// Checks first, then copies. The first failed check shows its message, focuses the field and
// returns before any widget value has reached the working copy. Text of spaces alone counts as
// missing.
void TemplateEditorDialog::validateAndAccept()
{
    if (nameEdit->text().trimmed().isEmpty()) {
        showTemplateMessage(parts, this, tr("Missing name"), tr("Give this template a name so you can pick it later."));
        nameEdit->setFocus();
        return;
    }
    if (titleEdit->text().trimmed().isEmpty()) {
        showTemplateMessage(parts, this, tr("Missing event title"),
                            tr("Set the event title. That's what events created from this template will be called."));
        titleEdit->setFocus();
        return;
    }
    editedTemplate.name = nameEdit->text().trimmed();
    editedTemplate.title = titleEdit->text().trimmed();
    editedTemplate.description = descriptionEdit->toPlainText().trimmed();
    editedTemplate.location = locationEdit->text().trimmed();
    editedTemplate.calendarId = calendarCombo->currentData().toString();
    editedTemplate.isAllDay = allDayCheck->isChecked();
    // 0h 5m becomes 15 and 1h 30m gives 90. The minimum also applies when the all-day box is
    // checked.
    editedTemplate.durationMinutes =
        std::max(kMinimumDuration, durationHoursSpin->value() * 60 + durationMinutesSpin->value());
    // Read once, so a new template gets identical creation and update times, both in UTC.
    const QDateTime now = (parts.now ? parts.now() : QDateTime::currentDateTime()).toUTC();
    // The id is assigned only when OK succeeds, so a cancelled new template never gets one. A
    // stored template keeps its id and creation time.
    if (editedTemplate.id.isEmpty()) {
        editedTemplate.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        editedTemplate.createdAt = now;
    }
    editedTemplate.updatedAt = now;
    // Comes last, because the caller takes result() once the dialog has been accepted.
    accept();
}
