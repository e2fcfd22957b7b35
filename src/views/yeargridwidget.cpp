#include "views/yeargridwidget.h"

#include "theme/theme.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor fallbackDotColour(QStringLiteral("#4285F4"));

QRect tileRect(int month, int tileWidth, int tileHeight)
{
    const int e = month - 1;
    return QRect(tileWidth * (e % 4), tileHeight * (e / 4), tileWidth, tileHeight).adjusted(8, 8, -8, -8);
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
    // Small enough for the main window to fit a laptop screen beside the sidebar and panes.
    setMinimumSize(420, 360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

YearGridWidget::~YearGridWidget() = default;

QSize YearGridWidget::sizeHint() const
{
    return {1100, 720};
}

void YearGridWidget::setData(int year, const QHash<QDate, QColor> &dayColours, const QSet<QDate> &busyDays)
{
    if (year != m_year)
        m_layoutValid = false;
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
    m_layoutValid = false;
    update();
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

void YearGridWidget::resizeEvent(QResizeEvent *event)
{
    m_layoutValid = false;
    QWidget::resizeEvent(event);
}

const QList<YearDayCell> &YearGridWidget::cells() const
{
    ensureLayout();
    return m_cells;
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
    if (m_year <= 0)
        return;
    const int tileWidth = width() / 4;
    const int tileHeight = height() / 3;
    m_cells.reserve(12 * 42);
    for (int month = 1; month <= 12; ++month) {
        const QRect inner = tileRect(month, tileWidth, tileHeight).adjusted(14, 14, -14, -14);
        const QDate start = tileGridStart(m_year, month, m_firstDayOfWeek);
        const int columnWidth = inner.width() / 7;
        const int rowTop = inner.top() + 46;
        const int rowHeight = (inner.bottom() - inner.top() - 46) / 6;
        for (int index = 0; index < 42; ++index) {
            const int row = index / 7;
            const int column = index % 7;
            m_cells.append(YearDayCell{start.addDays(index),
                                       QRect(inner.left() + columnWidth * column, rowTop + rowHeight * row,
                                             columnWidth, rowHeight),
                                       month});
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

    const int baseSize = font().pointSize();
    QFont titleFont = pointSized(font(), baseSize > 0 ? baseSize + 2 : -1);
    titleFont.setWeight(QFont::Bold);
    const QFont letterFont = pointSized(font(), baseSize > 0 ? std::max(baseSize - 2, 7) : -1);
    const QFont numberFont = pointSized(font(), baseSize > 0 ? std::max(baseSize - 1, 8) : -1);
    const int tileWidth = width() / 4;
    const int tileHeight = height() / 3;
    const QLocale locale;
    const QStringList letters = weekdayLetters();

    for (int month = 1; month <= 12; ++month) {
        const QRect tile = tileRect(month, tileWidth, tileHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(tile, 12, 12);
        const bool current = currentDay.year() == m_year && currentDay.month() == month;
        painter.setPen(current ? QPen(Theme::accent(), 1.6) : QPen(Theme::border(), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tile, 12, 12);

        const QRect inner = tile.adjusted(14, 14, -14, -14);
        painter.setFont(titleFont);
        painter.setPen(current ? Theme::accent() : Theme::textPrimary());
        painter.drawText(QRect(inner.left(), inner.top(), inner.width(), 24), Qt::AlignLeft | Qt::AlignTop,
                         locale.standaloneMonthName(month, QLocale::LongFormat));

        const int columnWidth = inner.width() / 7;
        painter.setFont(letterFont);
        painter.setPen(Theme::textMuted());
        for (int i = 0; i < 7; ++i) {
            painter.drawText(QRect(inner.left() + columnWidth * i, inner.top() + 30, columnWidth, 16), Qt::AlignCenter,
                             letters.at(i));
        }
    }

    painter.setFont(numberFont);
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
