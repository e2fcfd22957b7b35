#pragma once

#include "model/viewmode.h"
#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AllDayStrip;
struct LoadRange;
class Navigation;
class OccurrenceSource;
class QLabel;
class QScrollArea;
class QTimer;
class Selection;
class TimelineWidget;
class ViewSettings;
class WeekViewHeader;
namespace Weather {
class Service;
}

// Several consecutive dates side by side: a header of day labels, the all-day strip and a
// scrolling 24-hour timeline with one column per date. In week mode it shows the week holding its
// date, from the user's first day of the week; in days mode the week horizon's number of dates
// (at least 2) from its date. The view area gives it its date and asks it to scroll to the working
// hours. It reloads from the occurrence source on every change notice while shown; while hidden it
// only remembers that it is stale and reloads once when shown again. It answers the timeline's
// gestures: selection, editor, new event, move and resize with undo, context menu. GUI thread only.
//
// It reads its occurrences and calendar list from the source; its hour height, working hours,
// density, clock and first day of the week from the settings (following their change signals, and
// writing the hour height when zoomed); the horizon of days mode from the navigation; the header's
// forecasts from the weather service; it draws and sets the selected event through the selection.
// The actions go through the action context. The source and the settings are required, the
// navigation in days mode; without a selection nothing is drawn selected, without a weather
// service the header shows no forecast. None of them is owned.
class WeekView : public QWidget
{
    Q_OBJECT

public:
    WeekView(Navigation *navigation, OccurrenceSource *occurrences, ViewSettings *settings, Selection *selection,
             Weather::Service *weather, const ViewActionContext &actions, bool weekMode, QWidget *parent = nullptr);
    ~WeekView() override;

    bool isWeekMode() const { return m_weekMode; }
    // Shows the range around `date`: reloads at once when shown, else when next shown. An equal
    // date does nothing.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // The first shown date and the number of shown dates.
    QDate startDate() const;
    // The first day shown when the date is `date`.
    QDate startDateFor(const QDate &date) const;
    // The dates likely shown next (see `CalendarPage::expectDates`): their ranges are loaded ahead,
    // and their timeline is laid out from the event loop once they are.
    void expectDates(const QList<QDate> &dates);
    int dayCount() const;
    // Scrolls to the working hours now, or at the viewport's next resize when it has no size yet.
    void requestInitialScroll();
    // Runs the occurrence pipeline for the shown range and hands the result to the timeline and strip.
    void reload();
    // Makes one label per shown date, today's in bold.
    void rebuildHeader();
    // The hidden count of the last load when it covered [from, to) and nothing changed since;
    // lets the view area reuse this view's load for the status bar's count.
    std::optional<int> hiddenCount(const QDateTime &from, const QDateTime &to) const;
    // Scrolls so the working day starts at the top; with today shown and the current time outside
    // the working hours, so the current time is a third down the viewport.
    void scrollToWorkingHours();

    // Writes a dragged move or end change of the occurrence starting at `instanceStart`.
    void commitMove(const QString &eventId, const QDateTime &instanceStart, int dayDelta, int minuteOffset);
    void commitResize(const QString &eventId, const QDateTime &instanceStart, int minuteDelta);
    // Opens the new-event form at `time` on `date` for an hour; nothing without a calendar.
    void createEventAt(const QDate &date, const QTime &time);
    void showEventContextMenu(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    // Selects the event (an empty id clears the selection) and opens its popover.
    void showEventPopover(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);

    // Where "now" comes from (today, the current-time line, the scroll); the system clock by default.
    void setClock(std::function<QDateTime()> clock);
    // Checks the date and moves today's label and column on when it has changed; run every 60 s.
    void onMinuteTimer();

    TimelineWidget *timeline() const { return m_timeline; }
    AllDayStrip *allDayStrip() const { return m_strip; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    const QList<QLabel *> &headerLabels() const;
    bool isStale() const { return m_stale; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The day headings wrap in narrow columns, and the view's own layout gives them the height
    // that takes; the view tells the layouts above it a plain height, so they never work out a
    // height for every width of it (and of every other page) on each relayout of the window, as
    // a date change causes.
    bool hasHeightForWidth() const override { return false; }

signals:
    // A reload has handed its occurrences to the widgets.
    void reloaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadWhenSeen();
    // Lays out the timeline of the likely dates the range, loaded ahead, is for.
    void prepareLayout(const LoadRange &range);
    void onWorkdayHoursChanged(int startHour, int endHour);
    void onRangeSettingChanged();
    ViewMode viewMode() const;
    QDateTime now() const;

    Navigation *m_navigation;
    OccurrenceSource *m_occurrences;
    ViewSettings *m_settings;
    Weather::Service *m_weather;
    ViewActionContext m_actions;
    bool m_weekMode;
    bool m_pendingScroll = true;
    int m_lastWorkdayStart = -1;
    WeekViewHeader *m_header = nullptr;
    QDate m_headerToday;  // the date today's label was made for
    AllDayStrip *m_strip = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TimelineWidget *m_timeline = nullptr;
    QDate m_date;
    QList<QDate> m_likelyDates;
    bool m_stale = true;
    QDateTime m_loadedFrom;
    QDateTime m_loadedTo;
    int m_loadedHiddenCount = 0;
    std::function<QDateTime()> m_clock;
    QTimer *m_minuteTimer = nullptr;
};
