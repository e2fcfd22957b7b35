#pragma once

#include "storage/changeorigin.h"
#include "views/reloadscope.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class OccurrenceSource;
class QScrollArea;
class ViewSettings;
class YearGridWidget;

// The year page: one pass over the shown year's occurrences gives the busy days and the colour
// of each day's dot for its grid. A date within the same year changes nothing. While hidden it
// only stores the date and notes changes; it loads once when shown.
//
// It keeps what the pass found per calendar: after a notice that names the calendars whose
// events changed, only those calendars are loaded again and merged with the others, which gives
// what a load of the whole group gives. Any other change loads the whole group.
//
// It reads its occurrences and the group's calendars from the source and the first day of the
// week from the settings, following their change signals. Without a source it shows no marks;
// without settings the grid keeps its own first day. Neither is owned.
class YearView : public QWidget
{
    Q_OBJECT

public:
    YearView(OccurrenceSource *occurrences, ViewSettings *settings, QWidget *parent = nullptr);
    ~YearView() override;

    // Stores the date; loads again only when its year differs from the shown one.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Loads the year again for the whole group (at once when visible, else when next shown).
    void reload();

    YearGridWidget *grid() const { return m_grid; }
    // Scrolls the grid where the window is too small for all twelve tiles.
    QScrollArea *scrollArea() const { return m_scrollArea; }

signals:
    void dayActivated(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The first kept occurrence of a day in one calendar (by start, ties by id) and its colour.
    struct DayMark
    {
        qint64 startMs = 0;
        QString eventId;
        QColor colour;
        bool isBusy = false;
    };
    // What one calendar contributes to the shown year.
    struct CalendarMarks
    {
        QList<DayMark> days;  // by day of the year, from 0
    };

    void onEventsChanged(const QSet<QString> &calendarIds, ChangeOrigin origin);
    void onSourceChanged();
    void load();
    bool loadChangedCalendars(int year);
    void loadAll(int year);
    QHash<QString, CalendarMarks> marksOf(int year, const QStringList &calendarIds);
    void showMarks(int year);

    OccurrenceSource *m_occurrences;
    YearGridWidget *m_grid;
    QScrollArea *m_scrollArea = nullptr;
    QDate m_date;
    bool m_stale = true;

    // The marks of the last load: for which year and calendars, and per calendar.
    int m_marksYear = 0;
    QStringList m_marksCalendarIds;
    QHash<QString, CalendarMarks> m_marks;
    // Whether the next load must read the whole group, else which calendars' events changed.
    ReloadScope m_reloadScope;
};
