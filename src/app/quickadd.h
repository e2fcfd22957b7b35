#pragma once

#include "model/event.h"
#include "model/nlparser.h"
#include "model/task.h"

#include <QString>

class AppState;
class CalendarChanges;
class CalendarRepository;

// Quick add: one line of natural-language text stored as a new reminder, task or event.
// GUI thread only; the item is stored synchronously through the writer of user changes.

// The most characters a quick-add box takes: a line of them parses well within one frame, so
// the preview that follows each keystroke never holds the window up.
constexpr qsizetype QuickAddMaxLength = 1000;

// Why quick add stores nothing.
enum class QuickAddRefusal { None, Blank, ImpossibleTime, NoCalendar, SaveFailed };

// The item quick add would store for a text, built by the same code that stores it: a task
// (reminders and tasks), an event, or nothing and the reason.
struct QuickAddPlan
{
    enum class Kind { Nothing, Task, Event };
    Kind kind = Kind::Nothing;
    Task task;
    Event event;
    QuickAddRefusal refusal = QuickAddRefusal::None;
};

// The new item's id, or an empty id and the reason nothing was stored.
struct QuickAddResult
{
    QString id;
    QuickAddRefusal refusal = QuickAddRefusal::None;
};

// What quick add would store for `text` now, without storing it; the live preview shows this.
QuickAddPlan planQuickAddItem(const AppState *state, const QString &text, const QString &calendarId);
// Plans the item now and stores it through the writer of user changes; the result names the
// reason when nothing was stored.
QuickAddResult addQuickAddItem(CalendarChanges *changes, const QString &text, const QString &calendarId);
// What quick add would store for `text` at the local time `now`, in one of `calendars` (none:
// NoCalendar), without storing it.
QuickAddPlan planQuickAdd(const CalendarRepository *calendars, const QString &text, const QString &calendarId,
                          const QDateTime &now);
// Stores a plan through the writer of user changes; the result names the reason when nothing
// was stored.
QuickAddResult storeQuickAddPlan(CalendarChanges *changes, const QuickAddPlan &plan);
// A sentence for the user saying why quick add stored nothing; empty for QuickAddRefusal::None.
QString quickAddRefusalText(QuickAddRefusal refusal);

// Parses the text and stores the item in a writable calendar that takes its kind (tasks and
// reminders, or events), preferring the given calendar, then the default, then a visible one.
// Returns the new item's id, or an empty string when the text is blank, names an impossible
// time or date, no calendar can take the item, or the insert failed.
QString createQuickAddItem(CalendarChanges *changes, const QString &text, const QString &calendarId);

// Builders: the records quick add would store, not stored.
Task buildQuickAddReminder(const AppState *state, const QString &text, const NLParser::ParseResult &parsed,
                           const QString &calendarId);
Task buildQuickAddTask(const AppState *state, const QString &text, const NLParser::ParseResult &parsed,
                       const QString &calendarId);
// Parses the text itself; an empty record for blank text.
Event buildQuickAddEvent(const AppState *state, const QString &text, const QString &calendarId);

// The calendar a new item goes to: the given one when it is live, writable and takes the
// kind; else, among the calendars that are, the first default one, the first visible one, the
// first one; an empty string when no calendar can take it.
QString resolveQuickAddCalendar(const AppState *state, const QString &calendarId, bool forTask);
QString resolveQuickAddCalendar(const CalendarRepository *calendars, const QString &calendarId, bool forTask);
