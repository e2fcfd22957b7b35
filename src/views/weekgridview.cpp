/*
 * Turns a start date, an occurrence source and an optional label function into one setData call on
 * the grid, and puts the work off until the page is visible. Changes of date, occurrences, weather
 * unit or label function go through reload, which marks the data stale and loads at once if the
 * page is visible; otherwise showEvent loads. Time format and density only change how the same
 * data is drawn, so they go straight to the grid. load records its range and hidden count, from
 * which hiddenCount answers.
 */
#include "views/weekgridview.h"

#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/localday.h"
#include "views/eventactions.h"
#include "views/formsport.h"
#include "views/weekgridwidget.h"

#include <QVBoxLayout>

WeekGridView::WeekGridView(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings,
                           const ViewActionContext &actions, QWidget *parent)
    : QWidget(parent)
    , m_occurrences(occurrences)
    , m_settings(settings)
    , m_actions(actions)
    , m_grid(new WeekGridWidget(this))
    , m_date(navigation && navigation->currentDate().isValid() ? navigation->currentDate() : QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);

    if (navigation)
        connect(navigation, &Navigation::currentDateChanged, this, &WeekGridView::setDate);
    if (m_occurrences)
        connect(m_occurrences, &OccurrenceSource::changed, this, &WeekGridView::reload);
    if (settings) {
        m_grid->setCompact(settings->isCompact(ViewMode::Grid));
        m_grid->setTimeFormat(settings->timeFormat());
        connect(settings, &ViewSettings::timeFormatChanged, this,
                [this, settings] { m_grid->setTimeFormat(settings->timeFormat()); });
        connect(settings, &ViewSettings::densityChanged, this, [this](ViewMode mode, const QString &density) {
            if (mode == ViewMode::Grid)
                m_grid->setCompact(density == u"compact");
        });
        // The unit matters only to the label function, so without one there is nothing to load
        // again.
        connect(settings, &ViewSettings::weatherUnitChanged, this, [this] {
            if (m_weatherLabels)
                reload();
        });
    }
    connect(m_grid, &WeekGridWidget::dayActivated, this, &WeekGridView::dayActivated);
    connect(m_grid, &WeekGridWidget::eventActivated, this, [](const QString &eventId) {
        if (formsPort().editEvent)
            formsPort().editEvent(eventId);
    });
    // canAct is asked once, here: if it is false now, these two signals stay unconnected for the
    // life of the page.
    if (m_actions.canAct()) {
        connect(m_grid, &WeekGridWidget::eventSelected, this,
                [this](const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect) {
                    showEventPopoverFor(m_actions, this, eventId, occurrenceStart, screenRect);
                });
        connect(m_grid, &WeekGridWidget::eventContextRequested, this,
                [this](const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos) {
                    showEventContextMenuFor(m_actions, this, eventId, occurrenceStart, globalPos);
                });
    }
    // The page is not visible while it is being built, so this only leaves it stale for the first
    // showEvent to load.
    reload();
}

WeekGridView::~WeekGridView() = default;

void WeekGridView::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    reload();
}

void WeekGridView::setWeatherLabels(WeatherLabels labels)
{
    m_weatherLabels = std::move(labels);
    reload();
}

void WeekGridView::reload()
{
    m_stale = true;
    if (isVisible())
        load();
}

void WeekGridView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        load();
}

std::optional<int> WeekGridView::hiddenCount(const QDateTime &from, const QDateTime &to) const
{
    // Both ends must equal the loaded ones exactly; a range that merely lies inside the loaded one
    // also gives nullopt.
    if (m_stale || from != m_loadedFrom || to != m_loadedTo)
        return std::nullopt;
    return m_loadedHiddenCount;
}

void WeekGridView::load()
{
    // Cleared before the reading starts, so a reload asked for meanwhile is not wiped out at the
    // end. An invalid date then leaves the grid as it was and emits no reloaded.
    m_stale = false;
    if (!m_date.isValid())
        return;
    QHash<QDate, QString> weather;
    if (m_weatherLabels) {
        const QString unit = m_settings ? m_settings->weatherUnit() : QStringLiteral("F");
        for (int i = 0; i < WeekGridWidget::dayCount; ++i) {
            const QDate day = m_date.addDays(i);
            const QString label = m_weatherLabels(day, unit);
            if (!label.isEmpty())
                weather.insert(day, label);
        }
    }
    // Without a source the grid still gets the date and the weather, with no events.
    Occurrences loaded;
    if (m_occurrences) {
        const LocalDays days = localDaysToRead(m_date, WeekGridWidget::dayCount);
        loaded = m_occurrences->load(days.start, days.end);
        m_loadedFrom = days.start;
        m_loadedTo = days.end;
        m_loadedHiddenCount = loaded.hiddenCount;
    }
    m_grid->setData(m_date, loaded.events, loaded.calendarColors, loaded.dimmedIds, weather);
    emit reloaded();
}
