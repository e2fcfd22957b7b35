/*
 * Edits one event in a modal form and stores it through parts.changes. The constructor builds the
 * widgets, fills the calendar list, loads a given event and last locks the form if its calendar is
 * read-only; each step relies on the ones before. The custom colour, recurrence rule, attendees
 * and overlong notes live in members beside the widgets. save() validates, then has applyForm()
 * write the form over an Event. For a stored event this happens on several copies, and
 * eventPatchParts() defines the units that are compared and copied, so that untouched parts keep
 * their stored values.
 */
#include "editors/eventformdialog.h"

#include "app/calendarchanges.h"
#include "app/calendarlabel.h"
#include "app/defaultcalendar.h"
#include "editors/formpatch.h"
#include "editors/recurrenceeditdialog.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/eventzone.h"
#include "model/localday.h"
#include "model/recurrencetext.h"
#include "model/ruleuntil.h"
#include "model/walltime.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventtemplate.h"
#include "storage/preferencesrepository.h"
#include "storage/templaterepository.h"
#include "theme/formscrollarea.h"
#include "theme/screenfit.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/datetimepicker.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The label is only marked for translation here and is translated in addReminderRow(), since this
// table is built before a translator can be installed. The context there must stay QObject to
// match.
struct ReminderPreset
{
    int minutes;
    const char *label;
};

// The minutes must differ from row to row, because the combo box finds its entry by them.
const ReminderPreset kReminderPresets[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "At time of event")},
    {5, QT_TRANSLATE_NOOP("QObject", "5 minutes before")},
    {10, QT_TRANSLATE_NOOP("QObject", "10 minutes before")},
    {15, QT_TRANSLATE_NOOP("QObject", "15 minutes before")},
    {30, QT_TRANSLATE_NOOP("QObject", "30 minutes before")},
    {60, QT_TRANSLATE_NOOP("QObject", "1 hour before")},
    {120, QT_TRANSLATE_NOOP("QObject", "2 hours before")},
    {1440, QT_TRANSLATE_NOOP("QObject", "1 day before")},
    {2880, QT_TRANSLATE_NOOP("QObject", "2 days before")},
    {10080, QT_TRANSLATE_NOOP("QObject", "1 week before")},
};

const QString kFallbackColor = QStringLiteral("#4285F4");

// The colour as a style sheet may take it: the name of a colour QColor reads, else the fallback.
QString safeColorName(const QString &text)
{
    // The result goes into a style sheet, so free text must not reach it: "red" becomes "#ff0000",
    // and text that is no colour becomes the fallback.
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color.name() : kFallbackColor;
}

QToolButton *makeRemoveButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("\u00D7"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    // The application's tool button padding would leave no room for the sign.
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 0; }"));
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() + 4);
    button->setFont(font);
    return button;
}

// Takes every row widget but `keep` out of `layout` and deletes it through the event loop.
void dropRows(QVBoxLayout *layout, QWidget *keep)
{
    // Runs backwards, because removing an item shifts the indexes of those after it.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget *row = layout->itemAt(i)->widget();
        if (!row || row == keep)
            continue;
        layout->removeWidget(row);
        // Hidden at once, since the deferred deletion would leave the row on screen until the
        // event loop runs. It is deferred because a click on a button inside such a row can lead
        // here.
        row->hide();
        row->deleteLater();
    }
}

// A function rather than a constant, so that ThemeFollower can ask for the text again with the
// accent colour of a new theme.
QString addLinkStyle()
{
    return QStringLiteral("QPushButton { color: %1; text-align: left; padding: 4px 0; }").arg(Theme::accent().name());
}

QString linkStyle()
{
    return QStringLiteral("QPushButton { color: %1; }").arg(Theme::accent().name());
}

// Compares the lists position by position, so a different order counts as a change.
bool sameAttendees(const Event &a, const Event &b)
{
    // The fields that count as a difference. A field missing from this list could be edited
    // without the save noticing it.
    const auto key = [](const Attendee &attendee) {
        return QStringList{attendee.email, attendee.name, attendee.role, attendee.status, attendee.type,
                           attendee.rsvp ? QStringLiteral("1") : QStringLiteral("0")};
    };
    if (a.attendees.size() != b.attendees.size())
        return false;
    for (qsizetype i = 0; i < a.attendees.size(); ++i) {
        if (key(a.attendees.at(i)) != key(b.attendees.at(i)))
            return false;
    }
    return true;
}

bool sameTimes(const Event &a, const Event &b)
{
    if (a.isAllDay != b.isAllDay)
        return false;
    if (a.isAllDay) {
        // All-day values are dates, whatever the zone a row holds its midnights in.
        const EventDays first = eventDays(a);
        const EventDays second = eventDays(b);
        return first.first == second.first && first.last == second.last;
    }
    // QDateTime compares instants here, so 10:00 UTC equals 12:00 at +02:00. The skipped time is
    // compared as well: an entered 02:30 that the clock skips and a real 03:30 are the same
    // instant and differ in nothing else.
    return a.startTime == b.startTime && a.endTime == b.endTime && a.skippedStartTime == b.skippedStartTime;
}

// The parts of an event the form edits, as a save compares and writes them.
QList<FormPart<Event>> eventPatchParts()
{
    // Each entry holds a name, a test for equality and a copy step. Title and location are
    // compared trimmed because applyForm() trims them; otherwise opening and saving " Lunch" would
    // count as an edit of the title.
    return {
        {QObject::tr("Title"), [](const Event &a, const Event &b) { return a.title.trimmed() == b.title.trimmed(); },
         [](Event &to, const Event &from) { to.title = from.title; }},
        {QObject::tr("Calendar"), [](const Event &a, const Event &b) { return a.calendarId == b.calendarId; },
         [](Event &to, const Event &from) { to.calendarId = from.calendarId; }},
        {QObject::tr("Color"), [](const Event &a, const Event &b) { return a.color == b.color; },
         [](Event &to, const Event &from) { to.color = from.color; }},
        {QObject::tr("Date and time"), sameTimes,
         [](Event &to, const Event &from) {
             // These four move together: whether the times mean dates or instants depends on
             // isAllDay, and the skipped time belongs to the start.
             to.startTime = from.startTime;
             to.endTime = from.endTime;
             to.isAllDay = from.isAllDay;
             to.skippedStartTime = from.skippedStartTime;
         }},
        {QObject::tr("Repeat"), [](const Event &a, const Event &b) { return a.recurrenceRule == b.recurrenceRule; },
         [](Event &to, const Event &from) { to.recurrenceRule = from.recurrenceRule; }},
        {QObject::tr("Reminders"),
         [](const Event &a, const Event &b) { return sortedReminderMinutes(a) == sortedReminderMinutes(b); },
         [](Event &to, const Event &from) { to.reminders = from.reminders; }},
        {QObject::tr("Location"),
         [](const Event &a, const Event &b) { return a.location.trimmed() == b.location.trimmed(); },
         [](Event &to, const Event &from) { to.location = from.location; }},
        {QObject::tr("Notes"), [](const Event &a, const Event &b) { return a.description == b.description; },
         [](Event &to, const Event &from) { to.description = from.description; }},
        {QObject::tr("Attendees"), sameAttendees, [](Event &to, const Event &from) { to.attendees = from.attendees; }},
    };
}

} // namespace

// Names a reminder that isn't among the presets, in the largest unit that fits and rounded down:
// 45 gives "45 minutes before", 180 "3 hours before" and 4320 "3 days before".
QString reminderPresetLabel(int minutesBefore)
{
    if (minutesBefore < 60)
        return QObject::tr("%1 minutes before").arg(minutesBefore);
    if (minutesBefore < 120)
        return QObject::tr("1 hour before");
    if (minutesBefore < 1440)
        return QObject::tr("%1 hours before").arg(minutesBefore / 60);
    if (minutesBefore < 2880)
        return QObject::tr("1 day before");
    return QObject::tr("%1 days before").arg(minutesBefore / 1440);
}

// The match is exact. Anything else, including an empty status and the "needs-action" given to new
// attendees, reads as "No response".
QString rsvpStatusLabel(const QString &status)
{
    if (status == QLatin1String("accepted"))
        return QObject::tr("Going");
    if (status == QLatin1String("declined"))
        return QObject::tr("Declined");
    if (status == QLatin1String("tentative"))
        return QObject::tr("Maybe");
    if (status == QLatin1String("delegated"))
        return QObject::tr("Delegated");
    return QObject::tr("No response");
}

QDateTime EventFormDialog::defaultStart(const QDateTime &now)
{
    // In real time from `now`, so that a clock in the repeated hour stays on its pass.
    const QTime clock = now.toLocalTime().time();
    // Drops the seconds and milliseconds, so the steps below count from a full minute.
    const QDateTime minute = now.addMSecs(-qint64(clock.second() * 1000 + clock.msec()));
    const int past = clock.minute() % 30;
    // Rounds up to the next half hour: 10:07:42 becomes 10:07, is 7 minutes past and gets 23 more,
    // giving 10:30. At 10:30:15 nothing is added and the result is 10:30.
    return past == 0 ? minute : minute.addSecs(qint64(30 - past) * 60);
}

EventFormDialog::EventFormDialog(const EventFormParts &parts, const std::optional<Event> &event, QWidget *parent)
    : QDialog(parent)
    , parts(parts)
    , editedEvent(event)
{
    closeEventPopover();
    setWindowTitle(isEditMode() ? tr("Edit Event") : tr("New Event"));
    setModal(true);
    buildUi();
    populateCalendars();
    // An event without an id is a prefilled draft: it is loaded like a stored one, but the
    // read-only check below passes it over and save() adds it as new.
    if (editedEvent)
        loadEvent(*editedEvent);
    if (editedEvent && !editedEvent->id.isEmpty() && parts.changes) {
        if (const QString reason = parts.changes->readOnlyReason(editedEvent->calendarId); !reason.isEmpty())
            showReadOnly(reason);
    }

    // The height the whole form asks for, within the screen; the fields scroll beyond that.
    resizeWithinScreen(this, 560);
}

EventFormDialog::~EventFormDialog() = default;

QDateTime EventFormDialog::currentTime() const
{
    // The caller can supply the clock through parts.now; the system clock is used otherwise.
    return parts.now ? parts.now() : QDateTime::currentDateTime();
}

// Both links are needed for a row that replaces a single occurrence of a series. Such a row may
// not leave its series' calendar, so loadEvent() locks the calendar list and applyForm() leaves
// the id alone.
bool EventFormDialog::isOccurrenceRow() const
{
    return editedEvent && !editedEvent->masterEventUid.isEmpty() && !editedEvent->recurrenceId.isEmpty();
}

void EventFormDialog::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // A handler given in parts takes the place of the message box.
    if (parts.showMessage) {
        parts.showMessage(this, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    // The text can quote what the user typed, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void EventFormDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(isEditMode() ? tr("Edit event") : tr("New event"), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSize(Theme::fontXl());
    heading->setFont(headingFont);
    header->addWidget(heading);
    header->addStretch();
    // Templates are offered for new events only; applying one to an existing event would overwrite
    // its reminders.
    if (!isEditMode()) {
        auto *templateButton = new QPushButton(tr("From template…"), this);
        templateButton->setObjectName(QStringLiteral("templateButton"));
        templateButton->setFlat(true);
        // Push buttons in a dialog are auto-default, so Return could open this menu instead of
        // saving. The form's other push buttons outside the button box turn it off too.
        templateButton->setAutoDefault(false);
        templateButton->setCursor(Qt::PointingHandCursor);
        ThemeFollower::setStyleSheet(templateButton, linkStyle);
        connect(templateButton, &QPushButton::clicked, this, &EventFormDialog::showTemplateMenu);
        header->addWidget(templateButton);
    }
    layout->addLayout(header);

    subtitleLabel = new QLabel(isEditMode() ? tr("Update the details below and save to apply.")
                                            : tr("Fill in the basics. Start time and calendar are required."),
                               this);
    subtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
    subtitleLabel->setWordWrap(true);
    // showReadOnly() later puts its reason into this label, which is shown literally.
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setProperty("muted", true);
    layout->addWidget(subtitleLabel);
    layout->addSpacing(8);

    // Only the fields scroll. The heading above and the buttons below belong to the outer layout
    // and stay in view.
    auto *scroll = new FormScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    auto *fields = new QWidget(scroll);
    fields->setAutoFillBackground(false);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    titleEdit = new QLineEdit(fields);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setPlaceholderText(tr("Lunch with Maren, sprint planning…"));
    form->addRow(tr("&Title"), titleEdit);

    calendarCombo = new QComboBox(fields);
    calendarCombo->setObjectName(QStringLiteral("calendarCombo"));
    form->addRow(tr("&Calendar"), calendarCombo);

    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(8);
    colorButton = new QToolButton(fields);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedSize(28, 28);
    colorButton->setCursor(Qt::PointingHandCursor);
    connect(colorButton, &QToolButton::clicked, this, &EventFormDialog::pickColor);
    colorRow->addWidget(colorButton);
    useCalendarColorButton = new QPushButton(tr("Use calendar color"), fields);
    useCalendarColorButton->setObjectName(QStringLiteral("useCalendarColorButton"));
    useCalendarColorButton->setFlat(true);
    useCalendarColorButton->setAutoDefault(false);
    useCalendarColorButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::setTextColor(useCalendarColorButton, Theme::accent);
    connect(useCalendarColorButton, &QPushButton::clicked, this, &EventFormDialog::useCalendarColor);
    colorRow->addWidget(useCalendarColorButton);
    colorRow->addStretch();
    form->addRow(tr("Color"), colorRow);

    // Taken once for both pickers; two readings of the clock could fall on either side of a half
    // hour.
    const QDateTime start = defaultStart(currentTime());
    startPicker = new DateTimePicker(parts.firstDayOfWeek, fields);
    startPicker->setObjectName(QStringLiteral("startPicker"));
    startPicker->setTimeFormat(parts.timeFormat);
    startPicker->setInstant(start);
    form->addRow(tr("&Starts"), startPicker);
    endPicker = new DateTimePicker(parts.firstDayOfWeek, fields);
    endPicker->setObjectName(QStringLiteral("endPicker"));
    endPicker->setTimeFormat(parts.timeFormat);
    endPicker->setInstant(start.addSecs(3600));
    // Ties the end to the start from here on, after both have their first value. setTimes() has to
    // release this tie while it changes both.
    endPicker->setReference(startPicker);
    form->addRow(tr("&Ends"), endPicker);
    for (DateTimePicker *picker : {startPicker, endPicker}) {
        connect(picker, &DateTimePicker::unreadableEntry, this, &EventFormDialog::tellUnreadable);
        connect(picker, &DateTimePicker::dateTimeChanged, this, &EventFormDialog::refreshSkippedTimeNote);
    }
    skippedTimeNote = new QLabel(fields);
    skippedTimeNote->setObjectName(QStringLiteral("skippedTimeNote"));
    skippedTimeNote->setWordWrap(true);
    skippedTimeNote->setTextFormat(Qt::PlainText);
    ThemeFollower::setTextColor(skippedTimeNote, Theme::textMuted);
    skippedTimeNote->hide();
    form->addRow(QString(), skippedTimeNote);

    allDayCheck = new QCheckBox(tr("All day"), fields);
    allDayCheck->setObjectName(QStringLiteral("allDayCheck"));
    // The check box is the switch for all-day mode: pickers change mode through this signal, also
    // when code calls setChecked(). They start timed, which matches the unchecked box.
    connect(allDayCheck, &QCheckBox::toggled, this, [this](bool allDay) {
        startPicker->setAllDay(allDay);
        endPicker->setAllDay(allDay);
        refreshSkippedTimeNote();
    });
    form->addRow(QString(), allDayCheck);

    repeatButton = new QPushButton(fields);
    repeatButton->setObjectName(QStringLiteral("repeatButton"));
    repeatButton->setAutoDefault(false);
    repeatButton->setCursor(Qt::PointingHandCursor);
    connect(repeatButton, &QPushButton::clicked, this, &EventFormDialog::editRecurrence);
    form->addRow(tr("&Repeats"), repeatButton);
    // Gives the button its first text; the rule is still empty here, so it reads "Does not
    // repeat".
    refreshRepeatButton();

    remindersBox = new QWidget(fields);
    remindersLayout = new QVBoxLayout(remindersBox);
    remindersLayout->setContentsMargins(0, 0, 0, 0);
    remindersLayout->setSpacing(8);
    addReminderButton = new QPushButton(tr("+ Add reminder"), remindersBox);
    addReminderButton->setObjectName(QStringLiteral("addReminderButton"));
    addReminderButton->setFlat(true);
    addReminderButton->setAutoDefault(false);
    addReminderButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::setStyleSheet(addReminderButton, addLinkStyle);
    connect(addReminderButton, &QPushButton::clicked, this, [this] { addReminderRow(15); });
    // The add button shares the layout with the reminder rows. New rows go in just before it, and
    // code walking the layout has to step over it.
    remindersLayout->addWidget(addReminderButton);
    form->addRow(tr("Re&minders"), remindersBox);

    locationEdit = new QLineEdit(fields);
    locationEdit->setObjectName(QStringLiteral("locationEdit"));
    locationEdit->setPlaceholderText(tr("Address, room, or video link"));
    form->addRow(tr("&Location"), locationEdit);

    notesEdit = new QPlainTextEdit(fields);
    notesEdit->setObjectName(QStringLiteral("notesEdit"));
    notesEdit->setPlaceholderText(tr("Notes, agenda, links…"));
    notesEdit->setMinimumHeight(110);
    notesEdit->setMaximumHeight(160);
    form->addRow(tr("&Notes"), notesEdit);
    // Shown by setNotes() when the editor holds only the beginning of the notes, and hidden again
    // once it holds them all.
    notesCutBar = new QWidget(fields);
    notesCutBar->setObjectName(QStringLiteral("notesCutBar"));
    auto *notesCutLayout = new QHBoxLayout(notesCutBar);
    notesCutLayout->setContentsMargins(0, 0, 0, 0);
    auto *notesCutLabel = new QLabel(tr("Only the beginning of these long notes is shown; they are kept whole."),
                                     notesCutBar);
    notesCutLabel->setWordWrap(true);
    notesCutLayout->addWidget(notesCutLabel, 1);
    auto *showAllNotesButton = new QPushButton(tr("Show all"), notesCutBar);
    showAllNotesButton->setObjectName(QStringLiteral("showAllNotesButton"));
    showAllNotesButton->setFlat(true);
    showAllNotesButton->setAutoDefault(false);
    showAllNotesButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::setStyleSheet(showAllNotesButton, addLinkStyle);
    connect(showAllNotesButton, &QPushButton::clicked, this, &EventFormDialog::showAllNotes);
    notesCutLayout->addWidget(showAllNotesButton, 0, Qt::AlignTop);
    notesCutBar->hide();
    form->addRow(QString(), notesCutBar);

    attendeesBox = new QWidget(fields);
    attendeesLayout = new QVBoxLayout(attendeesBox);
    attendeesLayout->setContentsMargins(0, 0, 0, 0);
    attendeesLayout->setSpacing(4);
    addAttendeeButton = new QPushButton(tr("+ Add attendee"), attendeesBox);
    addAttendeeButton->setObjectName(QStringLiteral("addAttendeeButton"));
    addAttendeeButton->setFlat(true);
    addAttendeeButton->setAutoDefault(false);
    addAttendeeButton->setCursor(Qt::PointingHandCursor);
    ThemeFollower::setStyleSheet(addAttendeeButton, addLinkStyle);
    connect(addAttendeeButton, &QPushButton::clicked, this, &EventFormDialog::addAttendee);
    attendeesLayout->addWidget(addAttendeeButton);
    form->addRow(tr("Attendees"), attendeesBox);

    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    ThemeFollower::setTextColor(line, Theme::border);
    layout->addWidget(line);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->button(QDialogButtonBox::Ok)->setText(isEditMode() ? tr("Save changes") : tr("Create event"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // Ok leads to save(), which calls accept() only after the event was stored; a failed check
    // keeps the form open with its input.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &EventFormDialog::save);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);

    // Comes last because refreshColorButton() also uses the calendar list and the "Use calendar
    // color" button, which must exist by then.
    ThemeFollower::follow(colorButton, [this] { refreshColorButton(); });
    titleEdit->setFocus();
}

void EventFormDialog::populateCalendars()
{
    QHash<QString, QString> accountNames;
    // Without an account repository the labels are built from an empty name table.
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
            // An event can belong to a calendar this leaves out. loadEvent() adds it for a changed
            // occurrence and showReadOnly() for a read-only calendar.
            if (calendar.isVisible && !calendar.isReadOnly)
                items.append({calendarDisplayLabel(accountNames, calendar), calendar});
        }
    }
    // Stable, so calendars with equal labels keep the order the repository returned them in.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return QString::localeAwareCompare(a.label, b.label) < 0; });
    for (const Item &item : std::as_const(items))
        calendarCombo->addItem(Theme::colorDotIcon(item.calendar.color), displayLine(item.label), item.calendar.id);

    // The choice falls to the preferred calendar, then to one flagged as default, then to the
    // first in the list. A preferred calendar that is now invisible or read-only isn't in the
    // list, so findData() gives -1 and the next step applies.
    const QString preferred = parts.preferences ? defaultCalendarId(parts.preferences, false) : QString();
    int selected = preferred.isEmpty() ? -1 : calendarCombo->findData(preferred);
    if (selected < 0) {
        const auto flagged = std::find_if(items.cbegin(), items.cend(), [](const Item &item) { return item.calendar.isDefault; });
        selected = flagged == items.cend() ? 0 : calendarCombo->findData(flagged->calendar.id);
    }
    if (calendarCombo->count() > 0)
        calendarCombo->setCurrentIndex(selected);
    // Connected after the list is filled and the choice made, so that neither triggers a refresh;
    // the single call below covers them.
    connect(calendarCombo, &QComboBox::currentIndexChanged, this, &EventFormDialog::refreshColorButton);
    refreshColorButton();
}

QString EventFormDialog::selectedCalendarColor() const
{
    // With no calendar selected, with one deleted meanwhile, or with one that has no colour, the
    // fallback stands in.
    if (calendarCombo->currentIndex() < 0 || !parts.calendars)
        return kFallbackColor;
    const std::optional<Calendar> calendar = parts.calendars->getById(calendarCombo->currentData().toString());
    if (!calendar || calendar->color.isEmpty())
        return kFallbackColor;
    return calendar->color;
}

void EventFormDialog::refreshColorButton()
{
    // An empty custom colour means that the event takes its calendar's colour. That is why a
    // change of calendar refreshes this button.
    const bool inheriting = customColor.isEmpty();
    // Both sources are stored text, so they pass through safeColorName() before entering the style
    // sheet.
    const QString shown = safeColorName(inheriting ? selectedCalendarColor() : customColor);
    colorButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                   .arg(shown, Theme::border().name()));
    colorButton->setToolTip(inheriting ? tr("Inheriting calendar color (%1). Click to override.").arg(shown)
                                       : tr("Custom color (%1). Click to change.").arg(shown));
    useCalendarColorButton->setVisible(!inheriting);
}

void EventFormDialog::pickColor()
{
    QColor initial;
    if (!customColor.isEmpty())
        initial = QColor::fromString(customColor);
    else if (calendarCombo->currentIndex() >= 0)
        initial = QColor::fromString(selectedCalendarColor());
    // Reached with no calendar selected or with a stored colour that can't be read; the picker
    // then opens on the accent colour.
    if (!initial.isValid())
        initial = Theme::accent();
    const QColor chosen = parts.chooseColor ? parts.chooseColor(initial, this, tr("Event color"))
                                            : QColorDialog::getColor(initial, this, tr("Event color"));
    // A cancelled choice changes nothing, and colorTouched stays as it was.
    if (!chosen.isValid())
        return;
    customColor = chosen.name();
    // Tells applyForm() to write the colour. Until it is set, an edited event keeps the colour
    // stored with it.
    colorTouched = true;
    refreshColorButton();
}

void EventFormDialog::useCalendarColor()
{
    customColor.clear();
    // Set here too: the now empty colour is a choice, and without the flag an edit would leave the
    // old custom colour in place.
    colorTouched = true;
    refreshColorButton();
}

void EventFormDialog::editRecurrence()
{
    // The editor gets the current rule and start date; its result is read only after it was
    // accepted, so cancelling keeps the rule.
    RecurrenceEditDialog editor(recurrenceRule, startPicker->date(), parts.firstDayOfWeek, this);
    if (!allDayCheck->isChecked()) {
        // On the clock the series is saved on: a floating series ends at a wall time on the
        // machine's clock, any other at an instant.
        const QDateTime start = startPicker->dateTime();
        const bool floating = editedEvent && hasFloatingTimes(*editedEvent);
        const QTimeZone machine = QTimeZone::systemTimeZone();
        editor.setSeriesStart(floating || !machine.isValid() ? start : start.toTimeZone(machine));
    }
    if (editor.exec() != QDialog::Accepted)
        return;
    recurrenceRule = editor.rrule();
    refreshRepeatButton();
}

void EventFormDialog::refreshRepeatButton()
{
    // The text comes from the rule alone, so this has to be called after each change of
    // recurrenceRule.
    repeatButton->setText(recurrenceRule.isEmpty() ? tr("Does not repeat")
                                                   : displayLine(describeRecurrence(recurrenceRule)));
}

void EventFormDialog::addReminderRow(int minutesBefore)
{
    auto *row = new QWidget(remindersBox);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto *combo = new QComboBox(row);
    combo->setObjectName(QStringLiteral("reminderCombo"));
    for (const ReminderPreset &preset : kReminderPresets)
        combo->addItem(QObject::tr(preset.label), preset.minutes);
    // A stored reminder outside the presets, such as 45 minutes, gets an entry of its own. Without
    // it no entry would match and the row would lose its value on saving.
    if (combo->findData(minutesBefore) < 0)
        combo->addItem(reminderPresetLabel(minutesBefore), minutesBefore);
    combo->setCurrentIndex(combo->findData(minutesBefore));
    rowLayout->addWidget(combo, 1);
    QToolButton *remove = makeRemoveButton(row);
    connect(remove, &QToolButton::clicked, this, [this, row] {
        // Taken out of the layout at once, because reminderMinutes() reads the rows from there and
        // must not count one that is waiting for deletion.
        remindersLayout->removeWidget(row);
        row->hide();
        // Deferred, since the button whose click is being handled is a child of this row.
        row->deleteLater();
    });
    rowLayout->addWidget(remove);
    // Inserting at the add button's index puts the row before it, so rows stay in the order they
    // were added and the button stays last.
    remindersLayout->insertWidget(remindersLayout->indexOf(addReminderButton), row);
}

void EventFormDialog::clearReminderRows()
{
    dropRows(remindersLayout, addReminderButton);
}

QList<int> EventFormDialog::reminderMinutes() const
{
    // The rows themselves are the store for reminders; no member mirrors them. The result follows
    // the order on screen and may hold the same value twice.
    QList<int> minutes;
    for (int i = 0; i < remindersLayout->count(); ++i) {
        QWidget *row = remindersLayout->itemAt(i)->widget();
        if (!row || row == addReminderButton)
            continue;
        // The value comes from the entry's data, not its label, so translations play no part.
        if (const auto *combo = row->findChild<QComboBox *>())
            minutes.append(combo->currentData().toInt());
    }
    return minutes;
}

void EventFormDialog::addAttendee()
{
    Attendee attendee;
    attendee.role = QStringLiteral("required");
    attendee.status = QStringLiteral("needs-action");
    attendee.rsvp = true;
    // The entry starts without an address. If none is typed, applyForm() leaves it out of the
    // saved event.
    attendees.append(attendee);
    rebuildAttendeeRows();
}

void EventFormDialog::rebuildAttendeeRows()
{
    // Rebuilt as a whole, because the handlers below hold a position in the list. Removing the
    // second of three attendees turns the third into the second, and handlers kept from before
    // would change the wrong entry.
    dropRows(attendeesLayout, addAttendeeButton);
    for (qsizetype i = 0; i < attendees.size(); ++i) {
        const Attendee &attendee = attendees.at(i);
        auto *row = new QWidget(attendeesBox);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);

        auto *name = new QLineEdit(attendee.name, row);
        name->setObjectName(QStringLiteral("attendeeName"));
        name->setPlaceholderText(tr("Name"));
        name->setFixedWidth(160);
        // textEdited reports typing only, so each keystroke lands in the list and a rebuild shows
        // it again. The bounds check covers a row that outlives its entry until its deferred
        // deletion.
        connect(name, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (i < attendees.size())
                attendees[i].name = text;
        });
        rowLayout->addWidget(name);

        auto *email = new QLineEdit(attendee.email, row);
        email->setObjectName(QStringLiteral("attendeeEmail"));
        email->setPlaceholderText(tr("name@example.com"));
        connect(email, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (i < attendees.size())
                attendees[i].email = text.trimmed();
        });
        rowLayout->addWidget(email, 1);

        // Shown but not editable; the status goes back to the event unchanged.
        auto *answer = new QLabel(rsvpStatusLabel(attendee.status), row);
        answer->setObjectName(QStringLiteral("attendeeStatus"));
        answer->setTextFormat(Qt::PlainText);
        ThemeFollower::setTextColor(answer, Theme::textMuted);
        rowLayout->addWidget(answer);

        QToolButton *remove = makeRemoveButton(row);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            if (i < attendees.size())
                attendees.removeAt(i);
            // This replaces the row of the very button being clicked, which works because
            // dropRows() defers the deletion.
            rebuildAttendeeRows();
        });
        rowLayout->addWidget(remove);
        attendeesLayout->insertWidget(attendeesLayout->indexOf(addAttendeeButton), row);
    }
    attendeesBox->show();
}

void EventFormDialog::showTemplateMenu()
{
    if (!parts.templates)
        return;
    const QList<EventTemplate> templates = parts.templates->getAll();
    if (templates.isEmpty()) {
        message(QMessageBox::Information, tr("No templates"),
                tr("You haven't created any event templates yet. Open Tools → Manage Templates to create one."));
        return;
    }
    QMenu menu(this);
    for (const EventTemplate &eventTemplate : templates) {
        // A single "&" in a menu text marks a shortcut key and vanishes, so it is doubled: "Q&A"
        // is passed as "Q&&A".
        QAction *action = menu.addAction(displayLine(eventTemplate.name).replace(u'&', QStringLiteral("&&")));
        if (!eventTemplate.color.isEmpty())
            action->setIcon(Theme::colorDotIcon(eventTemplate.color));
        action->setData(eventTemplate.id);
    }
    // The menu opens under the button that was clicked, or at the mouse pointer when no push
    // button sent the signal.
    const auto *button = qobject_cast<QPushButton *>(sender());
    const QPoint at = button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
    const QAction *chosen = execMenu(&menu, at);
    if (!chosen)
        return;
    // Read again by id, since the list dates from before the menu was open. A template deleted
    // meanwhile is simply not applied.
    if (const std::optional<EventTemplate> current = parts.templates->getById(chosen->data().toString()))
        applyTemplate(*current);
}

void EventFormDialog::applyTemplate(const EventTemplate &eventTemplate)
{
    // Empty template fields leave what the form already shows. The all-day state and the reminders
    // are the exception: both are taken over as the template has them.
    if (!eventTemplate.title.isEmpty())
        titleEdit->setText(eventTemplate.title);
    if (!eventTemplate.location.isEmpty())
        locationEdit->setText(eventTemplate.location);
    if (!eventTemplate.description.isEmpty())
        setNotes(eventTemplate.description);
    if (!eventTemplate.color.isEmpty()) {
        customColor = eventTemplate.color;
        colorTouched = true;
        refreshColorButton();
    }
    if (!eventTemplate.calendarId.isEmpty()) {
        const int index = calendarCombo->findData(eventTemplate.calendarId);
        // A template's calendar that isn't offered leaves the selection alone, and a locked list
        // isn't changed.
        if (index >= 0 && calendarCombo->isEnabled())
            calendarCombo->setCurrentIndex(index);
    }
    // Comes before the duration, so the pickers are already in the right mode when the end is set.
    if (eventTemplate.isAllDay != allDayCheck->isChecked())
        allDayCheck->setChecked(eventTemplate.isAllDay);
    // Counts from the start now in the form: 10:30 with 90 minutes ends at 12:00. A duration of
    // zero keeps the current end.
    if (eventTemplate.durationMinutes > 0 && !eventTemplate.isAllDay)
        endPicker->setInstant(startPicker->dateTime().addSecs(qint64(eventTemplate.durationMinutes) * 60));
    if (!eventTemplate.recurrenceRule.isEmpty()) {
        recurrenceRule = eventTemplate.recurrenceRule;
        refreshRepeatButton();
    }
    // Cleared even when the template has no reminders, so the form ends up with exactly the
    // template's list.
    clearReminderRows();
    for (int minutes : eventTemplate.reminders)
        addReminderRow(minutes);
}

// Without an end the end picker keeps its own value, within its lower bound. The flag only tells
// how the values are handed over; the pickers' mode follows the all-day check box, which callers
// set separately.
void EventFormDialog::setTimes(const QDateTime &start, const std::optional<QDateTime> &end, bool allDay)
{
    // Set without change notices: the end lets go of the start meanwhile, then takes its new
    // lower bound from it (never before the start). Timed values are instants, shown on the
    // pass of a repeated hour they are at; all-day values are dates.
    endPicker->setReference(nullptr);
    if (allDay)
        startPicker->setDateTime(start);
    else
        startPicker->setInstant(start);
    if (end && allDay)
        endPicker->setDateTime(*end);
    else if (end)
        endPicker->setInstant(*end);
    endPicker->setReference(startPicker);
    refreshSkippedTimeNote();
}

void EventFormDialog::refreshSkippedTimeNote()
{
    // A time the clock skips is stored as the time it is read as (past the change by as much as
    // it names past the skipped hour's start): the form names both, so that nothing moves unseen.
    QStringList notes;
    if (!allDayCheck->isChecked()) {
        // The texts are marked for translation here and translated in the loop, where the picker
        // of the same row supplies the values.
        const struct
        {
            const DateTimePicker *picker;
            const char *text;
        } fields[] = {
            {startPicker, QT_TR_NOOP("%1 does not exist on %2: the clock skips it. The event will start at %3.")},
            {endPicker, QT_TR_NOOP("%1 does not exist on %2: the clock skips it. The event will end at %3.")},
        };
        for (const auto &field : fields) {
            if (localWallTimeKind(field.picker->date(), field.picker->time()) != WallTimeKind::Skipped)
                continue;
            const QLocale locale;
            // time() is what was entered and dateTime() what it is read as. Where the clock jumps
            // from 02:00 to 03:00, an entered 02:30 is stored as 03:30, and the note shows both.
            const QDateTime stored = field.picker->dateTime();
            notes.append(tr(field.text)
                             .arg(locale.toString(field.picker->time(), parts.timeFormat),
                                  localDateText(field.picker->date(), WeekdayForm::Short, MonthForm::Short, true),
                                  locale.toString(stored.time(), parts.timeFormat)));
        }
    }
    skippedTimeNote->setText(notes.join(u'\n'));
    skippedTimeNote->setVisible(!notes.isEmpty());
}

void EventFormDialog::tellUnreadable(const QString &text)
{
    message(QMessageBox::Warning, tr("Date or time not understood"),
            tr("\"%1\" cannot be read as a date or a time. Nothing was saved; type it as the field "
               "shows it.").arg(text.trimmed()));
}

void EventFormDialog::setStart(const QDateTime &start, int durationMinutes)
{
    // An invalid start leaves the default times in place.
    if (!start.isValid())
        return;
    // The end that many minutes later in real time: from the first pass of a repeated hour an
    // hour on is the same wall time on its later pass.
    setTimes(start, start.addSecs(qint64(durationMinutes) * 60), false);
}

void EventFormDialog::setAllDay(bool allDay)
{
    // Goes through the check box, whose toggled signal switches both pickers.
    allDayCheck->setChecked(allDay);
}

void EventFormDialog::loadEvent(const Event &event)
{
    titleEdit->setText(event.title);

    const int index = calendarCombo->findData(event.calendarId);
    if (index >= 0) {
        calendarCombo->setCurrentIndex(index);
    } else if (isOccurrenceRow() && parts.calendars) {
        // A changed occurrence stays in its series' calendar, offered or not.
        if (const std::optional<Calendar> own = parts.calendars->getById(event.calendarId)) {
            QHash<QString, QString> accountNames;
            if (parts.accounts) {
                if (const std::optional<Account> account = parts.accounts->getById(own->accountId))
                    accountNames.insert(account->id, account->name);
            }
            calendarCombo->addItem(Theme::colorDotIcon(own->color), displayLine(calendarDisplayLabel(accountNames, *own)),
                                   own->id);
            calendarCombo->setCurrentIndex(calendarCombo->count() - 1);
        }
    }
    // Locked after the selection above, so the list shows the series' own calendar. applyForm()
    // leaves the calendar of such a row alone as well.
    if (isOccurrenceRow())
        calendarCombo->setEnabled(false);

    // Set without colorTouched, so merely opening and saving an event doesn't count as choosing a
    // colour.
    customColor = event.color;
    refreshColorButton();

    // Switches the pickers' mode before the values go in; setTimes() doesn't do that itself.
    allDayCheck->setChecked(event.isAllDay);
    if (event.isAllDay) {
        // The stored dates as every view reads them, whatever the zone they were stored in, also
        // a date the clock skips whole.
        const EventDays days = eventDays(event);
        const std::optional<QDateTime> end = event.endTime ? std::optional<QDateTime>(allDayValue(days.last))
                                                           : std::nullopt;
        setTimes(allDayValue(days.first), end, true);
    } else {
        // Without an end the default end stays, unless the start is later: then the end is the
        // start (the end never comes before it).
        const QDateTime start = event.startTime.toLocalTime();
        QDateTime end = event.endTime && event.endTime->isValid() ? event.endTime->toLocalTime()
                                                                   : defaultStart(currentTime()).addSecs(3600);
        setTimes(start, std::max(start, end), false);
    }

    recurrenceRule = event.recurrenceRule;
    refreshRepeatButton();
    // Rows are added to those already there, so this expects a form without reminders.
    for (const Reminder &reminder : event.reminders)
        addReminderRow(reminder.minutesBefore);
    locationEdit->setText(event.location);
    setNotes(event.description);
    // A copy that the rows edit; the event as opened stays unchanged for the comparison in save().
    attendees = event.attendees;
    rebuildAttendeeRows();
}

void EventFormDialog::setNotes(const QString &notes)
{
    // Laying out a long line costs time that grows with the square of its length when it has no
    // place to break at word boundaries (a pasted blob or an embedded image): a megabyte takes
    // minutes. The form shows a beginning that lays out as fast as short notes do.
    constexpr qsizetype shownLength = 4000;
    if (notes.size() <= shownLength) {
        // An empty keptNotes means the editor holds the complete notes and applyForm() reads them
        // from there. The mode settings below undo what an earlier long text left behind.
        keptNotes.reset();
        notesEdit->setReadOnly(false);
        notesEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        notesEdit->setPlainText(notes);
        notesCutBar->hide();
        return;
    }
    qsizetype cut = shownLength;
    // The cut must not split a character stored as two code units. If position 3999 holds a first
    // half, the cut moves to 3999 and leaves the whole character out.
    if (notes.at(cut - 1).isHighSurrogate())
        --cut;
    // From here on applyForm() takes the notes from this member, so the shortened text in the
    // editor, with its ellipsis, is never stored.
    keptNotes = notes;
    notesEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    notesEdit->setPlainText(notes.left(cut) + QStringLiteral("…"));
    // Typing into the beginning would be lost, because the kept text is what gets saved.
    notesEdit->setReadOnly(true);
    notesCutBar->show();
}

void EventFormDialog::showAllNotes()
{
    if (!keptNotes)
        return;
    // Breaking anywhere keeps the layout of a long unbroken line in proportion to its length.
    const QString notes = *keptNotes;
    notesEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    notesEdit->setPlainText(notes);
    // Dropped only after the editor has the full text, since applyForm() reads the editor from now
    // on. The local copy above keeps the text alive across this.
    keptNotes.reset();
    notesEdit->setReadOnly(false);
    notesCutBar->hide();
    notesEdit->setFocus();
}

// Writes the form over the given event and leaves fields the form doesn't show as they are. It
// runs on the event as opened, on the row as stored and on a new one, so results depend partly on
// what the event already holds.
void EventFormDialog::applyForm(Event &event) const
{
    if (!isOccurrenceRow())
        event.calendarId = calendarCombo->currentData().toString();
    event.title = titleEdit->text().trimmed();
    event.description = keptNotes ? *keptNotes : notesEdit->toPlainText();
    event.location = locationEdit->text().trimmed();
    // An edit writes the colour only when the user chose one or went back to the calendar's; a new
    // event takes whatever the form shows.
    if (colorTouched || !isEditMode())
        event.color = customColor;

    const bool allDay = allDayCheck->isChecked();
    // A stored floating time stays a wall time: pinning it to an instant would move it when the
    // machine's zone changes. The end of its series is a wall time too.
    const bool floating = !allDay && !event.id.isEmpty() && hasFloatingTimes(event);
    if (allDay) {
        // Stored on the picked dates: in the spec an all-day row was stored in (an import's UTC
        // midnight stays UTC), else local midnight; the end is the day after the last day.
        const Qt::TimeSpec spec = event.isAllDay && event.startTime.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime;
        event.startTime = allDayValue(startPicker->date(), spec);
        // The picker shows the last day itself: an event from 3 to 5 May is stored as ending on 6
        // May. pickedTimes() isn't used here, as all-day values are dates.
        event.endTime = allDayValue(endPicker->date().addDays(1), spec);
    } else if (floating) {
        // The clock time comes from dateTime(), not time(), so a skipped 02:30 is written as the
        // 03:30 it is read as.
        event.startTime = QDateTime(startPicker->date(), startPicker->dateTime().time(), Qt::LocalTime);
        event.endTime = QDateTime(endPicker->date(), endPicker->dateTime().time(), Qt::LocalTime);
    } else {
        // An instant the user left alone comes back exactly as stored. The start then compares
        // equal below, and a skipped time kept from an earlier save survives; moving the start to
        // a time that exists clears it.
        const auto [start, end] = pickedTimes();
        // A time the clock skips is kept as entered beside the instant it is read as, so that
        // a series keeps it on its other days.
        if (localWallTimeKind(startPicker->date(), startPicker->time()) == WallTimeKind::Skipped)
            event.skippedStartTime = startPicker->time();
        else if (start.toMSecsSinceEpoch() != event.startTime.toMSecsSinceEpoch())
            event.skippedStartTime = QTime();
        event.startTime = start.toUTC();
        event.endTime = end.toUTC();
    }
    event.isAllDay = allDay;
    // The end inside the rule has to be of the same kind as the start: a date, a wall time or an
    // instant. The all-day box may have changed since the rule was chosen, so they are matched
    // here at the last moment.
    event.recurrenceRule = recurrenceRule.isEmpty()
        ? QString()
        : ruleWithUntilMatchingStart(recurrenceRule, allDay, QTimeZone::systemTimeZone(), floating);

    // A reminder the form keeps keeps its row: its id and whether it was acknowledged.
    QList<Reminder> earlier = event.reminders;
    // With 10 and 30 stored and 30 and 60 in the form, the stored 30 is reused, 60 is created and
    // 10 is dropped.
    QList<Reminder> reminders;
    for (int minutes : reminderMinutes()) {
        const auto kept = std::find_if(earlier.begin(), earlier.end(),
                                       [minutes](const Reminder &reminder) { return reminder.minutesBefore == minutes; });
        if (kept != earlier.end()) {
            reminders.append(*kept);
            // Each stored reminder is used up once, so two rows with the same minutes don't end up
            // sharing one id.
            earlier.erase(kept);
            continue;
        }
        Reminder reminder;
        reminder.minutesBefore = minutes;
        reminders.append(reminder);
    }
    event.reminders = reminders;

    // An attendee without an address is left out, which also disposes of rows that were added and
    // never filled in.
    event.attendees.clear();
    for (const Attendee &attendee : attendees) {
        if (!attendee.email.trimmed().isEmpty())
            event.attendees.append(attendee);
    }
    // A new event keeps the user's zone, so that a series repeats on the user's wall clock; a
    // stored event keeps the zone it has.
    if (event.id.isEmpty() && (event.timezone.isEmpty() || event.timezone == QLatin1String("UTC")))
        event.timezone = systemZoneId();
    // Last resort for any event still without a zone, a stored one included, so the field is not
    // left empty.
    if (event.timezone.isEmpty())
        event.timezone = QStringLiteral("UTC");
}

std::pair<QDateTime, QDateTime> EventFormDialog::pickedTimes() const
{
    // The midnights of an event stored as all-day say nothing about picked clock times, so they
    // aren't reused.
    const bool hasStored = editedEvent && !editedEvent->isAllDay;
    // Tests whether a picker still shows the stored value. If so the stored instant is used,
    // because date and time alone don't tell on which pass of a repeated hour it lies.
    const auto shows = [](const DateTimePicker *picker, const QDateTime &stored) {
        if (!stored.isValid())
            return false;
        const QDateTime local = stored.toLocalTime();
        return local.date() == picker->date() && local.time() == picker->time();
    };
    const QDateTime storedStart = hasStored ? editedEvent->startTime : QDateTime();
    const QDateTime storedEnd = hasStored && editedEvent->endTime ? *editedEvent->endTime : QDateTime();
    const QDateTime shownStart = startPicker->dateTime();
    const QDateTime start = shows(startPicker, storedStart) ? storedStart : shownStart;
    if (shows(endPicker, storedEnd))
        return {start, storedEnd};
    // A changed end is placed by the length the pickers show, counted from the chosen start: 10:00
    // to 11:30 gives the start plus 90 minutes, whichever pass the stored start is on.
    return {start, start.addSecs(shownStart.secsTo(endPicker->dateTime()))};
}

void EventFormDialog::showReadOnly(const QString &reason)
{
    // A non-empty reason marks the form as read-only, and save() returns early because of it.
    m_readOnlyReason = reason;
    subtitleLabel->setText(reason);
    // The list offers the writable calendars only: the event's own is shown as it is.
    if (const std::optional<Calendar> own = parts.calendars ? parts.calendars->getById(editedEvent->calendarId)
                                                            : std::nullopt) {
        calendarCombo->insertItem(0, Theme::colorDotIcon(own->color), displayLine(own->name), own->id);
        calendarCombo->setCurrentIndex(0);
    }
    // Read-only rather than disabled, so the text can still be selected and copied.
    for (QLineEdit *edit : {titleEdit, locationEdit})
        edit->setReadOnly(true);
    notesEdit->setReadOnly(true);
    for (QWidget *control : std::initializer_list<QWidget *>{calendarCombo, colorButton, useCalendarColorButton,
                                                             startPicker, endPicker, allDayCheck, repeatButton,
                                                             remindersBox, attendeesBox})
        control->setEnabled(false);
    buttonBox->button(QDialogButtonBox::Ok)->hide();
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Close"));
    // With Ok hidden, Return should close the form.
    buttonBox->button(QDialogButtonBox::Cancel)->setDefault(true);
}

void EventFormDialog::save()
{
    // Hiding the Ok button doesn't stop other calls to this method, so the lock is checked here
    // too.
    if (!m_readOnlyReason.isEmpty())
        return;
    const QString title = titleEdit->text().trimmed();
    // Tested after trimming, as applyForm() stores it, so a title of spaces counts as empty.
    if (title.isEmpty()) {
        message(QMessageBox::Warning, tr("Title required"), tr("Please enter a title for the event."));
        titleEdit->setFocus();
        return;
    }
    if (calendarCombo->count() == 0) {
        message(QMessageBox::Warning, tr("No calendars"), tr("Create a calendar first."));
        return;
    }
    for (DateTimePicker *picker : {startPicker, endPicker}) {
        // Checked before the times are compared, because a picker with unreadable text has no
        // value that matches what was typed.
        if (const QString typed = picker->unreadableText(); !typed.isEmpty()) {
            tellUnreadable(typed);
            picker->setFocus();
            return;
        }
    }
    // All-day values compare as shown, where an equal start and end mean one day. Timed values
    // compare as instants, so from 02:50 on the first pass of a repeated hour to 02:10 on the
    // second is accepted. An end equal to the start passes in both cases.
    const bool endsBeforeStart = allDayCheck->isChecked() ? endPicker->dateTime() < startPicker->dateTime()
                                                          : pickedTimes().second < pickedTimes().first;
    if (endsBeforeStart) {
        message(QMessageBox::Warning, tr("End before start"), tr("The end time is earlier than the start time."));
        endPicker->setFocus();
        return;
    }

    QString written;
    if (editedEvent && !editedEvent->id.isEmpty()) {
        // Only the parts the user changed, over the row as stored now; a part changed elsewhere
        // meanwhile too is the user's choice.
        Event mine = *editedEvent;
        // The form over the event as it was opened; comparing the two shows what the user changed.
        applyForm(mine);
        const std::optional<Event> stored = parts.changes->liveEvent(editedEvent->id);
        Event mineOverStored = stored.value_or(Event());
        // The form over the current row, needed because applyForm() keeps some values of the event
        // it is given, such as the ids of reminders. It stays blank when the row is gone.
        if (stored)
            applyForm(mineOverStored);
        const std::optional<QList<FormPart<Event>>> patch =
            partsToWrite(this, eventPatchParts(), *editedEvent, mine, stored, mineOverStored);
        // No result means the save is not to go on. Nothing has been written yet, and the form
        // stays open.
        if (!patch)
            return;
        written = parts.changes->saveEvent(editedEvent->id, [this, &patch](Event &event) {
            // The form is applied to a copy and only the chosen parts are copied back, so the
            // other parts keep what the row holds at the moment of writing.
            Event form = event;
            applyForm(form);
            // A row gone meanwhile is stored anew, as the form shows it.
            if (event.id.isEmpty())
                event = form;
            else
                copyParts(*patch, event, form);
        }, tr("Edited \"%1\"").arg(displayLine(title)));
    } else {
        // Starts from the draft when one was given, so values it has but the form doesn't show are
        // kept.
        Event draft = editedEvent.value_or(Event());
        applyForm(draft);
        written = parts.changes->addEvent(draft, tr("Created \"%1\"").arg(displayLine(title)));
    }
    // Both ways of saving return the event's id, and an empty one means failure. The form stays
    // open with its input, so the user can try again.
    if (written.isEmpty()) {
        message(QMessageBox::Critical, tr("Database Error"), tr("Could not save the event."));
        return;
    }
    m_savedEventId = written;
    // The event is stored; the calendar to offer next time must not make the user wait for the
    // file a second time.
    const QString calendarId = calendarCombo->currentData().toString();
    if (!calendarId.isEmpty() && parts.preferences)
        parts.preferences->setWithoutWaiting(lastUsedCalendarKey(false), calendarId);
    accept();
}
