#include "views/timelineboxes.h"

#include "app/occurrencesource.h"
#include "model/displaytext.h"
#include "model/localday.h"
#include "model/overlaplayout.h"
#include "model/walltime.h"
#include "theme/theme.h"
#include "views/localdates.h"
#include "views/timelinegeometry.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// An occurrence's part on one date: its start raised to the date's local midnight, its end lowered
// to the next, as `clipToDay` cuts it, without copying the occurrence.
struct ClippedPart
{
    const Event *original = nullptr;
    QDateTime start;
    std::optional<QDateTime> end;
    qint64 startMs = 0;
    qint64 endOrStartMs = 0;
    // The rows of the part: its local wall times as milliseconds since the epoch read as UTC
    // digits (`timelineStartFace`, `timelineEndFace`), the end never before the start. Where the
    // clock goes back within the part, the end is the latest row it reaches.
    qint64 rowStartMs = 0;
    qint64 rowEndMs = 0;
    // Every row the part passes through: from its start's, or where the clock goes back within
    // it, from the row it goes back to. Parts that share an instant share a row of these.
    qint64 spanStartMs = 0;
};

// The bounds of a local day, also in milliseconds since the epoch.
struct DayBounds
{
    QDateTime start;
    QDateTime end;
    qint64 startMs = 0;
    qint64 endMs = 0;

    explicit DayBounds(const TimelineColumnInput &input)
        : start(input.dayStart.isValid() ? input.dayStart : localDayStart(input.date))
        , end(input.dayEnd.isValid() ? input.dayEnd : localDayStart(input.date.addDays(1)))
        , startMs(start.toMSecsSinceEpoch())
        , endMs(end.toMSecsSinceEpoch())
    {
    }
};

// The times of a timed occurrence as `clipToDay` reads them: nothing for an invalid start; an
// invalid end or one before the start counts as none.
struct OccurrenceSpan
{
    qint64 startMs = 0;
    qint64 endMs = 0;  // the start when there is no end
    bool hasEnd = false;
};

std::optional<OccurrenceSpan> spanOf(const Event &occurrence)
{
    if (occurrence.isAllDay || !occurrence.startTime.isValid())
        return std::nullopt;
    OccurrenceSpan span;
    span.startMs = occurrence.startTime.toMSecsSinceEpoch();
    span.endMs = span.startMs;
    const std::optional<QDateTime> &end = occurrence.endTime;
    if (end && end->isValid() && *end >= occurrence.startTime) {
        span.hasEnd = true;
        span.endMs = end->toMSecsSinceEpoch();
    }
    return span;
}

bool touches(const OccurrenceSpan &span, qint64 dayStartMs, qint64 dayEndMs)
{
    return span.startMs < dayEndMs && (span.endMs > dayStartMs || span.startMs >= dayStartMs);
}

std::optional<ClippedPart> clipPart(const Event &occurrence, const DayBounds &day)
{
    const std::optional<OccurrenceSpan> span = spanOf(occurrence);
    if (!span || !touches(*span, day.startMs, day.endMs))
        return std::nullopt;
    ClippedPart part;
    part.original = &occurrence;
    if (span->startMs < day.startMs) {
        part.start = day.start;
        part.startMs = day.startMs;
    } else {
        part.start = occurrence.startTime;
        part.startMs = span->startMs;
    }
    part.endOrStartMs = part.startMs;
    if (span->hasEnd) {
        if (span->endMs > day.endMs) {
            part.end = day.end;
            part.endOrStartMs = day.endMs;
        } else {
            part.end = occurrence.endTime;
            part.endOrStartMs = span->endMs;
        }
    }
    return part;
}

constexpr qsizetype cacheLimit = 20000;

constexpr char16_t ellipsis = 0x2026;

// A box short of room for its title still shows this many of its first letters (and "…"), or the
// whole title when it is shorter; the glyphs and the roomy insets give way first.
constexpr int wantedTitleLetters = 3;

// Where a box's texts go and which glyphs it shows. Where the title does not get its wanted room
// with the box style's insets and both glyphs, the text moves out to 2 px from the colour bar and
// from the right edge, then the pending glyph goes, then the reminder glyph.
struct BoxTextRoom
{
    QRect textRect;
    bool showsReminder = false;
    bool showsPending = false;
    int reserved = 0;  // glyph room at the right of the title
};

BoxTextRoom boxTextRoom(const QRect &box, const TimelineBoxStyle &style, bool hasReminder, bool hasPending,
                        int reminderAdvance, int pendingAdvance, int wantedTitleWidth)
{
    BoxTextRoom room;
    room.textRect = QRect(box.left() + style.textLeft, box.top() + style.padTop, box.width() - style.textWidthInset,
                          box.height() - style.padV());
    room.showsReminder = hasReminder;
    room.showsPending = hasPending;
    const auto reserve = [&room, reminderAdvance, pendingAdvance, wantedTitleWidth] {
        room.reserved = (room.showsReminder ? reminderAdvance + 4 : 0) + (room.showsPending ? pendingAdvance + 4 : 0);
        return room.textRect.width() - room.reserved >= wantedTitleWidth;
    };
    if (reserve())
        return room;
    constexpr int tightInset = 2;
    const int tightLeft = style.barWidth + tightInset;
    if (tightLeft < style.textLeft) {
        room.textRect.setLeft(box.left() + tightLeft);
        room.textRect.setRight(box.right() - tightInset);
    }
    if (reserve())
        return room;
    room.showsPending = false;
    if (reserve())
        return room;
    room.showsReminder = false;
    reserve();
    return room;
}

// The antialiased box `QPainter::drawRoundedRect(QRect(0, 0, width, 8), 4, 4)` fills in `color`
// on a clear image: the corner rows of every box of that width, since a corner's shape depends
// only on the radius, which 8 rows and 8 columns leave whole (an 8 px template also serves wider
// boxes, its halves as their corners). Kept per colour and width.
const QImage &cornerTemplate(const QColor &color, int width)
{
    static QHash<quint64, QImage> templates;
    const quint64 key = (quint64(color.rgba()) << 16) | quint64(width);
    const auto found = templates.constFind(key);
    if (found != templates.constEnd())
        return *found;
    if (templates.size() >= 1024)
        templates.clear();
    QImage image(width, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRect(0, 0, width, 8), 4, 4);
    painter.end();
    return *templates.insert(key, image);
}

// True when a solid colour drawn with `painter` lands on whole device pixels the way an image
// blitted at the same place does: the raster engine, antialiasing on, source-over at full opacity
// and a translation by whole pixels only (no scale of a high-density screen).
bool blitsLikeFills(const QPainter &painter)
{
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster
        || !painter.testRenderHint(QPainter::Antialiasing)
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
           && transform.dy() == std::floor(transform.dy());
}

} // namespace

QString elidedWithoutLoneEllipsis(const QString &text, const QFontMetrics &metrics, int width)
{
    if (width <= 0)
        return {};
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    if (elided != text && elided.trimmed().size() <= 1)
        return {};
    return elided;
}

TimelineTextCache::Text preparedLineText(const QString &text, const QFont &font, const QFontMetrics &metrics, int width,
                                         int height)
{
    TimelineTextCache::Text result;
    result.text = text;
    if (text.isEmpty())
        return result;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == u'\t' || c == u'&')
            return result;
    }
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    prepared.setTextOption(option);
    prepared.prepare(QTransform(), font);
    if (prepared.size().width() > width || metrics.height() > height)
        return result;
    result.prepared = prepared;
    result.offset = QPointF(0, (height - metrics.height()) / 2.0);
    return result;
}

void fillTranslucentRect(QPainter &painter, const QRect &rect, const QColor &color)
{
    // The raster engine blends a translucent fill of 96 rows or more on its thread pool, and
    // starting and waiting for those threads costs more than the blend of a box or a band of the
    // grid. Bands of fewer rows stay on this thread; every pixel is blended the same way.
    constexpr int bandRows = 64;
    if (color.alpha() == 255 || rect.height() <= bandRows || !blitsLikeFills(painter)) {
        painter.fillRect(rect, color);
        return;
    }
    const int bottom = rect.top() + rect.height();
    for (int y = rect.top(); y < bottom; y += bandRows)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(bandRows, bottom - y)), color);
}

void fillRoundedBox(QPainter &painter, const QRect &rect, const QBrush &brush)
{
    // A box of 8 rows or more is its four corner rows from the template of its width, the same
    // from the template's bottom half, and plain fills between: no outline goes through the
    // antialiasing rasterizer. Anything else draws the rounded outline.
    constexpr int cornerRows = 4;
    if (rect.height() < 2 * cornerRows || rect.width() <= 0 || brush.style() != Qt::SolidPattern
        || !blitsLikeFills(painter)) {
        painter.drawRoundedRect(rect, 4, 4);
        return;
    }
    const QColor color = brush.color();
    const int x = rect.left();
    const int top = rect.top();
    const int bottomBand = rect.top() + rect.height() - cornerRows;
    constexpr int widestTemplate = 160;  // a box's own width up to here: two blits, not four
    if (rect.width() <= widestTemplate) {
        const QImage &corners = cornerTemplate(color, rect.width());
        painter.drawImage(QPoint(x, top), corners, QRect(0, 0, rect.width(), cornerRows));
        painter.drawImage(QPoint(x, bottomBand), corners, QRect(0, cornerRows, rect.width(), cornerRows));
    } else {
        const QImage &corners = cornerTemplate(color, 2 * cornerRows);
        const int right = rect.left() + rect.width() - cornerRows;
        const int middleWidth = rect.width() - 2 * cornerRows;
        painter.drawImage(QPoint(x, top), corners, QRect(0, 0, cornerRows, cornerRows));
        painter.drawImage(QPoint(right, top), corners, QRect(cornerRows, 0, cornerRows, cornerRows));
        painter.drawImage(QPoint(x, bottomBand), corners, QRect(0, cornerRows, cornerRows, cornerRows));
        painter.drawImage(QPoint(right, bottomBand), corners, QRect(cornerRows, cornerRows, cornerRows, cornerRows));
        painter.fillRect(QRect(x + cornerRows, top, middleWidth, cornerRows), color);
        painter.fillRect(QRect(x + cornerRows, bottomBand, middleWidth, cornerRows), color);
    }
    if (rect.height() > 2 * cornerRows)
        fillTranslucentRect(painter, QRect(x, top + cornerRows, rect.width(), rect.height() - 2 * cornerRows), color);
}

void TimelineTextCache::use(const TimelineBoxFonts &fonts, const QString &timeFormat)
{
    // The time lines are kept by their local times and offsets, which another zone can share
    // while naming them otherwise (GMT and WET).
    QByteArray zoneId = QTimeZone::systemTimeZoneId();
    if (m_used && fonts.title == m_fonts.title && fonts.small == m_fonts.small && timeFormat == m_timeFormat
        && zoneId == m_zoneId)
        return;
    m_used = true;
    m_fonts = fonts;
    m_timeFormat = timeFormat;
    m_zoneId = std::move(zoneId);
    m_titles.clear();
    m_times.clear();
    m_wantedTitleWidths.clear();
}

void TimelineTextCache::trim()
{
    if (m_titles.size() > cacheLimit)
        m_titles.clear();
    if (m_wantedTitleWidths.size() > cacheLimit)
        m_wantedTitleWidths.clear();
    if (m_times.size() > cacheLimit)
        m_times.clear();
}

const TimelineTextCache::Text &TimelineTextCache::title(const QString &title, int width, int height)
{
    TitleKey key{title, width, height};
    auto found = m_titles.constFind(key);
    if (found != m_titles.constEnd())
        return *found;
    trim();
    const QFontMetrics metrics(m_fonts.title);
    return *m_titles.insert(std::move(key), preparedLineText(elidedWithoutLoneEllipsis(title, metrics, width),
                                                             m_fonts.title, metrics, width, height));
}

int TimelineTextCache::wantedTitleWidth(const QString &title)
{
    const auto found = m_wantedTitleWidths.constFind(title);
    if (found != m_wantedTitleWidths.constEnd())
        return *found;
    trim();
    // In fractions of a pixel, as eliding measures: a text rounded down to whole pixels is cut, and
    // a letter is kept only when it ends short of the room beside the "…".
    const QFontMetricsF metrics(m_fonts.title);
    qreal wanted = metrics.horizontalAdvance(title);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, title);
    qsizetype end = 0;
    for (int i = 0; i < wantedTitleLetters && end >= 0; ++i)
        end = letters.toNextBoundary();
    if (end > 0 && end < title.size())
        wanted = std::min(wanted,
                          metrics.horizontalAdvance(title.left(end)) + metrics.horizontalAdvance(QChar(ellipsis)));
    return *m_wantedTitleWidths.insert(title, int(std::floor(wanted)) + 1);
}

const TimelineTextCache::Text &TimelineTextCache::time(const QDateTime &start, const std::optional<QDateTime> &end,
                                                       int width, int height)
{
    // Keyed by the local times and offsets; a change of the zone empties the cache (see `use`).
    const QDateTime localStart = start.toLocalTime();
    TimeKey key;
    key.startDay = localStart.date().toJulianDay();
    key.startMs = localStart.time().msecsSinceStartOfDay();
    key.startOffset = localStart.offsetFromUtc();
    if (end && end->isValid() && *end >= start) {
        const QDateTime localEnd = end->toLocalTime();
        key.endDay = localEnd.date().toJulianDay();
        key.endMs = localEnd.time().msecsSinceStartOfDay();
        key.endOffset = localEnd.offsetFromUtc();
    }
    key.width = width;
    key.height = height;
    auto found = m_times.constFind(key);
    if (found != m_times.constEnd())
        return *found;
    trim();
    const QFontMetrics metrics(m_fonts.small);
    const QString text = timelineFittingTimeText(start, end, m_timeFormat, metrics, width);
    return *m_times.insert(key, preparedLineText(text, m_fonts.small, metrics, width, height));
}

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
    const QLocale locale;
    const QDateTime localStart = start.toLocalTime();
    std::optional<QDateTime> localEnd;
    if (end && end->isValid() && *end >= start)
        localEnd = end->toLocalTime();
    const auto timeText = [&locale, &timeFormat](const QDateTime &local) {
        return localWallTimeText(local, timeFormat, locale);
    };
    if (localEnd && localEnd->date() > localStart.date()) {
        const auto withDay = [&](const QDateTime &local) {
            return locale.toString(local.date(), QStringLiteral("ddd ")) + timeText(local);
        };
        return withDay(localStart) + QStringLiteral(" – ") + withDay(*localEnd);
    }
    QString text = timeText(localStart);
    if (localEnd)
        text += QStringLiteral(" – ") + timeText(*localEnd);
    return text;
}

QString timelineFittingTimeText(const QDateTime &start, const std::optional<QDateTime> &end, const QString &timeFormat,
                                const QFontMetrics &metrics, int width)
{
    const QLocale locale;
    const QString startText = localWallTimeText(start, timeFormat, locale);
    QStringList forms{timelineTimeText(start, end, timeFormat)};
    if (end && end->isValid() && *end >= start)
        forms.append(startText + QStringLiteral(" – ") + localWallTimeText(*end, timeFormat, locale));
    forms.append(startText);
    for (const QString &form : std::as_const(forms)) {
        if (metrics.horizontalAdvance(form) <= width)
            return form;
    }
    return elidedWithoutLoneEllipsis(forms.last(), metrics, width);
}

QList<QList<qsizetype>> timedOccurrencesPerDay(const QList<Event> &occurrences, const QDate &first, int dayCount)
{
    QList<QDateTime> midnights;
    for (int d = 0; d <= std::max(0, dayCount); ++d)
        midnights.append(localDayStart(first.addDays(d)));
    return timedOccurrencesPerDay(occurrences, midnights);
}

QList<QList<qsizetype>> timedOccurrencesPerDay(const QList<Event> &occurrences, const QList<QDateTime> &dayStarts)
{
    const int dayCount = int(std::max<qsizetype>(0, dayStarts.size() - 1));
    QList<QList<qsizetype>> perDay(dayCount);
    if (perDay.isEmpty())
        return perDay;
    QList<qint64> midnights;
    midnights.reserve(dayCount + 1);
    for (const QDateTime &midnight : dayStarts)
        midnights.append(midnight.toMSecsSinceEpoch());
    for (qsizetype i = 0; i < occurrences.size(); ++i) {
        const std::optional<OccurrenceSpan> span = spanOf(occurrences.at(i));
        if (!span || span->startMs >= midnights.last() || span->endMs < midnights.first())
            continue;
        for (int d = 0; d < dayCount; ++d) {
            if (touches(*span, midnights.at(d), midnights.at(d + 1)))
                perDay[d].append(i);
        }
    }
    return perDay;
}

QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const TimelineColumnInput &input,
                                       TimelineTextCache *cache)
{
    QList<qsizetype> all(occurrences.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    return layoutTimelineBoxes(occurrences, all, input, cache);
}

QList<TimelineBox> layoutTimelineBoxes(const QList<Event> &occurrences, const QList<qsizetype> &indexes,
                                       const TimelineColumnInput &input, TimelineTextCache *cache)
{
    const DayBounds day(input);
    QList<ClippedPart> parts;
    parts.reserve(indexes.size());
    for (const qsizetype index : indexes) {
        if (std::optional<ClippedPart> part = clipPart(occurrences.at(index), day))
            parts.append(std::move(*part));
    }
    if (parts.isEmpty())
        return {};
    // The parts lie within the day, so their local times come from the zone's offsets over it;
    // their rows (`timelineStartFace`, `timelineEndFace`) without a conversion each.
    const LocalDates ownDates = input.localDates ? LocalDates() : LocalDates(day.start, day.end);
    const LocalDates &localDates = input.localDates ? *input.localDates : ownDates;
    const auto rowMs = [&localDates](const QDateTime &instant) {
        return QDateTime(localDates.dateOf(instant), localDates.timeOf(instant), Qt::UTC).toMSecsSinceEpoch();
    };
    // The instants where the clock goes back on this day (a day longer than 24 hours has one).
    QList<QDateTime> clockGoesBack;
    if (day.endMs - day.startMs > 24LL * 3600 * 1000) {
        for (const QTimeZone::OffsetData &change : QTimeZone::systemTimeZone().transitions(day.start, day.end)) {
            if (change.atUtc > day.start && change.atUtc < day.end
                && rowMs(change.atUtc) < rowMs(change.atUtc.addMSecs(-1)))
                clockGoesBack.append(change.atUtc);
        }
    }
    for (ClippedPart &part : parts) {
        part.rowStartMs = rowMs(part.start);
        part.rowEndMs = part.rowStartMs;
        part.spanStartMs = part.rowStartMs;
        if (!part.end)
            continue;
        // Where the clock goes back within the part, its end may read before its start.
        part.rowEndMs = std::max({part.rowStartMs, rowMs(*part.end), rowMs(part.end->addMSecs(-1)) + 1});
        for (const QDateTime &change : std::as_const(clockGoesBack)) {
            if (change.toMSecsSinceEpoch() <= part.startMs || change.toMSecsSinceEpoch() >= part.endOrStartMs)
                continue;
            part.rowEndMs = std::max(part.rowEndMs, rowMs(change.addMSecs(-1)) + 1);
            part.spanStartMs = std::min(part.spanStartMs, rowMs(change));
        }
    }
    // Side by side where they share rows: the rows are wall times, so the two passes of an hour
    // the clock repeats share them. By start, then end, as the overlap layout orders its entries.
    std::stable_sort(parts.begin(), parts.end(), [](const ClippedPart &a, const ClippedPart &b) {
        if (a.spanStartMs != b.spanStartMs)
            return a.spanStartMs < b.spanStartMs;
        if (a.rowEndMs != b.rowEndMs)
            return a.rowEndMs < b.rowEndMs;
        return a.rowStartMs < b.rowStartMs;
    });
    QList<ColumnInterval> intervals;
    intervals.reserve(parts.size());
    for (const ClippedPart &part : std::as_const(parts))
        intervals.append(ColumnInterval{part.spanStartMs, part.rowEndMs});
    const QList<ColumnPlacement> placement = layoutIntervalColumns(intervals);

    TimelineTextCache localCache;
    TimelineTextCache &texts = cache ? *cache : localCache;
    texts.use(input.fonts, input.timeFormat);

    const TimelineBoxStyle &style = input.style;
    const QFontMetrics titleMetrics(input.fonts.title);
    const QFontMetrics smallMetrics(input.fonts.small);
    const QFontMetrics iconMetrics(input.fonts.icon);
    const int titleHeight = titleMetrics.height();
    const int smallHeight = smallMetrics.height();
    const int minimumHeight = titleHeight + style.padV();
    const int reminderAdvance = iconMetrics.horizontalAdvance(QChar(reminderGlyph));
    const int pendingAdvance = iconMetrics.horizontalAdvance(QChar(pendingGlyph));
    const int iconAscent = iconMetrics.ascent();
    const int H = input.hourHeight;
    QHash<QString, QColor> colors;
    const qint64 firstRowMs = input.date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
    const auto yOf = [firstRowMs, H](qint64 rowMs) {
        const qint64 minutes = std::clamp<qint64>((rowMs - firstRowMs) / 60000, 0, 24 * 60);
        return int(H * minutes / 60);
    };

    QList<TimelineBox> boxes;
    boxes.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const ClippedPart &part = parts.at(i);
        const Event &original = *part.original;

        const int top = yOf(part.rowStartMs);
        int bottom = part.end ? yOf(part.rowEndMs) : top;
        if (bottom - top < minimumHeight)
            bottom = top + minimumHeight;
        const int count = placement.at(i).columnCount;
        const int columnWidth = std::max(0, count <= 0 ? input.width : (input.width - 2 * count + 2) / count);

        TimelineBox box;
        box.eventId = original.id;
        const int span = std::max(1, placement.at(i).columnSpan);
        box.rect = QRect(input.left + placement.at(i).column * (columnWidth + 2), top,
                         span * columnWidth + (span - 1) * 2, bottom - top);
        box.occurrenceStart = part.start;
        box.start = original.startTime;
        if (part.end)
            box.end = original.endTime;
        const QString colorName = eventColor(original, input.calendarColors);
        auto color = colors.constFind(colorName);
        if (color == colors.constEnd())
            color = colors.insert(colorName, validColor(colorName));
        box.color = *color;
        box.dimmed = input.dimmedIds.contains(original.id);

        const QString titleText = displayLine(original.title);
        const bool hasReminder = !original.reminders.isEmpty();
        const bool hasPending =
            original.syncStatus == SyncStatus::Pending && input.syncableCalendarIds.contains(original.calendarId);
        const BoxTextRoom room = boxTextRoom(box.rect, style, hasReminder, hasPending, reminderAdvance,
                                             pendingAdvance, texts.wantedTitleWidth(titleText));
        const QRect &textRect = room.textRect;
        const int baseline = box.rect.top() + style.padTop + iconAscent;
        int glyphRight = box.rect.left() + box.rect.width() - style.glyphInset;
        if (room.showsReminder) {
            box.reminderGlyphAt = QPoint(glyphRight - reminderAdvance, baseline);
            glyphRight -= reminderAdvance + style.glyphGap;
        }
        if (room.showsPending)
            box.pendingGlyphAt = QPoint(glyphRight - pendingAdvance, baseline);

        const int titleWidth = std::max(0, textRect.width() - room.reserved);
        box.titleRect = QRect(textRect.left(), textRect.top(), titleWidth, titleHeight);
        const TimelineTextCache::Text &title = texts.title(titleText, titleWidth, titleHeight);
        box.title = title.text;
        box.titleStatic = title.prepared;
        box.titleAt = box.titleRect.topLeft() + title.offset;
        if (box.rect.height() >= smallHeight + style.padV() + titleHeight + 1
            && box.rect.width() >= style.timeLineMinWidth) {
            box.timeRect = QRect(textRect.left(), textRect.top() + titleHeight, std::max(0, textRect.width()),
                                 smallHeight);
            const TimelineTextCache::Text &time = texts.time(box.start, box.end, box.timeRect.width(), smallHeight);
            box.timeText = time.text;
            box.timeStatic = time.prepared;
            box.timeAt = box.timeRect.topLeft() + time.offset;
        }
        boxes.append(std::move(box));
    }
    return boxes;
}

void paintTimelineBox(QPainter &painter, const TimelineBox &box, const TimelineBoxStyle &style,
                      const TimelineBoxFonts &fonts, const QColor &textColor, bool selected)
{
    // A painter without a clip of its own (a widget's) is left without one; one with a clip
    // gets it back. Pen, brush and font are set before each use and left as set.
    const bool keepsClip = painter.hasClipping();
    const QRect &rect = box.rect;
    QColor body = box.color;
    body.setAlpha(box.dimmed ? 28 : 96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    fillRoundedBox(painter, rect, body);

    QColor bar = box.color;
    bar.setAlpha(box.dimmed ? 80 : 255);
    painter.setBrush(bar);
    fillRoundedBox(painter, QRect(rect.left(), rect.top(), style.barWidth, rect.height()), bar);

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

    if (keepsClip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    } else {
        painter.setClipRect(rect, Qt::ReplaceClip);
    }
    painter.setPen(text);
    painter.setFont(fonts.title);
    if (!box.titleStatic.text().isEmpty())
        painter.drawStaticText(box.titleAt, box.titleStatic);
    else
        painter.drawText(box.titleRect, timelineBoxTextFlags, box.title);
    if (!box.timeText.isEmpty()) {
        painter.setFont(fonts.small);
        if (!box.timeStatic.text().isEmpty())
            painter.drawStaticText(box.timeAt, box.timeStatic);
        else
            painter.drawText(box.timeRect, timelineBoxTextFlags, box.timeText);
    }
    if (keepsClip)
        painter.restore();
    else
        painter.setClipping(false);
}

void paintTimelineBoxes(QPainter &painter, const QList<TimelineBox> &boxes, const QRect &exposed,
                        const TimelineBoxStyle &style, const TimelineBoxFonts &fonts, const QColor &textColor,
                        const QString &selectedEventId)
{
    painter.save();
    for (const TimelineBox &box : boxes) {
        if (box.rect.bottom() >= exposed.top() && box.rect.top() <= exposed.bottom())
            paintTimelineBox(painter, box, style, fonts, textColor, box.eventId == selectedEventId);
    }
    painter.restore();
}
