/*
 * Shows one date by wiring the occurrence source, the settings and the selection to two child
 * widgets, and passes the widgets' gestures on to the event actions. A new date or a change notice
 * from the source ends in reloadWhenSeen, which either runs reload at once or leaves m_stale set
 * for showEvent to pick up. Settings that only alter the drawing go straight to the timeline
 * without a new load. Scrolling is held back separately, by m_pendingScroll, which stays set until
 * the viewport has a height to scroll in.
 */
#include "views/dayview.h"

#include "app/calendarchanges.h"
#include "app/occurrencesource.h"
#include "app/selection.h"
#include "app/viewsettings.h"
#include "model/localday.h"
#include "model/walltime.h"
#include "storage/calendar.h"
#include "views/alldaystrip.h"
#include "views/eventactions.h"
#include "views/eventdetailspopover.h"
#include "views/eventtimechange.h"
#include "views/formsport.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

DayView::DayView(OccurrenceSource *occurrences, ViewSettings *settings, Selection *selection,
                 const ViewActionContext &actions, QWidget *parent)
    : QWidget(parent)
    , m_occurrences(occurrences)
    , m_settings(settings)
    , m_actions(actions)
    , m_date(QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_strip = new AllDayStrip(this);
    layout->addWidget(m_strip);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);

    // Made without a parent: setWidget below hands it to the scroll area, which owns it from then
    // on.
    m_timeline = new TimelineWidget(actions);
    m_timeline->setMinimumWidth(420);

    m_timeline->setHourHeight(settings->hourHeight());
    m_timeline->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
    m_timeline->setCompact(settings->isCompact(ViewMode::Day));
    m_timeline->setTimeFormat(settings->timeFormat());
    m_scrollArea->setWidget(m_timeline);
    layout->addWidget(m_scrollArea);

    // The zoom writes only the setting; the timeline follows through hourHeightChanged, connected
    // next, so the stored and the drawn height can't drift apart. A notch asks for 8 pixels: from
    // 48, two notches up ask for 64 and one down for 40.
    connect(m_timeline, &TimelineWidget::zoomRequested, this, [this](int notches) {
        m_settings->setHourHeight(m_settings->hourHeight() + 8 * notches);
    });
    connect(settings, &ViewSettings::hourHeightChanged, this, [this](int pixels) {
        m_timeline->setHourHeight(pixels);
    });
    // Kept so that onWorkdayHoursChanged can tell a new start hour from a change of the end hour
    // alone.
    m_lastWorkdayStart = settings->workdayStart();
    connect(settings, &ViewSettings::workdayHoursChanged, this, &DayView::onWorkdayHoursChanged);
    connect(settings, &ViewSettings::densityChanged, this, [this](ViewMode mode, const QString &density) {
        if (mode == ViewMode::Day)
            m_timeline->setCompact(density == u"compact");
    });
    connect(settings, &ViewSettings::timeFormatChanged, this, [this, settings]() {
        m_timeline->setTimeFormat(settings->timeFormat());
    });
    connect(occurrences, &OccurrenceSource::changed, this, &DayView::reloadWhenSeen);
    if (selection) {
        connect(selection, &Selection::selectedEventChanged, this, [this](const QString &eventId) {
            m_timeline->setSelectedEventId(eventId);
        });
        // The connection reports only later changes, so the event selected before this view
        // existed is set by hand.
        m_timeline->setSelectedEventId(selection->selectedEventId());
    }

    connect(m_timeline, &TimelineWidget::eventSelected, this, &DayView::showEventPopover);
    if (selection)
        connect(m_timeline, &TimelineWidget::eventFocused, selection, &Selection::setSelectedEventId);
    const auto editEvent = [this](const QString &eventId) {
        if (m_actions.changes)
            editEventById(*m_actions.changes->events(), this, eventId);
    };
    connect(m_timeline, &TimelineWidget::eventActivated, this, editEvent);
    connect(m_timeline, &TimelineWidget::eventContextRequested, this, &DayView::showEventContextMenu);
    // The strip gives no occurrence start. The invalid one passed on makes the popover keep the
    // stored times of the event.
    connect(m_strip, &AllDayStrip::eventSelected, this, [this](const QString &eventId, const QRect &screenRect) {
        showEventPopover(eventId, QDateTime(), screenRect);
    });
    connect(m_strip, &AllDayStrip::eventActivated, this, editEvent);
    connect(m_strip, &AllDayStrip::eventContextRequested, this, &DayView::showEventContextMenu);
    // The timeline's one column is the shown date: a slot is on it and a move stays on it.
    connect(m_timeline, &TimelineWidget::emptySlotActivated, this,
            [this](const QDate &, const QTime &time) { createEventAt(time); });
    connect(m_timeline, &TimelineWidget::eventMoveRequested, this,
            [this](const QString &eventId, const QDateTime &instanceStart, int, int minuteOffset) {
                commitMove(eventId, instanceStart, minuteOffset);
            });
    connect(m_timeline, &TimelineWidget::eventResizeRequested, this, &DayView::commitResize);

    // The view isn't visible while it is being constructed, so this only leaves it stale and the
    // first load happens in showEvent.
    reloadWhenSeen();
    // The scroll area sizes its viewport, so the viewport's own resize tells when a scroll held
    // back by a zero height can run.
    m_scrollArea->viewport()->installEventFilter(this);

    m_nowTimer = new QTimer(this);
    // Repaints twice a minute, so what the timeline draws from the clock lags by about 30 seconds
    // at most.
    m_nowTimer->setInterval(30000);
    connect(m_nowTimer, &QTimer::timeout, m_timeline, qOverload<>(&QWidget::update));
    m_nowTimer->start();
}

DayView::~DayView() = default;

void DayView::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    reloadWhenSeen();
}

void DayView::requestInitialScroll()
{
    // Set before the call: scrollToWorkingHours clears it once it has scrolled and leaves it set
    // when it returns early.
    m_pendingScroll = true;
    scrollToWorkingHours();
}

void DayView::reload()
{
    // Cleared before the load, so that a stale mark set while the load runs isn't wiped
    // afterwards.
    m_stale = false;
    const LocalDays day = localDaysToRead(m_date, 1);
    const Occurrences loaded = m_occurrences->load(day.start, day.end);
    // The bounds are kept just as they were loaded, because hiddenCount answers only for the same
    // pair.
    m_loadedFrom = day.start;
    m_loadedTo = day.end;
    m_loadedHiddenCount = loaded.hiddenCount;
    m_timeline->setRange(m_date, 1);
    m_timeline->setData(loaded.events, loaded.calendarColors, loaded.dimmedIds, loaded.syncableCalendarIds);
    const ViewSettings *settings = m_settings;
    m_timeline->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
    m_strip->setData(timelineGutterWidth, m_date, 1, loaded.events, loaded.calendarColors, loaded.dimmedIds);
    emit reloaded();
}

std::optional<int> DayView::hiddenCount(const QDateTime &from, const QDateTime &to) const
{
    // No value means the count isn't known for this range, whereas 0 means the load hid nothing. A
    // range inside the loaded one doesn't match either, since a single total can't be split.
    if (m_stale || from != m_loadedFrom || to != m_loadedTo)
        return std::nullopt;
    return m_loadedHiddenCount;
}

void DayView::scrollToWorkingHours()
{
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    const int viewportHeight = m_scrollArea->viewport()->height();
    if (!bar || viewportHeight <= 0)
        return;
    const int startHour = std::clamp(m_settings->workdayStart(), 0, 24);
    const int endHour = std::clamp(m_settings->workdayEnd(), 0, 24);
    int target = m_timeline->effectiveHourHeight() * startHour;  // minutesToY of startHour:00, also for 24
    const QDateTime current = now().toLocalTime();
    if (m_date == current.date()) {
        const int minutes = current.time().hour() * 60 + current.time().minute();
        // The end hour is exclusive. With hours 9 to 17, 20:30 is minute 1230, past 1020, so a
        // viewport 600 high scrolls to 200 pixels above the 20:30 row. Just after midnight the
        // subtraction would go below zero, hence the lower bound.
        if (minutes < startHour * 60 || minutes >= endHour * 60)
            target = std::max(0, m_timeline->minutesToY(current.time()) - viewportHeight / 3);
    }
    bar->setValue(target);
    m_pendingScroll = false;
}

void DayView::setClock(std::function<QDateTime()> clock)
{
    // Copied here first, since the move on the next line may leave the parameter empty.
    m_clock = clock;
    m_timeline->setClock(std::move(clock));
}

QDateTime DayView::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool DayView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pendingScroll && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        scrollToWorkingHours();
    // The resize is only observed: the base's answer lets the viewport still handle it.
    return QWidget::eventFilter(watched, event);
}

void DayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        reload();
}

void DayView::reloadWhenSeen()
{
    // isVisible is also false while an ancestor is hidden. Changes that arrive in that time set
    // the same flag and cost one load together.
    if (isVisible())
        reload();
    else
        m_stale = true;
}

void DayView::onWorkdayHoursChanged(int startHour, int endHour)
{
    m_timeline->setWorkingHours(startHour, endHour);
    // Only a new start hour moves the scroll position. Changing the end from 17 to 18 repaints the
    // hours and leaves the user where they were.
    if (startHour != m_lastWorkdayStart) {
        m_lastWorkdayStart = startHour;
        m_pendingScroll = true;
        scrollToWorkingHours();
    }
}

void DayView::showEventPopover(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect)
{
    showEventPopoverFor(m_actions, this, eventId, occurrenceStart, screenRect);
}

void DayView::showEventContextMenu(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos)
{
    showEventContextMenuFor(m_actions, this, eventId, occurrenceStart, globalPos);
}

void DayView::commitMove(const QString &eventId, const QDateTime &instanceStart, int minuteOffset)
{
    commitEventMove(m_actions, this, eventId, instanceStart, 0, minuteOffset);
}

void DayView::commitResize(const QString &eventId, const QDateTime &instanceStart, int minuteDelta)
{
    commitEventResize(m_actions, this, eventId, instanceStart, minuteDelta);
}

void DayView::createEventAt(const QTime &time)
{
    const auto &newEvent = formsPort().newEvent;
    if (!newEvent || !time.isValid() || m_occurrences->calendarList().isEmpty())
        return;
    // The row is a wall time: a repeated one is its first pass, a skipped one after the gap.
    const QDateTime start = localWallTime(m_date, time);
    // An hour is added to the instant, so a slot at 23:30 normally ends at 00:30 on the next date.
    newEvent(start, start.addSecs(3600), false);
}
