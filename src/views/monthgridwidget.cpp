/*
 * Draws a month as six rows of seven day cells, with each event on its first day, and reports
 * clicks, double clicks, context menus and drops as signals. Data passes through three stages:
 * setData() groups the events by day, ensureLayout() turns the groups into cells and hit
 * rectangles when someone asks for them, and paintEvent() draws the cells or a finished picture of
 * them. prepare() runs the same stages ahead for a likely month, and setData() takes that result
 * over when the data match. Setters throw the shown layout away with invalidateLayout(); prepared
 * grids carry the settings they were made with, so outdated ones are recognised by comparison.
 */
#include "views/monthgridwidget.h"

#include "app/occurrencesource.h"
#include "model/displaytext.h"
#include "model/localday.h"
#include "model/walltime.h"
#include "views/localdates.h"
#include "views/paintedahead.h"
#include "views/taskdrop.h"
#include "views/timelineboxes.h"
#include "views/taskdragmime.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace {

// Six weeks of seven days. The six rows also stand as plain numbers in lineGeometry(),
// dropDateAt() and paintGrid(), which must change together with this.
constexpr int cellCount = 42;
// The line texts kept between layouts go when there are more than this.
constexpr qsizetype lineTextLimit = 20000;

// A font sized in pixels reports a point size of -1 and comes back unchanged. The result never
// goes below one point.
QFont withPointSizeDelta(const QFont &base, int delta)
{
    QFont font = base;
    if (base.pointSize() > 0)
        font.setPointSize(std::max(1, base.pointSize() + delta));
    return font;
}

} // namespace

// The lists hold indexes into `events`, so the result is of use only together with that same list.
// Days without events have no entry, and an invalid or reversed range gives an empty hash.
QHash<QDate, QList<qsizetype>> occurrencesByFirstDay(const QList<Event> &events, const QDate &first,
                                                     const QDate &last)
{
    QHash<QDate, QList<qsizetype>> byDay;
    if (!first.isValid() || !last.isValid() || last < first)
        return byDay;
    // One pass: each event's first day (all-day: its stored date; timed: the local date of its
    // start, from the zone's offsets over the span) and its start as a number for the order.
    const LocalDays days = localDays(first, first.daysTo(last) + 1);
    const LocalDates localDates(days.start, days.end);
    // Runs parallel to `events`. All-day events keep 0 here, which the sort below never reads.
    QList<qint64> startMs(events.size(), 0);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events.at(i);
        const QDate day = event.isAllDay ? event.startTime.date() : localDates.dateOf(event.startTime);
        // An event that began before the first day is left out even when it lasts into the range,
        // because an event is listed on its first day alone.
        if (!day.isValid() || day < first || day > last)
            continue;
        if (!event.isAllDay)
            startMs[i] = event.startTime.toMSecsSinceEpoch();
        byDay[day].append(i);
    }
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        // All-day events come first, then timed ones by start. With a 9:00 event, an all-day one
        // and an 8:00 event in the list, the order is all-day, 8:00, 9:00; the stable sort leaves
        // events with equal starts in list order.
        std::stable_sort(it->begin(), it->end(), [&events, &startMs](qsizetype a, qsizetype b) {
            const bool leftAllDay = events.at(a).isAllDay;
            if (leftAllDay != events.at(b).isAllDay)
                return leftAllDay;
            if (leftAllDay)
                return false;  // all-day events of one day keep their list order
            return startMs.at(a) < startMs.at(b);
        });
    }
    return byDay;
}

MonthGridWidget::MonthGridWidget(QWidget *parent)
    : QWidget(parent)
{
    // Small enough for the main window to fit a laptop screen beside the sidebar and panes.
    setMinimumSize(420, 360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without this Qt sends the widget no drag or drop events.
    setAcceptDrops(true);
}

MonthGridWidget::~MonthGridWidget() = default;

QSize MonthGridWidget::sizeHint() const
{
    return {1000, 720};
}

// A prepared grid is reused in two steps: its grouping whenever the data and local dates match,
// its cells and picture only when the layout settings match as well. Without a match the events
// are grouped now and laid out when next needed.
void MonthGridWidget::setData(const QDate &anchorDate, const QList<Event> &occurrences,
                              const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                              const QHash<QDate, QString> &weatherByDate)
{
    m_anchorDate = anchorDate;
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_weatherByDate = weatherByDate;
    auto prepared = std::find_if(m_prepared.begin(), m_prepared.end(), [&](const PreparedGrid &grid) {
        return grid.holds(anchorDate, occurrences, calendarColors, dimmedIds, weatherByDate, m_firstDayOfWeek);
    });
    // Days and times are those of the zone it was prepared in.
    if (prepared != m_prepared.end() && !prepared->localDates.agreesWith(localDatesFrom(gridStart())))
        prepared = m_prepared.end();
    if (prepared == m_prepared.end()) {
        regroup();
        invalidateLayout();
        return;
    }
    // Moved out first, since erasing the entry makes the iterator invalid.
    PreparedGrid grid = std::move(*prepared);
    m_prepared.erase(prepared);
    m_byDay = std::move(grid.byDay);
    // Has to come before the prepared parts are put in place: it clears the picture and marks the
    // layout invalid, which would undo them.
    invalidateLayout();
    // After a resize, for example, the settings differ; the grouping taken over above still serves
    // and ensureLayout() makes new cells from it.
    if (grid.settings == layoutSettings()) {
        m_cells = std::move(grid.cells);
        m_hitRects = std::move(grid.hitRects);
        m_layoutValid = true;
        m_picture = std::move(grid.picture);
        // paintEvent() compares these with the present inputs before it draws the picture.
        m_pictureInputs = grid.painted;
    }
}

// Needs the anchor date, the first day of the week and the occurrences to be set already. An
// invalid anchor date leaves no groups.
void MonthGridWidget::regroup()
{
    const QDate start = gridStart();
    if (!start.isValid()) {
        m_byDay.clear();
        return;
    }
    m_byDay = occurrencesByFirstDay(m_occurrences, start, start.addDays(cellCount - 1));
}

// Changes the line height and pitch, and with them how many lines fit a cell. The grouping by day
// stays as it is.
void MonthGridWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    invalidateLayout();
}

void MonthGridWidget::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    if (day == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = day;
    // The grid now spans other days: regroup what was loaded until the next load arrives.
    regroup();
    invalidateLayout();
}

void MonthGridWidget::setTimeFormat(const QString &pattern)
{
    if (pattern == m_timeFormat)
        return;
    m_timeFormat = pattern;
    invalidateLayout();
}

// The layout needs no renewal: it does not depend on today, as a day number's rectangle is wide
// enough for both the bold and the normal form. A picture painted for another day is turned down
// in paintEvent(), because today is one of its inputs.
void MonthGridWidget::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
    update();
}

QDate MonthGridWidget::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

// Goes back from the first of the month to the nearest start of a week, by 0 to 6 days. If the
// first is a Sunday (7) and weeks start on Monday (1), (7 - 1 + 7) % 7 = 6 days back; if it is a
// Monday and weeks start on Sunday, (1 - 7 + 7) % 7 = 1. Adding 7 keeps the remainder from being
// negative.
QDate MonthGridWidget::gridStartFor(const QDate &anyDateOfMonth, Qt::DayOfWeek firstDayOfWeek)
{
    if (!anyDateOfMonth.isValid())
        return {};
    const QDate first(anyDateOfMonth.year(), anyDateOfMonth.month(), 1);
    return first.addDays(-((first.dayOfWeek() - int(firstDayOfWeek) + 7) % 7));
}

QDate MonthGridWidget::gridStart() const
{
    return gridStartFor(m_anchorDate, m_firstDayOfWeek);
}

// Points on the weekday header give an invalid date. Elsewhere a point outside the cells counts
// for the nearest one: at a width of 705 a column is 100 wide, so x = 703 gives column 7, which is
// clamped to 6.
QDate MonthGridWidget::dropDateAt(const QPoint &point) const
{
    const QDate start = gridStart();
    if (!start.isValid() || point.y() < headerHeight)
        return {};
    const int columnWidth = std::max(width() / 7, 1);
    // At least 1, so that a tiny widget does not lead to a division by zero below.
    const int rowHeight = std::max(std::max(height() - headerHeight, 1) / 6, 1);
    const int column = std::clamp(point.x() / columnWidth, 0, 6);
    const int row = std::clamp((point.y() - headerHeight) / rowHeight, 0, 5);
    return start.addDays(7 * row + column);
}

// Only marks the layout as outdated; ensureLayout() does the work once, however many changes come
// before it. The prepared grids stay, as their own settings tell whether they still fit.
void MonthGridWidget::invalidateLayout()
{
    m_layoutValid = false;
    m_picture = QImage();
    update();
}

void MonthGridWidget::resizeEvent(QResizeEvent *event)
{
    invalidateLayout();
    QWidget::resizeEvent(event);
}

void MonthGridWidget::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        invalidateLayout();
        break;
    case QEvent::PaletteChange:
        // The layouts prepared still serve; their pictures are painted again.
        m_picture = QImage();
        // The cells hold no palette colours, so dropping the pictures is enough.
        // paintPreparedAheadLater() looks for exactly these null pictures.
        for (PreparedGrid &grid : m_prepared)
            grid.picture = QImage();
        paintPreparedAheadLater();
        break;
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
        // The prepared cells hold texts in the language they were made in.
        m_picture = QImage();
        dropPrepared();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// Lays out first if needed. The reference is to the widget's own list, which the next layout or
// setData() may replace.
const QList<MonthCell> &MonthGridWidget::cells() const
{
    ensureLayout();
    return m_cells;
}

const QList<TimelineHitRect> &MonthGridWidget::hitRects() const
{
    ensureLayout();
    return m_hitRects;
}

// The measures that hold for every cell. Division drops the remainder: a width of 1000 gives
// columns of 142 and leaves 6 pixels at the right outside the cells. For such a column the text
// width is (142 - 8 - 1) - 14 = 119.
MonthGridWidget::LineGeometry MonthGridWidget::lineGeometry() const
{
    LineGeometry geometry;
    geometry.columnWidth = width() / 7;
    geometry.rowHeight = (height() - headerHeight) / 6;
    geometry.smallFont = withPointSizeDelta(font(), -1);
    // Bands as tall as their fonts need: the day number's (bold for today, the taller) and the
    // event lines', never less than at the usual sizes.
    geometry.boldFont = font();
    geometry.boldFont.setWeight(QFont::Bold);
    geometry.numberHeight = std::max(18, std::max(QFontMetrics(geometry.boldFont).height(), fontMetrics().height()));
    // Four pixels above the number and two below it. A number 22 high puts the first line at 28,
    // while one of 18 stays at the minimum of 24.
    geometry.linesTop = std::max(24, 4 + geometry.numberHeight + 2);
    geometry.lineHeight = std::max(m_compact ? 13 : 16, QFontMetrics(geometry.smallFont).height());
    geometry.linePitch = geometry.lineHeight + (m_compact ? 1 : 2);
    // Every line of the grid is as wide, so one answer holds for all: the start times where a
    // useful part of each title still fits beside them, else titles alone rather than a title
    // cut to a letter or lost behind its time.
    geometry.textWidth = std::max((geometry.columnWidth - 8 - 1) - 14, 0);  // a line box's right minus its text's left
    return geometry;
}

// Const because getters, hit tests and painting call it; it fills the cached cells and hit
// rectangles from the current data.
void MonthGridWidget::ensureLayout() const
{
    if (m_layoutValid)
        return;
    m_layoutValid = true;
    layOut(m_anchorDate, m_occurrences, m_byDay, m_calendarColors, m_dimmedIds, m_weatherByDate, &m_cells,
           &m_hitRects);
}

// Whatever the layout depends on besides the data. A new setting that changes cells or texts
// belongs here too, or a prepared grid made under the old value would be taken for a current one.
// Locale and time zone are included because the time texts depend on them.
MonthGridWidget::LayoutSettings MonthGridWidget::layoutSettings() const
{
    return LayoutSettings{size(), font(), m_compact, m_firstDayOfWeek, m_timeFormat, QLocale(),
                          QTimeZone::systemTimeZoneId()};
}

// Writes into the lists it is given, so the shown grid and the prepared ones share the same code.
// `byDay` must have been built from `occurrences`, whose indexes it holds. Size, font and formats
// are the widget's present ones.
void MonthGridWidget::layOut(const QDate &anchorDate, const QList<Event> &occurrences,
                             const QHash<QDate, QList<qsizetype>> &byDay,
                             const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                             const QHash<QDate, QString> &weatherByDate, QList<MonthCell> *cells,
                             QList<TimelineHitRect> *hitRects) const
{
    // Emptied before the date is checked, so an invalid date leaves an empty grid and not the
    // previous one.
    cells->clear();
    hitRects->clear();
    const QDate start = gridStartFor(anchorDate, m_firstDayOfWeek);
    if (!start.isValid())
        return;
    const LineGeometry geometry = lineGeometry();
    const int columnWidth = geometry.columnWidth;
    const int rowHeight = geometry.rowHeight;
    const QFontMetrics smallMetrics(geometry.smallFont);
    const int numberHeight = geometry.numberHeight;
    const int linesTop = geometry.linesTop;
    const int lineHeight = geometry.lineHeight;
    const int linePitch = geometry.linePitch;
    // Must come before the loop, which reads the number widths and the line texts that this call
    // brings up to date.
    useLineMetrics(geometry.smallFont, smallMetrics, QFontMetrics(geometry.boldFont), geometry.textWidth, lineHeight);
    cells->reserve(cellCount);
    for (int index = 0; index < cellCount; ++index) {
        const int row = index / 7;
        const int column = index % 7;
        MonthCell cell;
        cell.date = start.addDays(index);
        cell.rect = QRect(column * columnWidth, headerHeight + row * rowHeight, columnWidth, rowHeight);
        // Comparing the month number is enough: 42 days around a month cannot reach the same month
        // of another year.
        cell.inMonth = cell.date.month() == anchorDate.month();
        const int numberWidth = m_lineMetrics.numberWidths.at(cell.date.day());
        cell.numberRect = QRect(cell.rect.right() - 4 - numberWidth, cell.rect.top() + 4, numberWidth, numberHeight);
        if (cell.inMonth) {
            const QString label = weatherByDate.value(cell.date);
            if (!label.isEmpty())
                cell.weatherLabel = label;
        }

        const QList<qsizetype> dayEvents = byDay.value(cell.date);
        const int count = int(dayEvents.size());
        // In a row 100 high, bottom minus top is 99; with lines starting at 24 and a pitch of 18
        // there are 99 - 24 - 4 = 71 pixels, room for 3 lines.
        const int space = std::max(cell.rect.bottom() - cell.rect.top() - linesTop - 4, 0);
        const int fit = std::max(space / linePitch, 0);
        // When not all events fit, one line is given up for the count. With room for 3, three
        // events are all shown, but five give 2 lines and "+3 more".
        int shown = count > fit ? std::max(fit - 1, 0) : fit;
        shown = std::min(shown, count);
        const int firstLineTop = cell.rect.top() + linesTop;

        for (int i = 0; i < shown; ++i) {
            const qsizetype eventIndex = dayEvents.at(i);
            const Event &event = occurrences.at(eventIndex);
            MonthCellLine line;
            line.eventIndex = eventIndex;
            line.box = QRect(cell.rect.left() + 4, firstLineTop + i * linePitch, cell.rect.width() - 8, lineHeight);
            line.isDimmed = dimmedIds.contains(event.id);
            line.color = validColor(eventColor(event, calendarColors));
            if (line.isDimmed)
                line.color.setAlpha(110);
            // The reference points into the text cache, where a later insertion may move entries,
            // so its parts are copied before the next event is looked up.
            const LineText &known = lineTextOf(event, geometry.smallFont, smallMetrics);
            line.text = known.elided;
            line.prepared = known.prepared;
            line.preparedAt = QPointF(line.box.left() + 14, line.box.top()) + known.offset;
            // Lines that are shown get a rectangle and the count line gets none, so a click on it
            // is treated like one on empty space.
            hitRects->append(TimelineHitRect{event.id, line.box, event.startTime});
            cell.lines.append(line);
        }
        // With room for a single line and three events, no event is shown and the count says 3.
        // With no room at all the cell shows neither.
        if (shown < count && fit > 0) {
            cell.moreCount = count - shown;
            cell.moreRect =
                QRect(cell.rect.left() + 4, firstLineTop + shown * linePitch, cell.rect.width() - 8, lineHeight);
            // A narrow cell shows the count alone ("+22") rather than a cut word.
            cell.moreText = moreText(cell.moreCount);
            if (smallMetrics.horizontalAdvance(cell.moreText) > cell.moreRect.width())
                cell.moreText = smallMetrics.elidedText(QLatin1Char('+') + QLocale().toString(cell.moreCount),
                                                        Qt::ElideRight, cell.moreRect.width());
        }
        cells->append(cell);
    }
}

// Keeps the measurements and line texts from one layout to the next while font, width, height and
// time format stay the same. A change of any of them empties the text cache, whose keys do not
// contain them. The size limit is checked here, once per layout, so the cache may grow past it
// during one.
void MonthGridWidget::useLineMetrics(const QFont &smallFont, const QFontMetrics &smallMetrics,
                                     const QFontMetrics &boldMetrics, int textWidth, int lineHeight) const
{
    if (m_lineMetrics.font != smallFont || m_lineMetrics.width != textWidth || m_lineMetrics.height != lineHeight
        || m_lineMetrics.timeFormat != m_timeFormat) {
        m_lineMetrics = LineMetrics{smallFont, textWidth, lineHeight, m_timeFormat,
                                    linesHaveRoomForTimes(m_timeFormat, smallMetrics, textWidth), {}};
        // A day number is as wide as the wider of its bold (today) and normal forms.
        for (int day = 1; day < int(m_lineMetrics.numberWidths.size()); ++day) {
            // Indexed by the day of the month itself, so entry 0 stays unused.
            m_lineMetrics.numberWidths[day] = std::max(boldMetrics.horizontalAdvance(QString::number(day)),
                                                       fontMetrics().horizontalAdvance(QString::number(day)));
        }
        m_lineTexts.clear();
    } else if (m_lineTexts.size() > lineTextLimit) {
        m_lineTexts.clear();
    }
}

// The key is the whole uncut line, so events with the same time and title share one entry. Eliding
// and preparing the text happen only for a line not seen since the cache was last emptied.
// useLineMetrics() must have run for the same font.
const MonthGridWidget::LineText &MonthGridWidget::lineTextOf(const Event &event, const QFont &smallFont,
                                                             const QFontMetrics &smallMetrics) const
{
    const QString time = event.isAllDay || !m_lineMetrics.showsTimes
        ? QString()
        : localWallTimeText(event.startTime, m_timeFormat);
    const QString title = displayLine(event.title);
    const QString whole = time.isEmpty() ? title : time + QLatin1Char(' ') + title;
    auto known = m_lineTexts.constFind(whole);
    if (known == m_lineTexts.constEnd()) {
        const int textWidth = m_lineMetrics.width;
        const QString elided = lineText(time, title, smallMetrics, textWidth);
        const TimelineTextCache::Text prepared =
            preparedLineText(elided, smallFont, smallMetrics, textWidth, m_lineMetrics.height);
        known = m_lineTexts.insert(whole, LineText{elided, prepared.prepared, prepared.offset});
    }
    return *known;
}

// Does the grouping, layout and painting of a month before it is shown, for setData() to pick up.
// Nothing is prepared while the widget is hidden or has no room below the header, since the layout
// is made for the present size. The list is ordered by last use, newest first.
void MonthGridWidget::prepare(const QDate &anchorDate, const QList<Event> &occurrences,
                              const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                              const QHash<QDate, QString> &weatherByDate)
{
    const QDate start = gridStartFor(anchorDate, m_firstDayOfWeek);
    if (!start.isValid() || !isVisible() || width() <= 0 || height() <= headerHeight)
        return;
    const LayoutSettings settings = layoutSettings();
    LocalDates localDates = localDatesFrom(start);
    for (qsizetype i = 0; i < m_prepared.size(); ++i) {
        PreparedGrid &grid = m_prepared[i];
        if (grid.holds(anchorDate, occurrences, calendarColors, dimmedIds, weatherByDate, m_firstDayOfWeek)
            && grid.settings == settings && grid.localDates.agreesWith(localDates)) {
            // The layout may have outlived its picture, for instance after a palette change; then
            // just the picture is made again.
            if (grid.picture.isNull())
                paintAhead(grid);
            // After the painting, because `grid` refers to a position in the list and would name
            // another entry once the order changes. At the front it is the last to be dropped.
            m_prepared.move(i, 0);
            return;
        }
    }
    PreparedGrid grid{anchorDate,
                      occurrences,
                      calendarColors,
                      dimmedIds,
                      weatherByDate,
                      occurrencesByFirstDay(occurrences, start, start.addDays(cellCount - 1)),
                      std::move(localDates),
                      settings,
                      {},
                      {},
                      {},
                      {}};
    layOut(anchorDate, occurrences, grid.byDay, calendarColors, dimmedIds, weatherByDate, &grid.cells, &grid.hitRects);
    paintAhead(grid);
    // The next and the previous month and one more.
    constexpr qsizetype keptGrids = 3;
    // A fourth grid pushes out the one that has gone unused longest, which stands at the end.
    if (m_prepared.size() >= keptGrids)
        m_prepared.removeLast();
    m_prepared.prepend(std::move(grid));
}

// Covers the same 42 days as the grid, so that comparing two of these tells whether a time zone
// change would move events to other days.
LocalDates MonthGridWidget::localDatesFrom(const QDate &start)
{
    const LocalDays days = localDays(start, cellCount);
    return LocalDates(days.start, days.end);
}

void MonthGridWidget::dropPrepared()
{
    m_prepared.clear();
}

// What a picture depends on besides its cells. Today is part of it, so a picture painted before
// midnight no longer matches afterwards.
MonthGridWidget::PaintInputs MonthGridWidget::paintInputs(const LayoutSettings &settings) const
{
    return PaintInputs{settings,         palette(), palette().currentColorGroup(), today(), m_device.format(),
                       m_device.pixelRatio()};
}

// The grid must have been laid out for the widget's present size and font, which paintGrid() reads
// from the widget. Where no picture can be made the grid keeps its layout and is painted directly
// when shown.
void MonthGridWidget::paintAhead(PreparedGrid &grid) const
{
    // Only a plain opaque background hides what lies below, and only on a device painted before.
    const QBrush &base = palette().base();
    if (base.style() != Qt::SolidPattern || !base.isOpaque())
        return;
    QImage picture = m_device.picture(rect());
    if (picture.isNull())
        return;
    // Recorded before painting, and the day marked in the picture is taken from here, so the
    // picture and its inputs cannot disagree about today.
    grid.painted = paintInputs(grid.settings);
    {
        QPainter painter(&picture);
        paintGrid(painter, gridStartFor(grid.anchorDate, grid.settings.firstDayOfWeek), grid.cells, grid.painted.today);
    }
    // The painter's scope has ended by now; an image must not be moved while a painter is still
    // active on it.
    grid.picture = std::move(picture);
}

void MonthGridWidget::paintPreparedAheadLater()
{
    m_paintAhead.request(this, [this] {
        // Checked when the work runs and not when it is requested, as the widget may be hidden or
        // resized in between.
        if (!isVisible() || size().isEmpty())
            return;
        const LayoutSettings settings = layoutSettings();
        for (PreparedGrid &grid : m_prepared) {
            // Only a layout a step can still find: made at the present size, font and settings.
            if (grid.picture.isNull() && grid.settings == settings)
                paintAhead(grid);
        }
    });
}

void MonthGridWidget::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    // When this reports true, all pictures are dropped, since they were made for the device as
    // known before. They are requested again once the device is known.
    if (m_device.note(painter)) {
        m_picture = QImage();
        for (PreparedGrid &grid : m_prepared)
            grid.picture = QImage();
        if (m_device.isKnown())
            paintPreparedAheadLater();
    }
    if (!m_picture.isNull()) {
        // The picture is used only if every input is still the same and the device can draw it;
        // otherwise it is let go and the cells are painted directly.
        if (m_pictureInputs == paintInputs(layoutSettings())
            && m_device.draw(painter, event->rect(), m_picture, rect())) {
            ++m_picturesDrawn;
            return;
        }
        m_picture = QImage();
    }
    paintGrid(painter, gridStart(), m_cells, today());
}

// Serves the screen and the pictures alike, so the grid's start, cells and current day are passed
// in. Size, font and palette come from the widget and must be those the cells were laid out for.
void MonthGridWidget::paintGrid(QPainter &painter, const QDate &start, const QList<MonthCell> &cells,
                                const QDate &currentDay) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const QColor textColor = pal.color(QPalette::WindowText);
    // Comes before the date check, so a widget without a valid date still gets its background.
    painter.fillRect(rect(), pal.brush(QPalette::Base));

    if (!start.isValid())
        return;
    // The same divisions as in lineGeometry(); with others the grid lines would not meet the
    // cells' edges.
    const int columnWidth = width() / 7;
    const int rowHeight = (height() - headerHeight) / 6;
    const QLocale locale;

    QFont boldFont = font();
    boldFont.setWeight(QFont::Bold);
    painter.setFont(boldFont);
    painter.setPen(textColor);
    for (int i = 0; i < 7; ++i) {
        // The names are taken from the dates of the first row and so follow the first day of the
        // week.
        painter.drawText(QRect(i * columnWidth, 0, columnWidth, headerHeight), Qt::AlignCenter,
                         locale.toString(start.addDays(i), QStringLiteral("ddd")));
    }

    painter.setPen(pal.color(QPalette::Mid));
    // Six rows need seven horizontal lines and seven columns need eight vertical ones, hence the
    // inclusive ends.
    for (int k = 0; k <= 6; ++k)
        painter.drawLine(0, headerHeight + k * rowHeight, width(), headerHeight + k * rowHeight);
    for (int k = 0; k <= 7; ++k)
        painter.drawLine(k * columnWidth, headerHeight, k * columnWidth, headerHeight + 6 * rowHeight);

    const QFont normalFont = font();
    const QFont smallFont = withPointSizeDelta(font(), -1);
    QFont weatherFont = font();
    // Two points smaller but at least 7: a 10 point font gives 8, an 8 point font gives 7. A font
    // sized in pixels is used as it is.
    if (font().pointSizeF() > 0)
        weatherFont.setPointSizeF(std::max(font().pointSizeF() - 2, 7.0));
    QColor todayTint = pal.color(QPalette::Highlight);
    todayTint.setAlpha(28);

    for (const MonthCell &cell : cells) {
        const bool isToday = cell.date == currentDay;
        // One pixel inside the cell, to leave the grid lines untinted.
        if (isToday)
            painter.fillRect(cell.rect.adjusted(1, 1, -1, -1), todayTint);

        QColor numberColor = textColor;
        if (!cell.inMonth)
            numberColor.setAlpha(110);
        painter.setPen(numberColor);
        painter.setFont(isToday ? boldFont : normalFont);
        painter.drawText(cell.numberRect, Qt::AlignRight | Qt::AlignTop, QString::number(cell.date.day()));

        if (!cell.weatherLabel.isEmpty()) {
            QColor weatherColor = textColor;
            weatherColor.setAlpha(200);
            painter.setPen(weatherColor);
            painter.setFont(weatherFont);
            // The label starts 4 pixels from the cell's left edge, so this width ends it 6 pixels
            // before the day number.
            const int labelWidth = std::max(cell.numberRect.left() - 10 - cell.rect.left(), 0);
            painter.drawText(QRect(cell.rect.left() + 4, cell.rect.top() + 4, labelWidth, cell.numberRect.height()),
                             Qt::AlignLeft | Qt::AlignTop, cell.weatherLabel);
        }

        painter.setFont(smallFont);
        for (const MonthCellLine &line : cell.lines) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(line.color);
            // The dot reaches from 1 to 9 pixels right of the box's edge, clear of the text that
            // starts at 14.
            painter.drawEllipse(QPointF(line.box.left() + 5, line.box.top() + line.box.height() / 2.0), 4, 4);
            QColor lineTextColor = textColor;
            // Dimming takes precedence over lying outside the month; the two are not combined.
            if (line.isDimmed)
                lineTextColor.setAlpha(120);
            else if (!cell.inMonth)
                lineTextColor.setAlpha(140);
            painter.setPen(lineTextColor);
            painter.setBrush(Qt::NoBrush);
            // The prepared text already has its position. A line without one is drawn from its
            // plain text, in the width it was elided to.
            if (!line.prepared.text().isEmpty()) {
                painter.drawStaticText(line.preparedAt, line.prepared);
            } else {
                const int textWidth = std::max(line.box.right() - (line.box.left() + 14), 0);
                painter.drawText(QRect(line.box.left() + 14, line.box.top(), textWidth, line.box.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, line.text);
            }
        }
        if (cell.moreCount > 0) {
            painter.setPen(textColor);
            // The small font set before the lines is still active; layOut() measured this text
            // with the same one.
            painter.drawText(cell.moreRect, Qt::AlignLeft | Qt::AlignVCenter, cell.moreText);
        }
    }
}

QString MonthGridWidget::moreText(int count)
{
    return tr("+%n more", nullptr, count);
}

// Measures 1 + 59 + 24 = 84 texts instead of all 1440 times of a day. The answer is for the whole
// grid: with a widest time of 35, a space of 3, letters of 6 and an ellipsis of 9, 35 + 3 + 27 =
// 65 pixels are needed, and a text width of 119 has room.
bool MonthGridWidget::linesHaveRoomForTimes(const QString &timePattern, const QFontMetrics &metrics, int width)
{
    // The widest time the clock shows: the widest minutes at one hour, then the widest hour with
    // them (a time's text is its hour's and its minutes' parts side by side).
    const QLocale locale;
    const auto advance = [&](int hour, int minute) {
        return metrics.horizontalAdvance(locale.toString(QTime(hour, minute), timePattern));
    };
    int widestMinute = 0;
    for (int minute = 1, widest = advance(10, 0); minute < 60; ++minute) {
        if (const int shown = advance(10, minute); shown > widest) {
            widest = shown;
            widestMinute = minute;
        }
    }
    int widestTime = 0;
    for (int hour = 0; hour < 24; ++hour)
        widestTime = std::max(widestTime, advance(hour, widestMinute));
    // A title part worth reading: about three letters and the ellipsis.
    const int titlePart = 3 * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026));
    return widestTime + metrics.horizontalAdvance(QLatin1Char(' ')) + titlePart <= width;
}

// Joins time and title just as lineTextOf() does for its key; the two must stay alike, or a key
// would stand for a different text.
QString MonthGridWidget::lineText(const QString &time, const QString &title, const QFontMetrics &metrics, int width)
{
    const QString text = time.isEmpty() ? title : time + QLatin1Char(' ') + title;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// Searches from the end, so where rectangles overlap the one added last wins. Gives -1 when none
// contains the point.
int MonthGridWidget::hitIndexAt(const QPoint &point) const
{
    ensureLayout();
    for (qsizetype i = m_hitRects.size() - 1; i >= 0; --i) {
        if (m_hitRects.at(i).rect.contains(point))
            return int(i);
    }
    return -1;
}

void MonthGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int hit = hitIndexAt(point);
    if (hit < 0) {
        // An empty id tells listeners that the click hit no event.
        emit eventSelected(QString(), QDateTime(), QRect());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const TimelineHitRect &entry = m_hitRects.at(hit);
    // The rectangle is handed over in screen coordinates, unlike those in the hit list.
    emit eventSelected(entry.eventId, entry.occurrenceStart, QRect(mapToGlobal(entry.rect.topLeft()), entry.rect.size()));
    event->accept();
}

// Qt also delivers a release before and after the double click, so eventSelected is emitted as
// well. Other buttons count as no hit and go to the base class.
void MonthGridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int hit = event->button() == Qt::LeftButton ? hitIndexAt(event->position().toPoint()) : -1;
    if (hit < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit eventActivated(m_hitRects.at(hit).eventId);
    event->accept();
}

void MonthGridWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const int hit = hitIndexAt(event->pos());
    if (hit < 0) {
        QWidget::contextMenuEvent(event);
        return;
    }
    emit eventContextRequested(m_hitRects.at(hit).eventId, m_hitRects.at(hit).occurrenceStart, event->globalPos());
    event->accept();
}

void MonthGridWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // The same test decides on entering and on moving. Unless the enter event is accepted, Qt
    // sends neither moves nor the drop.
    dragMoveEvent(event);
}

void MonthGridWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime && (mime->hasFormat(taskIdMimeType()) || !icsPathsFromMime(mime).isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MonthGridWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QStringList paths = icsPathsFromMime(mime);
    // Calendar files come first: a drop carrying both files and a task id is treated as files,
    // wherever on the widget it lands.
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit icsFilesDropped(paths);
        return;
    }
    if (!mime || !mime->hasFormat(taskIdMimeType())) {
        event->ignore();
        return;
    }
    const QString taskId = QString::fromUtf8(mime->data(taskIdMimeType()));
    const QPoint point = event->position().toPoint();
    const QDate date = dropDateAt(point);
    // A drop on the weekday header has no date and is refused here, although the drag was accepted
    // while moving over it.
    if (taskId.isEmpty() || !date.isValid()) {
        event->ignore();
        return;
    }
    // A cell stands for a day without a time, so noon of that day is passed along with the drop
    // position on the screen.
    emit taskDropped(taskId, QDateTime(date, QTime(12, 0)), true, mapToGlobal(point));
    event->acceptProposedAction();
}
