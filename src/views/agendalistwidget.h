#pragma once

#include "model/event.h"
#include "model/task.h"
#include "views/agendarows.h"
#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

class Navigation;
class OccurrenceSource;
struct LoadRange;
struct Occurrences;
class PreferencesRepository;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// What an agenda reads and writes through, and what the sidebar and the agenda window build
// their mini month from. Nothing is owned; every member must outlive the widgets given it.
struct AgendaParts
{
    // The shown date and mode the range starts from, and the date's change signal.
    Navigation *navigation = nullptr;
    // The occurrences, the active group's calendars and their change signal.
    OccurrenceSource *occurrences = nullptr;
    // Keeps an agenda's show-empty-days choice.
    PreferencesRepository *preferences = nullptr;
    // The tasks listed and written, deletes with their undo entry, the filter rules of the event
    // menu, the first day of the week, the popovers and the event selection; its writer must be set.
    ViewActionContext actions;
};

// The scrolling agenda of the coming days: per day a header, the day's occurrences and then its
// tasks, for the calendars of the active group after the filter rules. It reloads 120 ms after
// the last change notice (events, tasks, calendars, rules, group, current date) and once a
// minute; a reload that finds the same contents keeps its rows. Rows beyond the first screen are
// made in short slices from the event loop, and a newer reload drops the unfinished ones; a long
// list makes a few screens of rows ahead and the rest as it is scrolled near them. When the
// first days of the range fill the first screen, a reload reads only them and the rest of the
// range follows from the event loop; the rows end as one read of the whole range makes them. The
// first days a likely step reads are worked out from the event loop once the source has loaded
// them ahead, their first screen of rows made and laid out out of sight, and the step takes them
// when nothing they were read from changed since.
class AgendaListWidget : public QWidget
{
    Q_OBJECT

public:
    AgendaListWidget(const AgendaParts &parts, bool showEmptyDays, int days, const QString &settingsKey,
                     QWidget *parent = nullptr);
    ~AgendaListWidget() override;

    bool showEmptyDays() const { return m_showEmptyDays; }
    void setShowEmptyDays(bool show);

    // Loads the range again now.
    void reload();
    // What the minute tick runs: a reload, unless no change notice came since the last one and
    // only the clock moved without taking anything off the list, which reads nothing.
    void tick();

    // The clock the agenda reads "now" and today from; the system clock by default.
    void setClock(std::function<QDateTime()> clock);
    // Does in one go what the last reload left to the event loop: reads the rest of the range
    // when only its first days were read, and makes every row still waiting for its slice (not
    // those waiting for the list to be scrolled near them).
    void finishBuilding();
    // Whether the last reload left work to the event loop (a read or rows). Rows well below the
    // part of a long list made so far wait until it is scrolled near them, and do not count.
    bool isBuilding() const { return m_nextItem < buildEnd() || isBuildingRest(); }
    // Read-only views of the last reload, for tests and benchmarks.
    int currentPage() const;
    QList<QWidget *> items() const;  // headers and rows in list order
    QList<QDate> shownDays() const;  // the date of every header, in order
    int rowsMade() const { return m_rowsMade; }
    // The longest stretch the agenda has held the event loop: a reload or one of its slices.
    qint64 longestSliceMs() const { return m_longestSliceMs; }
    void resetLongestSlice() { m_longestSliceMs = 0; }
    bool isDisposing() const { return !m_retiredPages.isEmpty(); }

signals:
    void showEmptyDaysChanged(bool show);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The empty page's text in the current language.
    void retranslate();
    struct PlanItem
    {
        enum Kind { Header, EventRow, TaskRow } kind = Header;
        QDate date;
        int index = -1;  // into m_events or m_tasks
    };
    // What one read of the stores lists, in order.
    struct Loaded
    {
        QList<PlanItem> plan;
        QList<Event> events;
        QList<Task> tasks;
        AgendaRowContext context;
        QDate today;
        // The machine's zone the days and times were read in: its abbreviations name the passes
        // of a repeated hour, where another zone of the same offsets names them otherwise.
        QByteArray zoneId;
    };

    // What a reload's first read lists from `rangeStart`, worked out from the event loop once the
    // source loaded its range ahead; a step to that start takes it when nothing it read changed.
    struct Prepared
    {
        QDate rangeStart;
        QDateTime readFrom;  // the instants read; a change of the machine's zone moves them
        QDateTime readTo;
        QStringList ids;
        bool showEmptyDays = false;
        QList<quint64> changeCounts;  // the event store's writes per calendar of `ids`, when read
        quint64 taskChangeCount = 0;  // the task store's writes, when read
        Loaded loaded;
        // Its first screen of rows, made and laid out out of sight in a block of the page.
        QPointer<QWidget> block;
    };
    // The rows of a block that its next items reuse, by kind.
    struct Spares
    {
        QList<QWidget *> headers;
        QList<AgendaEventRow *> eventRows;
        QList<AgendaTaskRow *> taskRows;

        // Deletes the rows left over.
        void deleteAll()
        {
            qDeleteAll(headers);
            qDeleteAll(eventRows);
            qDeleteAll(taskRows);
            *this = Spares();
        }
    };
    // What the items of one read show.
    struct ItemSource
    {
        const QList<Event> &events;
        const QList<Task> &tasks;
        const AgendaRowContext &context;
        const QDate &today;
    };

    // A change notice: the stores, the group or the date may list other rows now.
    void noteChange();
    void scheduleReload();
    // The first day listed: the current date (today without one), in week modes its week's first day.
    QDate rangeStartFor(const QDate &today) const;
    // The first day listed when the current date is `date`.
    QDate rangeStartOf(const QDate &date) const;
    // Has the ranges a reload reads for the navigation's likely dates loaded ahead.
    void expectLoads();
    // Whether an occurrence listed under today has ended by `now` (and so leaves the list).
    bool todayHasEndedBy(const QDateTime &now) const;
    void startPage();
    void retirePage();
    // Takes the page's blocks out of the list, out of sight, for the next read's rows to reuse:
    // a step to another date sets texts on rows already made rather than making new ones.
    void reusePage();
    // The page's blocks in list order, the one being filled last.
    QList<QWidget *> pageBlocks() const;
    // The block the next items go into: a kept one with its rows as spares, or a new one.
    QWidget *takeBlock();
    // Takes the items out of `block`'s layout, as spares.
    static void takeItems(QWidget *block, Spares &spares);
    // Puts the block being filled in the list, shown and laid out, its unused spares out of sight.
    void placeBlock();
    // Deletes what the block being filled did not reuse.
    void finishBlock();
    void disposeSlice();
    // What the first `days` days from `rangeStart` list at `now`.
    Loaded load(const QDate &rangeStart, int days, const QDateTime &now, const QStringList &ids) const;
    // The same from the source's answer for the days' read.
    Loaded plan(const Occurrences &occurrences, const QDate &rangeStart, int days, const QDateTime &now,
                const QStringList &ids) const;
    // The event store's count of writes per calendar.
    QList<quint64> changeCounts(const QStringList &ids) const;
    // The range a reload reads first from `rangeStart`.
    static LoadRange firstRead(const QDate &rangeStart);
    // Works out a first read from its answer loaded ahead, for a likely step.
    void prepare(const LoadRange &range);
    // The first read prepared for `rangeStart`, when it lists what a read now would: no write or
    // change notice since, the same calendars, time format, machine zone and today, and no today
    // among its days.
    std::optional<Prepared> takePrepared(const QDate &rangeStart, const QStringList &ids, const QDateTime &now);
    std::optional<Prepared> checkedPrepared(Prepared &&prepared, const QDate &rangeStart, const QStringList &ids,
                                            const QDateTime &now);
    // Forgets the first reads worked out ahead; their blocks are kept to be filled again.
    void dropPrepared();
    void releaseBlock(QWidget *block);
    // Makes the first screen of `loaded` in a block of the page out of sight, laid out at the
    // list's width; none when the list is not shown.
    QWidget *prepareBlock(const Loaded &loaded);
    // Whether the first `count` items of a read are those of the rows shown, with the same contents.
    bool sameItems(const Loaded &loaded, qsizetype count) const;
    // Takes a read's items and contents as the ones shown.
    void adopt(Loaded &&loaded);
    // Puts a read on a new page and makes its first screen, or takes `prepared` as its first screen.
    void showLoaded(Loaded &&loaded, QWidget *prepared = nullptr);
    // Reads the whole range after a reload that read its first days only.
    void loadRest();
    bool isBuildingRest() const { return m_restPending || m_rebuildPending; }
    // Where the slices stop until the list is scrolled near the last row made.
    qsizetype buildEnd() const { return std::min<qsizetype>(m_plan.size(), m_buildLimit); }
    // Lets the slices make more rows when the list is scrolled near the last row made.
    void makeRowsNearView();
    // Makes up to `maximumItems` of the plan's next items, stopping early once `budgetMs` (when
    // above 0) has passed or the items made are `fillHeight` (when above 0) tall.
    void buildSlice(qint64 budgetMs, int maximumItems, int fillHeight = 0);
    // One step of the pending work: read the rest of the range, show it, or make more rows.
    void buildNextStep(qint64 budgetMs, int maximumItems);
    void noteBlock(qint64 ms);
    QWidget *makeItem(const PlanItem &item);
    // The widget of `item`: a spare of its kind set to show it, or a new one.
    QWidget *itemFor(const PlanItem &item, const ItemSource &source, Spares &spares);
    QWidget *makeHeader(const QDate &date, const QDate &today);
    // The text of the header of `date` when it is `today`.
    static QString headerText(const QDate &date, const QDate &today);
    void eventContextMenu(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    void taskContextMenu(const QString &taskId, const QPoint &globalPos);
    void onEventSelected(const Event &event, const QRect &screenRect);
    void onTaskSelected(const QString &taskId, const QRect &screenRect);
    void onTaskActivated(const QString &taskId);
    // Makes the event the selected one, when the context keeps a selection.
    void selectEvent(const QString &eventId) const;

    AgendaParts m_parts;
    bool m_showEmptyDays;
    int m_days;
    QString m_settingsKey;
    QStackedWidget *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_container = nullptr;
    QVBoxLayout *m_pageHolder = nullptr;
    // The rows of the last reload live on one page; a reload that lists other rows fills the
    // page's blocks again, reusing their rows. A page left empty (no calendar shown), out of
    // sight, is deleted a few rows at a time from the event loop, as are blocks beyond those kept.
    QWidget *m_page = nullptr;
    QVBoxLayout *m_list = nullptr;  // the page's blocks of items, then a stretch
    QWidget *m_block = nullptr;     // the block new items go into (each slice starts its own)
    QList<QWidget *> m_retiredPages;
    // Blocks of an earlier read, out of sight, that the next blocks reuse in order; and the rows
    // of the block being filled that are not reused yet.
    QList<QWidget *> m_spareBlocks;
    Spares m_spares;
    QTimer *m_sliceTimer = nullptr;
    QTimer *m_disposeTimer = nullptr;
    QTimer *m_debounce = nullptr;
    std::function<QDateTime()> m_clock;

    // The last reload: what it lists, in order, and how far building has come.
    QList<PlanItem> m_plan;
    QList<Event> m_events;
    QList<Task> m_tasks;
    AgendaRowContext m_context;
    QDate m_today;
    QByteArray m_zoneId;
    bool m_hasContents = false;
    // What decides the rows besides the clock: change notices since the last load, and the range
    // and calendars it read. A tick with none of them changed and the same day loads nothing.
    bool m_changedSinceLoad = true;
    bool m_rewriteRows = false;  // the next reload builds the rows anew even for the same items
    QDate m_rangeStart;
    QStringList m_calendarIds;
    int m_nextItem = 0;
    int m_generation = 0;
    int m_rowsMade = 0;
    int m_sliceItems = 32;  // items the next slice makes, following the pace of the last one
    int m_buildLimit = 0;   // items made before the slices wait for the list to be scrolled near
    qint64 m_longestSliceMs = 0;
    bool m_stale = false;
    QLabel *m_emptyLabel = nullptr;
    // A reload that read only its first days: the rest of the range is still to be read (at the
    // reload's time), or was read and differs from the rows shown, which a new page replaces.
    QDateTime m_loadTime;
    bool m_restPending = false;
    bool m_rebuildPending = false;
    Loaded m_rest;
    // First reads worked out ahead, for the likely steps' range starts; a change notice drops them.
    QList<Prepared> m_prepared;
    // Blocks of first reads dropped, out of sight, that the next ones fill again.
    QList<QPointer<QWidget>> m_preparedBlocks;
};
