#pragma once

#include "model/event.h"
#include "views/localdates.h"
#include "views/paintedahead.h"
#include "views/timelinehitrect.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPalette>
#include <QRect>
#include <QPointF>
#include <QSet>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QFontMetrics;
class QPainter;

// The positions of `events` grouped under each day in [first, last] they are listed on (their
// first day, see eventFirstDay), each day in the order the overview cells list them: all-day
// events first, then by start, ties in list order. Built once per load, read by every paint.
QHash<QDate, QList<qsizetype>> occurrencesByFirstDay(const QList<Event> &events, const QDate &first,
                                                     const QDate &last);

// One painted event line of a month cell.
struct MonthCellLine
{
    qsizetype eventIndex = -1;  // position in the grid's occurrence list
    QRect box;                  // the line's box, widget coordinates
    QString text;               // elided as painted
    QStaticText prepared;       // `text` laid out, when it can be drawn so (see `preparedLineText`)
    QPointF preparedAt;
    QColor color;               // the dot's colour, faded when dimmed
    bool isDimmed = false;
};

// One day cell of the month grid as last laid out.
struct MonthCell
{
    QDate date;
    QRect rect;
    bool inMonth = false;
    QRect numberRect;      // the day number's band at the cell's top right, as tall as its font
    QString weatherLabel;  // painted label; empty outside the month
    QList<MonthCellLine> lines;
    int moreCount = 0;     // events behind "+N more"; 0 when that line is not painted
    QRect moreRect;
    QString moreText;      // as painted: "+N more", or "+N" where the words do not fit
};

// Six weeks by seven days of the anchor date's month under a row of weekday names. Each cell
// lists the events listed on its day, as many lines as fit, then "+N more". The layout is built
// when an input changes (data, size, density, first day, clock format) and every paint draws it,
// so the hit rects always describe what is on screen. Emits signals only; its view reacts.
class MonthGridWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 28;

    explicit MonthGridWidget(QWidget *parent = nullptr);
    ~MonthGridWidget() override;

    QSize sizeHint() const override;

    // The load's result: the month of `anchorDate` is shown; `occurrences` are grouped by day here.
    void setData(const QDate &anchorDate, const QList<Event> &occurrences,
                 const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                 const QHash<QDate, QString> &weatherByDate);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    // The clock pattern of the start times ("HH:mm" or "h:mm AP").
    void setTimeFormat(const QString &pattern);
    // Today's date for the tint; the system date when not set.
    void setClock(std::function<QDate()> today);

    QDate anchorDate() const { return m_anchorDate; }
    const QList<Event> &occurrences() const { return m_occurrences; }
    // The top-left cell's date: the 1st of the anchor's month moved back to the first day of the
    // week. The grid spans 42 days from it.
    QDate gridStart() const;
    static QDate gridStartFor(const QDate &anyDateOfMonth, Qt::DayOfWeek firstDayOfWeek);
    // The line under a cell's events that stands for `count` more, in the UI language.
    static QString moreText(int count);
    // Whether the lines of `width` pixels have room for the widest start time of `timePattern`, a
    // blank and a few letters of a title. One answer for the whole grid: where it is false, every
    // line shows its title alone.
    static bool linesHaveRoomForTimes(const QString &timePattern, const QFontMetrics &metrics, int width);
    // An event's line in `width`: the start time (empty for none), a blank and the title, elided at
    // the right.
    static QString lineText(const QString &time, const QString &title, const QFontMetrics &metrics, int width);
    // The day a drop at `point` lands on, an invalid date over the weekday header.
    QDate dropDateAt(const QPoint &point) const;

    // Lays out, without showing it, the grid of `anchorDate`'s month with this data (as `setData`
    // takes it) at the present size, font and settings, and paints it into a picture for the
    // device the widget was last painted on, so that a later `setData` of the same data finds its
    // layout ready and a paint that finds all it reads unchanged draws the picture. Nothing when
    // the widget is not shown. The occurrences are held by identity: a later load of other data
    // never finds them. The last few grids prepared are kept.
    void prepare(const QDate &anchorDate, const QList<Event> &occurrences,
                 const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                 const QHash<QDate, QString> &weatherByDate);
    // Lets go of the grids prepared and not shown yet (their data has changed).
    void dropPrepared();
    // How many paints drew a picture painted ahead; for tests that count work.
    int picturesDrawn() const { return m_picturesDrawn; }

    // The layout of the current size and data: 42 cells row by row, and the hit rect of every
    // painted event line in painting order.
    const QList<MonthCell> &cells() const;
    const QList<TimelineHitRect> &hitRects() const;

signals:
    void eventSelected(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    // A task dropped on a day: the day at 12:00 local time, all day.
    void taskDropped(const QString &taskId, const QDateTime &start, bool allDay, const QPoint &globalPos);
    // Local .ics files dropped on the grid, in drop order.
    void icsFilesDropped(const QStringList &paths);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Groups the occurrences by the days of the current grid.
    void regroup();
    void invalidateLayout();
    // What a layout is made from besides the data.
    struct LayoutSettings
    {
        QSize size;
        QFont font;
        bool compact = false;
        Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
        QString timeFormat;
        QLocale locale;
        QByteArray zoneId;  // the machine's zone, whose abbreviations name the passes of a repeated hour

        bool operator==(const LayoutSettings &other) const = default;
    };
    LayoutSettings layoutSettings() const;
    // Everything a paint reads besides the layout, and the device painted on.
    struct PaintInputs
    {
        LayoutSettings settings;
        QPalette palette;
        QPalette::ColorGroup colorGroup = QPalette::Active;
        QDate today;
        QImage::Format format = QImage::Format_Invalid;
        qreal pixelRatio = 0;

        bool operator==(const PaintInputs &other) const = default;
    };
    PaintInputs paintInputs(const LayoutSettings &settings) const;
    // The data of a grid, its day lists and its layout; the grid shown is laid out in the members.
    struct PreparedGrid
    {
        QDate anchorDate;
        QList<Event> occurrences;  // held, so that a list found again by its data is this list
        QHash<QString, QString> calendarColors;
        QSet<QString> dimmedIds;
        QHash<QDate, QString> weatherByDate;
        QHash<QDate, QList<qsizetype>> byDay;
        LocalDates localDates;  // the machine zone's over the grid's span when prepared
        LayoutSettings settings;
        QList<MonthCell> cells;
        QList<TimelineHitRect> hitRects;
        PaintInputs painted;  // what `picture` was painted with; null picture when none
        QImage picture;

        // Whether it is of this data on a grid starting on `firstDayOfWeek`; the occurrences by
        // identity, since a list that is not the held one's (shared) data is another load.
        bool holds(const QDate &anchor, const QList<Event> &events, const QHash<QString, QString> &colors,
                   const QSet<QString> &dimmed, const QHash<QDate, QString> &weather, Qt::DayOfWeek firstDay) const
        {
            return occurrences.constData() == events.constData() && occurrences.size() == events.size()
                   && anchorDate == anchor && settings.firstDayOfWeek == firstDay && calendarColors == colors
                   && dimmedIds == dimmed && weatherByDate == weather;
        }
    };
    struct LineGeometry
    {
        int columnWidth = 0;
        int rowHeight = 0;
        QFont smallFont;
        QFont boldFont;
        int numberHeight = 0;
        int linesTop = 0;
        int lineHeight = 0;
        int linePitch = 0;
        int textWidth = 0;
    };
    LineGeometry lineGeometry() const;
    void ensureLayout() const;
    // Lays out the 42 cells of the grid of `anchorDate`'s month with this data.
    void layOut(const QDate &anchorDate, const QList<Event> &occurrences, const QHash<QDate, QList<qsizetype>> &byDay,
                const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds,
                const QHash<QDate, QString> &weatherByDate, QList<MonthCell> *cells,
                QList<TimelineHitRect> *hitRects) const;
    // Paints the grid from `start` with these cells, today's cell tinted.
    void paintGrid(QPainter &painter, const QDate &start, const QList<MonthCell> &cells, const QDate &currentDay) const;
    // The machine zone's local dates over the span of the grid from `start`.
    static LocalDates localDatesFrom(const QDate &start);
    // Paints a prepared grid into its picture, on a device painted before.
    void paintAhead(PreparedGrid &grid) const;
    // Paints the grids prepared without a picture at idle, once a device is known or after a
    // change of palette let the pictures go.
    void paintPreparedAheadLater();
    int hitIndexAt(const QPoint &point) const;
    QDate today() const;

    QDate m_anchorDate;
    QList<Event> m_occurrences;
    QHash<QString, QString> m_calendarColors;
    QSet<QString> m_dimmedIds;
    QHash<QDate, QString> m_weatherByDate;
    QHash<QDate, QList<qsizetype>> m_byDay;
    bool m_compact = false;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Monday;
    QString m_timeFormat = QStringLiteral("h:mm AP");
    std::function<QDate()> m_today;

    // The texts of lines as painted, by the whole unelided text, kept between layouts: the same
    // events come back after a step and reloads. Valid for one font, line width and height.
    struct LineText
    {
        QString elided;
        QStaticText prepared;
        QPointF offset;
    };
    struct LineMetrics
    {
        QFont font;
        int width = -1;
        int height = -1;
        QString timeFormat;
        bool showsTimes = false;
        std::array<int, 32> numberWidths{};  // by day of the month
    };
    mutable LineMetrics m_lineMetrics;
    mutable QHash<QString, LineText> m_lineTexts;
    // Keeps `m_lineMetrics` for these metrics, forgetting the texts made for others.
    void useLineMetrics(const QFont &smallFont, const QFontMetrics &smallMetrics, const QFontMetrics &boldMetrics,
                        int textWidth, int lineHeight) const;
    // An event's line text at the kept metrics, made once.
    const LineText &lineTextOf(const Event &event, const QFont &smallFont, const QFontMetrics &smallMetrics) const;

    mutable bool m_layoutValid = false;
    mutable QList<MonthCell> m_cells;
    mutable QList<TimelineHitRect> m_hitRects;

    // The grids prepared and not shown yet, most recent first.
    QList<PreparedGrid> m_prepared;
    // The picture of the grid shown, painted ahead, and what it was painted with; null when none.
    QImage m_picture;
    PaintInputs m_pictureInputs;
    PaintedAheadDevice m_device;  // the device the last paint went to
    LaterOnce m_paintAhead;
    int m_picturesDrawn = 0;
};
