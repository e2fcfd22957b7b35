#pragma once

#include "model/event.h"
#include "views/viewactioncontext.h"

#include <QFrame>
#include <QRect>

class AccountRepository;
class CalendarRepository;
class EventRepository;
class QLabel;
class QPushButton;

// The read-only card of one event or occurrence, floating over the window that asked for it, with
// Edit, Duplicate and Delete. At most one is open; it closes on Escape, on a press elsewhere in
// its window, after any of its actions and when another one opens, and deletes itself on close.
// Reads and writes through the writer of its context, which must be set.
class EventDetailsPopover : public QFrame
{
    Q_OBJECT

public:
    EventDetailsPopover(const ViewActionContext &context, const Event &event, QWidget *parent = nullptr);
    ~EventDetailsPopover() override;

    // Read-only access for tests and the window: the shown lines.
    QLabel *titleLabel() const { return m_title; }
    QLabel *timeLabel() const { return m_time; }
    QLabel *calendarLabel() const { return m_calendar; }
    QLabel *locationLabel() const { return m_location; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *organizerLabel() const { return m_organizer; }
    QLabel *recurrenceLabel() const { return m_recurrence; }
    QLabel *remindersLabel() const { return m_reminders; }
    QLabel *linkedTaskLabel() const { return m_linkedTask; }
    // Why the event cannot be changed (its calendar is read-only); hidden otherwise.
    QLabel *readOnlyLabel() const { return m_readOnly; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *duplicateButton() const { return m_duplicateButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void populate();
    void onEdit();
    void onDuplicate();
    void onDelete();

    ViewActionContext m_context;
    Event m_event;
    QString m_linkedTaskId;
    QLabel *m_title = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_calendar = nullptr;
    QLabel *m_location = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_organizer = nullptr;
    QLabel *m_recurrence = nullptr;
    QLabel *m_reminders = nullptr;
    QLabel *m_linkedTask = nullptr;
    QLabel *m_readOnly = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_duplicateButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

// Places a popover beside an anchor given in global coordinates (right of it, else left of it,
// else under or over it) inside its host window, and shows it. No host: nothing is shown.
void showPopoverNear(QWidget *popover, const QRect &globalAnchor);
// Centres a popover in its host window and shows it.
void showPopoverCentered(QWidget *popover);
// Closes the open event popover, if any.
void closeEventPopover();
// The time line of an event popover, in local time with the user's clock.
QString eventTimeText(const ViewSettings &settings, const Event &event);
// An icon-font glyph, two spaces and the HTML-escaped text.
QString iconLineHtml(QChar glyph, const QString &text);
// Icon-font glyphs that lead a line: a place, a due time, a start.
inline constexpr char16_t placeGlyph = 0xE55F;
inline constexpr char16_t dueGlyph = 0xE8B5;
inline constexpr char16_t startGlyph = 0xE037;
// The rich description of an event: cleaned, sanitised when it is HTML (else escaped with its
// line breaks kept), with its web addresses linked in the given colour.
QString eventDescriptionHtml(const Event &event, const QString &linkColor);
// Opens a link of a shown description when it is http, https or mailto; false otherwise.
bool openDescriptionLink(const QString &link);
// Shows "Couldn't save the change — see log." for five seconds in the status bar of the first
// main window on the widget's parent chain, when there is one with a status bar.
void reportFailedWrite(QWidget *widget);
// Shows `text` for `timeoutMs` in that status bar.
void showMainWindowMessage(QWidget *widget, const QString &text, int timeoutMs);
// Opens the event form on the stored row of an id (the whole series for an occurrence's id);
// nothing when the row is gone or the form is not there.
void editEventById(EventRepository &events, QWidget *host, const QString &eventId);
// The calendar line of both popovers: a square in the record's colour (else the calendar's, else
// "#4285F4") and the HTML-escaped "account / calendar" name.
QString popoverCalendarLineHtml(CalendarRepository &calendars, AccountRepository &accounts, const QString &ownColor,
                                const QString &calendarId);
// The stored, not deleted row of an event id; none when it is gone or a tombstone.
std::optional<Event> liveStoredEvent(EventRepository &events, const QString &eventId);
// Shared frame setup of the detail popovers: re-parenting to the host window, look and shadow.
void setUpPopoverFrame(QFrame *popover, QWidget *parent, const QString &objectName, int width);
// Whether a mouse press (at a global position) on `watched` lies in the popover's window but
// outside it. A press inside that the popover's widgets pass up to the window does not count.
bool isPressOutsidePopover(QWidget *popover, QObject *watched, const QPointF &globalPos);
