#pragma once

#include "model/event.h"
#include "views/timelinehitrect.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

// One day card of the week grid as last laid out.
struct WeekGridDayCell
{
    QDate date;
    QRect rect;
};

// One event pill of a card.
struct WeekGridPill
{
    qsizetype eventIndex = -1;  // position in the widget's event list
    QRect rect;
    QString text;      // elided as painted
    QColor color;      // fill, faded when dimmed
    QColor textColor;  // black or white by the fill's luminance
};

// Eight day cards from the start date in 8, 4, 2 or 1 columns by width, each with its weekday
// header, weather label and one pill per event listed on that day, then "+N more". The layout
// is built when an input changes and every paint draws it. Emits signals only.
class WeekGridWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dayCount = 8;

    explicit WeekGridWidget(QWidget *parent = nullptr);
    ~WeekGridWidget() override;

    QSize sizeHint() const override;

    void setData(const QDate &startDate, const QList<Event> &events, const QHash<QString, QString> &calendarColors,
                 const QSet<QString> &dimmedIds, const QHash<QDate, QString> &weatherByDate);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The clock pattern of the start times ("HH:mm" or "h:mm AP").
    void setTimeFormat(const QString &pattern);
    // Today's date for the outline; the system date when not set.
    void setClock(std::function<QDate()> today);

    QDate startDate() const { return m_startDate; }
    const QList<Event> &events() const { return m_events; }

    // The pill text: "• title" for an all-day event, else the local start and two blanks before
    // the title; the start in the 24-hour pattern as it stands, on the 12-hour clock short ("9:05a").
    static QString itemText(const Event &event, const QString &timeFormat = QStringLiteral("h:mm AP"));
    // Black or white text over a pill colour, faded to half for a dimmed event.
    static QColor pillTextColor(const QColor &fill, bool dimmed);
    // Columns for a width: 8 from 1760 px, 4 from 880, 2 from 440, else 1.
    static int columnsForWidth(int width);
    // A card's heading: the weekday and the day in the language's order ("Tue · Dec 15",
    // "Di. · 15. Dez.").
    static QString dayHeaderText(const QDate &date);
    // The line under a card's pills that stands for `count` more, in the UI language.
    static QString moreText(int count);

    // The layout of the current size and data.
    int columnCount() const;
    const QList<WeekGridDayCell> &dayCells() const;
    const QList<TimelineHitRect> &hitRects() const;
    // The pills of card i (0..7) and the count behind its "+N more" line (0 when none).
    QList<WeekGridPill> pills(int card) const;
    int moreCount(int card) const;
    int capacity(int card) const;

signals:
    void eventSelected(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void eventActivated(const QString &eventId);
    void eventContextRequested(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    void dayActivated(const QDate &date);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Card
    {
        WeekGridDayCell cell;
        QString header;
        QString weather;
        QList<WeekGridPill> pills;
        int moreCount = 0;
        int capacity = 0;
        QRect moreRect;
    };

    void invalidateLayout();
    void ensureLayout() const;
    int hitIndexAt(const QPoint &point) const;
    QFont headerFont() const;
    QFont pillFont() const;
    QDate today() const;

    QDate m_startDate;
    QList<Event> m_events;
    QHash<QString, QString> m_calendarColors;
    QSet<QString> m_dimmedIds;
    QHash<QDate, QString> m_weatherByDate;
    QHash<QDate, QList<qsizetype>> m_byDay;
    bool m_compact = false;
    QString m_timeFormat = QStringLiteral("h:mm AP");
    std::function<QDate()> m_today;

    mutable bool m_layoutValid = false;
    mutable int m_columns = 1;
    mutable QList<Card> m_cards;
    mutable QList<WeekGridDayCell> m_dayCells;
    mutable QList<TimelineHitRect> m_hitRects;
};
