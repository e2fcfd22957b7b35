#include "views/yeargridwidget.h"

#include "theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor fallbackDotColour(QStringLiteral("#4285F4"));

// A card's margin within its share of the grid, and the inner padding of its text.
constexpr int tileMargin = 8;
constexpr int tilePadding = 14;
// A busy day's dot.
constexpr int dotSize = 5;

// The clear space kept between the day numbers of a row: half a digit, about a word space, so
// that "12 13 14" never reads as one number.
int numberGapFor(const QFontMetrics &metrics)
{
    return std::max(3, (metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2);
}

// Where digits leave ink, relative to their baseline.
QRect digitInk(const QFontMetrics &metrics)
{
    return metrics.tightBoundingRect(QStringLiteral("0123456789"));
}

QDate tileGridStart(int year, int month, Qt::DayOfWeek firstDay)
{
    const QDate first(year, month, 1);
    return first.addDays(-((first.dayOfWeek() - int(firstDay) + 7) % 7));
}

QFont pointSized(const QFont &base, int size)
{
    QFont font = base;
    if (size > 0)
        font.setPointSize(size);
    return font;
}

} // namespace

YearGridWidget::YearGridWidget(QWidget *parent)
    : QWidget(parent)
{
    // Narrow windows get fewer tiles in a row and scroll; the height follows the width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

YearGridWidget::~YearGridWidget() = default;

QSize YearGridWidget::sizeHint() const
{
    return {1100, 720};
}

QFont YearGridWidget::titleFont() const
{
    const int baseSize = font().pointSize();
    QFont title = pointSized(font(), baseSize > 0 ? baseSize + 2 : -1);
    title.setWeight(QFont::Bold);
    return title;
}

QFont YearGridWidget::letterFont() const
{
    const int baseSize = font().pointSize();
    return pointSized(font(), baseSize > 0 ? std::max(baseSize - 2, 7) : -1);
}

QFont YearGridWidget::numberFont() const
{
    const int baseSize = font().pointSize();
    return pointSized(font(), baseSize > 0 ? std::max(baseSize - 1, 8) : -1);
}

const YearGridWidget::TileMetrics &YearGridWidget::tileMetrics() const
{
    MetricsKey key{font(), QLocale(), m_firstDayOfWeek};
    if (!m_measuredFor || !(*m_measuredFor == key)) {
        m_measured = measureTiles();
        m_measuredFor = std::move(key);
    }
    return m_measured;
}

YearGridWidget::TileMetrics YearGridWidget::measureTiles() const
{
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics letterMetrics(letterFont());
    const QFontMetrics numberMetrics(numberFont());
    TileMetrics metrics;
    metrics.titleHeight = std::max(24, titleMetrics.height());
    metrics.lettersTop = metrics.titleHeight + 6;
    metrics.lettersHeight = std::max(16, letterMetrics.height());
    metrics.rowsTop = metrics.lettersTop + metrics.lettersHeight;

    // Today's circle holds the widest number's box with a pixel to spare at its corners.
    const QRect ink = digitInk(numberMetrics);
    int widestNumber = 0;
    for (int day = 1; day <= 31; ++day)
        widestNumber = std::max(widestNumber, numberMetrics.horizontalAdvance(QString::number(day)));
    metrics.circleDiameter = int(std::ceil(std::hypot(widestNumber, ink.height()))) + 2;
    // The paper between a number's ink and its dot: a quarter of the digits' height, at least
    // three pixels, so that the dot reads as a mark below the number rather than a part of it.
    metrics.dotClearance = std::max(3, (ink.height() + 2) / 4);
    // A column holds the widest number with the gap beside it, the circle two pixels clear of the
    // next number (after rounding and its soft edge), and the widest weekday letters.
    int column = std::max(widestNumber + numberGapFor(numberMetrics), (metrics.circleDiameter + widestNumber) / 2 + 4);
    for (const QString &letter : weekdayLetters())
        column = std::max(column, letterMetrics.horizontalAdvance(letter));
    const QLocale locale;
    int title = 0;
    for (int month = 1; month <= 12; ++month)
        title = std::max(title, titleMetrics.horizontalAdvance(locale.standaloneMonthName(month, QLocale::LongFormat)));
    const int innerWidth = std::max(7 * column, title);
    // Six rows: a row holds the circle, or the number with the dot below it, whichever is taller
    // (see ensureLayout); a row's height is the share of the inner height below the weekday
    // letters, less the bottom pixel.
    metrics.rowHeight = std::max(metrics.circleDiameter + 2,
                                 1 + metrics.circleDiameter / 2 + (ink.height() + 1) / 2 + metrics.dotClearance
                                     + dotSize);
    const int row = metrics.rowHeight;
    const int innerHeight = metrics.rowsTop + 6 * row + 1;
    const int outside = 2 * (tileMargin + tilePadding);
    metrics.minimumTile = QSize(innerWidth + outside, innerHeight + outside);
    metrics.scrolledTileHeight = metrics.rowsTop + 6 * std::max(row, numberMetrics.height()) + 1 + outside;
    return metrics;
}

int YearGridWidget::columnsFor(const QSize &size, const TileMetrics &metrics) const
{
    const QSize least = metrics.minimumTile;
    if (size.width() / 4 >= least.width() && size.height() / 3 >= least.height())
        return 4;
    if (size.width() / 6 >= least.width() && size.height() / 2 >= least.height())
        return 6;
    for (int columns : {4, 3, 2}) {
        if (size.width() / columns >= least.width())
            return columns;
    }
    return 1;
}

int YearGridWidget::heightForWidth(int width) const
{
    const TileMetrics &metrics = tileMetrics();
    const int least = metrics.minimumTile.width();
    if (width / 6 >= least)
        return 2 * metrics.minimumTile.height();
    if (width / 4 >= least)
        return 3 * metrics.minimumTile.height();
    for (int columns : {3, 2}) {
        if (width / columns >= least)
            return 12 / columns * metrics.scrolledTileHeight;
    }
    return 12 * metrics.scrolledTileHeight;
}

void YearGridWidget::setData(int year, const QHash<QDate, QColor> &dayColours, const QSet<QDate> &busyDays)
{
    if (year != m_year)
        invalidateLayout();
    m_year = year;
    m_dayColours = dayColours;
    m_busyDays = busyDays;
    update();
}

void YearGridWidget::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    if (day == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = day;
    invalidateLayout();
}

void YearGridWidget::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
    update();
}

QDate YearGridWidget::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

QColor YearGridWidget::dayColour(const QDate &date) const
{
    return m_dayColours.value(date, fallbackDotColour);
}

void YearGridWidget::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

void YearGridWidget::resizeEvent(QResizeEvent *event)
{
    m_layoutValid = false;
    QWidget::resizeEvent(event);
}

void YearGridWidget::changeEvent(QEvent *event)
{
    // Other fonts or month names need other tile sizes, and so perhaps another height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange) {
        invalidateLayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

const QList<YearDayCell> &YearGridWidget::cells() const
{
    ensureLayout();
    return m_cells;
}

const QList<YearTile> &YearGridWidget::tiles() const
{
    ensureLayout();
    return m_tiles;
}

int YearGridWidget::columnCount() const
{
    ensureLayout();
    return m_columns;
}

bool YearGridWidget::marksToday(const YearDayCell &cell) const
{
    return cell.date == today() && cell.date.month() == cell.month;
}

bool YearGridWidget::hasDot(const YearDayCell &cell) const
{
    return cell.date.month() == cell.month && m_busyDays.contains(cell.date);
}

QRectF YearGridWidget::todayCircle(const YearDayCell &cell) const
{
    const qreal diameter = tileMetrics().circleDiameter;
    const QPointF centre = QRectF(cell.numberRect).center();
    return QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
}

QRect YearGridWidget::dotRect(const YearDayCell &cell) const
{
    const int left = cell.numberRect.left() + (cell.numberRect.width() - dotSize) / 2;
    return QRect(left, cell.numberRect.bottom() + 1 + tileMetrics().dotClearance, dotSize, dotSize);
}

QStringList YearGridWidget::weekdayLetters() const
{
    const QLocale locale;
    QStringList letters;
    for (int i = 0; i < 7; ++i)
        letters.append(locale.standaloneDayName((int(m_firstDayOfWeek) + i - 1) % 7 + 1, QLocale::ShortFormat).left(2));
    return letters;
}

void YearGridWidget::ensureLayout() const
{
    if (m_layoutValid)
        return;
    m_layoutValid = true;
    m_cells.clear();
    m_tiles.clear();
    if (m_year <= 0)
        return;
    m_metrics = tileMetrics();
    m_columns = columnsFor(size(), m_metrics);
    const int rows = 12 / m_columns;
    const int tileWidth = width() / m_columns;
    const int tileHeight =
        std::max(height() / rows, rows > 3 ? m_metrics.scrolledTileHeight : m_metrics.minimumTile.height());
    const QFontMetrics numberMetrics(numberFont());
    const QRect ink = digitInk(numberMetrics);
    m_tiles.reserve(12);
    m_cells.reserve(12 * 42);
    for (int month = 1; month <= 12; ++month) {
        const int e = month - 1;
        const QRect tile = QRect(tileWidth * (e % m_columns), tileHeight * (e / m_columns), tileWidth, tileHeight)
                               .adjusted(tileMargin, tileMargin, -tileMargin, -tileMargin);
        const QRect inner = tile.adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
        m_tiles.append(YearTile{month, tile, QRect(inner.left(), inner.top(), inner.width(), m_metrics.titleHeight)});
        const QDate start = tileGridStart(m_year, month, m_firstDayOfWeek);
        const int columnWidth = inner.width() / 7;
        const int rowTop = inner.top() + m_metrics.rowsTop;
        const int rowHeight = (inner.bottom() - inner.top() - m_metrics.rowsTop) / 6;
        // The circle's box stands a pixel below the row's top, the number's ink centred in it and
        // the dot below the ink; a taller row centres all of them.
        const int inkCentre = std::max(0, rowHeight - m_metrics.rowHeight) / 2 + 1 + m_metrics.circleDiameter / 2;
        for (int index = 0; index < 42; ++index) {
            const int row = index / 7;
            const int column = index % 7;
            const QDate date = start.addDays(index);
            const QRect rect(inner.left() + columnWidth * column, rowTop + rowHeight * row, columnWidth, rowHeight);
            const int numberWidth = numberMetrics.horizontalAdvance(QString::number(date.day()));
            const QRect numberRect(rect.left() + (rect.width() - numberWidth) / 2,
                                   rect.top() + inkCentre - ink.height() / 2, numberWidth, ink.height());
            m_cells.append(YearDayCell{date, rect, month, numberRect});
        }
    }
}

YearGridWidget::BackgroundKey YearGridWidget::backgroundKey() const
{
    BackgroundKey key;
    key.size = size();
    key.pixelRatio = devicePixelRatioF();
    key.year = m_year;
    key.firstDay = m_firstDayOfWeek;
    key.today = today();
    key.font = font();
    key.localeName = QLocale().bcp47Name();
    for (const QColor &colour : {Theme::canvas(), Theme::surface(), Theme::accent(), Theme::border(),
                                 Theme::textPrimary(), Theme::textMuted(), Theme::textDisabled(),
                                 palette().color(QPalette::HighlightedText)})
        key.colours.append(colour.rgba());
    return key;
}

void YearGridWidget::paintEvent(QPaintEvent *)
{
    ensureLayout();
    const BackgroundKey key = backgroundKey();
    if (m_background.isNull() || !(key == m_backgroundKey)) {
        m_backgroundKey = key;
        const QSize pixels = (QSizeF(size()) * key.pixelRatio).toSize();
        m_background = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_background.setDevicePixelRatio(key.pixelRatio);
        // Point sizes turn into the same pixels as on the widget.
        m_background.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        m_background.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        m_background.fill(Qt::transparent);
        QPainter backgroundPainter(&m_background);
        backgroundPainter.setRenderHint(QPainter::Antialiasing);
        paintBackground(backgroundPainter, key.today);
        m_dotImages.clear();
    }

    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_background);
    if (m_year <= 0)
        return;
    for (const YearDayCell &cell : std::as_const(m_cells)) {
        if (cell.date.month() == cell.month && m_busyDays.contains(cell.date))
            painter.drawImage(dotRect(cell).topLeft(), dotImage(dayColour(cell.date)));
    }
}

const QImage &YearGridWidget::dotImage(const QColor &colour)
{
    auto found = m_dotImages.find(colour.rgba());
    if (found == m_dotImages.end()) {
        const qreal ratio = m_backgroundKey.pixelRatio;
        QImage dot((QSizeF(dotSize, dotSize) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(dotSize / 2.0, dotSize / 2.0), dotSize / 2.0 - 0.25, dotSize / 2.0 - 0.25);
        found = m_dotImages.insert(colour.rgba(), dot);
    }
    return *found;
}

void YearGridWidget::paintBackground(QPainter &painter, const QDate &currentDay)
{
    painter.fillRect(rect(), Theme::canvas());
    if (m_year <= 0)
        return;

    const QFont titles = titleFont();
    const QFontMetrics titleMetrics(titles);
    const QLocale locale;
    const QStringList letters = weekdayLetters();

    for (const YearTile &tile : std::as_const(m_tiles)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(tile.rect, 12, 12);
        const bool current = currentDay.year() == m_year && currentDay.month() == tile.month;
        painter.setPen(current ? QPen(Theme::accent(), 1.6) : QPen(Theme::border(), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tile.rect, 12, 12);

        // The tiles are as wide as the longest name needs; a window too narrow for one tile cuts
        // names with an ellipsis rather than in a letter.
        painter.setFont(titles);
        painter.setPen(current ? Theme::accent() : Theme::textPrimary());
        painter.drawText(tile.title, Qt::AlignLeft | Qt::AlignTop,
                         titleMetrics.elidedText(locale.standaloneMonthName(tile.month, QLocale::LongFormat),
                                                 Qt::ElideRight, tile.title.width()));

        const QRect inner = tile.rect.adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
        const int columnWidth = inner.width() / 7;
        painter.setFont(letterFont());
        painter.setPen(Theme::textMuted());
        for (int i = 0; i < 7; ++i) {
            painter.drawText(QRect(inner.left() + columnWidth * i, inner.top() + m_metrics.lettersTop, columnWidth,
                                   m_metrics.lettersHeight),
                             Qt::AlignCenter, letters.at(i));
        }
    }

    painter.setFont(numberFont());
    // The numbers stand on the baseline their ink boxes were laid out from.
    const int inkTop = digitInk(QFontMetrics(numberFont())).top();
    for (const YearDayCell &cell : std::as_const(m_cells)) {
        const bool inTileMonth = cell.date.month() == cell.month;
        QColor numberColour = inTileMonth ? Theme::textPrimary() : Theme::textDisabled();
        if (inTileMonth && cell.date == currentDay) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::accent());
            painter.drawEllipse(todayCircle(cell));
            numberColour = palette().color(QPalette::HighlightedText);
        }
        painter.setPen(numberColour);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QPoint(cell.numberRect.left(), cell.numberRect.top() - inkTop), QString::number(cell.date.day()));
    }
}

void YearGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        for (const YearDayCell &cell : cells()) {
            if (cell.rect.contains(point)) {
                if (cell.date.isValid()) {
                    emit dayActivated(cell.date);
                    event->accept();
                    return;
                }
                break;
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}
