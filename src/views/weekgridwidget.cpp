/*
 * Lays out the days from the start date as cards of event pills, paints them and turns mouse
 * events into signals. The setters store their input and mark the layout invalid; ensureLayout
 * rebuilds cards, day cells and hit rectangles the next time painting, a hit test or a getter
 * needs them, so several changes in a row cost one layout. Painting and hit testing read the same
 * cached rectangles, which keeps clicks in line with what is drawn. Today's date is the exception:
 * it is read while painting and is not part of the layout.
 */
#include "views/weekgridwidget.h"

#include "app/occurrencesource.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/walltime.h"
#include "theme/theme.h"
#include "views/monthgridwidget.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

WeekGridWidget::WeekGridWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(false);
    setMinimumSize(220, 240);
}

WeekGridWidget::~WeekGridWidget() = default;

QSize WeekGridWidget::sizeHint() const
{
    return {880, 480};
}

void WeekGridWidget::setData(const QDate &startDate, const QList<Event> &events,
                             const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                             const QHash<QDate, QString> &weatherByDate)
{
    m_startDate = startDate;
    m_events = events;
    m_calendarColors = calendarColors;
    m_dimmedIds = dimmedIds;
    m_weatherByDate = weatherByDate;
    // m_byDay holds indexes into m_events, so the two must be replaced together. An invalid start
    // date leaves it empty, and the cards are then laid out without dates or pills.
    m_byDay = startDate.isValid() ? occurrencesByFirstDay(m_events, startDate, startDate.addDays(dayCount - 1))
                                  : QHash<QDate, QList<qsizetype>>();
    invalidateLayout();
}

void WeekGridWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    invalidateLayout();
}

void WeekGridWidget::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
    // Today only decides which card is highlighted, so a repaint is enough and the layout stays
    // valid.
    update();
}

QDate WeekGridWidget::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

void WeekGridWidget::setTimeFormat(const QString &pattern)
{
    if (pattern == m_timeFormat)
        return;
    m_timeFormat = pattern;
    invalidateLayout();
}

QString WeekGridWidget::itemText(const Event &event, const QString &timeFormat)
{
    if (event.isAllDay)
        return QStringLiteral("\u2022 ") + displayLine(event.title);
    // A pattern without "AP", in either case, is used as it stands; with it, the pattern only
    // selects the short form below.
    if (!timeFormat.contains(QLatin1String("AP"), Qt::CaseInsensitive))
        return localWallTimeText(event.startTime, timeFormat) + QStringLiteral("  ") + displayLine(event.title);
    // The short form, "1:30a", with the pass where the clock shows the time twice: "1:30a EDT".
    const QTime start = event.startTime.toLocalTime().time();
    // Hours 0 and 12 both show as 12, so 00:05 reads "12:05a" and 13:30 reads "1:30p".
    const int hour12 = start.hour() % 12 == 0 ? 12 : start.hour() % 12;
    const QString pass = localWallTimePassName(event.startTime);
    // The last arg call fills in the pass and the title together, so a title that itself contains
    // "%4" or "%5" is not expanded.
    return QStringLiteral("%1:%2%3%4  %5")
        .arg(hour12)
        .arg(start.minute(), 2, 10, QLatin1Char('0'))
        .arg(start.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'))
        .arg(pass.isEmpty() ? QString() : u' ' + pass, displayLine(event.title));
}

QColor WeekGridWidget::pillTextColor(const QColor &fill, bool dimmed)
{
    // Green weighs most and blue least. Pure yellow comes to 0.299 + 0.587 = 0.886, above 0.55,
    // and gets dark text; pure blue comes to 0.114 and gets light text. Dimming halves the alpha,
    // from 220 to 110 or from 240 to 120.
    const double luminance = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    QColor text = luminance > 0.55 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255, 240);
    if (dimmed)
        text.setAlpha(text.alpha() / 2);
    return text;
}

int WeekGridWidget::columnsForWidth(int width)
{
    // The limits are 8, 4 and 2 times 220, so a column is at least 220 wide whenever there is more
    // than one. The counts all divide 8, which leaves no row partly filled.
    if (width >= 1760)
        return 8;
    if (width >= 880)
        return 4;
    if (width >= 440)
        return 2;
    return 1;
}

QFont WeekGridWidget::headerFont() const
{
    QFont header = font();
    header.setBold(true);
    header.setCapitalization(QFont::AllUppercase);
    header.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return header;
}

QFont WeekGridWidget::pillFont() const
{
    QFont pill = font();
    // pointSize is -1 for a font sized in pixels, which is kept as it is. Otherwise 9 is the
    // floor: 7 becomes 9, and 12 stays 12.
    if (pill.pointSize() > 0)
        pill.setPointSize(std::max(9, pill.pointSize()));
    return pill;
}

void WeekGridWidget::invalidateLayout()
{
    // The rebuild waits for the next ensureLayout. Anything that changes sizes, texts or pill
    // colours has to come through here, or the old rectangles stay in use.
    m_layoutValid = false;
    update();
}

void WeekGridWidget::resizeEvent(QResizeEvent *event)
{
    invalidateLayout();
    QWidget::resizeEvent(event);
}

void WeekGridWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
    QWidget::changeEvent(event);
}

int WeekGridWidget::columnCount() const
{
    ensureLayout();
    return m_columns;
}

const QList<WeekGridDayCell> &WeekGridWidget::dayCells() const
{
    ensureLayout();
    return m_dayCells;
}

const QList<TimelineHitRect> &WeekGridWidget::hitRects() const
{
    ensureLayout();
    return m_hitRects;
}

QList<WeekGridPill> WeekGridWidget::pills(int card) const
{
    ensureLayout();
    // A card number out of range gives an empty list, as it gives 0 in moreCount and capacity.
    return card >= 0 && card < m_cards.size() ? m_cards.at(card).pills : QList<WeekGridPill>();
}

QString WeekGridWidget::dayHeaderText(const QDate &date)
{
    const QLocale locale = dateTextLocale();
    return QStringLiteral("%1 · %2").arg(locale.toString(date, QStringLiteral("ddd")),
                                         localDateText(date, WeekdayForm::None, MonthForm::Short, false));
}

QString WeekGridWidget::moreText(int count)
{
    return QCoreApplication::translate("QObject", "+%n more", nullptr, count);
}

int WeekGridWidget::moreCount(int card) const
{
    ensureLayout();
    return card >= 0 && card < m_cards.size() ? m_cards.at(card).moreCount : 0;
}

int WeekGridWidget::capacity(int card) const
{
    ensureLayout();
    return card >= 0 && card < m_cards.size() ? m_cards.at(card).capacity : 0;
}

void WeekGridWidget::ensureLayout() const
{
    // Every reader of the cached lists calls this first; the call costs nothing while the layout
    // is valid.
    if (m_layoutValid)
        return;
    m_layoutValid = true;
    m_cards.clear();
    m_dayCells.clear();
    m_hitRects.clear();

    m_columns = columnsForWidth(width());
    const int columnWidth = width() / m_columns;
    // Rounds 8 / columns up: 8, 4, 2 and 1 columns give 1, 2, 4 and 8 rows. At 880 by 480 there
    // are 4 columns of 220 and 2 rows of 240, so i = 5 falls in column 1 of row 1 and, inset by 3
    // on each side, gets a card at (223, 243) of 214 by 234.
    const int rows = (m_columns + 7) / m_columns;
    const int rowHeight = std::max(120, height() / rows);
    const int pillHeight = m_compact ? 18 : 22;
    const int gap = m_compact ? 2 : 3;
    const QFontMetrics pillMetrics(pillFont());

    for (int i = 0; i < dayCount; ++i) {
        Card card;
        card.cell.rect = QRect((i % m_columns) * columnWidth + 3, (i / m_columns) * rowHeight + 3, columnWidth - 6,
                               rowHeight - 6);
        card.cell.date = m_startDate.isValid() ? m_startDate.addDays(i) : QDate();
        const QRect &r = card.cell.rect;
        if (card.cell.date.isValid()) {
            card.header = dayHeaderText(card.cell.date);
            card.weather = m_weatherByDate.value(card.cell.date);
        }

        const QRect header(r.x() + 10, r.y() + 10, r.width() - 20, 22);
        int y = header.bottom() + 6;
        const int x = r.x() + 10;
        const int pillWidth = r.width() - 20;
        // The last pill needs no gap below it, so one gap is added to the room before dividing.
        // For a card at y 3 and 234 high, bottom is 236 and y is 40: (236 + 3 - 40 - 10) / 25
        // gives 7 pills, or (236 + 2 - 40 - 10) / 20 gives 9 when compact.
        card.capacity = std::max((r.bottom() + gap - y - 10) / (gap + pillHeight), 0);
        const QList<qsizetype> dayEvents = m_byDay.value(card.cell.date);
        const int count = int(dayEvents.size());
        int shown = std::min(count, card.capacity);
        // When the events do not all fit, the last place goes to the "more" line. With a capacity
        // of 7, 7 events all show, while 10 show 6 pills and "+4 more".
        if (count > card.capacity)
            shown = std::max(0, shown - 1);
        for (int k = 0; k < shown; ++k) {
            const qsizetype index = dayEvents.at(k);
            const Event &event = m_events.at(index);
            const bool dimmed = m_dimmedIds.contains(event.id);
            WeekGridPill pill;
            pill.eventIndex = index;
            pill.rect = QRect(x, y, pillWidth, pillHeight);
            const QColor base = validColor(eventColor(event, m_calendarColors));
            pill.color = base;
            if (dimmed)
                pill.color.setAlphaF(0.45f);
            pill.textColor = pillTextColor(base, dimmed);
            pill.text = pillMetrics.elidedText(itemText(event, m_timeFormat), Qt::ElideRight, std::max(pillWidth - 12, 0));
            // Hit rectangles run through all cards in one list, each with its own event id and
            // start, so a hit needs no way back to its card.
            m_hitRects.append(TimelineHitRect{event.id, pill.rect, event.startTime});
            card.pills.append(pill);
            y += gap + pillHeight;
        }
        if (count > card.capacity) {
            card.moreCount = count - shown;
            // y has moved past the last pill, so this is the place kept free above. It gets no hit
            // rectangle: a click on it falls through to the card and activates the day.
            card.moreRect = QRect(x, y, pillWidth, pillHeight);
        }
        m_dayCells.append(card.cell);
        m_cards.append(card);
    }
}

void WeekGridWidget::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::canvas());

    const QFont header = headerFont();
    const QFont pill = pillFont();
    // Read once per paint, so all cards are compared with the same day even if midnight passes
    // meanwhile.
    const QDate currentDay = today();
    for (const Card &card : std::as_const(m_cards)) {
        const QRect &r = card.cell.rect;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(r, 10, 10);
        const bool isToday = card.cell.date.isValid() && card.cell.date == currentDay;
        if (isToday) {
            painter.setPen(QPen(Theme::accent(), 1.6));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(r.adjusted(0, 0, -1, -1), 10, 10);
        }

        // The same rectangle as the header in ensureLayout, which starts the pills below it; the
        // two must change together.
        const QRect headerRect(r.x() + 10, r.y() + 10, r.width() - 20, 22);
        painter.setFont(header);
        painter.setPen(isToday ? Theme::accent() : Theme::textMuted());
        painter.drawText(headerRect, Qt::AlignLeft | Qt::AlignVCenter, card.header);
        if (!card.weather.isEmpty()) {
            painter.setPen(Theme::textPrimary());
            painter.drawText(headerRect, Qt::AlignRight | Qt::AlignVCenter, card.weather);
        }

        painter.setFont(pill);
        for (const WeekGridPill &item : card.pills) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.color);
            painter.drawRoundedRect(item.rect, 8, 8);
            painter.setPen(item.textColor);
            painter.setBrush(Qt::NoBrush);
            painter.drawText(item.rect.adjusted(8, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, item.text);
        }
        if (card.moreCount > 0) {
            painter.setPen(Theme::textMuted());
            painter.drawText(card.moreRect, Qt::AlignLeft | Qt::AlignVCenter,
                             moreText(card.moreCount));
        }
    }
}

int WeekGridWidget::hitIndexAt(const QPoint &point) const
{
    ensureLayout();
    // Returns an index into m_hitRects, which holds only until the next layout, or -1 when no pill
    // is there.
    for (qsizetype i = m_hitRects.size() - 1; i >= 0; --i) {
        if (m_hitRects.at(i).rect.contains(point))
            return int(i);
    }
    return -1;
}

void WeekGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int hit = hitIndexAt(point);
    if (hit >= 0) {
        const TimelineHitRect &entry = m_hitRects.at(hit);
        emit eventSelected(entry.eventId, entry.occurrenceStart,
                           QRect(mapToGlobal(entry.rect.topLeft()), entry.rect.size()));
        event->accept();
        return;
    }
    // Pills lie inside the cards, so the cards are tried only after no pill was hit. A click in
    // the space between cards, or on a card without a date, reaches the end and emits
    // eventSelected with an empty id.
    for (const WeekGridDayCell &cell : std::as_const(m_dayCells)) {
        if (cell.rect.contains(point) && cell.date.isValid()) {
            emit dayActivated(cell.date);
            event->accept();
            return;
        }
    }
    emit eventSelected(QString(), QDateTime(), QRect());
    QWidget::mouseReleaseEvent(event);
}

void WeekGridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the first click's release before the double click, so eventSelected has already
    // gone out for that click.
    const int hit = event->button() == Qt::LeftButton ? hitIndexAt(event->position().toPoint()) : -1;
    if (hit < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit eventActivated(m_hitRects.at(hit).eventId);
    event->accept();
}

void WeekGridWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const int hit = hitIndexAt(event->pos());
    if (hit < 0) {
        // The base handler ignores the event, which lets it go on to the parent widget.
        QWidget::contextMenuEvent(event);
        return;
    }
    emit eventContextRequested(m_hitRects.at(hit).eventId, m_hitRects.at(hit).occurrenceStart, event->globalPos());
    event->accept();
}
