#pragma once

#include "model/attendee.h"
#include "model/event.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class AccountRepository;
class CalendarChanges;
class CalendarRepository;
class DateTimePicker;
class PreferencesRepository;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TemplateRepository;
struct EventTemplate;

// What the event form reads, writes through and asks with. Nothing is owned; everything must
// outlive the form.
struct EventFormParts
{
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;
    TemplateRepository *templates = nullptr;
    PreferencesRepository *preferences = nullptr;
    // Qt day (1 Monday .. 7 Sunday) the pickers and the recurrence editor start weeks on.
    int firstDayOfWeek = 1;
    // The user's clock pattern of the time fields ("HH:mm" or "h:mm AP").
    QString timeFormat = QStringLiteral("h:mm AP");
    // The writer of the form's event: one batch and one undo entry per save.
    CalendarChanges *changes = nullptr;
    // The current local time; empty: the system clock.
    std::function<QDateTime()> now;
    // A message box with an OK button, text shown as plain text; empty: a modal QMessageBox.
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>
        showMessage;
    // The colour dialog; an invalid colour means cancelled. Empty: QColorDialog.
    std::function<QColor(const QColor &initial, QWidget *parent, const QString &title)> chooseColor;
};

// The modal form that creates an event (no `event`) or edits one (`event` given; an event without
// id is a draft that its save creates). Nothing is written before OK; OK checks the input and
// stores the event through the parts' writer as one undo step. An edit writes only the parts the
// user changed, over the row as stored at save time; a part also changed elsewhere meanwhile is
// the user's choice. An event of a read-only calendar
// opens read-only, saying why, with Close alone. GUI thread only.
class EventFormDialog : public QDialog
{
    Q_OBJECT

public:
    EventFormDialog(const EventFormParts &parts, const std::optional<Event> &event, QWidget *parent = nullptr);
    ~EventFormDialog() override;

    // Sets the start and an end `durationMinutes` later; an invalid start changes nothing.
    void setStart(const QDateTime &start, int durationMinutes);
    // Switches the form to all-day (or back), as the "All day" box does.
    void setAllDay(bool allDay);

    // The start a new event gets at `now`: seconds dropped, then on to the next full or half
    // hour of the local clock unless already on one.
    static QDateTime defaultStart(const QDateTime &now);

    // The id of the event the last save stored; empty before a save.
    QString savedEventId() const { return m_savedEventId; }

private:
    void buildUi();
    void populateCalendars();
    void refreshColorButton();
    void pickColor();
    void useCalendarColor();
    void editRecurrence();
    void refreshRepeatButton();
    void addReminderRow(int minutesBefore);
    void clearReminderRows();
    void addAttendee();
    void rebuildAttendeeRows();
    void showTemplateMenu();
    void applyTemplate(const EventTemplate &eventTemplate);
    void loadEvent(const Event &event);
    // Shows `notes` in notesEdit; notes too long to lay out at once show only their beginning,
    // read-only, and are kept whole until the user asks for all of them.
    void setNotes(const QString &notes);
    void showAllNotes();
    void setTimes(const QDateTime &start, const std::optional<QDateTime> &end, bool allDay);
    void save();
    // Says under the times when one of them is a time the clock skips that day, and the time
    // it is stored as.
    void refreshSkippedTimeNote();
    // Tells the user that `text` in a date or time field names no date or time.
    void tellUnreadable(const QString &text);
    // Shows the event without letting it be changed, `reason` in place of the subtitle.
    void showReadOnly(const QString &reason);

    bool isEditMode() const { return editedEvent.has_value(); }
    bool isOccurrenceRow() const;
    QDateTime currentTime() const;
    QString selectedCalendarColor() const;
    QList<int> reminderMinutes() const;
    void message(QMessageBox::Icon icon, const QString &title, const QString &text);
    // Copies what the form shows into `event` (a new draft or the row as stored at save time).
    void applyForm(Event &event) const;
    // The instants the time fields of a timed event name, as the fields read them. A field still
    // showing the wall time of the edited event's value keeps that instant (the later pass of a
    // repeated hour stays the later one), and the end then keeps its length from the start.
    std::pair<QDateTime, QDateTime> pickedTimes() const;

    EventFormParts parts;
    std::optional<Event> editedEvent;
    QString m_savedEventId;
    // Why the edited event cannot be changed (its calendar is read-only); empty when it can.
    QString m_readOnlyReason;
    QLabel *subtitleLabel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QLineEdit *titleEdit = nullptr;
    QComboBox *calendarCombo = nullptr;
    DateTimePicker *startPicker = nullptr;
    DateTimePicker *endPicker = nullptr;
    QLabel *skippedTimeNote = nullptr;
    QCheckBox *allDayCheck = nullptr;
    QToolButton *colorButton = nullptr;
    QPushButton *useCalendarColorButton = nullptr;
    QString customColor;
    bool colorTouched = false;
    QPushButton *repeatButton = nullptr;
    QString recurrenceRule;
    QWidget *remindersBox = nullptr;
    QVBoxLayout *remindersLayout = nullptr;
    QPushButton *addReminderButton = nullptr;
    QWidget *attendeesBox = nullptr;
    QVBoxLayout *attendeesLayout = nullptr;
    QPushButton *addAttendeeButton = nullptr;
    QList<Attendee> attendees;
    QLineEdit *locationEdit = nullptr;
    QPlainTextEdit *notesEdit = nullptr;
    QWidget *notesCutBar = nullptr;
    // The whole notes while notesEdit shows only their beginning.
    std::optional<QString> keptNotes;
};

// The label of a reminder offset that is not one of the form's presets: "%1 minutes before",
// "1 hour before", "%1 hours before", "1 day before" or "%1 days before" (whole hours and days,
// rounded down).
QString reminderPresetLabel(int minutesBefore);
// An attendee's answer in words ("Going", "Declined", "Maybe", "Delegated", else "No response").
QString rsvpStatusLabel(const QString &status);
