#pragma once

#include "views/calendarpage.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class OccurrenceSource;

// A blank page that stands in for a calendar view not built yet. It keeps the views' loading
// rules, so the view area's work is the same as with the real view: it loads the days its view
// would show through the occurrence source, only while shown, once per date or data change;
// while hidden it stores the date and reloads once when shown. GUI thread only; the source is
// not owned and must outlive it.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    // The days shown for a date.
    using SpanOf = std::function<DaySpan(const QDate &date)>;

    PlaceholderPage(OccurrenceSource *source, SpanOf spanOf, QWidget *parent = nullptr);

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    DaySpan span() const { return m_spanOf(m_date); }
    // What the page shows changed (data, first day of the week, span): reloads now when shown,
    // else on the next show.
    void refresh();
    // The hidden count of the last load when it is current and covered [from, to).
    std::optional<int> hiddenCount(const QDateTime &from, const QDateTime &to) const;
    // Loads run so far.
    int loadCount() const { return m_loadCount; }

    // The page as the view area uses it.
    CalendarPage asPage();

signals:
    // The user opened a day (the month, year and week-grid views emit this).
    void dayActivated(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();

    OccurrenceSource *m_source;
    SpanOf m_spanOf;
    QDate m_date = QDate::currentDate();
    bool m_isStale = true;
    QDateTime m_loadedFrom;
    QDateTime m_loadedTo;
    int m_loadedHiddenCount = 0;
    int m_loadCount = 0;
};
