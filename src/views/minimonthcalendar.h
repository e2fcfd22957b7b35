#pragma once

#include "model/event.h"
#include "views/localdates.h"
#include "views/reloadscope.h"

#include <QDate>
#include <QHash>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class Navigation;
class OccurrenceSource;
struct LoadRange;
class ViewSettings;

// The sidebar's small month: six weeks around one month with today, the current date and the
// hovered day marked, and a dot under every day an event of the active calendar group covers.
// A click makes a day the current date; the wheel leafs through months without changing it.
//
// The current date is the navigation's (followed by its signal, set by a click), the marks come
// from the source and the first day of the week from the settings, following their signals.
// Without navigation there is no selected day and a click does nothing; without a source there
// are no marks; without settings the locale's first day holds. None of them is owned.
class MiniMonthCalendar : public QWidget
{
    Q_OBJECT

public:
    MiniMonthCalendar(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings,
                      QWidget *parent = nullptr);
    ~MiniMonthCalendar() override;

    QSize sizeHint() const override;

    // Rebuilds the marks of the shown six weeks (at once when visible, else when next shown).
    void reload();
    // The date of the day cell containing `point`; invalid outside every cell.
    QDate dateAt(const QPoint &point) const;

    // Today's date for the ring; the system date when not set.
    void setClock(std::function<QDate()> today);

    QDate shownMonth() const { return m_shownMonth; }
    // The shown month and its year as the language writes them ("December 2026", "2026年12月").
    QString titleText() const;
    QDate gridStart() const;
    const QSet<QDate> &busyDays() const { return m_busyDays; }
    // The day gets a dot: busy and not the selected day.
    bool hasDot(const QDate &date) const;
    QRect cellRect(int row, int column) const;
    // The fonts of the day numbers and the weekday names: the widget's, smaller where a column
    // is too narrow to keep neighbouring ones apart.
    QFont dayNumberFont() const;
    QFont weekdayLabelFont() const;
    // The font of the month's title: bold and a point larger than the widget's, smaller where
    // the title would not fit the widget's width.
    QFont titleFont() const;
    // While the settings ask for it, a narrow column left of the days holds each row's ISO week
    // number: the week of the row's Thursday, whatever day the week starts on.
    bool showsWeekNumbers() const;
    int weekNumberOfRow(int row) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void load();
    // Works out the busy days of the likely grid whose range the source has loaded ahead.
    void prepareGrid(const LoadRange &range);
    // The busy days of each calendar of `ids` over the grid from `first`, from `events` with
    // their local dates from `localDates`: bit n is the grid's day n.
    static QHash<QString, quint64> busyOf(const QList<Event> &events, const QStringList &ids, const QDate &first,
                                          const LocalDates &localDates);
    // Has the grids of the months the navigation's likely dates show loaded ahead.
    void expectMonths();
    // The first day of the grid that shows the month of `firstOfMonth`.
    QDate gridStartOf(const QDate &firstOfMonth) const;
    // An events notice names the calendars it changed; the `changed` that follows it reloads
    // only those calendars' days when nothing else changed since the last load.
    void onEventsChanged(const QSet<QString> &calendarIds);
    void onSourceChanged();
    void onCurrentDateChanged(const QDate &date);
    void stepMonth(int months);
    Qt::DayOfWeek firstDayOfWeek() const;
    int gridLeft() const;
    QDate selectedDate() const;
    QDate today() const;

    Navigation *m_navigation;
    OccurrenceSource *m_occurrences;
    ViewSettings *m_settings;
    QDate m_shownMonth;
    QSet<QDate> m_busyDays;
    QPoint m_hoverPos;
    QDate m_hoveredDate;
    std::function<QDate()> m_today;
    bool m_stale = true;
    // The busy days of each calendar of the last load, over the grid from `m_loadedStart` of
    // the calendars `m_loadedIds`: bit n is the grid's day n.
    QHash<QString, quint64> m_busyByCalendar;
    QDate m_loadedStart;
    QStringList m_loadedIds;
    ReloadScope m_reloadScope;
    // The busy days of the last grids shown and of the likely ones worked out ahead, each with
    // the answer of the source they come from (held, so that the same list in a later answer is
    // the same answer) and the local dates of its range. A grid is taken again only for the same
    // calendars, the same answer and the same local dates; any change notice lets them all go.
    struct KeptGrid
    {
        QDate start;
        QStringList ids;
        QList<Event> events;
        LocalDates localDates;
        QHash<QString, quint64> busyByCalendar;

        // Whether these are the days of the grid from `gridStart` for `answer`'s list.
        bool holds(const QDate &gridStart, const QStringList &calendarIds, const QList<Event> &answer,
                   const LocalDates &answerDates) const;
    };
    QList<KeptGrid> m_keptGrids;
};
