#pragma once

#include "views/calendarpage.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ActiveGroup;
class ElidingLabel;
class QMessageBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class ViewRepository;

// Builds the page of one mode; the view area calls it once per mode, in page order, while it is
// being built.
using CalendarPageFactory =
    std::function<CalendarPage(ViewMode mode, const CalendarPageParts &parts, ViewArea *area)>;

// What the view area is built over. Besides building the pages over them, the view area reads the
// pages' navigation (required), source, settings and weather service itself; the calendar groups
// and the active one (required) fill its group menu. `makePage` builds the pages; empty:
// `makeCalendarPage`. None of the parts is owned; all must outlive the view area.
struct ViewAreaParts
{
    CalendarPageParts pages;
    ViewRepository *views = nullptr;
    ActiveGroup *activeGroup = nullptr;
    CalendarPageFactory makePage;
};

// The calendar part of the main window: a header with the navigation buttons, the title of the
// shown period, the calendar-group menu and the view switcher, above one page per view mode.
// Its buttons and horizontal wheel gestures only change the navigation and the active group (the
// window's actions hold its keys and call `setView` and `navigate`); it follows their signals
// back, hands the date to the pages and is the one publisher of the filter hidden count of the
// shown range, which it works out once the shown page has reloaded (from the page's own load
// when it covers the range). GUI thread only.
class ViewArea : public QWidget
{
    Q_OBJECT

public:
    // The weather label of a date in a unit ("F" or "C"); empty when there is none.
    using ForecastLabel = std::function<QString(const QDate &date, const QString &unit)>;

    // The modes in page order: day, week, days, grid, month, year.
    static const QList<ViewMode> modes;

    explicit ViewArea(const ViewAreaParts &parts, QWidget *parent = nullptr);
    ~ViewArea() override;

    // Shows the page of a mode and records it in the navigation.
    void setView(ViewMode mode);
    // Moves the current date one period forward (+1) or back (−1) in the current mode.
    void navigate(int step);
    // Recomputes the title (and, in the days mode, the span chip).
    void updateTitle();
    // "  ·  " and the date's weather label, or nothing.
    QString weatherSuffix(const QDate &date) const;
    // Works out the number of occurrences the filter rules hide in the shown range, and announces
    // it when it changed.
    void reloadHiddenCount();
    // That number as last worked out; -1 before the first time.
    int hiddenCount() const { return m_hiddenCount; }
    // Recomputes the calendar-group button and its menu. Adding and editing a group are offered
    // only while the forms port has the group form.
    void rebuildGroupMenu();
    // Asks (through the forms port) before soft-deleting a calendar group; warns when the
    // delete fails, and then keeps the active group.
    void confirmDeleteGroup(const QString &id, const QString &name);
    void onCurrentDateChanged(const QDate &date);
    // Shows today (the date the today seam gives), keeping the mode.
    void showToday();
    // Opens a day in the day view (a page's day activation).
    void showDay(const QDate &date);
    // Run every 60 s: retitles when the day changed since the last title.
    void checkToday();

    ViewMode mode() const { return m_mode; }
    QWidget *page(ViewMode mode) const;
    QWidget *currentPage() const;

    // Weather for the day title; by default the parts' weather service, when there is one.
    void setForecastLabel(ForecastLabel label);
    // Seams for tests: the keyboard modifiers `navigate` reads, today's date, and the modal run
    // of the warning box.
    void setKeyboardModifiers(std::function<Qt::KeyboardModifiers()> modifiers);
    void setToday(std::function<QDate()> today);
    void setWarningRunner(std::function<void(QMessageBox &box)> run);

signals:
    void hiddenCountChanged(int count);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    // The header's texts in the current language; the span chip keeps the room of its widest.
    void retranslateHeader();
    // The span chip's colours and width, from the current theme and font.
    void styleHorizonChip();
    // The span chip as wide as its widest text in the current language and font, kept shown.
    void fitHorizonChip();
    void buildPages();
    void connectState();
    // A change notice of the source: the shown page reloads on it and says when it is done, which
    // publishes the hidden count; a page that does not reload now publishes it at once.
    void onOccurrencesChanged();
    void publishHiddenCount(int count);
    // Shows the mode's page and buttons; true when the mode changed.
    bool applyMode(ViewMode mode);
    int pageIndex(ViewMode mode) const;
    QDate today() const;
    // The date `navigate(step)` goes to (a day at a time in the days and grid modes when
    // `controlHeld`).
    QDate steppedDate(int step, bool controlHeld) const;
    // Tells the navigation and the shown page the dates a step either way or Today shows next.
    void updateLikelyDates();

    ViewAreaParts m_parts;
    Navigation *m_navigation;
    QList<QToolButton *> m_viewButtons;  // in the order of `modes`
    QToolButton *m_previousButton = nullptr;
    QToolButton *m_todayButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_groupButton = nullptr;
    QToolButton *m_horizonChip = nullptr;
    ElidingLabel *m_titleLabel = nullptr;
    int wheelAccumulator = 0;
    int m_hiddenCount = -1;
    QStackedWidget *m_stack = nullptr;
    QList<CalendarPage> m_pages;  // in the order of `modes`
    ViewMode m_mode = ViewMode::Week;
    QDate m_titleToday;
    QTimer *m_todayTimer = nullptr;

    ForecastLabel m_forecastLabel;
    std::function<Qt::KeyboardModifiers()> m_keyboardModifiers;
    std::function<QDate()> m_today;
    std::function<void(QMessageBox &box)> m_runWarning;
};
