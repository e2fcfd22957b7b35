#pragma once

#include "views/viewactioncontext.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class AllDayStrip;
class OccurrenceSource;
class QScrollArea;
class QTimer;
class Selection;
class TimelineWidget;
class ViewSettings;

// One date of the active calendar group: the all-day strip over a scrolling 24-hour timeline.
// The view area gives it its date and asks it to scroll to the working hours. It reloads from the
// occurrence source on every change notice while shown; while hidden it only remembers that it
// is stale and reloads once when shown again. GUI thread only.
//
// It reads its occurrences and calendar list from the source, its hour height, working hours,
// density and clock from the settings (following their change signals, and writing the hour
// height when zoomed), and draws and sets the selected event through the selection; the actions
// go through the action context. The source and the settings are required; without a selection
// nothing is drawn selected. None of them is owned.
class DayView : public QWidget
{
    Q_OBJECT

public:
    DayView(OccurrenceSource *occurrences, ViewSettings *settings, Selection *selection,
            const ViewActionContext &actions, QWidget *parent = nullptr);
    ~DayView() override;

    // Shows `date`: reloads at once when shown, else when next shown. An equal date does nothing.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Scrolls to the working hours now, or at the viewport's next resize when it has no size yet.
    void requestInitialScroll();
    // Runs the occurrence pipeline for the shown date and hands the result to the timeline and strip.
    void reload();
    // Scrolls so the working day starts at the top; on today outside the working hours, so the
    // current time is a third down the viewport.
    void scrollToWorkingHours();

    // The actions on the timeline's and strip's gestures. A click opens the popover (an empty id
    // only clears the selection); the context menu edits, deletes or makes filters; a drag writes
    // the occurrence's new start or end (a series asks which occurrences change first).
    void showEventPopover(const QString &eventId, const QDateTime &occurrenceStart, const QRect &screenRect);
    void showEventContextMenu(const QString &eventId, const QDateTime &occurrenceStart, const QPoint &globalPos);
    void commitMove(const QString &eventId, const QDateTime &instanceStart, int minuteOffset);
    void commitResize(const QString &eventId, const QDateTime &instanceStart, int minuteDelta);
    // Opens the new-event form at `time` on the shown date for an hour; nothing without a calendar.
    void createEventAt(const QTime &time);

    // Where "now" comes from (today, the current-time line, the scroll); the system clock by default.
    void setClock(std::function<QDateTime()> clock);

    TimelineWidget *timeline() const { return m_timeline; }
    AllDayStrip *allDayStrip() const { return m_strip; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    bool isStale() const { return m_stale; }
    // The hidden count of the last load when it covered [from, to) and nothing changed since;
    // lets the view area reuse this view's load for the status bar's count.
    std::optional<int> hiddenCount(const QDateTime &from, const QDateTime &to) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A reload has handed its occurrences to the widgets.
    void reloaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadWhenSeen();
    void onWorkdayHoursChanged(int startHour, int endHour);
    QDateTime now() const;

    OccurrenceSource *m_occurrences;
    ViewSettings *m_settings;
    ViewActionContext m_actions;
    bool m_pendingScroll = true;
    int m_lastWorkdayStart = -1;
    AllDayStrip *m_strip = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TimelineWidget *m_timeline = nullptr;
    QDate m_date;
    bool m_stale = true;
    QDateTime m_loadedFrom;
    QDateTime m_loadedTo;
    int m_loadedHiddenCount = 0;
    std::function<QDateTime()> m_clock;
    QTimer *m_nowTimer = nullptr;
};
