/*
 * Keeps one month grid in step with its occurrence source and settings. Changes of date, data,
 * first weekday, weather labels or weather unit go through reload(), which loads at once when
 * visible or leaves a stale mark for showEvent(). load() reads the 42 days of the grid, notes the
 * bounds for hiddenCount() and fills the grid, then asks the source for the likely months. Their
 * answers return through prepareGrid(), which recomputes each range exactly as expectDates() did
 * to find the date it belongs to.
 */
#include "views/monthview.h"

#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/localday.h"
#include "views/eventactions.h"
#include "views/formsport.h"
#include "views/taskdrop.h"
#include "views/monthgridwidget.h"

#include <QVBoxLayout>

#include <algorithm>

MonthView::MonthView(OccurrenceSource *occurrences, ViewSettings *settings, const ViewActionContext &actions,
                     QWidget *parent)
    : QWidget(parent)
    , m_occurrences(occurrences)
    , m_settings(settings)
    , m_actions(actions)
    , m_grid(new MonthGridWidget(this))
    , m_date(QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);

    if (m_occurrences) {
        // The prepared grids go even while the view is hidden, when reload() only marks it stale.
        // The next load() asks for the likely months again.
        connect(m_occurrences, &OccurrenceSource::changed, this, [this] {
            m_grid->dropPrepared();
            reload();
        });
        connect(m_occurrences, &OccurrenceSource::loadedAhead, this,
                [this](const QObject *reader, const LoadRange &range) {
                    // expectDates() registers its ranges under `this`, so answers loaded for
                    // another reader are passed over here.
                    if (reader == this)
                        prepareGrid(range);
                });
    }
    if (settings) {
        m_grid->setCompact(settings->isCompact(ViewMode::Month));
        m_grid->setFirstDayOfWeek(settings->firstDayOfWeek());
        m_grid->setTimeFormat(settings->timeFormat());
        connect(settings, &ViewSettings::densityChanged, this, [this](ViewMode mode, const QString &density) {
            if (mode == ViewMode::Month)
                m_grid->setCompact(density == u"compact");
        });
        // Unlike density and clock format, this moves the 42 days themselves: with the 1st on a
        // Wednesday, a Monday start goes back two days and a Sunday start three. The data has to
        // be read again, not just laid out again.
        connect(settings, &ViewSettings::firstDayOfWeekChanged, this, [this](Qt::DayOfWeek day) {
            m_grid->setFirstDayOfWeek(day);
            reload();
        });
        connect(settings, &ViewSettings::timeFormatChanged, this,
                [this, settings] { m_grid->setTimeFormat(settings->timeFormat()); });
        connect(settings, &ViewSettings::weatherUnitChanged, this, [this] {
            if (m_weatherLabels)
                reload();
        });
    }
    // The form callbacks are looked up when the signal arrives, so one that is set after this view
    // was built still works, and an unset one makes the double click do nothing.
    connect(m_grid, &MonthGridWidget::eventActivated, this, [](const QString &eventId) {
        if (formsPort().editEvent)
            formsPort().editEvent(eventId);
    });
    connect(m_grid, &MonthGridWidget::icsFilesDropped, this, [](const QStringList &paths) {
        if (formsPort().importIcs)
            formsPort().importIcs(paths);
    });
    // Asked once, at construction: when the context cannot act now, clicks, context menus and task
    // drops stay unconnected.
    if (m_actions.canAct()) {
        connect(m_grid, &MonthGridWidget::eventSelected, this,
                [this](const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect) {
                    showEventPopoverFor(m_actions, this, eventId, occurrenceStart, screenRect);
                });
        connect(m_grid, &MonthGridWidget::eventContextRequested, this,
                [this](const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos) {
                    showEventContextMenuFor(m_actions, this, eventId, occurrenceStart, globalPos);
                });
        connect(m_grid, &MonthGridWidget::taskDropped, this,
                [this](const QString &taskId, const QDateTime &dropTime, bool allDay, const QPoint &globalPos) {
                    handleTaskDrop(m_actions, taskId, dropTime, allDay, globalPos, m_grid);
                });
    }
    // The widget is not visible inside its constructor, so this reads nothing yet; the first
    // showEvent() does.
    reload();
}

MonthView::~MonthView() = default;

void MonthView::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    reload();
}

void MonthView::setWeatherLabels(WeatherLabels labels)
{
    m_weatherLabels = std::move(labels);
    reload();
}

void MonthView::reload()
{
    // Set before the visibility test, so that load() can clear it. Several reloads while hidden
    // thus end in a single load.
    m_stale = true;
    if (isVisible())
        load();
}

void MonthView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        load();
}

std::optional<int> MonthView::hiddenCount(const QDateTime &from, const QDateTime &to) const
{
    // The bounds must match exactly, because the count is one total for the whole range and cannot
    // be split for a narrower one.
    if (m_stale || from != m_loadedFrom || to != m_loadedTo)
        return std::nullopt;
    return m_loadedHiddenCount;
}

void MonthView::expectDates(const QList<QDate> &dates)
{
    // Kept for prepareGrid(), which looks up the date of an answer, and for load(), which asks for
    // the same months again.
    m_likelyDates = dates;
    if (!m_occurrences)
        return;
    const Qt::DayOfWeek firstDay = m_settings ? m_settings->firstDayOfWeek() : m_grid->firstDayOfWeek();
    QList<LoadRange> ranges;
    for (const QDate &date : dates) {
        const LocalDays days = localDaysToRead(MonthGridWidget::gridStartFor(date, firstDay), 42);
        // Two dates of one month share a grid start, so 3 March and 20 March ask for one range.
        // Comparing starts is enough, as each range spans 42 days.
        if (std::none_of(ranges.cbegin(), ranges.cend(), [&days](const LoadRange &r) { return r.from == days.start; }))
            ranges.append(LoadRange{days.start, days.end, {}, ChildRows::Included});
    }
    m_occurrences->expectLoads(this, ranges);
}

void MonthView::prepareGrid(const LoadRange &range)
{
    // A stale view asks for its likely months again when it loads, so laying out an answer that
    // arrives before then would be wasted.
    if (m_stale || !isVisible())
        return;
    const Qt::DayOfWeek firstDay = m_settings ? m_settings->firstDayOfWeek() : m_grid->firstDayOfWeek();
    for (const QDate &date : std::as_const(m_likelyDates)) {
        const LocalDays days = localDaysToRead(MonthGridWidget::gridStartFor(date, firstDay), 42);
        // An answer asked for under an earlier first weekday matches no date here and is ignored.
        if (days.start != range.from || days.end != range.to)
            continue;
        if (const std::optional<Occurrences> kept = m_occurrences->keptAnswer(range)) {
            m_grid->prepare(date, kept->events, kept->calendarColors, kept->dimmedIds,
                            weatherFrom(MonthGridWidget::gridStartFor(date, firstDay)));
        }
        return;
    }
}

void MonthView::load()
{
    // Cleared before reloaded() goes out, so that a listener calling hiddenCount() gets the new
    // count.
    m_stale = false;
    if (!m_date.isValid())
        return;
    const Qt::DayOfWeek firstDay = m_settings ? m_settings->firstDayOfWeek() : m_grid->firstDayOfWeek();
    const QDate start = MonthGridWidget::gridStartFor(m_date, firstDay);
    const LocalDays days = localDaysToRead(start, 42);

    // Without a source this stays empty, and the grid still gets its date and weather.
    Occurrences loaded;
    if (m_occurrences) {
        loaded = m_occurrences->load(days.start, days.end);
        m_loadedFrom = days.start;
        m_loadedTo = days.end;
        m_loadedHiddenCount = loaded.hiddenCount;
    }

    // Must come before setData(), which groups the occurrences by the days of the current grid;
    // those days have to begin at `start`, where the data and weather begin.
    m_grid->setFirstDayOfWeek(firstDay);
    m_grid->setData(m_date, loaded.events, loaded.calendarColors, loaded.dimmedIds, weatherFrom(start));
    // A change notice may have let the answers loaded ahead go.
    if (!m_likelyDates.isEmpty())
        expectDates(m_likelyDates);
    emit reloaded();
}

// Used by both load() and prepareGrid(): the grid finds a prepared layout only if its weather map
// equals the one passed to setData(), so both have to be built alike.
QHash<QDate, QString> MonthView::weatherFrom(const QDate &start) const
{
    QHash<QDate, QString> weather;
    if (!m_weatherLabels)
        return weather;
    const QString unit = m_settings ? m_settings->weatherUnit() : QStringLiteral("F");
    for (int i = 0; i < 42; ++i) {
        const QDate day = start.addDays(i);
        const QString label = m_weatherLabels(day, unit);
        // Days without a label get no entry.
        if (!label.isEmpty())
            weather.insert(day, label);
    }
    return weather;
}
