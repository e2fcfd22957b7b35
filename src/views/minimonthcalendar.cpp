/*
 * Draws a month as six weeks of days, with dots on days that have events, and lets clicks, the
 * wheel and the shared navigation choose the day and month. load() is the centre: it reads the
 * active calendars' events for the grid, keeps a bit mask of busy days per calendar and merges the
 * masks into the set of days that painting uses. Change notices narrow the next load to the
 * calendars they name, and loading waits while the widget is hidden. Finished grids are kept, so
 * returning to a month whose answer is unchanged skips the walk over its events.
 */
#include "views/minimonthcalendar.h"

#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/localday.h"
#include "storage/calendar.h"
#include "theme/theme.h"
#include "views/localdates.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// paintEvent puts the title at y 4 to 36 and the weekday names at y 40 to 62, both above this
// line.
constexpr int gridTop = 66;
constexpr int rowHeight = 34;
constexpr int weekNumberWidth = 22;
// Must not exceed 64, since each day of the grid is one bit of a quint64.
constexpr int gridDays = 42;  // six weeks
// The grids shown last and worked out ahead: the shown one, the one before it and the likely
// months of a step back, on and to today.
constexpr qsizetype maxKeptGrids = 5;

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

MiniMonthCalendar::MiniMonthCalendar(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings,
                                     QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_occurrences(occurrences)
    , m_settings(settings)
{
    const QDate current =
        navigation && navigation->currentDate().isValid() ? navigation->currentDate() : QDate::currentDate();
    m_shownMonth = firstOfMonth(current);
    // Without tracking, move events come only while a button is held, and the hover circle would
    // not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    if (m_navigation) {
        connect(m_navigation, &Navigation::currentDateChanged, this, &MiniMonthCalendar::onCurrentDateChanged);
        connect(m_navigation, &Navigation::likelyDatesChanged, this, &MiniMonthCalendar::expectMonths);
    }
    if (m_occurrences) {
        // This only records which calendars changed; the reading is left to onSourceChanged.
        connect(m_occurrences, &OccurrenceSource::eventsChanged, this,
                [this](const QSet<QString> &calendarIds) { onEventsChanged(calendarIds); });
        connect(m_occurrences, &OccurrenceSource::changed, this, &MiniMonthCalendar::onSourceChanged);
        // The notice names the reader a range was loaded for, and ranges meant for other readers
        // are ignored.
        connect(m_occurrences, &OccurrenceSource::loadedAhead, this, [this](const QObject *reader, const LoadRange &range) {
            if (reader == this)
                prepareGrid(range);
        });
    }
    if (m_settings) {
        connect(m_settings, &ViewSettings::firstDayOfWeekChanged, this, &MiniMonthCalendar::reload);
        // Week numbers only change the column widths, so a repaint is enough; the first weekday
        // moves the grid's dates and needs a load.
        connect(m_settings, &ViewSettings::showWeekNumbersChanged, this, [this] { update(); });
    }
    // A widget under construction is not visible, so this only marks the grid stale and the first
    // showEvent loads it.
    reload();
}

MiniMonthCalendar::~MiniMonthCalendar() = default;

QSize MiniMonthCalendar::sizeHint() const
{
    // The height is the 66 pixels above the grid, six rows of 34 and 4 pixels below: 274.
    return {240, 274};
}

// Painting asks for today's date each time, so a repaint is enough here. An empty function brings
// the system date back.
void MiniMonthCalendar::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
    update();
}

QDate MiniMonthCalendar::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

Qt::DayOfWeek MiniMonthCalendar::firstDayOfWeek() const
{
    if (m_settings)
        return m_settings->firstDayOfWeek();
    return QLocale().firstDayOfWeek();
}

QDate MiniMonthCalendar::selectedDate() const
{
    return m_navigation ? m_navigation->currentDate() : QDate();
}

QString MiniMonthCalendar::titleText() const
{
    return dateTextLocale().toString(m_shownMonth, localMonthYearPattern());
}

QDate MiniMonthCalendar::gridStart() const
{
    return gridStartOf(m_shownMonth);
}

QDate MiniMonthCalendar::gridStartOf(const QDate &firstOfMonth) const
{
    // Steps back to the first weekday on or before the 1st. For a month starting on Wednesday (3)
    // and weeks starting on Sunday (7) that is (3 - 7 + 7) % 7 = 3 days; adding 7 keeps the
    // remainder from going negative.
    return firstOfMonth.addDays(-((firstOfMonth.dayOfWeek() - int(firstDayOfWeek()) + 7) % 7));
}

void MiniMonthCalendar::expectMonths()
{
    if (!m_occurrences)
        return;
    QList<LoadRange> ranges;
    // While the widget is hidden or no calendars are loaded, the list stays empty and is handed
    // over all the same.
    if (isVisible() && m_navigation && !m_loadedIds.isEmpty()) {
        QList<QDate> months;
        for (const QDate &date : m_navigation->likelyDates()) {
            // Several likely dates can fall in one month, and the shown month is already loaded.
            const QDate month = firstOfMonth(date);
            if (month != m_shownMonth && !months.contains(month))
                months.append(month);
        }
        for (const QDate &month : std::as_const(months)) {
            // prepareGrid works this range out again to recognise the answer, so both must derive
            // it in the same way.
            const LocalDays days = localDays(gridStartOf(month), gridDays);
            ranges.append(LoadRange{days.start, days.end, m_loadedIds, ChildRows::Included});
        }
    }
    m_occurrences->expectLoads(this, ranges);
}

bool MiniMonthCalendar::showsWeekNumbers() const
{
    return m_settings && m_settings->showWeekNumbers();
}

int MiniMonthCalendar::weekNumberOfRow(int row) const
{
    const QDate rowStart = gridStart().addDays(7 * row);
    // QDate::weekNumber counts ISO weeks, which belong to the year of their Thursday, so the row's
    // Thursday decides. A row starting on Sunday reaches it 4 days on.
    const QDate thursday = rowStart.addDays((Qt::Thursday - rowStart.dayOfWeek() + 7) % 7);
    return thursday.weekNumber();
}

int MiniMonthCalendar::gridLeft() const
{
    return showsWeekNumbers() ? 4 + weekNumberWidth : 4;
}

// Spreads the pixels left over by the division over the first columns, so the cells join without
// gaps. At width 240 without week numbers, 232 pixels give 33 per column and 1 left over: column 0
// is 34 wide and column 1 starts at 4 + 33 + 1 = 38.
QRect MiniMonthCalendar::cellRect(int row, int column) const
{
    const int left = gridLeft();
    const int q = (width() - left - 4) / 7;
    const int m = (width() - left - 4) % 7;
    return QRect(left + column * q + std::min(column, m), gridTop + rowHeight * row, column < m ? q + 1 : q,
                 rowHeight);
}

QDate MiniMonthCalendar::dateAt(const QPoint &point) const
{
    if (point.y() < gridTop || point.y() >= gridTop + 6 * rowHeight)
        return {};
    const int row = (point.y() - gridTop) / rowHeight;
    // Columns can differ by a pixel, so the cells themselves are tested instead of dividing. A
    // point in the side margins or the week-number column is in no cell and gives a null date.
    for (int column = 0; column < 7; ++column) {
        if (cellRect(row, column).contains(point))
            return gridStart().addDays(7 * row + column);
    }
    return {};
}

bool MiniMonthCalendar::hasDot(const QDate &date) const
{
    // The selected day's filled circle replaces its dot. paintEvent makes the same test on its
    // own, so the two must change together.
    return m_busyDays.contains(date) && date != selectedDate();
}

void MiniMonthCalendar::onEventsChanged(const QSet<QString> &calendarIds)
{
    m_reloadScope.noteEvents(calendarIds);
}

void MiniMonthCalendar::onSourceChanged()
{
    // The kept grids come from answers read before the change, so none is carried over it.
    m_keptGrids.clear();
    m_reloadScope.noteSourceChanged();
    m_stale = true;
    if (isVisible())
        load();
}

// Serves a new month or first weekday. Everything is read again, but the kept grids stay, because
// the events behind them have not changed and holds() checks each one against the new answer.
void MiniMonthCalendar::reload()
{
    m_reloadScope.markAll();
    m_stale = true;
    if (isVisible())
        load();
}

void MiniMonthCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes that came while the widget was hidden only set the flag, so one load here covers
    // them all.
    if (m_stale)
        load();
}

// Brings the masks up to date for the shown grid, wholly or for the changed calendars, then
// rebuilds m_busyDays from them. Without a source or any calendar the grid simply has no dots.
void MiniMonthCalendar::load()
{
    m_stale = false;
    QStringList ids;
    if (m_occurrences) {
        OccurrenceSource *source = m_occurrences;
        ids = source->activeCalendarIds();
        // A group id that names no row shows the visible calendars here, not nothing.
        if (ids.isEmpty()) {
            for (const Calendar &calendar : source->calendarList()) {
                if (calendar.isVisible)
                    ids.append(calendar.id);
            }
        }
    }
    const QDate first = gridStart();
    // After an events notice only the calendars it names are read again, when the grid and the
    // calendars are those of the last load.
    QStringList toLoad;
    if (!m_reloadScope.needsAll() && first == m_loadedStart && ids == m_loadedIds) {
        // If none of the shown calendars changed, toLoad stays empty, nothing is read and the
        // masks remain as they are.
        toLoad = m_reloadScope.changedAmong(ids);
        for (const QString &id : std::as_const(toLoad))
            m_busyByCalendar.remove(id);
    } else {
        m_busyByCalendar.clear();
        toLoad = ids;
    }
    m_reloadScope.clear();
    // Recorded even when nothing is read: the next load compares against both values, and
    // expectMonths and prepareGrid use the ids.
    m_loadedStart = first;
    m_loadedIds = ids;

    if (!toLoad.isEmpty()) {
        const LocalDays days = localDays(first, gridDays);
        const Occurrences loaded = m_occurrences->load(days.start, days.end, toLoad);
        LocalDates localDates(days.start, days.end);
        // A partial answer covers only some calendars, so it is merged into the masks and not kept
        // as a grid.
        if (toLoad != ids) {
            const QHash<QString, quint64> busy = busyOf(loaded.events, toLoad, first, localDates);
            for (auto it = busy.cbegin(); it != busy.cend(); ++it)
                m_busyByCalendar.insert(it.key(), it.value());
        } else {
            // The same list in the answer is the same answer: the grid's days are those kept.
            const auto kept = std::find_if(m_keptGrids.begin(), m_keptGrids.end(), [&](const KeptGrid &grid) {
                return grid.holds(first, ids, loaded.events, localDates);
            });
            // A match is taken out and appended again, so the grids used or prepared longest ago
            // stand first and are the ones dropped beyond the limit.
            KeptGrid grid;
            if (kept != m_keptGrids.end()) {
                grid = std::move(*kept);
                m_keptGrids.erase(kept);
            } else {
                QHash<QString, quint64> busy = busyOf(loaded.events, ids, first, localDates);
                grid = KeptGrid{first, ids, loaded.events, std::move(localDates), std::move(busy)};
            }
            // Copied before the grid itself is moved into the list.
            m_busyByCalendar = grid.busyByCalendar;
            m_keptGrids.append(std::move(grid));
            if (m_keptGrids.size() > maxKeptGrids)
                m_keptGrids.removeFirst();
        }
    }
    // A day is busy if any calendar has its bit. Masks 9 (days 0 and 3) and 40 (days 3 and 5)
    // merge to 41, which is days 0, 3 and 5.
    quint64 busy = 0;
    for (const quint64 days : std::as_const(m_busyByCalendar))
        busy |= days;
    m_busyDays.clear();
    for (int day = 0; day < gridDays; ++day) {
        if (busy & (quint64(1) << day))
            m_busyDays.insert(first.addDays(day));
    }
    update();
    // A change notice may have let the answers loaded ahead go.
    expectMonths();
}

// Compares the address of the events instead of their contents. The kept grid shares ownership of
// its list, so another list cannot take that address meanwhile; an equal list stored elsewhere
// counts as a miss, which only costs working the masks out again. The date tables must agree too,
// as the same events can cover other days under other zone offsets.
bool MiniMonthCalendar::KeptGrid::holds(const QDate &gridStart, const QStringList &calendarIds,
                                        const QList<Event> &answer, const LocalDates &answerDates) const
{
    return start == gridStart && ids == calendarIds && events.constData() == answer.constData()
           && events.size() == answer.size() && localDates.agreesWith(answerDates);
}

// Returns one mask per calendar, in which bit n stands for the day n days after `first`.
QHash<QString, quint64> MiniMonthCalendar::busyOf(const QList<Event> &events, const QStringList &ids,
                                                  const QDate &first, const LocalDates &localDates)
{
    const QDate last = first.addDays(gridDays - 1);
    QHash<QString, quint64> busyByCalendar;
    for (const QString &id : ids)
        busyByCalendar[id] = 0;  // a calendar without events keeps its (empty) entry
    // A run of events of one calendar looks the calendar's days up once.
    const QString *runId = nullptr;
    // Points into the hash, where an insertion can move the values. It stays usable because the
    // hash is touched only when a run starts, and the pointer is fetched again then.
    quint64 *runDays = nullptr;
    for (const Event &event : events) {
        const EventDays covered = localDates.daysOf(event);
        if (!covered.first.isValid() || !covered.last.isValid() || covered.last < first || covered.first > last)
            continue;
        if (!runId || event.calendarId != *runId) {
            runId = &event.calendarId;
            runDays = &busyByCalendar[event.calendarId];
        }
        // Clipping keeps the shift between 0 and 41. An event from two days before the grid to its
        // third day gives from = 0 and to = 2, setting bits 0 to 2 (value 7).
        const qint64 from = std::max<qint64>(first.daysTo(covered.first), 0);
        const qint64 to = std::min<qint64>(first.daysTo(covered.last), gridDays - 1);
        for (qint64 day = from; day <= to; ++day)
            *runDays |= quint64(1) << day;
    }
    return busyByCalendar;
}

// Works out the masks of an answer loaded ahead, so that load() finds them when the user steps to
// that month. The range names no month, so the likely dates are tried until one gives the same
// range; a range for other calendars than those loaded last is ignored.
void MiniMonthCalendar::prepareGrid(const LoadRange &range)
{
    if (!m_occurrences || !m_navigation || m_loadedIds.isEmpty() || range.calendarIds != m_loadedIds)
        return;
    for (const QDate &date : m_navigation->likelyDates()) {
        const QDate start = gridStartOf(firstOfMonth(date));
        const LocalDays days = localDays(start, gridDays);
        if (days.start != range.from || days.end != range.to)
            continue;
        const std::optional<Occurrences> answer = m_occurrences->keptAnswer(range);
        if (!answer)
            return;
        LocalDates localDates(range.from, range.to);
        const bool known = std::any_of(m_keptGrids.cbegin(), m_keptGrids.cend(), [&](const KeptGrid &grid) {
            return grid.holds(start, range.calendarIds, answer->events, localDates);
        });
        if (known)
            return;
        // The new answer supersedes an earlier one for the same grid and calendars, which would
        // otherwise take up one of the few places.
        m_keptGrids.removeIf([&](const KeptGrid &grid) { return grid.start == start && grid.ids == range.calendarIds; });
        QHash<QString, quint64> busy = busyOf(answer->events, range.calendarIds, start, localDates);
        m_keptGrids.append(KeptGrid{start, range.calendarIds, answer->events, std::move(localDates), std::move(busy)});
        if (m_keptGrids.size() > maxKeptGrids)
            m_keptGrids.removeFirst();
        return;
    }
}

// A day within the shown month moves only the selection, so a repaint will do; another month
// switches the grid. An invalid date leaves the month as it is.
void MiniMonthCalendar::onCurrentDateChanged(const QDate &date)
{
    if (date.isValid() && firstOfMonth(date) != m_shownMonth) {
        m_shownMonth = firstOfMonth(date);
        reload();
    }
    update();
}

// Turns the page without touching the navigation's date, so the selected day may be out of sight
// afterwards. The shown month is always held as its first day, so addMonths has no day to shorten.
void MiniMonthCalendar::stepMonth(int months)
{
    m_shownMonth = m_shownMonth.addMonths(months);
    reload();
    update();
}

void MiniMonthCalendar::mousePressEvent(QMouseEvent *event)
{
    const QDate date = event->button() == Qt::LeftButton ? dateAt(event->position().toPoint()) : QDate();
    if (date.isValid() && m_navigation) {
        // The grid is not changed here: it follows when the navigation reports the new date
        // through currentDateChanged.
        m_navigation->setCurrentDate(date);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MiniMonthCalendar::mouseMoveEvent(QMouseEvent *event)
{
    m_hoverPos = event->position().toPoint();
    const QDate hovered = m_hoverPos.isNull() ? QDate() : dateAt(m_hoverPos);
    // Moves arrive far more often than the day under the pointer changes, so only a change of day
    // repaints.
    if (hovered != m_hoveredDate) {
        m_hoveredDate = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void MiniMonthCalendar::leaveEvent(QEvent *event)
{
    m_hoverPos = QPoint();
    if (m_hoveredDate.isValid()) {
        m_hoveredDate = QDate();
        update();
    }
    QWidget::leaveEvent(event);
}

void MiniMonthCalendar::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units, so half a notch is enough. Vertical movement is tested
    // first, an event steps one month however large its delta, and smaller deltas go to the base
    // class.
    const QPoint delta = event->angleDelta();
    int step = 0;
    if (delta.y() >= 60)
        step = -1;
    else if (delta.y() <= -60)
        step = 1;
    else if (delta.x() >= 60)
        step = 1;
    else if (delta.x() <= -60)
        step = -1;
    if (step == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    stepMonth(step);
    event->accept();
}

namespace {

// `font` made smaller, down to 6 points, until `sample` fills at most three quarters of `width`:
// a large font in a narrow sidebar keeps the numbers and names of neighbouring columns apart.
QFont fittedToColumn(QFont font, const QString &sample, int width)
{
    // In a column 33 pixels wide the sample may take 24 pixels, as 4 * 24 = 96 is within 3 * 33 =
    // 99 and 4 * 25 is not. A font sized in pixels reports -1 points and comes back unchanged.
    while (font.pointSizeF() > 6 && 4 * QFontMetrics(font).horizontalAdvance(sample) > 3 * width)
        font.setPointSizeF(std::max(font.pointSizeF() - 0.5, 6.0));
    return font;
}

} // namespace

QFont MiniMonthCalendar::dayNumberFont() const
{
    QFont dayFont = font();
    // The minimum of 9 points applies before the fitting, which may still go below it in a narrow
    // column.
    if (font().pointSize() > 0)
        dayFont.setPointSize(std::max(font().pointSize(), 9));
    return fittedToColumn(dayFont, QStringLiteral("28"), cellRect(0, 0).width());
}

QFont MiniMonthCalendar::weekdayLabelFont() const
{
    QFont weekdayFont = font();
    weekdayFont.setWeight(QFont::Bold);
    weekdayFont.setCapitalization(QFont::AllUppercase);
    if (font().pointSize() > 0)
        weekdayFont.setPointSize(std::max(font().pointSize() - 2, 8));
    // The short names depend on the locale, so the widest is looked for; fitting to it gives all
    // seven columns one size.
    QString widest;
    const QFontMetrics metrics(weekdayFont);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QString name = QLocale().standaloneDayName(weekday, QLocale::ShortFormat).left(2);
        if (metrics.horizontalAdvance(name) > metrics.horizontalAdvance(widest))
            widest = name;
    }
    return fittedToColumn(weekdayFont, widest, cellRect(0, 0).width());
}

QFont MiniMonthCalendar::titleFont() const
{
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    if (this->font().pointSize() > 0)
        font.setPointSize(std::max(this->font().pointSize() + 1, 11));
    // A large font in a narrow sidebar shrinks the title rather than cutting off the year.
    const QString title = titleText();
    // The limit is the width of the title's rectangle in paintEvent, so the two belong together.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(title) > width() - 8)
        font.setPointSizeF(std::max(font.pointSizeF() - 0.5, 6.0));
    return font;
}

// Paints from what load() has already worked out and reads no events.
void MiniMonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale;
    const int w = width();

    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRect(4, 4, w - 8, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     titleText());

    const QFont weekdayFont = weekdayLabelFont();
    painter.setFont(weekdayFont);
    painter.setPen(Theme::textMuted());
    const int firstDay = int(firstDayOfWeek());
    for (int i = 0; i < 7; ++i) {
        // Wraps weekdays within 1 to 7: with Sunday (7) first, column 0 gives 6 % 7 + 1 = 7 and
        // column 1 gives 7 % 7 + 1 = 1, Monday.
        const int weekday = (firstDay + i - 1) % 7 + 1;
        const QRect column = cellRect(0, i);
        painter.drawText(QRect(column.x(), 40, column.width(), 22), Qt::AlignCenter,
                         locale.standaloneDayName(weekday, QLocale::ShortFormat).left(2));
    }
    if (showsWeekNumbers()) {
        QFont weekFont = weekdayFont;
        weekFont.setCapitalization(QFont::MixedCase);
        weekFont.setWeight(QFont::Normal);
        painter.setFont(weekFont);
        for (int row = 0; row < 6; ++row) {
            const QRect cell = cellRect(row, 0);
            painter.drawText(QRect(4, cell.y(), weekNumberWidth, cell.height() - 8), Qt::AlignCenter,
                             QString::number(weekNumberOfRow(row)));
        }
    }

    const QDate currentDay = today();
    const QDate selected = selectedDate();
    const QDate hovered = m_hoveredDate;
    painter.setFont(dayNumberFont());
    const QDate start = gridStart();

    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QDate day = start.addDays(7 * row + column);
            const QRect cell = cellRect(row, column);
            const bool inMonth = day.month() == m_shownMonth.month() && day.year() == m_shownMonth.year();
            // The lowest 8 pixels of the cell are left to the dot, which spans 27 to 31 pixels
            // below the cell's top. The week numbers use the same height, so they line up with the
            // days.
            const QRect label(cell.topLeft(), QSize(cell.width(), cell.height() - 8));
            // Not below zero, or a very narrow widget would give the circle a negative size.
            const int side = std::max(std::min(label.width(), label.height()) - 4, 0);
            const QRectF circle(label.center().x() + 0.5 - side / 2.0, label.center().y() + 0.5 - side / 2.0, side,
                                side);
            QColor numberColour = !inMonth ? Theme::textDisabled()
                                  : day == currentDay ? Theme::accent()
                                                      : Theme::textPrimary();
            // Selection wins over hover and hover over today's ring, so a day gets at most one
            // circle. The number is drawn after it and stays on top.
            if (day == selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::accent());
                painter.drawEllipse(circle);
                numberColour = Theme::textOnAccent();
            } else if (day == hovered) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::accentMuted());
                painter.drawEllipse(circle);
            } else if (day == currentDay) {
                painter.setPen(QPen(Theme::accent(), 1.4));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle);
            }
            painter.setPen(numberColour);
            painter.setBrush(Qt::NoBrush);
            painter.drawText(label, Qt::AlignCenter, QString::number(day.day()));
            if (m_busyDays.contains(day) && day != selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(inMonth ? Theme::accent() : Theme::textDisabled());
                painter.drawEllipse(QPointF(cell.x() + cell.width() / 2.0, cell.y() + 33 - 4), 2, 2);
            }
        }
    }
}
