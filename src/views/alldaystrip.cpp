/*
 * Places all-day events as bars over a row of day columns, stacked in lanes so that bars sharing a
 * day never share a lane. setData assigns the lanes at once, while the pixel geometry, elided
 * titles and text colours are worked out on first need by ensureLayout and kept until the data,
 * size, font, palette or expansion changes. Painting, hit testing and the accessors all read that
 * one cached layout, so what is clicked is what was drawn. With four or more lanes the strip shows
 * two of them and a "+N more" chip per affected day; clicking a chip expands the strip, and a band
 * along the bottom edge folds it again.
 */
#include "views/alldaystrip.h"

#include "app/occurrencesource.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "views/timelinegeometry.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

// A lane's bar starts 4 pixels below the lane's top and leaves 2 pixels before the next bar: lane
// 0 covers y 4 to 23, lane 1 starts at 26.
constexpr int laneHeight = 22;
constexpr int barHeight = 20;
// The place a bar of the third lane would have, 2 * laneHeight + 4 = 48, since the chips stand in
// for that lane while the strip is collapsed. It has to follow laneHeight and the bar offset in
// ensureLayout.
constexpr int chipTop = 48;
constexpr int collapseHeight = 14;

// Used both to elide the titles in ensureLayout and to paint them; with two different fonts the
// elided titles would no longer match their bars.
QFont barFont(const QFont &font)
{
    QFont bold = resizedFont(font, -1, 8);
    bold.setWeight(QFont::Bold);
    return bold;
}

} // namespace

AllDayStrip::AllDayStrip(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height sizeHint gives for one lane, 22 + 6, which is also what an empty strip asks for.
    setMinimumHeight(28);
}

AllDayStrip::~AllDayStrip() = default;

void AllDayStrip::setData(int gutterWidth, const QDate &firstDate, int dayCount, const QList<Event> &occurrences,
                          const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds)
{
    // Taken before any member changes, as sizeHint depends on the lane count replaced below.
    const QSize oldHint = sizeHint();
    m_gutterWidth = std::max(0, gutterWidth);
    m_firstDate = firstDate;
    // At least one column, because ensureLayout divides by the day count.
    m_dayCount = std::max(1, dayCount);
    m_occurrences = occurrences;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    // Segments refer to m_occurrences by index, so the two are always replaced together.
    m_segments = layoutLanes(m_occurrences, m_firstDate, m_dayCount);
    m_laneCount = 0;
    for (const AllDayStripSegment &segment : std::as_const(m_segments))
        m_laneCount = std::max(m_laneCount, segment.lane + 1);
    // The layouts above relay out only for another height (another number of lanes).
    if (sizeHint() != oldHint)
        updateGeometry();
    invalidateLayout();
}

// Gives each all-day occurrence that touches the shown days a column range and the lowest lane
// free for it. The occurrences may come in any order; the result is ordered by start column, not
// as the input. An invalid first date gives no segments.
QList<AllDayStripSegment> AllDayStrip::layoutLanes(const QList<Event> &occurrences, const QDate &firstDate,
                                                   int dayCount)
{
    dayCount = std::max(1, dayCount);
    QList<AllDayStripSegment> segments;
    if (!firstDate.isValid())
        return segments;
    for (qsizetype i = 0; i < occurrences.size(); ++i) {
        const Event &occurrence = occurrences.at(i);
        if (!occurrence.isAllDay || !occurrence.startTime.isValid())
            continue;
        const EventDays days = eventDays(occurrence);
        const qint64 startColumn = firstDate.daysTo(days.first);
        const qint64 endColumn = firstDate.daysTo(days.last);
        // Columns count from the first shown day, so with 7 days an event over columns -2 to 1 is
        // kept and cut to 0 to 1, while one starting at column 7 is left out. The cut happens in
        // 64 bits, before narrowing to int.
        if (endColumn < 0 || startColumn > dayCount - 1)
            continue;
        segments.append(AllDayStripSegment{occurrence.id, int(std::max<qint64>(startColumn, 0)),
                                           int(std::min<qint64>(endColumn, dayCount - 1)), 0, i});
    }
    // Of segments starting together the longer comes first and so takes the upper lane; equal ones
    // keep their input order. Sorting by start is what lets the lane search look at nothing but
    // each lane's last end.
    std::stable_sort(segments.begin(), segments.end(), [](const AllDayStripSegment &a, const AllDayStripSegment &b) {
        if (a.startColumn != b.startColumn)
            return a.startColumn < b.startColumn;
        return a.endColumn > b.endColumn;
    });
    // Each lane's last column taken: segments arrive by start, so a lane is free for a segment
    // when its last segment ends before the new one starts.
    QList<int> laneEnds;
    // For example, 0-2, 0-0 and 1-1 get lanes 0, 1 and 1: the third finds lane 0 taken up to
    // column 2, but lane 1 free after column 0.
    for (AllDayStripSegment &segment : segments) {
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) >= segment.startColumn)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(segment.endColumn);
        else
            laneEnds[lane] = segment.endColumn;
        segment.lane = lane;
    }
    return segments;
}

const QList<AllDayStripBar> &AllDayStrip::bars() const
{
    ensureLayout();
    return m_bars;
}

const QList<QRect> &AllDayStrip::moreRects() const
{
    ensureLayout();
    return m_moreRects;
}

const QStringList &AllDayStrip::moreTexts() const
{
    ensureLayout();
    return m_moreTexts;
}

QRect AllDayStrip::collapseRect() const
{
    ensureLayout();
    return m_collapseRect;
}

// Expanded, the height holds all lanes plus room for the collapse band: 5 lanes give 130, the last
// bar ends at 112 and the band starts at 116. Otherwise it is capped at three lanes, 72, where the
// third holds either bars or the chips.
QSize AllDayStrip::sizeHint() const
{
    if (m_expanded && m_laneCount > 3)
        return QSize(1, m_laneCount * laneHeight + 20);
    return QSize(1, std::min(std::max(m_laneCount, 1), 3) * laneHeight + 6);
}

void AllDayStrip::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

void AllDayStrip::ensureLayout() const
{
    // A resize needs no handler of its own, as a size other than the one laid out for counts as
    // stale here.
    if (m_layoutValid && m_layoutSize == size())
        return;
    m_layoutValid = true;
    m_layoutSize = size();
    m_bars.clear();
    m_moreRects.clear();
    m_moreTexts.clear();
    m_collapseRect = QRect();

    // Whole pixels per column; the remainder of the division stays unused at the right edge. A
    // strip 760 wide with a gutter of 60 and 7 days has columns of 100, and a bar over columns 1
    // to 2 starts at x 162 and is 196 wide.
    const int columnWidth = std::max(width() - m_gutterWidth, 0) / m_dayCount;
    const bool collapsed = !m_expanded && m_laneCount >= 4;
    const QFontMetrics barMetrics(barFont(font()));
    const QColor windowText = palette().color(QPalette::WindowText);

    QList<int> hiddenPerDay(collapsed ? m_dayCount : 0, 0);
    for (const AllDayStripSegment &segment : std::as_const(m_segments)) {
        // With exactly three lanes all are shown; from four on, the third lane's place goes to the
        // chips, so lane 2 is hidden too. A hidden event counts on each day it covers, so one
        // spanning three days adds to three chips.
        if (collapsed && segment.lane >= 2) {
            for (int column = std::max(segment.startColumn, 0); column <= std::min(segment.endColumn, m_dayCount - 1);
                 ++column)
                ++hiddenPerDay[column];
            continue;
        }
        const Event &occurrence = m_occurrences.at(segment.occurrenceIndex);
        AllDayStripBar bar;
        bar.eventId = segment.eventId;
        bar.occurrenceStart = occurrence.startTime;
        bar.lane = segment.lane;
        bar.rect = QRect(m_gutterWidth + segment.startColumn * columnWidth + 2, segment.lane * laneHeight + 4,
                         (segment.endColumn - segment.startColumn + 1) * columnWidth - 4, barHeight);
        bar.color = validColor(eventColor(occurrence, m_calendarColors));
        bar.dimmed = m_dimmedIds.contains(occurrence.id);
        QColor text = bar.color.darker(180);
        if (text.lightness() > windowText.lightness() + 40 || text.lightness() < 100)
            text = windowText;
        if (bar.dimmed)
            text.setAlpha(140);
        bar.textColor = text;
        // The 12 pixels are the 6 of padding paintEvent leaves on either side of the title.
        bar.title = barMetrics.elidedText(displayLine(occurrence.title), Qt::ElideRight, std::max(0, bar.rect.width() - 12));
        m_bars.append(bar);
    }

    if (m_expanded && m_laneCount > 3)
        m_collapseRect = QRect(0, height() - collapseHeight, width(), collapseHeight);

    if (collapsed) {
        const QFontMetrics chipMetrics(resizedFont(font(), -1, 8));
        for (int column = 0; column < m_dayCount; ++column) {
            const int hidden = hiddenPerDay.at(column);
            // Days with nothing hidden get no chip, so an index into the chip lists is not a
            // column. Rectangles and texts are appended in pairs and share their index.
            if (hidden == 0)
                continue;
            const QRect chip(m_gutterWidth + column * columnWidth + 2, chipTop, columnWidth - 4, barHeight);
            m_moreRects.append(chip);
            // A narrow column shows the count alone ("+3") rather than a cut word.
            const int textWidth = std::max(0, chip.width() - 12);
            QString text = tr("+%n more", nullptr, hidden);
            if (chipMetrics.horizontalAdvance(text) > textWidth)
                text = chipMetrics.elidedText(QLatin1Char('+') + QLocale().toString(hidden), Qt::ElideRight, textWidth);
            m_moreTexts.append(text);
        }
    }
}

QString AllDayStrip::gutterLabel() const
{
    return gutterLabelLayout().second;
}

// The label's text together with the font it was fitted in; painting it in another font could
// overflow the gutter. The rectangle must stay the one paintEvent draws into.
std::pair<QFont, QString> AllDayStrip::gutterLabelLayout() const
{
    const QRect labelRect(0, 0, std::max(m_gutterWidth - 8, 0), height());
    const QString text = tr("all-day");
    QFont labelFont = resizedFont(font(), -2, 7);
    // The label's own size first, then smaller ones down to 6 points: on one line, or on two at a
    // break the language allows ("all-" / "day") when the strip is tall enough.
    for (;;) {
        const QFontMetrics metrics(labelFont);
        if (metrics.horizontalAdvance(text) <= labelRect.width())
            return {labelFont, text};
        QTextLayout layout(text, labelFont);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        bool fits = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(labelRect.width());
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
            // Word wrap does not break inside a word, so a line can still be wider than the width
            // it was given.
            fits = fits && line.naturalTextWidth() <= labelRect.width();
        }
        layout.endLayout();
        if (fits && lines.size() == 2 && 2 * metrics.height() <= labelRect.height())
            return {labelFont, lines.join(QLatin1Char('\n'))};
        // Ends the loop: sizes fall by one point but stop at exactly 6, as in 7.5, 6.5, 6, and
        // there the text is elided if it still does not fit.
        if (labelFont.pointSizeF() <= 6)
            return {labelFont, metrics.elidedText(text, Qt::ElideRight, labelRect.width())};
        labelFont.setPointSizeF(std::max(labelFont.pointSizeF() - 1, 6.0));
    }
}

// Searches from the last bar painted, so the topmost one wins should bars overlap. The index, -1
// for none, points into m_bars and holds only until the next layout.
int AllDayStrip::barAt(const QPoint &pos) const
{
    const QList<AllDayStripBar> &all = bars();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (all.at(i).rect.contains(pos))
            return int(i);
    }
    return -1;
}

void AllDayStrip::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The cached titles were elided in the old font and the text colours derived from the old
    // palette.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        invalidateLayout();
}

void AllDayStrip::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const QColor mid = pal.color(QPalette::Mid);
    const QColor windowText = pal.color(QPalette::WindowText);

    painter.fillRect(rect(), pal.base());
    painter.setPen(mid);
    painter.drawLine(0, height() - 1, width(), height() - 1);

    // Lined up with the timeline's hour labels: same colour, same margin before the first column.
    const auto [labelFont, label] = gutterLabelLayout();
    painter.setFont(labelFont);
    painter.setPen(windowText);
    painter.drawText(QRect(0, 0, std::max(m_gutterWidth - 8, 0), height()), Qt::AlignRight | Qt::AlignVCenter, label);

    painter.setFont(barFont(font()));
    for (const AllDayStripBar &bar : std::as_const(m_bars)) {
        QColor body = bar.color;
        body.setAlpha(bar.dimmed ? 30 : 90);
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        painter.drawRoundedRect(bar.rect, 4, 4);
        painter.setPen(bar.textColor);
        painter.drawText(bar.rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         bar.title);
    }

    if (!m_collapseRect.isNull()) {
        QColor fill = mid;
        fill.setAlpha(50);
        painter.setPen(Qt::NoPen);
        painter.fillRect(m_collapseRect, fill);
        QPen chevron(windowText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(chevron);
        const QPointF c = QRectF(m_collapseRect).center();
        painter.drawLine(QPointF(c.x() - 5, c.y() + 2), QPointF(c.x(), c.y() - 3));
        painter.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x() + 5, c.y() + 2));
    }

    if (!m_moreRects.isEmpty()) {
        QColor fill = mid;
        fill.setAlpha(80);
        painter.setFont(resizedFont(font(), -1, 8));
        for (qsizetype i = 0; i < m_moreRects.size(); ++i) {
            const QRect &chip = m_moreRects.at(i);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(chip, 4, 4);
            painter.setPen(windowText);
            painter.drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             m_moreTexts.at(i));
        }
    }
}

void AllDayStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    ensureLayout();
    bool toggled = false;
    // Chips exist only while collapsed and the band only while expanded, so at most one of these
    // two tests can match.
    if (!m_collapseRect.isNull() && m_collapseRect.contains(pos)) {
        m_expanded = false;
        toggled = true;
    } else if (std::any_of(m_moreRects.cbegin(), m_moreRects.cend(), [&pos](const QRect &chip) {
                   return chip.contains(pos);
               })) {
        m_expanded = !m_expanded;
        toggled = true;
    }
    if (toggled) {
        // The new height needs the parent layout to ask for sizeHint again, and the cache must be
        // dropped as well, since the size has not changed yet.
        updateGeometry();
        invalidateLayout();
        event->accept();
        return;
    }
    const int index = barAt(pos);
    if (index < 0) {
        // A click beside all bars is reported as well, with an empty id and a null rectangle.
        emit eventSelected(QString(), QRect());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The clicked bar itself anchors the popover: a repeating event has one bar per day.
    const AllDayStripBar &bar = m_bars.at(index);
    // Copied because a receiver may cause a new layout during the signal, which clears m_bars and
    // leaves the reference dangling.
    const QString eventId = bar.eventId;
    const QRect screenRect(mapToGlobal(bar.rect.topLeft()), bar.rect.size());
    emit eventSelected(eventId, screenRect);
    event->accept();
}

// Qt delivers a release before and after the double click, so eventSelected is emitted around
// eventActivated too.
void AllDayStrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = barAt(event->position().toPoint());
        if (index >= 0) {
            const QString eventId = m_bars.at(index).eventId;
            emit eventActivated(eventId);
            event->accept();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void AllDayStrip::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = barAt(event->pos());
    if (index >= 0) {
        // Passes the occurrence's start besides the id, as the occurrences of a repeating event
        // can share one id.
        emit eventContextRequested(m_bars.at(index).eventId, m_bars.at(index).occurrenceStart, event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}
