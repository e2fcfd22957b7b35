/*
 * Turns one date into a run of day columns and feeds the day headings, the all-day strip and the
 * timeline from it. The range comes from startDate() and dayCount(), so a new date or range
 * setting goes through both rebuildHeader() and reloadWhenSeen(). Headings are redone at once even
 * while the view is hidden, whereas a load then waits behind m_stale until showEvent().
 * expectDates() and prepareLayout() work ahead for likely next ranges, computed the same way as in
 * reload() so that the two can match. A scroll asked for before the viewport has a height waits in
 * m_pendingScroll for eventFilter().
 */
#include "views/weekview.h"

#include "app/calendarchanges.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/selection.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/localday.h"
#include "model/walltime.h"
#include "storage/calendar.h"
#include "theme/widgetfont.h"
#include "views/alldaystrip.h"
#include "views/eventactions.h"
#include "views/eventdetailspopover.h"
#include "views/eventtimechange.h"
#include "views/formsport.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"
#include "views/weekviewheader.h"
#include "weather/weatherformat.h"
#include "weather/weatherservice.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>


WeekView::WeekView(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings,
                   Selection *selection, Weather::Service *weather, const ViewActionContext &actions, bool weekMode,
                   QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_occurrences(occurrences)
    , m_settings(settings)
    , m_weather(weather)
    , m_actions(actions)
    , m_weekMode(weekMode)
    , m_date(QDate::currentDate())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The header and the strip keep clear of the timeline's scroll bar, so their columns line up
    // with the timeline's.
    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    m_header = new WeekViewHeader(timelineGutterWidth, top);
    topLayout->addWidget(m_header);
    m_strip = new AllDayStrip(top);
    topLayout->addWidget(m_strip);
    layout->addWidget(top);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    m_timeline = new TimelineWidget(actions);
    // The scroll area may stretch the timeline but not squeeze it below this width; a narrower
    // viewport scrolls sideways instead.
    m_timeline->setMinimumWidth(420);
    m_timeline->setHourHeight(settings->hourHeight());
    m_timeline->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
    m_timeline->setCompact(settings->isCompact(viewMode()));
    m_timeline->setTimeFormat(settings->timeFormat());
    m_scrollArea->setWidget(m_timeline);
    layout->addWidget(m_scrollArea, 1);

    // The signal reports a change for either view mode, so one meant for the other mode is
    // ignored.
    connect(settings, &ViewSettings::densityChanged, this, [this](ViewMode mode, const QString &density) {
        if (mode == viewMode())
            m_timeline->setCompact(density == u"compact");
    });
    // The zoom is only written to the settings; the timeline gets its new height back through
    // hourHeightChanged below. Three notches from a height of 48 ask for 72.
    connect(m_timeline, &TimelineWidget::zoomRequested, this, [this](int notches) {
        m_settings->setHourHeight(m_settings->hourHeight() + notches * 8);
    });
    connect(settings, &ViewSettings::hourHeightChanged, m_timeline, &TimelineWidget::setHourHeight);
    // Seeded here because the field starts at -1: otherwise a first change of the end hour alone
    // would look like a new start hour and scroll the view.
    m_lastWorkdayStart = settings->workdayStart();
    connect(settings, &ViewSettings::workdayHoursChanged, this, &WeekView::onWorkdayHoursChanged);
    connect(settings, &ViewSettings::timeFormatChanged, this, [this, settings]() {
        m_timeline->setTimeFormat(settings->timeFormat());
    });
    // Layouts prepared from the old occurrences go first, even while the view is hidden, so none
    // of them outlives the data it was built from.
    connect(occurrences, &OccurrenceSource::changed, this, [this] {
        m_timeline->dropPreparedLayouts();
        reloadWhenSeen();
    });
    // The source names the reader a load was for; this view passed itself as that reader in
    // expectDates(), so answers for others are skipped.
    connect(occurrences, &OccurrenceSource::loadedAhead, this, [this](const QObject *reader, const LoadRange &range) {
        if (reader == this)
            prepareLayout(range);
    });
    // Each mode follows only the setting its range depends on: the week's length is fixed at 7,
    // and a days range starts at the date itself. Week mode therefore never touches the navigation
    // pointer.
    if (m_weekMode)
        connect(settings, &ViewSettings::firstDayOfWeekChanged, this, &WeekView::onRangeSettingChanged);
    else
        connect(navigation, &Navigation::weekHorizonChanged, this, &WeekView::onRangeSettingChanged);

    if (weather) {
        connect(weather, &Weather::Service::forecastRefreshed, this, &WeekView::rebuildHeader);
        connect(weather, &Weather::Service::settingsChanged, this, &WeekView::rebuildHeader);
        connect(settings, &ViewSettings::weatherUnitChanged, this, &WeekView::rebuildHeader);
    }

    connect(m_timeline, &TimelineWidget::eventSelected, this, &WeekView::showEventPopover);
    if (selection)
        connect(m_timeline, &TimelineWidget::eventFocused, selection, &Selection::setSelectedEventId);
    // Shared by the timeline and the strip. Without a changes object in the action context,
    // activating an event does nothing.
    const auto editEvent = [this](const QString &eventId) {
        if (m_actions.changes)
            editEventById(*m_actions.changes->events(), this, eventId);
    };
    connect(m_timeline, &TimelineWidget::eventActivated, this, editEvent);
    connect(m_timeline, &TimelineWidget::eventContextRequested, this, &WeekView::showEventContextMenu);
    // The strip's signal carries no occurrence start, so an invalid QDateTime stands in for it.
    connect(m_strip, &AllDayStrip::eventSelected, this, [this](const QString &eventId, const QRect &screenRect) {
        showEventPopover(eventId, QDateTime(), screenRect);
    });
    connect(m_strip, &AllDayStrip::eventActivated, this, editEvent);
    connect(m_strip, &AllDayStrip::eventContextRequested, this, &WeekView::showEventContextMenu);
    connect(m_timeline, &TimelineWidget::emptySlotActivated, this, &WeekView::createEventAt);
    connect(m_timeline, &TimelineWidget::eventMoveRequested, this, &WeekView::commitMove);
    connect(m_timeline, &TimelineWidget::eventResizeRequested, this, &WeekView::commitResize);
    // The signal reports later changes only, so the selection that already exists is copied over
    // once by hand.
    if (selection) {
        connect(selection, &Selection::selectedEventChanged, m_timeline, &TimelineWidget::setSelectedEventId);
        m_timeline->setSelectedEventId(selection->selectedEventId());
    }

    // The view is not visible while it is being built, so this call fills the headings but the
    // next one only leaves m_stale set; the first load comes with showEvent().
    rebuildHeader();
    reloadWhenSeen();
    // The viewport's resize tells both when the vertical scroll bar takes or gives back width and
    // when a waiting scroll can be done.
    m_scrollArea->viewport()->installEventFilter(this);

    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setInterval(60000);
    connect(m_minuteTimer, &QTimer::timeout, this, &WeekView::onMinuteTimer);
    m_minuteTimer->start();
}

WeekView::~WeekView() = default;

ViewMode WeekView::viewMode() const
{
    return m_weekMode ? ViewMode::Week : ViewMode::Days;
}

void WeekView::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    // Must be taken before m_date changes, since startDate() is worked out from it.
    const QDate oldStart = startDate();
    m_date = date;
    if (startDate() == oldStart)
        return;  // another date of the same week: nothing shown changes
    rebuildHeader();
    reloadWhenSeen();
}

QDate WeekView::startDate() const
{
    return startDateFor(m_date);
}

QDate WeekView::startDateFor(const QDate &date) const
{
    if (!m_weekMode)
        return date;
    const int first = m_settings->firstDayOfWeek();
    const int weekday = date.dayOfWeek();
    // Steps back 0 to 6 days to the latest first day of the week on or before the date. For a
    // Wednesday (3) with Monday (1) first it gives 1 - 3 = -2; with Sunday (7) first it gives 7 -
    // 7 - 3 = -3.
    const int offset = weekday >= first ? first - weekday : first - 7 - weekday;
    return date.addDays(offset);
}

void WeekView::expectDates(const QList<QDate> &dates)
{
    // Kept for two later uses: prepareLayout() finds the date behind a loaded range with it, and
    // reload() asks for the same dates again.
    m_likelyDates = dates;
    QList<LoadRange> ranges;
    const int count = dayCount();
    for (const QDate &date : dates) {
        const LocalDays days = localDaysToRead(startDateFor(date), count);
        ranges.append(LoadRange{days.start, days.end, {}, ChildRows::Included});
    }
    m_occurrences->expectLoads(this, ranges);
}

void WeekView::prepareLayout(const LoadRange &range)
{
    // Only a view that is shown and up to date lays out ahead.
    if (m_stale || !isVisible())
        return;
    const int count = dayCount();
    for (const QDate &date : std::as_const(m_likelyDates)) {
        const QDate start = startDateFor(date);
        const LocalDays days = localDaysToRead(start, count);
        // A range carries no date, so it is matched by recomputing each likely date's range. Two
        // dates in the same week give the same range, and the first match is enough.
        if (days.start != range.from || days.end != range.to)
            continue;
        // When the source no longer keeps the answer, nothing is prepared and no load is started
        // here.
        if (const std::optional<Occurrences> kept = m_occurrences->keptAnswer(range))
            m_timeline->prepareLayout(start, kept->events, kept->calendarColors, kept->dimmedIds,
                                      kept->syncableCalendarIds);
        return;
    }
}

const QList<QLabel *> &WeekView::headerLabels() const
{
    return m_header->labels();
}

int WeekView::dayCount() const
{
    // A horizon of 1 still gives 2 columns; a horizon of 5 gives 5.
    return m_weekMode ? 7 : std::max(2, m_navigation->weekHorizon());
}

void WeekView::requestInitialScroll()
{
    // Set before the attempt: scrollToWorkingHours() clears it on success and leaves it set when
    // the viewport has no height yet.
    m_pendingScroll = true;
    scrollToWorkingHours();
}

std::optional<int> WeekView::hiddenCount(const QDateTime &from, const QDateTime &to) const
{
    // Both ends must equal the loaded ones. A shorter range inside them also gets no answer,
    // because the count is a single total for the whole load.
    if (m_stale || from != m_loadedFrom || to != m_loadedTo)
        return std::nullopt;
    return m_loadedHiddenCount;
}

void WeekView::reload()
{
    // Cleared before anything else, because hiddenCount() and prepareLayout() give up while it is
    // set, and listeners to reloaded() may ask for the count.
    m_stale = false;
    const QDate start = startDate();
    const int count = dayCount();
    const LocalDays days = localDaysToRead(start, count);
    const Occurrences loaded = m_occurrences->load(days.start, days.end);
    m_loadedFrom = days.start;
    m_loadedTo = days.end;
    m_loadedHiddenCount = loaded.hiddenCount;
    m_timeline->setRange(start, count);
    m_timeline->setData(loaded.events, loaded.calendarColors, loaded.dimmedIds, loaded.syncableCalendarIds);
    const ViewSettings *settings = m_settings;
    m_timeline->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
    // The strip gets the same start, count and gutter width as the timeline's range, so both show
    // one answer in matching columns.
    m_strip->setData(timelineGutterWidth, start, count, loaded.events, loaded.calendarColors, loaded.dimmedIds);
    // A change notice may have let the answers loaded ahead go.
    if (!m_likelyDates.isEmpty())
        expectDates(m_likelyDates);
    emit reloaded();
}

void WeekView::rebuildHeader()
{
    const QDate start = startDate();
    const int count = dayCount();
    // Remembered so that onMinuteTimer() can tell when midnight has passed since the headings were
    // made.
    m_headerToday = now().toLocalTime().date();
    const QLocale locale;
    Weather::Service *weather = m_weather;
    const bool showsWeather = weather && weather->isEnabled();
    // The labels are kept and retexted; only a change of the day count adds or removes some.
    m_header->setLabelCount(count);
    const QList<QLabel *> &labels = m_header->labels();
    const QString dayPattern = localDatePattern(WeekdayForm::None, MonthForm::Short, false);
    for (int i = 0; i < count; ++i) {
        const QDate date = start.addDays(i);
        QLabel *label = labels.at(i);
        QString text = locale.toString(date, QStringLiteral("ddd")) + QLatin1Char('\n') + locale.toString(date, dayPattern);
        if (showsWeather) {
            // Every label gets the third line, so the labels stay level.
            text += QLatin1Char('\n');
            if (const std::optional<DayForecast> forecast = weather->forecastFor(date))
                text += Weather::forecastLabel(*forecast, m_settings->weatherUnit());
        }
        label->setText(text);
        // Labels are reused for other dates, so the weight has to go back to normal as well as to
        // bold.
        const QFont::Weight weight = date == m_headerToday ? QFont::Bold : QFont::Normal;
        if (label->font().weight() != weight) {
            QFont font = label->font();
            font.setWeight(weight);
            // Kept through a restyling: the view is moved into its page after it is built.
            setWidgetFont(label, font);
        }
    }
}

void WeekView::scrollToWorkingHours()
{
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    const int viewportHeight = m_scrollArea->viewport()->height();
    // Returning here leaves m_pendingScroll set, so the next viewport resize tries again.
    if (!bar || viewportHeight <= 0)
        return;
    const int startHour = std::clamp(m_settings->workdayStart(), 0, 24);
    const int endHour = std::clamp(m_settings->workdayEnd(), 0, 24);
    int target = m_timeline->effectiveHourHeight() * startHour;  // the y of startHour:00, also for 24
    const QDateTime current = now().toLocalTime();
    // Today's column, counted from 0; it is negative when today lies before the first shown date.
    const qint64 column = startDate().daysTo(current.date());
    if (column >= 0 && column < dayCount()) {
        const int minutes = current.time().hour() * 60 + current.time().minute();
        // With hours 9 to 17, 18:30 is minute 1110, past 1020, so a 600-pixel viewport starts 200
        // pixels above the current time. At 12:00 the target stays at 9:00.
        if (minutes < startHour * 60 || minutes >= endHour * 60)
            target = std::max(0, m_timeline->minutesToY(current.time()) - viewportHeight / 3);
    }
    // The scroll bar limits the value to its own range, so a target near midnight ends at the
    // bottom.
    bar->setValue(target);
    m_pendingScroll = false;
}

void WeekView::commitMove(const QString &eventId, const QDateTime &instanceStart, int dayDelta, int minuteOffset)
{
    commitEventMove(m_actions, this, eventId, instanceStart, dayDelta, minuteOffset);
}

void WeekView::commitResize(const QString &eventId, const QDateTime &instanceStart, int minuteDelta)
{
    commitEventResize(m_actions, this, eventId, instanceStart, minuteDelta);
}

void WeekView::createEventAt(const QDate &date, const QTime &time)
{
    const auto &newEvent = formsPort().newEvent;
    // The form opener is a callback that may be unset.
    if (!newEvent || m_occurrences->calendarList().isEmpty())
        return;
    // The row is a wall time: a repeated one is its first pass, a skipped one after the gap.
    const QDateTime start = localWallTime(date, time);
    // Adds an hour of elapsed time, not of clock time: where clocks skip from 02:00 to 03:00, a
    // start at 01:30 ends at 03:30.
    newEvent(start, start.addSecs(3600), false);
}

void WeekView::showEventContextMenu(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos)
{
    showEventContextMenuFor(m_actions, this, eventId, occurrenceStart, globalPos);
}

void WeekView::showEventPopover(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect)
{
    showEventPopoverFor(m_actions, this, eventId, occurrenceStart, screenRect);
}

void WeekView::setClock(std::function<QDateTime()> clock)
{
    // Copied first and moved second; the other way round this view would be left with an empty
    // clock and fall back to the system's.
    m_clock = clock;
    m_timeline->setClock(std::move(clock));
    rebuildHeader();
}

void WeekView::onMinuteTimer()
{
    // Only the bold heading follows the new day; the shown dates stay. The repaint below is asked
    // for on every tick, so the current-time line moves on.
    if (now().toLocalTime().date() != m_headerToday)
        rebuildHeader();
    m_timeline->update();
}

QDateTime WeekView::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool WeekView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        // With no frame, the difference in width is the scroll bar's: an area of 1000 with a
        // viewport of 985 gives a right margin of 15.
        const int scrollBarWidth = std::max(0, m_scrollArea->width() - m_scrollArea->viewport()->width());
        // The header's parent also holds the all-day strip, so this one margin shifts both.
        if (QWidget *top = m_header->parentWidget())
            top->layout()->setContentsMargins(0, 0, scrollBarWidth, 0);
        if (m_pendingScroll)
            scrollToWorkingHours();
    }
    return QWidget::eventFilter(watched, event);
}

void WeekView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // However many changes came in while the view was hidden, they cost one load here.
    if (m_stale)
        reload();
}

void WeekView::reloadWhenSeen()
{
    // isVisible() is also false when a parent is hidden, so a view on a page that is not showing
    // waits too.
    if (isVisible())
        reload();
    else
        m_stale = true;
}

void WeekView::onWorkdayHoursChanged(int startHour, int endHour)
{
    m_timeline->setWorkingHours(startHour, endHour);
    // The signal brings both hours without saying which one changed. A new end hour alone leaves
    // the user's scroll position as it is.
    if (startHour != m_lastWorkdayStart) {
        m_lastWorkdayStart = startHour;
        m_pendingScroll = true;
        scrollToWorkingHours();
    }
}

void WeekView::onRangeSettingChanged()
{
    rebuildHeader();
    reloadWhenSeen();
}
