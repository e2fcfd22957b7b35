#pragma once

#include "model/event.h"
#include "model/filterrule.h"
#include "storage/changeorigin.h"
#include "storage/childrows.h"

#include <QDateTime>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AccountRepository;
class CalendarRepository;
class EventRepository;
class FilterRuleRepository;
class ViewRepository;
struct Calendar;
struct CalendarView;
struct FilteredEvents;
class QTimer;

// What the views paint for one range: the occurrences the filter rules keep, with what is needed
// to colour and mark them.
struct Occurrences
{
    QList<Event> events;                  // kept occurrences by start, dimmed ones included
    QSet<QString> dimmedIds;              // ids of kept occurrences a "dim" rule decided
    int hiddenCount = 0;                  // occurrences a "hide" rule dropped
    QSet<QString> reminderSuppressedIds;  // ids whose reminders the rules silence
    QHash<QString, QString> calendarColors;  // every live calendar id -> its stored colour text
    QSet<QString> syncableCalendarIds;       // calendars of CalDAV-family, Google, Microsoft accounts
};

// A range a reader loads: [from, to) of the given calendars (none: the active group's).
struct LoadRange
{
    QDateTime from;
    QDateTime to;
    QStringList calendarIds;
    ChildRows childRows = ChildRows::Included;
};

// The calendars a calendar group selects: the ids its JSON list names, in order (an element
// that is not a string gives an empty id); when that list is empty or not a JSON array, every
// visible calendar in store order. No group (the active id names no row): none.
QStringList groupCalendarIds(const std::optional<CalendarView> &group, const QList<Calendar> &calendars);

// The colour an event is painted in: its own colour, else its calendar's, else "#4285F4"; a text
// that is not a valid colour gives "#4285F4" too. The result is always a valid colour name.
QString eventColor(const Event &event, const QHash<QString, QString> &calendarColors);
// A record's colour text as a colour, "#4285F4" when it is not one.
QColor validColor(const QString &text);

// The one read path from the stores to every view, pane and the tray: which occurrences fall in a
// range, for which calendars, after the filter rules, in which colours. Every answer is the one
// a fresh run over the stores gives; between loads it keeps what no change notice named: the
// calendars with their colours, the syncable set, the enabled rules, the group's selection,
// per calendar the recurring masters and events without an end (so a load reads only the
// range's own rows, by index), and the answers of a few recent ranges split per calendar (an
// event notice drops only the named calendars' parts; ranges over six weeks are kept only for
// single calendars). A calendar's kept rows and answers also go when the event store's count of
// its writes has moved since they were read, so a notice naming calendars not known drops only
// what a write touched. It follows the stores' change signals and announces every change that can
// alter an answer by `changed`, once per notice. Occurrences carry no raw iCalendar text, no description unless a
// rule matches on it, and free texts cut as the store's painting reads cut them (all a rule matches on): load the
// whole record by id to show, edit or write it. GUI thread only; the stores are not owned and must outlive it.
class OccurrenceSource : public QObject
{
    Q_OBJECT

public:
    OccurrenceSource(EventRepository *events, CalendarRepository *calendars, AccountRepository *accounts,
                     FilterRuleRepository *filterRules, ViewRepository *views, QObject *parent = nullptr);
    ~OccurrenceSource() override;

    // The calendar group whose selection `activeCalendarIds` follows.
    void setActiveViewId(const QString &viewId);
    QString activeViewId() const { return m_activeViewId; }

    // The calendars of the active calendar group (see `groupCalendarIds`).
    QStringList activeCalendarIds();
    // Occurrences of the active group's calendars overlapping [from, to).
    Occurrences load(const QDateTime &from, const QDateTime &to);
    // Occurrences of the given calendars overlapping [from, to); no calendars, no occurrences.
    // With `ChildRows::Omitted` the records carry no reminders and no attendees, which a view
    // that only marks busy days does not read; everything else is the same.
    Occurrences load(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds,
                     ChildRows childRows = ChildRows::Included);

    // The ranges `reader` is likely to load next (its ranges for the dates a step or Today shows
    // next), most likely first. They are loaded into the kept answers from the event loop while
    // no reader waits to load, each once per call, so that the step finds its answer ready. A
    // new call replaces the reader's ranges; an empty list or the reader's destruction withdraws
    // them. Loads ahead count in no `loadCount` and announce nothing.
    void expectLoads(const QObject *reader, const QList<LoadRange> &ranges);
    // Whether `reader` is about to load (a reload waiting out its debounce): loads ahead wait
    // until no reader is.
    void setLoadPending(const QObject *reader, bool pending);
    // Whether loads ahead (or letting old answers go) wait for the event loop; for tests.
    bool isLoadingAhead() const;
    // The answer a load of the range would give, when it is kept whole and nothing has changed
    // since: the same lists a load hands out. Reads no store, counts in no `loadCount` and does
    // not make the range more recent; otherwise nothing. For work done ahead of a load (laying
    // out the dates a step shows next); what is shown comes from `load`.
    std::optional<Occurrences> keptAnswer(const LoadRange &range);

    // Every live calendar's colour text by id.
    QHash<QString, QString> calendarColors();
    QSet<QString> syncableCalendarIds();
    // Live calendars in store order (sort order, then name).
    QList<Calendar> calendarList();
    // The enabled filter rules a load applies.
    QList<FilterRule> enabledFilterRules();

    // How many times `load` ran the pipeline; for tests that count work.
    int loadCount() const { return m_loadCount; }
    // Drops everything kept between loads; the next load reads the stores afresh.
    void clearCache();

signals:
    // Something a load reads changed: events (of the named calendars), calendars, accounts,
    // filter rules or the active group. Views reload (when shown) on it.
    void changed();
    // Events of these calendars changed (an empty id: of calendars not known), by the user or a
    // sync; sent just before the `changed` of the same notice.
    void eventsChanged(const QSet<QString> &calendarIds, ChangeOrigin origin);
    // A range `reader` expects (see `expectLoads`) was loaded ahead or found kept: `keptAnswer`
    // has it now. Sent from the event loop's share of loads ahead.
    void loadedAhead(const QObject *reader, const LoadRange &range);

private:
    void invalidateCalendars();
    void invalidateRules();
    void invalidateEvents(const QSet<QString> &calendarIds);
    void ensureCalendars();
    void ensureRules();
    void ensureUnbounded(const QStringList &calendarIds);

    struct Cache;
    struct CacheSlice;
    struct CacheRange;
    struct ExpectedLoads;
    // The answer for the calendars (unique, none empty) over [from, to) in UTC; without `result`
    // only what is kept is worked out.
    void answer(const QDateTime &from, const QDateTime &to, const QStringList &ids, ChildRows childRows,
                Occurrences *result);
    // The next expected range not loaded ahead yet, taken off its reader's list, with its reader.
    std::optional<std::pair<const QObject *, LoadRange>> takeExpected();
    // The calendars a range reads: its own, or the active group's; unique, none empty.
    QStringList rangeCalendarIds(const LoadRange &range);
    // One turn of the event loop's share of loads ahead and of letting old answers go.
    void loadAheadStep();
    void scheduleLoadAhead();
    void forgetReader(const QObject *reader);
    // The rows of the calendars with their kept series, expanded over [from, to) and put in
    // answer order.
    QList<Event> expandCached(QList<Event> &&rows, const QStringList &calendarIds, const QDateTime &from,
                              const QDateTime &to);
    // Reads, expands and filters the calendars' occurrences of [from, to) in one run.
    FilteredEvents run(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds, ChildRows childRows);
    // Works out the slices of the calendars for the range and keeps them in it.
    void fillSlices(CacheRange &range, const QDateTime &from, const QDateTime &to, const QStringList &calendarIds);
    // The range's answer from its slices of the calendars (all present).
    // The merged answer is kept in the range until one of its slices changes.
    static void mergeSlices(CacheRange &range, const QStringList &calendarIds, Occurrences *result);

    EventRepository *m_events;
    CalendarRepository *m_calendars;
    AccountRepository *m_accounts;
    FilterRuleRepository *m_filterRules;
    ViewRepository *m_views;
    QString m_activeViewId;
    std::unique_ptr<Cache> m_cache;
    int m_loadCount = 0;
    std::vector<ExpectedLoads> m_expected;
    QSet<const QObject *> m_pendingReaders;
    QSet<const QObject *> m_watchedReaders;
    QTimer *m_loadAheadTimer = nullptr;
};
