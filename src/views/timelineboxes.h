#pragma once

#include "model/event.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QStaticText>
#include <QString>

#include <optional>

class LocalDates;
class QBrush;

class QPainter;

// The event boxes of one timeline column, laid out once per change of input and painted as often
// as needed. A one-column timeline (the day view) and each column of a many-column one use the
// same layout and painter; they differ only in the metrics of `TimelineBoxStyle`.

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

// Everything the boxes of one column depend on. A one-column timeline's column starts at x 68
// and is the widget's width − 76 wide; column d of a many-column timeline with columns R wide starts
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
    // The bounds of `date` on the machine's clock (`localDayStart` of it and of the next date) and
    // its local dates, when the caller already has them for the dates it shows: one conversion per
    // midnight for all columns instead of two per column. Left empty, the layout works them out.
    QDateTime dayStart;
    QDateTime dayEnd;
    const LocalDates *localDates = nullptr;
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
    // The texts laid out for painting (empty when the text must go through the painter's own
    // layout, e.g. when it holds a line break), and where their top-left goes.
    QStaticText titleStatic;
    QPointF titleAt;
    QStaticText timeStatic;
    QPointF timeAt;
    std::optional<QPoint> reminderGlyphAt;  // baseline origin of the glyph, when shown
    std::optional<QPoint> pendingGlyphAt;
};

// The texts of boxes kept between layouts and paints, so a reload or a repaint does not elide,
// format or lay out the same text again: titles by text and width, time lines by their local
// times and width. It empties itself when the fonts, the clock format or the machine's zone
// (whose abbreviations name the passes of a repeated hour) change, and when it grows large. One
// per timeline widget; GUI thread only.
class TimelineTextCache
{
public:
    struct Text
    {
        QString text;
        QStaticText prepared;  // empty when the text must go through the painter's own layout
        QPointF offset;        // from the text rectangle's top-left to the prepared text's
    };

    // Forgets everything unless the fonts, format and machine zone are the ones the texts were
    // made with.
    void use(const TimelineBoxFonts &fonts, const QString &timeFormat);
    // `title` elided to `width` in the title font, or empty when not even its first letter and
    // "…" fit (a lone "…" says nothing).
    const Text &title(const QString &title, int width, int height);
    // The room a box's title asks for in the title font: the whole title, or its first few
    // letters and "…" when that is narrower.
    int wantedTitleWidth(const QString &title);
    const Text &time(const QDateTime &start, const std::optional<QDateTime> &end, int width, int height);

private:
    struct TimeKey
    {
        qint64 startDay = 0;
        int startMs = 0;
        qint64 endDay = 0;
        int endMs = -1;  // −1: no end
        int startOffset = 0;  // the passes of a repeated hour show the same times
        int endOffset = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const TimeKey &, const TimeKey &) = default;
        friend size_t qHash(const TimeKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.startDay, key.startMs, key.endDay, key.endMs, key.startOffset, key.endOffset,
                              key.width, key.height);
        }
    };
    struct TitleKey
    {
        QString text;
        int width = 0;
        int height = 0;
        friend bool operator==(const TitleKey &, const TitleKey &) = default;
        friend size_t qHash(const TitleKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.height);
        }
    };
    void trim();

    TimelineBoxFonts m_fonts;
    QString m_timeFormat;
    QByteArray m_zoneId;
    bool m_used = false;
    QHash<TitleKey, Text> m_titles;
    QHash<QString, int> m_wantedTitleWidths;
    QHash<TimeKey, Text> m_times;
};

// Lays out the timed occurrences touching `input.date` (all-day ones are skipped): clipped to the
// day, placed side by side where they overlap, in the order the overlap layout returns them.
// A box too narrow for its title's first few letters moves its text out to 2 px from the colour
// bar and the right edge, then gives up the pending glyph, then the reminder glyph; the title is
// cut only after that. `cache` (optional) keeps the texts for the next layout.
QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const TimelineColumnInput &input,
                                       TimelineTextCache *cache = nullptr);

// For each of `dayCount` dates from `first`, the indexes (in order) of the timed occurrences that
// touch it, as `layoutTimelineBoxes` would clip them; lets a many-column timeline hand each
// column only its own occurrences.
QList<QList<qsizetype>> timedOccurrencesPerDay(const QList<Event> &occurrences, const QDate &first, int dayCount);
// The same over days given by their bounds: `midnights` holds the first instant of each date and,
// last, of the date after them.
QList<QList<qsizetype>> timedOccurrencesPerDay(const QList<Event> &occurrences, const QList<QDateTime> &midnights);

// The same layout over the occurrences at `indexes` only (the others do not touch the date).
QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const QList<qsizetype> &indexes,
                                       const TimelineColumnInput &input, TimelineTextCache *cache = nullptr);

// The text of a box's time line: "9:00 AM – 10:00 AM", or with weekday names ("ddd") on both
// ends when the end falls on a later local date. Times are shown in local time in `timeFormat`,
// with the zone's abbreviation where the clock shows them twice that day (`localWallTimeText`).
QString timelineTimeText(const QDateTime &start, const std::optional<QDateTime> &end, const QString &timeFormat);
// The longest form of the time line that fits `width` in `metrics`: the whole text, then the times
// without their weekdays, then the start alone; only a start too wide on its own is elided, and
// where not even its first character and "…" fit, the text is empty.
QString timelineFittingTimeText(const QDateTime &start, const std::optional<QDateTime> &end, const QString &timeFormat,
                                const QFontMetrics &metrics, int width);

// `text` elided at the right to `width` in `metrics`, or empty when what would be left is a lone
// "…" (or nothing at all).
QString elidedWithoutLoneEllipsis(const QString &text, const QFontMetrics &metrics, int width);

// `text` laid out once for `QPainter::drawText(rect, timelineBoxTextFlags, text)` in a rectangle
// `width` × `height` to look the same drawn as a static text at its top-left plus `offset`. The
// prepared text is empty (draw `text` through the painter's own layout) unless the text fits the
// rectangle, which the painter would clip, and is one plain line.
TimelineTextCache::Text preparedLineText(const QString &text, const QFont &font, const QFontMetrics &metrics, int width,
                                         int height);

// `QPainter::fillRect(rect, color)`, pixel for pixel; a tall translucent fill on the raster engine
// is done in bands on this thread.
void fillTranslucentRect(QPainter &painter, const QRect &rect, const QColor &color);

// Fills `rect` with the painter's brush and no pen, with corners of radius 4, as
// `QPainter::drawRoundedRect(rect, 4, 4)` does.
void fillRoundedBox(QPainter &painter, const QRect &rect, const QBrush &brush);

// Paints one box: body, colour bar, selection outline, glyphs, title and time line, in the
// palette's text colour `textColor`. Leaves the painter's clip as it was; pen, brush and font are
// left as the box set them.
void paintTimelineBox(QPainter &painter, const TimelineBox &box, const TimelineBoxStyle &style,
                      const TimelineBoxFonts &fonts, const QColor &textColor, bool selected);
// Paints the boxes that reach into `exposed` (the scroll area shows a slice of the day; what a
// box paints stays within its rows), the one with `selectedEventId` selected. Restores the painter.
void paintTimelineBoxes(QPainter &painter, const QList<TimelineBox> &boxes, const QRect &exposed,
                        const TimelineBoxStyle &style, const TimelineBoxFonts &fonts, const QColor &textColor,
                        const QString &selectedEventId);

// The text flags of a box's title and time line.
inline constexpr int timelineBoxTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
