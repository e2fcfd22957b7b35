#pragma once

#include "model/event.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <optional>

class QPainter;

// The event boxes of one timeline column, laid out once per change of input and painted as often
// as needed. The day timeline and each column of the week timeline use the same layout and
// painter; they differ only in the metrics of `TimelineBoxStyle`.

// Indicator glyphs of the embedded icon font.
inline constexpr char16_t reminderGlyph = 0xE7F4;
inline constexpr char16_t pendingGlyph = 0xE2C3;

// Insets and widths of a timeline's boxes, in pixels.
struct TimelineBoxStyle
{
    int padTop = 4;           // text inset at the top (and bottom: padV = 2 × padTop)
    int barWidth = 4;         // colour bar at the box's left edge
    int textLeft = 12;        // text rectangle's left, from the box's left
    int textWidthInset = 20;  // box width minus text rectangle width
    int glyphInset = 4;       // the rightmost glyph ends this far inside the box's right edge
    int glyphGap = 8;         // between the pending glyph and the reminder glyph to its right
    int timeLineMinWidth = 0; // narrower boxes show no time line

    static TimelineBoxStyle day(bool compact);
    static TimelineBoxStyle week(bool compact);

    int padV() const { return 2 * padTop; }
};

// The fonts of the boxes, derived from the timeline's widget font.
struct TimelineBoxFonts
{
    QFont title;  // bold
    QFont small;  // one point smaller
    QFont icon;   // the icon font at 13 px

    static TimelineBoxFonts fromWidgetFont(const QFont &font);
};

// Everything the boxes of one column depend on. The day timeline's column starts at x 68 and
// is the widget's width − 76 wide; column d of a many-column timeline with columns R wide starts
// at 64 + R × d + 4 and is R − 8 wide.
struct TimelineColumnInput
{
    QDate date;
    int hourHeight = 56;  // effective pixels per hour
    int left = 0;         // x of the first sub-column
    int width = 0;        // width shared by the sub-columns (boxes and their 2 px gaps)
    TimelineBoxStyle style;
    TimelineBoxFonts fonts;
    QString timeFormat = QStringLiteral("h:mm AP");
    QHash<QString, QString> calendarColors;
    QSet<QString> dimmedIds;
    QSet<QString> syncableCalendarIds;
};

// One laid-out box: where it is, what it shows. Texts are plain and already elided.
struct TimelineBox
{
    QString eventId;
    QRect rect;                         // widget coordinates
    QDateTime occurrenceStart;          // start of the painted part (clipped to the day)
    QDateTime start;                    // this occurrence's own start
    std::optional<QDateTime> end;       // and end, unclipped
    QColor color;                       // always valid
    bool dimmed = false;
    QString title;                      // elided to `titleRect`
    QRect titleRect;
    QString timeText;                   // empty when the box has no time line
    QRect timeRect;
    std::optional<QPoint> reminderGlyphAt;  // baseline origin of the glyph, when shown
    std::optional<QPoint> pendingGlyphAt;
};

// Lays out the timed occurrences touching `input.date` (all-day ones are skipped): clipped to the
// day, placed side by side where they overlap, in the order the overlap layout returns them.
QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const TimelineColumnInput &input);

// The text of a box's time line: "9:00 AM – 10:00 AM", or with weekday names ("ddd") on both
// ends when the end falls on a later local date. Times are shown in local time in `timeFormat`.
QString timelineTimeText(const QDateTime &start, const std::optional<QDateTime> &end, const QString &timeFormat);

// Paints one box: body, colour bar, selection outline, glyphs, title and time line, in the
// palette's text colour `textColor`.
void paintTimelineBox(QPainter &painter, const TimelineBox &box, const TimelineBoxStyle &style,
                      const TimelineBoxFonts &fonts, const QColor &textColor, bool selected);
