/*
 * Collects the events of a date range and draws them as a paged agenda, one heading per run of
 * events with the same first day. agendaEntries reads the occurrences from the source, then
 * filters and sorts them, with calendar names and colours beside them. renderAgendaPdf takes that
 * result and works down the page with a running y, asking the canvas for a new page when an event
 * doesn't fit. It draws only through the canvas calls, which PainterCanvas carries out on a
 * QPainter. The event list and the list of first days run in parallel, so both must keep the same
 * order and length.
 */
#include "dialogs/agendapdf.h"

#include "app/occurrencesource.h"
#include "model/datetexts.h"
#include "model/eventdays.h"
#include "model/localday.h"
#include "model/walltime.h"
#include "storage/calendar.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// More characters than any line of an A4 page can show: a longer text is cut first, so that a
// huge title costs no more than a long one.
constexpr qsizetype longestDrawnText = 300;

// The cut comes before the loop, so at most 300 characters are scanned. Each break becomes one
// space, so a "\r\n" pair leaves two.
QString oneLine(const QString &text)
{
    QString line = text.left(longestDrawnText);
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

// Sets the weight both ways, so a bold base font doesn't make the normal lines bold.
QFont sized(const QFont &base, int points, bool bold)
{
    QFont font = base;
    font.setPointSize(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

// The painter is held by reference, as a QPainter can't be copied, so it must outlive the canvas.
PainterCanvas::PainterCanvas(QPainter &painter, int resolution, std::function<bool()> newPage)
    : m_painter(painter)
    , m_resolution(resolution)
    , m_newPage(std::move(newPage))
{
}

QRect PainterCanvas::pageRect() const
{
    return m_painter.viewport();
}

// This is the font the painter has at the moment, and drawLine changes it; renderAgendaPdf reads
// it once, before its first line.
QFont PainterCanvas::baseFont() const
{
    return m_painter.font();
}

// Measured for the painter's own device: the same point size takes more dots at a higher
// resolution, and screen metrics would make printed lines overlap.
int PainterCanvas::lineHeight(const QFont &font) const
{
    return QFontMetrics(font, m_painter.device()).height();
}

void PainterCanvas::drawLine(const QRect &rect, const QFont &font, const QColor &color, const QString &text)
{
    // Lines come in runs of the same font and colour: switch only between runs.
    if (m_painter.font() != font)
        m_painter.setFont(font);
    // The style is checked as well because drawDot leaves a NoPen pen, whose colour is still
    // black: by colour alone, black text after a dot would be drawn without a pen.
    if (m_painter.pen().color() != color || m_painter.pen().style() != Qt::SolidLine)
        m_painter.setPen(color);
    // A line holds one line of text from its rectangle's top left corner, so only its right edge
    // can cut it off. The lines share that edge: one clip of the page at it cuts each of them as a
    // clip of its own rectangle would, without a saved state and a clip path per line.
    if (m_clipRight != rect.right()) {
        // The new clip replaces the old one, so a wider line can follow a narrower one. It stays
        // on the painter for later dots and lines; a clip set elsewhere would not be noticed
        // through m_clipRight.
        const QRect page = m_painter.viewport();
        m_painter.setClipRect(QRect(page.topLeft(), QPoint(rect.right(), page.bottom())));
        m_clipRight = rect.right();
    }
    m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void PainterCanvas::drawDot(const QPointF &center, int radius, const QColor &color)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawEllipse(center, radius, radius);
    m_painter.setBrush(Qt::NoBrush);
}

namespace {

// Keeps the occurrences that cover a day of from..to (both included) and orders them by their
// first day, then by start, with those days. A timed event's times are converted to local time
// once, here: the days and the printed times are read from them.
void addAgendaEvents(AgendaEntries &entries, const QList<Event> &occurrences, const QDate &from, const QDate &to)
{
    // Sorting these small records avoids moving whole events. `event` points into `occurrences`,
    // which must stay unchanged until the copies are made below.
    struct Listed
    {
        QDate firstDay;
        qint64 startMs = 0;
        const Event *event = nullptr;
        QDateTime localStart;
        QDateTime localEnd;
    };
    QList<Listed> listed;
    for (const Event &event : occurrences) {
        Listed entry;
        if (!event.isAllDay) {
            entry.localStart = event.startTime.toLocalTime();
            if (event.endTime && event.endTime->isValid())
                entry.localEnd = event.endTime->toLocalTime();
        }
        const EventDays days = eventDays(event, entry.localStart, entry.localEnd);
        // An overlap is enough: for the 10th to the 16th, an event from the 8th to the 10th stays
        // and one from the 7th to the 9th goes. The one that stays keeps the 8th as its first day,
        // and so as its heading.
        if (days.first > to || days.last < from)
            continue;
        entry.firstDay = days.first;
        entry.startMs = event.startTime.toMSecsSinceEpoch();
        entry.event = &event;
        listed.append(std::move(entry));
    }
    // Events with equal day and start keep the order in which the source gave them.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        if (a.firstDay != b.firstDay)
            return a.firstDay < b.firstDay;
        return a.startMs < b.startMs;
    });
    entries.events.reserve(listed.size());
    entries.firstDays.reserve(listed.size());
    for (const Listed &entry : std::as_const(listed)) {
        Event event = *entry.event;
        // The copy carries local times from here on, so the renderer can print them as they are.
        // All-day events keep their stored times.
        if (!event.isAllDay) {
            event.startTime = entry.localStart;
            if (entry.localEnd.isValid())
                event.endTime = entry.localEnd;
        }
        entries.events.append(std::move(event));
        entries.firstDays.append(entry.firstDay);
    }
}

} // namespace

// Without active calendars there are no events, but names and colours are still filled in.
// `timeFormat` is not set here, though renderAgendaPdf reads it.
AgendaEntries agendaEntries(OccurrenceSource &source, const QDate &from, const QDate &to)
{
    AgendaEntries entries;
    const QStringList calendarIds = source.activeCalendarIds();
    if (!calendarIds.isEmpty()) {
        // Both ends count, hence the + 1: from the 1st to the 7th is 6 days apart but 7 days to
        // read.
        const LocalDays days = localDaysToRead(from, from.daysTo(to) + 1);
        const Occurrences found = source.load(days.start, days.end, calendarIds);
        addAgendaEvents(entries, found.events, from, to);
    }
    for (const Calendar &calendar : source.calendarList()) {
        entries.calendarColors.insert(calendar.id, calendar.color);
        entries.calendarNames.insert(calendar.id, calendar.name);
    }
    return entries;
}

// Returns the number of events drawn, or -1 as soon as a new page can't be started; what was drawn
// before that stays on the canvas.
int renderAgendaPdf(AgendaCanvas &canvas, const QString &title, const QDate &from, const QDate &to,
                    const AgendaEntries &entries)
{
    const QRect page = canvas.pageRect();
    // The division comes first and drops the remainder: a resolution of 300 gives 12 * 14 = 168,
    // and 96 gives 3 * 14 = 42.
    const int margin = (canvas.resolution() / 25) * 14;
    const int right = page.right() - margin;
    const int bottom = page.bottom() - margin;
    const int width = right - margin;

    const QFont base = canvas.baseFont();
    const QFont titleFont = sized(base, 20, true);
    const QFont rangeFont = sized(base, 11, false);
    const QFont headerFont = sized(base, 11, true);
    const QFont eventFont = sized(base, 10, false);
    const QFont detailFont = sized(base, 9, false);
    const int titleH = canvas.lineHeight(titleFont);
    const int rangeH = canvas.lineHeight(rangeFont);
    const int headerH = canvas.lineHeight(headerFont);
    const int rowH = canvas.lineHeight(eventFont);
    const int detailH = canvas.lineHeight(detailFont);
    const QColor black(Qt::black);
    const QColor grey(120, 120, 120);
    const QLocale locale;

    canvas.drawLine(QRect(margin, margin, width, titleH), titleFont, black, oneLine(title));
    int y = margin + titleH + 4;
    const int count = int(entries.events.size());
    const QString range = QCoreApplication::translate("PdfExportDialog", "%1  →  %2  ·  %n event(s)", nullptr, count)
                              .arg(locale.toString(from, localDatePattern(WeekdayForm::None, MonthForm::Long, true)),
                                   locale.toString(to, localDatePattern(WeekdayForm::None, MonthForm::Long, true)));
    canvas.drawLine(QRect(margin, y, width, rangeH), rangeFont, black, range);
    y += rangeH + 12;

    QDate lastDay;
    QHash<QString, QColor> colors;  // by the event's own colour text, or its calendar
    // If the lists differ in length, the first days can't be matched by index, so each is worked
    // out from its event instead.
    const bool daysKnown = entries.firstDays.size() == entries.events.size();
    for (qsizetype i = 0; i < entries.events.size(); ++i) {
        const Event &event = entries.events.at(i);
        const QDate day = daysKnown ? entries.firstDays.at(i) : eventFirstDay(event);
        const bool newDay = day != lastDay;
        // The lowest point this event may reach, with its heading if it starts a day, so a heading
        // is never parted from its first event. With rowH 40, detailH 36 and headerH 44 that is y
        // + 84, or y + 134 with the heading. The detail line is counted even if it turns out
        // empty.
        const int needed = y + 8 + rowH + detailH + (newDay ? headerH + 6 : 0);
        if (needed > bottom) {
            if (!canvas.newPage())
                return -1;
            // `lastDay` is kept, so a day that runs on to the next page gets no second heading.
            y = margin;
        }
        if (newDay) {
            // The gap parts a day from what is above it, so it is left out at the top of a page.
            if (y > margin)
                y += 8;
            canvas.drawLine(QRect(margin, y, width, headerH), headerFont, black,
                            locale.toString(day, localDatePattern(WeekdayForm::Long, MonthForm::Short, false)));
            y += headerH + 4;
            lastDay = day;
        }

        const QString colorKey = event.color.isEmpty() ? event.calendarId : event.color;
        // The colour is worked out once per key; later events with the same key reuse it.
        auto knownColor = colors.constFind(colorKey);
        if (knownColor == colors.constEnd())
            knownColor = colors.insert(colorKey, validColor(eventColor(event, entries.calendarColors)));
        const QColor color = *knownColor;
        // With rowH 40 the radius is 13: the dot spans margin + 2 to margin + 28, and the text
        // starts 10 further on, at margin + 38.
        const int radius = rowH / 3;
        canvas.drawDot(QPointF(margin + radius + 2, y + rowH / 2), radius, color);
        const int x = margin + 2 * radius + 12;

        QString when = QCoreApplication::translate("PdfExportDialog", "All-day");
        if (!event.isAllDay) {
            const QString &pattern = entries.timeFormat;
            when = localWallTimeText(event.startTime, pattern, locale);
            if (event.endTime)
                when += QStringLiteral(" – ") + localWallTimeText(*event.endTime, pattern, locale);
        }
        // Both values go into one arg call, so a "%1" inside a title is printed as it is. The
        // title is cut before it is copied into the line, and the outer call holds time and title
        // together to the limit.
        canvas.drawLine(QRect(x, y, right - x, rowH), eventFont, black,
                        oneLine(QStringLiteral("%1  %2").arg(when, oneLine(event.title))));
        y += rowH;

        // An unknown calendar gives an empty name; the line then shows the location alone, or is
        // left out and takes no height.
        QString detail = entries.calendarNames.value(event.calendarId);
        if (!event.location.isEmpty()) {
            if (!detail.isEmpty())
                detail += QStringLiteral("  ·  ");
            detail += event.location;
        }
        if (!detail.isEmpty()) {
            canvas.drawLine(QRect(x, y, right - x, detailH), detailFont, grey, oneLine(detail));
            y += detailH;
        }
        y += int(rowH * 0.55);
    }
    return count;
}
