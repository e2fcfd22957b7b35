#include "views/yeargridwidget.h"

#include "theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor fallbackDotColour(QStringLiteral("#4285F4"));

// A card's margin within its share of the grid, and the inner padding of its text.
constexpr int tileMargin = 8;
constexpr int tilePadding = 14;
// Space kept clear between the day numbers of neighbouring cells, across and down.
constexpr int numberGap = 2;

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

    // A column holds the widest day number with the gap beside it, and the widest weekday letters.
    int column = 0;
    for (int day = 1; day <= 31; ++day)
        column = std::max(column, numberMetrics.horizontalAdvance(QString::number(day)) + numberGap);
    for (const QString &letter : weekdayLetters())
        column = std::max(column, letterMetrics.horizontalAdvance(letter));
    const QLocale locale;
    int title = 0;
    for (int month = 1; month <= 12; ++month)
        title = std::max(title, titleMetrics.horizontalAdvance(locale.standaloneMonthName(month, QLocale::LongFormat)));
    const int innerWidth = std::max(7 * column, title);
    // Six rows of numbers with room between them; a row's height is the share of the inner
    // height below the weekday letters, less the bottom pixel.
    const int row = digitInk(numberMetrics).height() + numberGap;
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
        for (int index = 0; index < 42; ++index) {
            const int row = index / 7;
            const int column = index % 7;
            const QDate date = start.addDays(index);
            const QRect rect(inner.left() + columnWidth * column, rowTop + rowHeight * row, columnWidth, rowHeight);
            // The number is centred in the cell with its top edge 1 px lower.
            const QRect numberArea = rect.adjusted(0, 1, 0, 0);
            const int numberWidth = numberMetrics.horizontalAdvance(QString::number(date.day()));
            const int baseline =
                numberArea.top() + (numberArea.height() - numberMetrics.height()) / 2 + numberMetrics.ascent();
            const QRect numberRect(numberArea.left() + (numberArea.width() - numberWidth) / 2, baseline + ink.top(),
                                   numberWidth, ink.height());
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
                                 Theme::textPrimary(), Theme::textMuted(), Theme::textDisabled()})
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
        if (cell.date.month() == cell.month && m_busyDays.contains(cell.date)) {
            // Low in the cell, so that the dot stays clear of the number in rows of about 24 px:
            // centred on (centre x + 0.5, bottom - 2), which is (2.5, 3) in the dot image.
            const QPoint origin(cell.rect.center().x() - 2, cell.rect.bottom() - 5);
            painter.drawImage(origin, dotImage(dayColour(cell.date)));
        }
    }
}

const QImage &YearGridWidget::dotImage(const QColor &colour)
{
    auto found = m_dotImages.find(colour.rgba());
    if (found == m_dotImages.end()) {
        const qreal ratio = m_backgroundKey.pixelRatio;
        QImage dot((QSizeF(6, 6) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(2.5, 3), 2, 2);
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
    for (const YearDayCell &cell : std::as_const(m_cells)) {
        const bool inTileMonth = cell.date.month() == cell.month;
        QColor numberColour = inTileMonth ? Theme::textPrimary() : Theme::textDisabled();
        if (inTileMonth && cell.date == currentDay) {
            const int diameter = std::min(cell.rect.width(), cell.rect.height()) - 4;
            if (diameter > 0) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::accent());
                painter.drawEllipse(QRectF(cell.rect.center().x() + 0.5 - diameter / 2.0,
                                           cell.rect.center().y() + 0.5 - diameter / 2.0, diameter, diameter));
            }
            numberColour = Theme::textOnAccent();
        }
        painter.setPen(numberColour);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(cell.rect.adjusted(0, 1, 0, 0), Qt::AlignCenter, QString::number(cell.date.day()));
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
