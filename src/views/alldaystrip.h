#pragma once

#include "model/event.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

#include <utility>

// One all-day event's span over the strip's columns and the lane it was given.
struct AllDayStripSegment
{
    QString eventId;
    int startColumn = 0;
    int endColumn = 0;
    int lane = 0;
    qsizetype occurrenceIndex = -1;  // position in the list given to `layoutLanes`
};

// One painted bar of the strip.
struct AllDayStripBar
{
    QString eventId;
    QDateTime occurrenceStart;
    QRect rect;
    int lane = 0;
    QColor color;       // body colour at full opacity
    QColor textColor;
    bool dimmed = false;
    QString title;      // elided plain text
};

// The band above the day and week timelines that shows all-day occurrences as bars, one column
// per day, stacked in lanes. Up to three lanes show; with more, two lanes of bars and a row of
// "+N more" chips per day, until a chip expands the strip. Each event is placed on the dates it
// was stored for, whatever the local time zone. The layout is worked out when an input changes
// and reused by every paint. GUI thread only.
class AllDayStrip : public QWidget
{
    Q_OBJECT

public:
    explicit AllDayStrip(QWidget *parent = nullptr);
    ~AllDayStrip() override;

    // Columns are `dayCount` (at least 1) dates from `firstDate`, right of `gutterWidth` pixels.
    // Keeps `expanded`.
    void setData(int gutterWidth, const QDate &firstDate, int dayCount, const QList<Event> &occurrences,
                 const QHash<QString, QString> &calendarColors, const QSet<QString> &dimmedIds);

    // The all-day occurrences within the columns, in lanes: sorted by first column, then longest
    // first (ties keep the list order); each in the first lane free over its columns.
    static QList<AllDayStripSegment> layoutLanes(const QList<Event> &occurrences, const QDate &firstDate,
                                                 int dayCount);

    bool expanded() const { return m_expanded; }
    int laneCount() const { return m_laneCount; }
    int gutterWidth() const { return m_gutterWidth; }
    QDate firstDate() const { return m_firstDate; }
    int dayCount() const { return m_dayCount; }

    // The last layout: bars in drawing order, the "+N more" chips with their texts, the collapse bar
    // (null when none).
    const QList<AllDayStripBar> &bars() const;
    const QList<QRect> &moreRects() const;
    const QStringList &moreTexts() const;
    // The gutter's "all-day" label as painted: on one line, or on two where the gutter is too
    // narrow and the strip tall enough, in a smaller font where neither fits; elided only at 6 points.
    QString gutterLabel() const;
    QRect collapseRect() const;

    QSize sizeHint() const override;

signals:
    void eventSelected(const QString &eventId, const QRect &screenRect);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::pair<QFont, QString> gutterLabelLayout() const;
    void invalidateLayout();
    void ensureLayout() const;
    int barAt(const QPoint &pos) const;  // index of the topmost bar, -1 when none

    int m_gutterWidth = 0;
    QDate m_firstDate;
    int m_dayCount = 1;
    QList<Event> m_occurrences;
    QHash<QString, QString> m_calendarColors;
    QSet<QString> m_dimmedIds;
    QList<AllDayStripSegment> m_segments;  // lanes of the stored occurrences
    int m_laneCount = 0;
    bool m_expanded = false;

    mutable bool m_layoutValid = false;
    mutable QSize m_layoutSize;  // the size the layout was worked out for
    mutable QList<AllDayStripBar> m_bars;
    mutable QList<QRect> m_moreRects;
    mutable QStringList m_moreTexts;
    mutable QRect m_collapseRect;
};
