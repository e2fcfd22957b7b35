#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

// One painted day cell of a year tile.
struct YearDayCell
{
    QDate date;
    QRect rect;
    int month = 0;  // the tile's month; differs from date.month() for neighbouring days
    // The day number as painted: its advance wide, as tall as digits leave ink.
    QRect numberRect;
};

// One month card of the year grid.
struct YearTile
{
    int month = 0;
    QRect rect;   // the card
    QRect title;  // the month name's box, inside the card
};

// Twelve month tiles of one year, in four columns and three rows where they fit readably (every
// month name whole, half a digit of clear space between the day numbers of a row, today's circle
// round its whole number, each dot clear of every number); else in six columns of two rows when
// that fits, else in as many columns as the width allows (four, three, two, one), each tile of its
// readable height, for a scroll area to scroll: heightForWidth says how tall that is. Busy days of
// each tile's own month get a dot in their colour below the number, today an accent circle in its
// own tile with its number in the palette's highlighted-text colour. The cells are laid out when the size, year, font or first day changes, and a click
// matches what was painted last.
class YearGridWidget : public QWidget
{
    Q_OBJECT

public:
    explicit YearGridWidget(QWidget *parent = nullptr);
    ~YearGridWidget() override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The least height at which the tiles of `width` are readable.
    int heightForWidth(int width) const override;

    // The year's busy days and the colour of each one's dot (already valid colours).
    void setData(int year, const QHash<QDate, QColor> &dayColours, const QSet<QDate> &busyDays);
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    // Today's date for the circle and outline; the system date when not set.
    void setClock(std::function<QDate()> today);

    int year() const { return m_year; }
    const QSet<QDate> &busyDays() const { return m_busyDays; }
    // The dot colour of a busy day, "#4285F4" when it has none.
    QColor dayColour(const QDate &date) const;

    // 42 cells per tile, tile by tile, row by row.
    const QList<YearDayCell> &cells() const;
    // The twelve tiles, January first, and how many stand in a row.
    const QList<YearTile> &tiles() const;
    int columnCount() const;
    // The fonts of the month names and of the day numbers, from the widget's font.
    QFont titleFont() const;
    QFont numberFont() const;
    // The cell is painted with today's circle / with a dot.
    bool marksToday(const YearDayCell &cell) const;
    bool hasDot(const YearDayCell &cell) const;
    // Where a cell's circle (when it is today) and its dot (when it is busy) are painted: the
    // circle centred on the number, the dot below it.
    QRectF todayCircle(const YearDayCell &cell) const;
    QRect dotRect(const YearDayCell &cell) const;
    // Weekday letters of the tiles' header row.
    QStringList weekdayLetters() const;

signals:
    void dayActivated(const QDate &date);

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the tiles, names and day numbers are painted from: the dots aside, a paint with the
    // same inputs draws the same picture, kept in an image.
    struct BackgroundKey
    {
        QSize size;
        qreal pixelRatio = 1;
        int year = 0;
        Qt::DayOfWeek firstDay = Qt::Monday;
        QDate today;
        QFont font;
        QString localeName;
        QList<QRgb> colours;

        bool operator==(const BackgroundKey &other) const = default;
    };

    // The smallest tile in which the current fonts read well, the height of a tile where the
    // grid scrolls anyway (rows of whole text lines), and where the day rows begin below a
    // tile's inner top.
    struct TileMetrics
    {
        QSize minimumTile;
        int scrolledTileHeight = 0;
        int titleHeight = 24;
        int lettersTop = 30;
        int lettersHeight = 16;
        int rowsTop = 46;
        int circleDiameter = 18;  // today's circle: round the widest number with a pixel to spare
        int dotClearance = 3;     // the paper between a number's ink and its dot
        int rowHeight = 24;       // the least: the circle, or the number with the dot below it
    };
    // The metrics for the current font, language and first day, measured again only when one of
    // them changed: every relayout of the window asks for the height of the grid.
    const TileMetrics &tileMetrics() const;
    TileMetrics measureTiles() const;
    int columnsFor(const QSize &size, const TileMetrics &metrics) const;
    QFont letterFont() const;
    void invalidateLayout();
    void ensureLayout() const;
    QDate today() const;
    BackgroundKey backgroundKey() const;
    void paintBackground(QPainter &painter, const QDate &currentDay);
    // A dot in the colour, drawn once: a day's dot is this image at a whole-pixel offset.
    const QImage &dotImage(const QColor &colour);

    int m_year = 0;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Monday;
    QHash<QDate, QColor> m_dayColours;
    QSet<QDate> m_busyDays;
    std::function<QDate()> m_today;

    mutable bool m_layoutValid = false;
    mutable QList<YearDayCell> m_cells;
    mutable QList<YearTile> m_tiles;
    mutable int m_columns = 4;
    mutable TileMetrics m_metrics;
    struct MetricsKey
    {
        QFont font;
        QLocale locale;
        Qt::DayOfWeek firstDay = Qt::Monday;

        bool operator==(const MetricsKey &other) const = default;
    };
    mutable std::optional<MetricsKey> m_measuredFor;
    mutable TileMetrics m_measured;
    BackgroundKey m_backgroundKey;
    QImage m_background;
    QHash<QRgb, QImage> m_dotImages;
};
