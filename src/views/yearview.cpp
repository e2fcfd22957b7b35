#include "views/yearview.h"

#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/eventdays.h"
#include "model/localday.h"
#include "views/localdates.h"
#include "views/yeargridwidget.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// True when mark `a` comes first: by start, ties by event id (the order of a load).
bool comesFirst(const auto &a, const auto &b)
{
    return a.startMs != b.startMs ? a.startMs < b.startMs : a.eventId < b.eventId;
}

} // namespace

YearView::YearView(OccurrenceSource *occurrences, ViewSettings *settings, QWidget *parent)
    : QWidget(parent)
    , m_occurrences(occurrences)
    , m_grid(new YearGridWidget(this))
    , m_date(QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window too small for twelve readable tiles shows fewer in a row and scrolls down to the rest.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("yearScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_grid);
    layout->addWidget(m_scrollArea, 1);

    if (m_occurrences) {
        connect(m_occurrences, &OccurrenceSource::eventsChanged, this, &YearView::onEventsChanged);
        connect(m_occurrences, &OccurrenceSource::changed, this, &YearView::onSourceChanged);
    }
    connect(m_grid, &YearGridWidget::dayActivated, this, &YearView::dayActivated);
    if (settings) {
        m_grid->setFirstDayOfWeek(settings->firstDayOfWeek());
        connect(settings, &ViewSettings::firstDayOfWeekChanged, m_grid, &YearGridWidget::setFirstDayOfWeek);
    }
    reload();
}

YearView::~YearView() = default;

void YearView::setDate(const QDate &date)
{
    const bool otherYear = !m_date.isValid() || !date.isValid() || date.year() != m_date.year();
    m_date = date;
    if (otherYear)
        reload();
}

void YearView::reload()
{
    m_reloadScope.markAll();
    m_stale = true;
    if (isVisible())
        load();
}

void YearView::onEventsChanged(const QSet<QString> &calendarIds, ChangeOrigin)
{
    m_reloadScope.noteEvents(calendarIds);
}

void YearView::onSourceChanged()
{
    m_reloadScope.noteSourceChanged();
    m_stale = true;
    if (isVisible())
        load();
}

void YearView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        load();
}

void YearView::load()
{
    m_stale = false;
    if (!m_date.isValid())
        return;
    const int year = m_date.year();
    if (m_reloadScope.needsAll() || !loadChangedCalendars(year))
        loadAll(year);
    m_reloadScope.clear();
    showMarks(year);
}

QHash<QString, YearView::CalendarMarks> YearView::marksOf(int year, const QStringList &calendarIds)
{
    const int dayCount = QDate(year, 1, 1).daysInYear();
    const LocalDays days = localDays(QDate(year, 1, 1), dayCount);
    const QDateTime &from = days.start;
    const QDateTime &to = days.end;
    QHash<QString, CalendarMarks> marks;
    for (const QString &id : calendarIds)
        marks[id].days.resize(dayCount);
    if (calendarIds.isEmpty() || !m_occurrences)
        return marks;
    // Marks need no reminders or attendees; leaving them out saves about a third of the read.
    const Occurrences loaded = m_occurrences->load(from, to, calendarIds, ChildRows::Omitted);

    // The load is in order (by start, ties by id): a calendar's first occurrence on a day is its mark.
    const LocalDates localDates(from, to);
    QString calendarId;
    CalendarMarks *calendar = nullptr;
    for (const Event &event : std::as_const(loaded.events)) {
        if (!calendar || event.calendarId != calendarId) {
            calendarId = event.calendarId;
            calendar = &marks[calendarId];
            if (calendar->days.isEmpty())
                calendar->days.resize(dayCount);
        }
        const QDate day = event.isAllDay ? eventFirstDay(event) : localDates.dateOf(event.startTime);
        if (day.year() != year)
            continue;
        DayMark &mark = calendar->days[day.dayOfYear() - 1];
        if (mark.isBusy)
            continue;
        mark.isBusy = true;
        mark.startMs = event.startTime.toMSecsSinceEpoch();
        mark.eventId = event.id;
        mark.colour = validColor(eventColor(event, loaded.calendarColors));
    }
    return marks;
}

void YearView::loadAll(int year)
{
    const QStringList ids = m_occurrences ? m_occurrences->activeCalendarIds() : QStringList();
    m_marks = marksOf(year, ids);
    m_marksYear = year;
    m_marksCalendarIds = ids;
}

bool YearView::loadChangedCalendars(int year)
{
    if (!m_occurrences || year != m_marksYear)
        return false;
    if (m_occurrences->activeCalendarIds() != m_marksCalendarIds)
        return false;
    const QStringList changed = m_reloadScope.changedAmong(m_marksCalendarIds);
    if (changed.isEmpty())
        return true;
    QHash<QString, CalendarMarks> fresh = marksOf(year, changed);
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        m_marks.insert(it.key(), std::move(*it));
    return true;
}

void YearView::showMarks(int year)
{
    // Per day, the first mark over the calendars: the first occurrence of the group's load.
    const int dayCount = QDate(year, 1, 1).daysInYear();
    const QDate first(year, 1, 1);
    QSet<QDate> busyDays;
    QHash<QDate, QColor> dayColours;
    for (int index = 0; index < dayCount; ++index) {
        const DayMark *best = nullptr;
        for (const CalendarMarks &calendar : std::as_const(m_marks)) {
            if (index >= calendar.days.size())
                continue;
            const DayMark &mark = calendar.days.at(index);
            if (mark.isBusy && (!best || comesFirst(mark, *best)))
                best = &mark;
        }
        if (!best)
            continue;
        const QDate day = first.addDays(index);
        busyDays.insert(day);
        dayColours.insert(day, best->colour);
    }
    m_grid->setData(year, dayColours, busyDays);
}
