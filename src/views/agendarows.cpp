#include "views/agendarows.h"

#include "app/calendarchanges.h"
#include "model/displaytext.h"
#include "model/tasktree.h"
#include "model/walltime.h"
#include "theme/theme.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The row's box: margins, the time column, the stripe and the chevron, in pixels.
constexpr int marginX = 12;
constexpr int marginY = 8;
constexpr int gap = 8;
// The time column is at least this wide, wider where its texts need it.
constexpr int minimumTimeColumnWidth = 56;
constexpr int stripeWidth = 3;
constexpr int chevronWidth = 14;
constexpr int glyphWidth = 16;
constexpr int glyphGap = 4;
constexpr int lineGap = 2;
constexpr int checkBoxColumn = 22;
constexpr int minimumTextWidth = 40;
// A row whose title column beside the whole time column would hold fewer average characters of
// the title's font than this puts its times on a line above the title instead.
constexpr int titleCharactersBesideTimes = 12;
// What a row beside its time column spends on other things than the two columns.
constexpr int sideBySideFixed = 2 * marginX + stripeWidth + 3 * gap + chevronWidth;
// The width a row asks for before it is given one: that of a narrow sidebar.
constexpr int hintWidth = 320;
// The most time texts whose widths the rows' fonts keep.
constexpr qsizetype maxKeptTimeTextWidths = 4096;

// The fonts and metrics every row paints with, derived from the rows' font. Thousands of rows
// share them: they are made again only when that font or the icon font changes.
} // namespace

struct AgendaRowFonts
{
    QFont base;
    QString iconFamily;
    QFont time;
    QFont timeBold;
    QFont title;
    QFont doneTitle;  // struck out
    QFont small;      // the location
    QFont smallBold;  // "Overdue"
    QFont chevron;
    QFont glyph;
    QString allDayText;  // in the language the column was measured for
    int timeColumnWidth = 0;
    // Rows narrower than this put their times above the title rather than beside it.
    int timesAboveBelowWidth = 0;
    // The widest line of times above a title in the time font, by clock pattern, measured when
    // first asked.
    mutable QHash<QString, qreal> widestTimeLines;
    // The widths of time column texts in `time` (0) and `timeBold` (1) as they are, measured when
    // first asked: the rows of a list show the same few times.
    mutable QHash<QString, qreal> timeTextWidths[2];
    int timeHeight = 0;
    int smallBoldHeight = 0;
    int chevronHeight = 0;
    int glyphHeight = 0;
};

namespace {

using RowFonts = AgendaRowFonts;

// What the column shows over the end time of an event that began on an earlier day.
QString untilText()
{
    return AgendaEventRow::tr("until", "above the end time of an event that began the day before");
}

// How "until" and the end time of an event that began on an earlier day make one line.
QString untilLinePattern()
{
    return AgendaEventRow::tr("%1 %2", "on one line: \"until\" (%1) and the end time (%2) of an event that began the day before");
}

// The widest time of the clock `pattern` in `metrics`: every hour with the widest minutes.
qreal widestTimeWidth(const QFontMetricsF &metrics, const QString &pattern)
{
    const QLocale locale;
    int widestMinute = 0;
    qreal minuteWidth = 0;
    for (int minute = 0; minute < 60; ++minute) {
        const qreal advance = metrics.horizontalAdvance(locale.toString(QTime(0, minute), QStringLiteral("mm")));
        if (advance > minuteWidth) {
            minuteWidth = advance;
            widestMinute = minute;
        }
    }
    qreal width = 0;
    for (int hour = 0; hour < 24; ++hour)
        width = std::max(width, metrics.horizontalAdvance(locale.toString(QTime(hour, widestMinute), pattern)));
    return width;
}

// The width that holds every text of the time column: "All-day", "until" and the widest times of
// both clocks, so that the stripes of all rows line up whatever the font and the language. Texts
// are measured as they are painted, to the fraction of a pixel: a text a fraction wider than its
// column is elided there.
int measuredTimeColumnWidth(const RowFonts &fonts)
{
    const QFontMetricsF time(fonts.time);
    qreal width = std::max<qreal>(minimumTimeColumnWidth, QFontMetricsF(fonts.timeBold).horizontalAdvance(fonts.allDayText));
    width = std::max(width, time.horizontalAdvance(untilText()));
    for (const QString &pattern : {QStringLiteral("h:mm AP"), QStringLiteral("HH:mm")})
        width = std::max(width, widestTimeWidth(time, pattern));
    return int(std::ceil(width));
}

// The widest line of times above a title in the clock `pattern`: "All-day", "until" with the
// widest time, and a range of two of the widest times.
qreal widestTimeLine(const RowFonts &fonts, const QString &pattern)
{
    auto found = fonts.widestTimeLines.constFind(pattern);
    if (found != fonts.widestTimeLines.constEnd())
        return *found;
    const QFontMetricsF time(fonts.time);
    const qreal widestTime = widestTimeWidth(time, pattern);
    // The parts measured apart: the widest time stands for any time.
    const QString until = untilLinePattern().arg(untilText(), QString());
    const qreal width = std::max({QFontMetricsF(fonts.timeBold).horizontalAdvance(fonts.allDayText),
                                  time.horizontalAdvance(until) + widestTime,
                                  2 * widestTime + time.horizontalAdvance(QStringLiteral(" \u2013 "))});
    return *fonts.widestTimeLines.insert(pattern, width);
}

// The width of a time column text in the kept time font (`bold`: the all-day one), measured when
// first asked.
qreal keptTimeTextWidth(const RowFonts &fonts, bool bold, const QString &text)
{
    QHash<QString, qreal> &widths = fonts.timeTextWidths[bold ? 1 : 0];
    auto found = widths.constFind(text);
    if (found == widths.constEnd()) {
        if (widths.size() >= maxKeptTimeTextWidths)
            widths.clear();
        found = widths.insert(text, QFontMetricsF(bold ? fonts.timeBold : fonts.time).horizontalAdvance(text));
    }
    return *found;
}

// The fonts of rows in `base`, in the current language and icon font. Rows keep what this gives
// them until their font, style or language changes: it measures the time column's texts, and
// looking up the language's texts on every call would cost layouts more than their own work. The
// few fonts in use at once (the sidebar's, a larger list's) are kept side by side.
std::shared_ptr<const RowFonts> sharedRowFonts(const QFont &base)
{
    static std::vector<std::shared_ptr<const RowFonts>> cache;  // the last one used first
    const QString iconFamily = Theme::iconFontFamily();
    const QString allDayText = AgendaEventRow::tr("All-day");
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        const RowFonts &cached = **it;
        if (cached.base == base && cached.iconFamily == iconFamily && cached.allDayText == allDayText) {
            std::rotate(cache.begin(), it, it + 1);
            return cache.front();
        }
    }
    auto fonts = std::make_shared<RowFonts>();
    fonts->base = base;
    fonts->iconFamily = iconFamily;
    fonts->allDayText = allDayText;
    fonts->time = base;
    fonts->time.setPointSize(qMax(base.pointSize() - 1, 8));
    fonts->timeBold = fonts->time;
    fonts->timeBold.setWeight(QFont::Bold);
    fonts->title = base;
    fonts->title.setWeight(QFont::Bold);
    fonts->doneTitle = fonts->title;
    fonts->doneTitle.setStrikeOut(true);
    fonts->small = fonts->time;
    fonts->smallBold = fonts->timeBold;
    fonts->chevron = base;
    fonts->chevron.setPointSize(base.pointSize() + 4);
    fonts->glyph = QFont(iconFamily);
    fonts->glyph.setPixelSize(14);
    fonts->timeHeight = QFontMetrics(fonts->time).height();
    fonts->smallBoldHeight = QFontMetrics(fonts->smallBold).height();
    fonts->chevronHeight = QFontMetrics(fonts->chevron).height();
    fonts->glyphHeight = QFontMetrics(fonts->glyph).height();
    fonts->timeColumnWidth = measuredTimeColumnWidth(*fonts);
    // Beside the column, the title keeps a few words a line, and the column holds its texts at
    // their own size within two fifths of the room.
    const int titleRoom = titleCharactersBesideTimes * QFontMetrics(fonts->title).averageCharWidth();
    fonts->timesAboveBelowWidth = sideBySideFixed
        + std::max(fonts->timeColumnWidth + titleRoom, (5 * fonts->timeColumnWidth + 1) / 2);
    constexpr std::size_t fontsKept = 4;
    cache.insert(cache.begin(), std::move(fonts));
    if (cache.size() > fontsKept)
        cache.pop_back();
    return cache.front();
}

// The row's fonts, looked up the first time after a change of its font or the language.
const RowFonts &rowFontsOf(const QWidget *row, std::shared_ptr<const RowFonts> &kept)
{
    if (!kept)
        kept = sharedRowFonts(row->font());
    return *kept;
}

// Plain text wrapped at word boundaries; a word wider than a whole line is broken inside it
// rather than cut off. The first line may be narrower than the others (it leaves room for what
// sits beside it); a first word too wide for it that fits a whole line starts on the second line,
// and the first stays empty. At most agendaMaximumLines lines are kept: when the text goes on
// past them, the last one shows the rest of the text elided. Line breaks in the text are kept.
class WrappedText
{
public:
    WrappedText(const QString &text, const QFont &font, int width, int firstLineWidth = -1)
        : m_layout(plainLines(text), font), m_font(font), m_width(std::max(width, 1)),
          m_firstWidth(firstLineWidth < 0 ? m_width : std::clamp(firstLineWidth, 1, m_width))
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        layOut(0);
        if (m_firstWidth < m_width && m_layout.lineCount() > 0 && breaksAWordThatFitsALine(m_layout.lineAt(0))) {
            m_blankFirst = true;
            layOut(m_layout.lineAt(0).height());
        }
        if (m_layout.lineCount() > 0) {
            const QTextLine last = m_layout.lineAt(m_layout.lineCount() - 1);
            const QString rest = m_layout.text().mid(last.textStart() + last.textLength());
            if (!rest.trimmed().isEmpty()) {
                m_elidedLast = elided(oneLine(m_layout.text().mid(last.textStart())), lineWidth(m_layout.lineCount() - 1));
                m_cut = true;
            }
        }
    }

    int height() const { return m_height; }
    // Whether the text goes on past the last line shown.
    bool isCut() const { return m_cut; }

    // The lines as drawn, the first of them empty when the text starts on the second.
    QStringList shownLines() const
    {
        QStringList lines;
        if (m_blankFirst)
            lines.append(QString());
        for (int i = 0; i < m_layout.lineCount(); ++i)
            lines.append(shownLine(i));
        return lines;
    }

    void draw(QPainter &painter, const QPoint &topLeft) const
    {
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            if (!isRedrawn(i)) {
                line.draw(&painter, topLeft);
                continue;
            }
            painter.setFont(m_font);
            const QRectF box = line.rect().translated(topLeft);
            painter.drawText(QRectF(box.left(), box.top(), lineWidth(i), box.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownLine(i));
        }
    }

private:
    // Lays the text out from `top` down, the first line starting there narrower when it is the
    // first shown.
    void layOut(qreal top)
    {
        m_layout.beginLayout();
        qreal y = top;
        for (int i = m_blankFirst ? 1 : 0; i < agendaMaximumLines; ++i) {
            QTextLine line = m_layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(i == 0 ? m_firstWidth : m_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout.endLayout();
        m_height = int(std::ceil(y));
    }

    // The width of the layout's line `index`.
    int lineWidth(int index) const { return index == 0 && !m_blankFirst ? m_firstWidth : m_width; }

    // Whether `line` ends inside a word (its only one, too wide for it) that a whole line holds.
    bool breaksAWordThatFitsALine(const QTextLine &line) const
    {
        const QString &text = m_layout.text();
        const int end = line.textStart() + line.textLength();
        if (end >= text.size())
            return false;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        breaks.setPosition(end);
        if (breaks.isAtBoundary())
            return false;
        const qsizetype wordEnd = breaks.toNextBoundary();
        QString word = text.mid(line.textStart(), wordEnd < 0 ? -1 : wordEnd - line.textStart());
        while (!word.isEmpty() && (word.back().isSpace() || word.back() == QChar::LineSeparator))
            word.chop(1);
        return QFontMetricsF(m_font).horizontalAdvance(word) <= m_width;
    }

    static QString plainLines(QString text)
    {
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    static QString oneLine(QString text)
    {
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        return text.simplified();
    }

    // `text` elided to `width`, with no space left before the "…".
    QString elided(const QString &text, int width) const
    {
        QString shown = QFontMetrics(m_font).elidedText(text, Qt::ElideRight, width);
        if (shown == text || !shown.endsWith(QChar(0x2026)))
            return shown;
        shown.chop(1);
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        return shown + QChar(0x2026);
    }

    bool isLast(int index) const { return index == m_layout.lineCount() - 1; }
    // A line drawn as text of its own rather than from the layout: the elided last line, and a
    // line wider than its width (a single character that does not fit).
    bool isRedrawn(int index) const
    {
        return (m_cut && isLast(index)) || m_layout.lineAt(index).naturalTextWidth() > lineWidth(index);
    }

    QString shownLine(int index) const
    {
        if (m_cut && isLast(index))
            return m_elidedLast;
        const QTextLine line = m_layout.lineAt(index);
        QString text = m_layout.text().mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
            text.chop(1);
        if (line.naturalTextWidth() > lineWidth(index))
            text = elided(text, lineWidth(index));
        return text;
    }

    QTextLayout m_layout;
    QFont m_font;
    int m_width = 1;
    int m_firstWidth = 1;
    bool m_blankFirst = false;  // the text starts on the second line
    int m_height = 0;
    bool m_cut = false;
    QString m_elidedLast;
};

// A text in a font, and the widths it is laid out at (0 where only its one line is measured).
struct KeptTextKey
{
    QString text;
    QFont font;
    int width = 0;
    int firstLineWidth = 0;

    bool operator==(const KeptTextKey &) const = default;
};

size_t qHash(const KeptTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.firstLineWidth);
}

// The most texts the rows keep laid out, and measured on one line.
constexpr qsizetype maxKeptTexts = 2048;

// The texts the rows lay out and measure, shared by all rows: a busy list shows the same titles
// and places over and over, and a step to other days sets them on rows again. Never destroyed,
// so that no layout outlives the application's fonts at exit.
QHash<KeptTextKey, std::shared_ptr<const WrappedText>> &keptLayouts()
{
    static auto *kept = new QHash<KeptTextKey, std::shared_ptr<const WrappedText>>;
    return *kept;
}

QHash<KeptTextKey, std::pair<int, int>> &keptOneLineMeasures()
{
    static auto *kept = new QHash<KeptTextKey, std::pair<int, int>>;
    return *kept;
}

// `text` wrapped as WrappedText wraps it, laid out once per font and widths.
std::shared_ptr<const WrappedText> keptWrappedText(const QString &text, const QFont &font, int width,
                                                   int firstLineWidth = -1)
{
    QHash<KeptTextKey, std::shared_ptr<const WrappedText>> &kept = keptLayouts();
    KeptTextKey key{text, font, width, firstLineWidth};
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() >= maxKeptTexts)
        kept.clear();  // rows hold on to what they paint
    return *kept.insert(std::move(key), std::make_shared<const WrappedText>(text, font, width, firstLineWidth));
}

// The natural width of `text` on one line (-1 when it has line breaks) and its line height.
std::pair<int, int> oneLineMeasure(const QString &text, const QFont &font)
{
    QHash<KeptTextKey, std::pair<int, int>> &kept = keptOneLineMeasures();
    KeptTextKey key{text, font};
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A line is laid out only once it has a width; unbounded, it holds the whole text.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !text.contains(QLatin1Char('\n'));
    const std::pair<int, int> measure{oneLine ? int(std::ceil(line.naturalTextWidth())) : -1,
                                      int(std::ceil(line.height()))};
    layout.endLayout();
    if (kept.size() >= maxKeptTexts)
        kept.clear();
    return *kept.insert(std::move(key), measure);
}

} // namespace

QStringList agendaTextLines(const QString &text, const QFont &font, int width, int firstLineWidth)
{
    return keptWrappedText(text, font, width, firstLineWidth)->shownLines();
}

void AgendaTextHeight::forgetKeptTexts()
{
    keptLayouts().clear();
    keptOneLineMeasures().clear();
}

bool AgendaTextHeight::fitsOneLine(const QString &text, const QFont &font, int width)
{
    if (!m_measured) {
        std::tie(m_naturalWidth, m_lineHeight) = oneLineMeasure(text, font);
        m_measured = true;
    }
    return m_naturalWidth >= 0 && m_naturalWidth <= width;
}

void AgendaTextHeight::layOut(const QString &text, const QFont &font, int width, int firstLineWidth)
{
    if (width == m_lastWidth && firstLineWidth == m_lastFirstWidth)
        return;
    const std::shared_ptr<const WrappedText> wrapped = keptWrappedText(text, font, width, firstLineWidth);
    m_lastWidth = width;
    m_lastFirstWidth = firstLineWidth;
    m_lastHeight = wrapped->height();
    m_lastCut = wrapped->isCut();
}

int AgendaTextHeight::at(const QString &text, const QFont &font, int width, int firstLineWidth)
{
    if (text.isEmpty())
        return 0;
    if (fitsOneLine(text, font, firstLineWidth < 0 ? width : std::min(width, firstLineWidth)))
        return m_lineHeight;
    layOut(text, font, width, firstLineWidth);
    return m_lastHeight;
}

bool AgendaTextHeight::isCutAt(const QString &text, const QFont &font, int width, int firstLineWidth)
{
    if (text.isEmpty() || fitsOneLine(text, font, firstLineWidth < 0 ? width : std::min(width, firstLineWidth)))
        return false;
    layOut(text, font, width, firstLineWidth);
    return m_lastCut;
}

namespace {

void setUpRow(QWidget *row, const QString &objectName)
{
    row->setObjectName(objectName);
    row->setMouseTracking(true);
    row->setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
}

void paintRowBase(QWidget *row, QPainter &painter, bool hovered)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered)
        painter.fillRect(row->rect(), Theme::surfaceMuted());
    painter.setPen(QPen(Theme::border(), 0.5));
    painter.drawLine(QPointF(0, row->height() - 1), QPointF(row->width(), row->height() - 1));
}

void paintChevron(QPainter &painter, const RowFonts &fonts, const QRect &rowRect)
{
    const QRect box(rowRect.right() + 1 - marginX - chevronWidth, rowRect.top() + marginY, chevronWidth,
                    rowRect.height() - 2 * marginY);
    painter.setFont(fonts.chevron);
    painter.setPen(Theme::textMuted());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString(QChar(0x203A)));
}

QRect globalRect(QWidget *row)
{
    return QRect(row->mapToGlobal(QPoint(0, 0)), row->size());
}

} // namespace

namespace {

// Texts from the records as a tooltip, one a line, shown as they are written.
QString plainToolTip(const QStringList &texts)
{
    QStringList escaped;
    for (const QString &text : texts)
        escaped.append(text.toHtmlEscaped());
    return QStringLiteral("<qt>%1</qt>").arg(escaped.join(QStringLiteral("<br>")));
}

// A local time in the user's clock, made once per minute of the day in a load; one in an hour
// the clock repeats names its pass by the zone's abbreviation ("1:30 AM EDT").
QString timeText(const QDateTime &value, const AgendaRowContext &context)
{
    const QDateTime local = value.toLocalTime();
    if (localWallTimeKind(local.date(), local.time()) == WallTimeKind::Repeated)
        return localWallTimeText(local, context.timeFormat);
    const QTime time = local.time();
    const int minute = time.hour() * 60 + time.minute();
    auto found = context.timeTexts.constFind(minute);
    if (found == context.timeTexts.constEnd())
        found = context.timeTexts.insert(minute, QLocale().toString(time, context.timeFormat));
    return *found;
}

// agendaColorName, made once per calendar in a load for the records without a colour of their own.
QString rowColorName(const QString &ownColor, const QString &calendarId, const AgendaRowContext &context)
{
    if (!ownColor.isEmpty())
        return agendaColorName(ownColor, calendarId, context.calendarColors);
    auto found = context.calendarColorNames.constFind(calendarId);
    if (found == context.calendarColorNames.constEnd())
        found = context.calendarColorNames.insert(calendarId, agendaColorName(ownColor, calendarId, context.calendarColors));
    return *found;
}

} // namespace

QString agendaColorName(const QString &ownColor, const QString &calendarId, const QHash<QString, QString> &calendarColors)
{
    QColor color(ownColor);
    if (!color.isValid())
        color = QColor(calendarColors.value(calendarId));
    if (!color.isValid())
        color = QColor(QStringLiteral("#4285F4"));
    return color.name();
}

AgendaEventRow::AgendaEventRow(const Event &event, const AgendaRowContext &context, QWidget *parent)
    : AgendaEventRow(QList<Event>{event}, 0, context, QDate(), parent)
{
}

AgendaEventRow::AgendaEventRow(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                               const QDate &listedDay, QWidget *parent)
    : QWidget(parent)
{
    setUpRow(this, QStringLiteral("agendaEventRow"));
    m_measuredFont = font();
    takeOccurrence(events, index, context, listedDay);
}

void AgendaEventRow::setOccurrence(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                                   const QDate &listedDay)
{
    takeOccurrence(events, index, context, listedDay);
    m_hovered = underMouse();
    m_titleHeight.reset();
    m_locationHeight.reset();
    m_timeFontsWidth = -1;
    updateGeometry();
    // A row laid out before has its width: the tooltip follows the new texts now, and again
    // should the new height resize the row.
    if (testAttribute(Qt::WA_Resized))
        updateToolTip();
    update();
}

void AgendaEventRow::takeOccurrence(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                                    const QDate &listedDay)
{
    m_events = events;
    m_index = index;
    const Event &event = m_events.at(m_index);
    m_color = rowColorName(event.color, event.calendarId, context);
    m_startText.clear();
    m_endText.clear();
    m_until = false;
    m_location.clear();
    m_timeFormat = context.timeFormat;
    const bool continues = !event.isAllDay && listedDay.isValid() && event.startTime.toLocalTime().date() < listedDay;
    if (event.isAllDay) {
        m_startText = tr("All-day");
    } else if (continues) {
        const QDateTime end = event.endTime.value_or(event.startTime).toLocalTime();
        if (end.date() > listedDay)
            m_startText = tr("All-day");
        else {
            // Two lines, as a start and its end are: "until" over the end time.
            m_startText = untilText();
            m_endText = timeText(end, context);
            m_until = true;
        }
    } else {
        m_startText = timeText(event.startTime, context);
        if (event.endTime)
            m_endText = timeText(*event.endTime, context);
    }
    m_title = event.title.isEmpty() ? tr("(Untitled)") : displayLine(event.title);
    if (!event.location.isEmpty())
        m_location = displayLine(event.location);
    m_pending = event.syncStatus == SyncStatus::Pending && context.syncableCalendarIds.contains(event.calendarId);
    m_hasReminders = !event.reminders.isEmpty();
    // The texts are painted, not labels: assistive tools read them from here.
    setAccessibleName(m_title);
    setAccessibleDescription(shownTexts().join(QStringLiteral(", ")));
}

struct AgendaEventRow::PaintedTexts
{
    QString title;
    QFont titleFont;
    int titleWidth = 0;
    int titleFirstLineWidth = 0;
    QString location;
    QFont locationFont;
    int locationWidth = 0;
    std::shared_ptr<const WrappedText> titleText;
    std::shared_ptr<const WrappedText> locationText;
};

AgendaEventRow::~AgendaEventRow() = default;

const AgendaRowFonts &AgendaEventRow::fonts() const
{
    return rowFontsOf(this, m_fonts);
}

QStringList AgendaEventRow::shownTexts() const
{
    QStringList texts{m_startText};
    if (!m_events.at(m_index).isAllDay)
        texts.append(m_endText);
    texts.append(m_title);
    if (!m_location.isEmpty())
        texts.append(m_location);
    return texts;
}

QStringList AgendaEventRow::titleLines() const
{
    return agendaTextLines(m_title, fonts().title, textWidth(width()), titleFirstLineWidth(width()));
}

void AgendaEventRow::updateToolTip()
{
    const RowFonts &fonts = this->fonts();
    const bool cut = m_titleHeight.isCutAt(m_title, fonts.title, textWidth(width()), titleFirstLineWidth(width()))
        || m_locationHeight.isCutAt(m_location, fonts.small, locationWidth(width()));
    QStringList texts{m_title};
    if (!m_location.isEmpty())
        texts.append(m_location);
    const QString tip = cut ? plainToolTip(texts) : QString();
    if (tip != toolTip())
        setToolTip(tip);
}

void AgendaEventRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

int AgendaEventRow::textWidth(int width) const
{
    const int left = marginX + (timesAboveTitle(width) ? 0 : timeColumnWidth(width) + gap) + stripeWidth + gap;
    return std::max(width - left - gap - chevronWidth - marginX, minimumTextWidth);
}

bool AgendaEventRow::timesAboveTitle(int width) const
{
    return width < fonts().timesAboveBelowWidth;
}

int AgendaEventRow::timeColumnWidth(int width) const
{
    // Above the title, the times run up to the chevron. Beside it, the column holds its widest
    // text: a row too narrow for that within two fifths of the room puts its times above.
    if (timesAboveTitle(width))
        return textWidth(width) + gap;
    return fonts().timeColumnWidth;
}

QList<std::pair<QString, bool>> AgendaEventRow::timeLinePieces() const
{
    if (m_endText.isEmpty())
        return {{m_startText, false}};
    if (!m_until)
        return {{m_startText, false}, {QStringLiteral(" \u2013 ") + m_endText, true}};
    // The word and the time in the order the language puts them.
    const QString pattern = untilLinePattern();
    QList<std::pair<QString, bool>> pieces;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        const QChar digit = pattern.at(i + 1);
        if (pattern.at(i) != QLatin1Char('%') || (digit != QLatin1Char('1') && digit != QLatin1Char('2')))
            continue;
        if (i > from)
            pieces.append({pattern.mid(from, i - from), false});
        pieces.append(digit == QLatin1Char('1') ? std::pair{m_startText, false} : std::pair{m_endText, true});
        from = ++i + 1;
    }
    if (from < pattern.size())
        pieces.append({pattern.mid(from), false});
    return pieces;
}

QStringList AgendaEventRow::timeLines(int width) const
{
    if (timesAboveTitle(width)) {
        QString line;
        for (const auto &piece : timeLinePieces())
            line += piece.first;
        return {line};
    }
    if (m_events.at(m_index).isAllDay)
        return {m_startText};
    return {m_startText, m_endText};
}

QFont AgendaEventRow::timeTextFont(int line, int width) const
{
    // Painting asks for every line on every paint: the sizes are worked out once per width.
    if (line < 0 || line >= int(std::size(m_timeFonts)))
        return fittedTimeFont(line, width);
    if (width != m_timeFontsWidth) {
        m_timeFontsWidth = width;
        for (std::optional<QFont> &font : m_timeFonts)
            font.reset();
    }
    if (!m_timeFonts[line])
        m_timeFonts[line] = fittedTimeFont(line, width);
    return *m_timeFonts[line];
}

QFont AgendaEventRow::fittedTimeFont(int line, int width) const
{
    const RowFonts &fonts = this->fonts();
    const bool bold = line == 0 && m_events.at(m_index).isAllDay;
    QFont font = bold ? fonts.timeBold : fonts.time;
    const QStringList lines = timeLines(width);
    const QString text = lines.value(line);
    const int column = timeColumnWidth(width);
    bool asKept = true;  // the font is the kept one, not made smaller
    if (timesAboveTitle(width)) {
        // Every row of a list too narrow for the widest line at its size takes one smaller size.
        const qreal widest = widestTimeLine(fonts, m_timeFormat);
        if (widest > column) {
            font.setPointSizeF(std::max(std::floor(2 * font.pointSizeF() * column / widest) / 2, 6.0));
            asKept = false;
        }
    }
    // Measured as painting measures it: a text a fraction of a pixel wider than the column would
    // be elided there.
    const auto textWidth = [&] {
        return asKept ? keptTimeTextWidth(fonts, bold, text) : QFontMetricsF(font).horizontalAdvance(text);
    };
    while (font.pointSizeF() > 6 && textWidth() > column) {
        font.setPointSizeF(std::max(font.pointSizeF() - 0.5, 6.0));
        asKept = false;
    }
    return font;
}

int AgendaEventRow::locationWidth(int width) const
{
    return std::max(textWidth(width) - glyphWidth - glyphGap, minimumTextWidth);
}

int AgendaEventRow::titleFirstLineWidth(int width) const
{
    const int markers = (m_pending ? 1 : 0) + (m_hasReminders ? 1 : 0);
    return std::max(textWidth(width) - markers * (glyphGap + glyphWidth), minimumTextWidth);
}

int AgendaEventRow::heightForWidth(int width) const
{
    const RowFonts &fonts = this->fonts();
    int text = m_titleHeight.at(m_title, fonts.title, textWidth(width), titleFirstLineWidth(width));
    if (m_pending || m_hasReminders)
        text = std::max(text, fonts.glyphHeight);
    if (!m_location.isEmpty())
        text += lineGap + std::max(m_locationHeight.at(m_location, fonts.small, locationWidth(width)), fonts.glyphHeight);
    if (timesAboveTitle(width))
        return std::max(fonts.timeHeight + lineGap + text, fonts.chevronHeight) + 2 * marginY;
    const int times = m_events.at(m_index).isAllDay ? fonts.timeHeight : 2 * fonts.timeHeight + 1;
    return std::max({text, times, fonts.chevronHeight}) + 2 * marginY;
}

QSize AgendaEventRow::sizeHint() const
{
    const int width = testAttribute(Qt::WA_Resized) ? this->width() : hintWidth;
    return QSize(width, heightForWidth(width));
}

QSize AgendaEventRow::minimumSizeHint() const
{
    const int width = 2 * marginX + minimumTimeColumnWidth + stripeWidth + 3 * gap + chevronWidth + minimumTextWidth;
    return QSize(width, heightForWidth(width));
}

void AgendaEventRow::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::LanguageChange) {
        m_fonts.reset();
        m_timeFontsWidth = -1;
    }
    // Polishing sends these to every new row, mostly with the font it has: only another font
    // measures the texts again, and a row not laid out yet has no width for its tooltip.
    if ((type == QEvent::FontChange || type == QEvent::StyleChange) && font() != m_measuredFont) {
        m_measuredFont = font();
        m_fonts.reset();
        m_timeFontsWidth = -1;
        m_titleHeight.reset();
        m_locationHeight.reset();
        updateGeometry();
        if (testAttribute(Qt::WA_Resized))
            updateToolTip();
    }
    QWidget::changeEvent(event);
}

void AgendaEventRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emit rowSelected(m_events.at(m_index).id, globalRect(this));
    event->accept();
}

void AgendaEventRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit rowActivated(m_events.at(m_index).id);
    event->accept();
}

void AgendaEventRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AgendaEventRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AgendaEventRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRowBase(this, painter, m_hovered);
    const RowFonts &fonts = this->fonts();
    const int width = this->width();
    const bool timesAbove = timesAboveTitle(width);
    const int timeColumnWidth = this->timeColumnWidth(width);
    const QRect content = rect().adjusted(marginX, marginY, -marginX, -marginY);

    // The time column: start over end, or "All-day" in the middle; each whole, elided only at 6 points.
    const auto drawTime = [&](int line, const QRect &box, const QColor &color) {
        const QFont font = timeTextFont(line, width);
        painter.setFont(font);
        painter.setPen(color);
        const QString &text = line == 0 ? m_startText : m_endText;
        // A text that fits in a kept font is shown whole without eliding it.
        const bool bold = font == fonts.timeBold;
        const bool fits = (bold || font == fonts.time) && keptTimeTextWidth(fonts, bold, text) <= box.width();
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fits ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
    };
    const int stripeX = timesAbove ? content.left() : content.left() + timeColumnWidth + gap;
    const int textX = stripeX + stripeWidth + gap;
    int titleTop = content.top();
    if (timesAbove) {
        // One line above the title, each piece in its colour in the column.
        const QFont font = timeTextFont(0, width);
        const QFontMetricsF metrics(font);
        const QRectF box(textX, content.top(), timeColumnWidth, fonts.timeHeight);
        painter.setFont(font);
        const QString line = timeLines(width).constFirst();
        if (metrics.horizontalAdvance(line) <= box.width()) {
            qreal x = box.left();
            for (const auto &[text, muted] : timeLinePieces()) {
                painter.setPen(muted ? Theme::textMuted() : Theme::textPrimary());
                painter.drawText(QRectF(x, box.top(), box.right() - x, box.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
                x += metrics.horizontalAdvance(text);
            }
        } else {
            painter.setPen(Theme::textPrimary());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QFontMetrics(font).elidedText(line, Qt::ElideRight, int(box.width())));
        }
        titleTop += fonts.timeHeight + lineGap;
    } else if (m_events.at(m_index).isAllDay) {
        drawTime(0, QRect(content.left(), content.top(), timeColumnWidth, content.height()), Theme::textPrimary());
    } else {
        drawTime(0, QRect(content.left(), content.top(), timeColumnWidth, fonts.timeHeight), Theme::textPrimary());
        drawTime(1, QRect(content.left(), content.top() + fonts.timeHeight + 1, timeColumnWidth, fonts.timeHeight),
                 Theme::textMuted());
    }

    QPainterPath stripe;
    stripe.addRoundedRect(QRectF(stripeX, content.top(), stripeWidth, content.height()), 1, 1);
    painter.fillPath(stripe, QColor(m_color));

    if (!m_painted)
        m_painted = std::make_unique<PaintedTexts>();
    PaintedTexts &painted = *m_painted;
    if (!painted.titleText || painted.title != m_title || painted.titleFont != fonts.title
        || painted.titleWidth != textWidth(width) || painted.titleFirstLineWidth != titleFirstLineWidth(width)) {
        painted.title = m_title;
        painted.titleFont = fonts.title;
        painted.titleWidth = textWidth(width);
        painted.titleFirstLineWidth = titleFirstLineWidth(width);
        painted.titleText = keptWrappedText(m_title, fonts.title, painted.titleWidth, painted.titleFirstLineWidth);
    }
    painter.setPen(Theme::textPrimary());
    const WrappedText &title = *painted.titleText;
    title.draw(painter, QPoint(textX, titleTop));
    // The markers sit beside the title's first line.
    int markerX = textX + titleFirstLineWidth(width) + glyphGap;
    painter.setFont(fonts.glyph);
    painter.setPen(Theme::textMuted());
    for (const auto &[shown, glyph] : {std::pair{m_pending, ushort(0xE2C3)}, std::pair{m_hasReminders, ushort(0xE7F4)}}) {
        if (!shown)
            continue;
        painter.drawText(QRect(markerX, titleTop, glyphWidth, fonts.glyphHeight), Qt::AlignCenter,
                         QString(QChar(glyph)));
        markerX += glyphWidth + glyphGap;
    }
    if (!m_location.isEmpty()) {
        const int titleHeight = std::max(title.height(), m_pending || m_hasReminders ? fonts.glyphHeight : 0);
        const int top = titleTop + titleHeight + lineGap;
        painter.setPen(Theme::textMuted());
        painter.setFont(fonts.glyph);
        painter.drawText(QRect(textX, top, glyphWidth, fonts.glyphHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString(QChar(placeGlyph)));
        if (!painted.locationText || painted.location != m_location || painted.locationFont != fonts.small
            || painted.locationWidth != locationWidth(width)) {
            painted.location = m_location;
            painted.locationFont = fonts.small;
            painted.locationWidth = locationWidth(width);
            painted.locationText = keptWrappedText(m_location, fonts.small, painted.locationWidth);
        }
        painted.locationText->draw(painter, QPoint(textX + glyphWidth + glyphGap, top));
    }
    paintChevron(painter, fonts, rect());
}

void AgendaEventRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit rowContextRequested(m_events.at(m_index).id, event->globalPos());
    event->accept();
}

AgendaTaskRow::AgendaTaskRow(CalendarChanges *changes, const Task &task, const AgendaRowContext &context,
                             QWidget *parent)
    : QWidget(parent), m_changes(changes)
{
    setUpRow(this, QStringLiteral("agendaTaskRow"));
    m_measuredFont = font();
    takeTask(task, context);
}

void AgendaTaskRow::setTask(const Task &task, const AgendaRowContext &context)
{
    takeTask(task, context);
    m_hovered = underMouse();
    m_titleHeight.reset();
    updateGeometry();
    if (testAttribute(Qt::WA_Resized))
        updateToolTip();
    update();
}

void AgendaTaskRow::takeTask(const Task &task, const AgendaRowContext &context)
{
    m_task = task;
    m_color = rowColorName(task.color, task.calendarId, context);
    m_title = task.title.isEmpty() ? tr("(Untitled)") : displayLine(task.title);
    m_completed = isTaskCompleted(task);
    m_overdue = isTaskOverdue(task);
    setAccessibleName(m_title);
}

AgendaTaskRow::~AgendaTaskRow() = default;

const AgendaRowFonts &AgendaTaskRow::fonts() const
{
    return rowFontsOf(this, m_fonts);
}

const QFont &AgendaTaskRow::titleFont() const
{
    const RowFonts &fonts = this->fonts();
    return m_completed ? fonts.doneTitle : fonts.title;
}

QStringList AgendaTaskRow::titleLines() const
{
    return agendaTextLines(m_title, titleFont(), textWidth(width()));
}

void AgendaTaskRow::updateToolTip()
{
    const bool cut = m_titleHeight.isCutAt(m_title, titleFont(), textWidth(width()));
    const QString tip = cut ? plainToolTip({m_title}) : QString();
    if (tip != toolTip())
        setToolTip(tip);
}

void AgendaTaskRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

int AgendaTaskRow::textWidth(int width) const
{
    return std::max(width - marginX - checkBoxColumn - gap - chevronWidth - marginX, minimumTextWidth);
}

int AgendaTaskRow::heightForWidth(int width) const
{
    const RowFonts &fonts = this->fonts();
    int text = m_titleHeight.at(m_title, titleFont(), textWidth(width));
    if (m_overdue)
        text += lineGap + fonts.smallBoldHeight;
    return std::max(text, fonts.chevronHeight) + 2 * marginY;
}

QSize AgendaTaskRow::sizeHint() const
{
    const int width = testAttribute(Qt::WA_Resized) ? this->width() : hintWidth;
    return QSize(width, heightForWidth(width));
}

QSize AgendaTaskRow::minimumSizeHint() const
{
    const int width = 2 * marginX + checkBoxColumn + gap + chevronWidth + minimumTextWidth;
    return QSize(width, heightForWidth(width));
}

void AgendaTaskRow::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::LanguageChange)
        m_fonts.reset();
    if ((type == QEvent::FontChange || type == QEvent::StyleChange) && font() != m_measuredFont) {
        m_measuredFont = font();
        m_fonts.reset();
        m_titleHeight.reset();
        updateGeometry();
        if (testAttribute(Qt::WA_Resized))
            updateToolTip();
    }
    QWidget::changeEvent(event);
}

QRect AgendaTaskRow::checkBoxRect() const
{
    return QRect(12, (height() - 16) / 2, 16, 16);
}

void AgendaTaskRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (checkBoxRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
        // The writer decides what completing means; the agenda reloads on the change notice.
        CalendarChanges *changes = m_changes;
        QPointer<QWidget> window = this->window();
        if (!changes->setTaskCompleted(m_task.id, !isTaskCompleted(m_task)))
            reportFailedWrite(window);
        return;
    }
    emit rowSelected(m_task.id, globalRect(this));
}

void AgendaTaskRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!checkBoxRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint()))
        emit rowActivated(m_task.id);
    event->accept();
}

void AgendaTaskRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AgendaTaskRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AgendaTaskRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRowBase(this, painter, m_hovered);
    const QRectF box = checkBoxRect();
    const QColor color(m_color);
    if (m_completed) {
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        painter.fillPath(path, color);
        painter.setPen(QPen(Qt::white, 1.8));
        const QPointF a(box.left() + 4, box.top() + 8);
        const QPointF b(box.left() + 7, box.top() + 11);
        const QPointF c(box.left() + 12, box.top() + 5);
        painter.drawLine(a, b);
        painter.drawLine(b, c);
    } else {
        painter.setPen(QPen(color, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }

    // The title, struck out and faded once done, and "Overdue" under it.
    const RowFonts &fonts = this->fonts();
    const int textX = marginX + checkBoxColumn;
    const int width = textWidth(this->width());
    QColor titleColor = Theme::textPrimary();
    if (m_completed)
        titleColor.setAlpha(140);
    painter.setPen(titleColor);
    const std::shared_ptr<const WrappedText> title = keptWrappedText(m_title, titleFont(), width);
    title->draw(painter, QPoint(textX, marginY));
    if (m_overdue) {
        painter.setFont(fonts.smallBold);
        painter.setPen(Theme::danger());
        painter.drawText(QRect(textX, marginY + title->height() + lineGap, width, fonts.smallBoldHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, tr("Overdue"));
    }
    paintChevron(painter, fonts, rect());
}

void AgendaTaskRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit rowContextRequested(m_task.id, event->globalPos());
    event->accept();
}
