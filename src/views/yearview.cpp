#include "views/yearview.h"

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/eventdays.h"
#include "views/yeargridwidget.h"

#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Local dates of instants within one span, from the system zone's offsets there: the offset
// changes only at a few transitions a year, so each date is a table look-up instead of a zone
// conversion. Instants outside the span, or a zone the table cannot describe, take the full
// conversion.
class LocalDates
{
public:
    LocalDates(const QDateTime &from, const QDateTime &to)
    {
        constexpr qint64 dayMs = 24 * 3600 * 1000LL;
        m_lowMs = from.toMSecsSinceEpoch() - dayMs;
        m_highMs = to.toMSecsSinceEpoch() + dayMs;
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (!zone.isValid())
            return;
        const QDateTime low = QDateTime::fromMSecsSinceEpoch(m_lowMs, Qt::UTC);
        const QDateTime high = QDateTime::fromMSecsSinceEpoch(m_highMs, Qt::UTC);
        m_starts.append(std::numeric_limits<qint64>::min());
        m_offsets.append(zone.offsetFromUtc(low));
        for (const QTimeZone::OffsetData &transition : zone.transitions(low, high)) {
            m_starts.append(transition.atUtc.toMSecsSinceEpoch());
            m_offsets.append(transition.offsetFromUtc);
        }
        // The table must agree with the program's local time at both ends of the span.
        m_valid = low.toLocalTime().offsetFromUtc() == m_offsets.first()
                  && high.toLocalTime().offsetFromUtc() == offsetAt(m_highMs);
    }

    QDate dateOf(const QDateTime &instant) const
    {
        const qint64 ms = instant.toMSecsSinceEpoch();
        if (!m_valid || ms < m_lowMs || ms > m_highMs)
            return instant.toLocalTime().date();
        constexpr qint64 dayMs = 24 * 3600 * 1000LL;
        const qint64 localMs = ms + qint64(offsetAt(ms)) * 1000;
        qint64 days = localMs / dayMs;
        if (localMs % dayMs < 0)
            --days;
        return QDate(1970, 1, 1).addDays(days);
    }

private:
    int offsetAt(qint64 ms) const
    {
        const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), ms);
        return m_offsets.at(std::max<qsizetype>(it - m_starts.cbegin() - 1, 0));
    }

    qint64 m_lowMs = 0;
    qint64 m_highMs = 0;
    QList<qint64> m_starts;
    QList<int> m_offsets;
    bool m_valid = false;
};

} // namespace

YearView::YearView(AppState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_grid(new YearGridWidget(this))
    , m_date(QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);

    if (m_state && m_state->occurrences)
        connect(m_state->occurrences, &OccurrenceSource::changed, this, &YearView::reload);
    connect(m_grid, &YearGridWidget::dayActivated, this, &YearView::dayActivated);
    if (m_state && m_state->viewSettings) {
        m_grid->setFirstDayOfWeek(m_state->viewSettings->firstDayOfWeek());
        connect(m_state->viewSettings, &ViewSettings::firstDayOfWeekChanged, m_grid,
                &YearGridWidget::setFirstDayOfWeek);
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
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0));
    const QDateTime to = from.addYears(1);
    Occurrences loaded;
    if (m_state && m_state->occurrences)
        loaded = m_state->occurrences->load(from, to);

    const LocalDates localDates(from, to);
    QSet<QDate> busyDays;
    QHash<QDate, QColor> dayColours;
    for (const Event &event : std::as_const(loaded.events)) {
        const QDate day = event.isAllDay ? eventFirstDay(event) : localDates.dateOf(event.startTime);
        if (day.year() != year || busyDays.contains(day))
            continue;
        busyDays.insert(day);
        dayColours.insert(day, validColor(eventColor(event, loaded.calendarColors)));
    }
    m_grid->setData(year, dayColours, busyDays);
}
