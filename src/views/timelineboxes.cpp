#include "views/timelineboxes.h"

#include "app/occurrencesource.h"
#include "model/overlaplayout.h"
#include "theme/theme.h"
#include "views/timelinegeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QDateTime endOrStart(const Event &event)
{
    return event.endTime ? *event.endTime : event.startTime;
}

// The order the overlap layout returns its entries in (start, then end); sorting the input the
// same way first keeps each entry next to the occurrence it was clipped from.
bool startsEarlier(const Event &a, const Event &b)
{
    if (a.startTime != b.startTime)
        return a.startTime < b.startTime;
    return endOrStart(a) < endOrStart(b);
}

struct ClippedOccurrence
{
    Event clipped;
    const Event *original = nullptr;
};

} // namespace

TimelineBoxStyle TimelineBoxStyle::day(bool compact)
{
    TimelineBoxStyle style;
    style.padTop = compact ? 1 : 4;
    return style;
}

TimelineBoxStyle TimelineBoxStyle::week(bool compact)
{
    TimelineBoxStyle style;
    style.padTop = compact ? 1 : 3;
    style.barWidth = 3;
    style.textLeft = 9;
    style.textWidthInset = 15;
    style.glyphInset = 2;
    style.glyphGap = 4;
    style.timeLineMinWidth = 81;
    return style;
}

TimelineBoxFonts TimelineBoxFonts::fromWidgetFont(const QFont &font)
{
    TimelineBoxFonts fonts;
    fonts.title = font;
    fonts.title.setWeight(QFont::Bold);
    fonts.small = resizedFont(font, -1);
    fonts.icon = QFont(Theme::iconFontFamily());
    fonts.icon.setPixelSize(13);
    return fonts;
}

QString timelineTimeText(const QDateTime &start, const std::optional<QDateTime> &end, const QString &timeFormat)
{
    const QDateTime localStart = start.toLocalTime();
    std::optional<QDateTime> localEnd;
    if (end && end->isValid() && *end >= start)
        localEnd = end->toLocalTime();
    if (localEnd && localEnd->date() > localStart.date()) {
        const QString withDay = QStringLiteral("ddd ") + timeFormat;
        return localStart.toString(withDay) + QStringLiteral(" – ") + localEnd->toString(withDay);
    }
    QString text = localStart.toString(timeFormat);
    if (localEnd)
        text += QStringLiteral(" – ") + localEnd->toString(timeFormat);
    return text;
}

QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const TimelineColumnInput &input)
{
    QList<ClippedOccurrence> clipped;
    for (const Event &occurrence : occurrences) {
        if (occurrence.isAllDay)
            continue;
        if (std::optional<Event> part = clipToDay(occurrence, input.date))
            clipped.append(ClippedOccurrence{std::move(*part), &occurrence});
    }
    if (clipped.isEmpty())
        return {};
    std::stable_sort(clipped.begin(), clipped.end(), [](const ClippedOccurrence &a, const ClippedOccurrence &b) {
        return startsEarlier(a.clipped, b.clipped);
    });
    QList<Event> parts;
    parts.reserve(clipped.size());
    for (const ClippedOccurrence &entry : std::as_const(clipped))
        parts.append(entry.clipped);
    const QList<LaidOutEvent> laid = layoutEventColumns(parts);

    const TimelineBoxStyle &style = input.style;
    const QFontMetrics titleMetrics(input.fonts.title);
    const QFontMetrics smallMetrics(input.fonts.small);
    const QFontMetrics iconMetrics(input.fonts.icon);
    const int titleHeight = titleMetrics.height();
    const int smallHeight = smallMetrics.height();
    const int minimumHeight = titleHeight + style.padV();
    const int reminderAdvance = iconMetrics.horizontalAdvance(QChar(reminderGlyph));
    const int pendingAdvance = iconMetrics.horizontalAdvance(QChar(pendingGlyph));
    const int H = input.hourHeight;

    QList<TimelineBox> boxes;
    boxes.reserve(laid.size());
    for (qsizetype i = 0; i < laid.size(); ++i) {
        const LaidOutEvent &entry = laid.at(i);
        const Event &part = entry.event;
        // The layout keeps the order of its sorted input; fall back to a search should it not.
        const Event *original = clipped.at(i).original;
        if (clipped.at(i).clipped.id != part.id || clipped.at(i).clipped.startTime != part.startTime) {
            for (const ClippedOccurrence &candidate : std::as_const(clipped)) {
                if (candidate.clipped.id == part.id && candidate.clipped.startTime == part.startTime) {
                    original = candidate.original;
                    break;
                }
            }
        }

        const int top = timelineDateTimeToY(H, part.startTime, input.date);
        int bottom = part.endTime ? timelineDateTimeToY(H, *part.endTime, input.date) : top;
        if (bottom - top < minimumHeight)
            bottom = top + minimumHeight;
        const int count = entry.columnCount;
        const int columnWidth = std::max(0, count <= 0 ? input.width : (input.width - 2 * count + 2) / count);

        TimelineBox box;
        box.eventId = part.id;
        box.rect = QRect(input.left + entry.column * (columnWidth + 2), top, columnWidth, bottom - top);
        box.occurrenceStart = part.startTime;
        box.start = original->startTime;
        if (part.endTime)
            box.end = original->endTime;
        box.color = validColor(eventColor(part, input.calendarColors));
        box.dimmed = input.dimmedIds.contains(part.id);

        const QRect textRect(box.rect.left() + style.textLeft, box.rect.top() + style.padTop,
                             box.rect.width() - style.textWidthInset, box.rect.height() - style.padV());
        const bool hasReminder = !part.reminders.isEmpty();
        const bool hasPending =
            part.syncStatus == u"pending" && input.syncableCalendarIds.contains(part.calendarId);
        const int baseline = box.rect.top() + style.padTop + iconMetrics.ascent();
        int glyphRight = box.rect.left() + box.rect.width() - style.glyphInset;
        int reserved = 0;
        if (hasReminder) {
            box.reminderGlyphAt = QPoint(glyphRight - reminderAdvance, baseline);
            glyphRight -= reminderAdvance + style.glyphGap;
            reserved += reminderAdvance + 4;
        }
        if (hasPending) {
            box.pendingGlyphAt = QPoint(glyphRight - pendingAdvance, baseline);
            reserved += pendingAdvance + 4;
        }

        const int titleWidth = std::max(0, textRect.width() - reserved);
        box.titleRect = QRect(textRect.left(), textRect.top(), titleWidth, titleHeight);
        box.title = titleMetrics.elidedText(part.title, Qt::ElideRight, titleWidth);
        if (box.rect.height() >= smallHeight + style.padV() + titleHeight + 1
            && box.rect.width() >= style.timeLineMinWidth) {
            box.timeRect = QRect(textRect.left(), textRect.top() + titleHeight, std::max(0, textRect.width()),
                                 smallHeight);
            box.timeText = smallMetrics.elidedText(timelineTimeText(box.start, box.end, input.timeFormat),
                                                   Qt::ElideRight, box.timeRect.width());
        }
        boxes.append(std::move(box));
    }
    return boxes;
}

void paintTimelineBox(QPainter &painter, const TimelineBox &box, const TimelineBoxStyle &style,
                      const TimelineBoxFonts &fonts, const QColor &textColor, bool selected)
{
    painter.save();
    const QRect &rect = box.rect;
    QColor body = box.color;
    body.setAlpha(box.dimmed ? 28 : 96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(rect, 4, 4);

    QColor bar = box.color;
    bar.setAlpha(box.dimmed ? 80 : 255);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRect(rect.left(), rect.top(), style.barWidth, rect.height()), 4, 4);

    if (selected) {
        painter.setPen(QPen(box.color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 4, 4);
    }

    QColor text = textColor;
    if (box.dimmed)
        text.setAlpha(140);
    if (box.reminderGlyphAt || box.pendingGlyphAt) {
        QColor glyphColor = text;
        glyphColor.setAlpha(170);
        painter.setPen(glyphColor);
        painter.setFont(fonts.icon);
        if (box.reminderGlyphAt)
            painter.drawText(*box.reminderGlyphAt, QString(QChar(reminderGlyph)));
        if (box.pendingGlyphAt)
            painter.drawText(*box.pendingGlyphAt, QString(QChar(pendingGlyph)));
    }

    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(text);
    painter.setFont(fonts.title);
    painter.drawText(box.titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box.title);
    if (!box.timeText.isEmpty()) {
        painter.setFont(fonts.small);
        painter.drawText(box.timeRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box.timeText);
    }
    painter.restore();
}
