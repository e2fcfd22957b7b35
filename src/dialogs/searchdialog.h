#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

struct Calendar;
class CalendarRepository;
class EventRepository;
class EventSearch;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class ViewSettings;

// What the search dialog reads through. Nothing is owned; everything must outlive the dialog.
struct SearchDialogParts
{
    // Runs the searches off the GUI thread.
    EventSearch *search = nullptr;
    // The rows as stored, read again when a result is opened (one deleted meanwhile opens nothing).
    EventRepository *events = nullptr;
    CalendarRepository *calendars = nullptr;
    // The user's clock for the result times; without it the 12-hour clock.
    ViewSettings *settings = nullptr;
    // Shows an event's details next to an anchor in global coordinates; empty: nothing is shown.
    std::function<void(const Event &event, const QRect &anchor, QWidget *parent)> showEventDetails;
    // The current time the ranges count from; empty: the system clock.
    std::function<QDateTime()> now;
};

// "Search": finds stored events by a piece of their title, location or notes, within a range of
// start times (a series by its occurrences, shown at its next one in the range) and the ticked
// calendars (both part of the query, before its limit of 300), 200 ms
// after the last change. A click shows the event's details; activating a row emits
// `eventActivated` and closes the dialog. Stale answers are dropped. GUI thread only.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    SearchDialog(const SearchDialogParts &parts, QWidget *parent = nullptr);
    ~SearchDialog() override;

    // The range presets of the range combo, its item data.
    enum class Range { AllTime = 0, Past30Days = 1, Past90Days = 2, Next30Days = 3, Next12Months = 4 };

    static constexpr int resultLimit = 300;

signals:
    // A series' row gives the start of the occurrence it shows; other rows a null time.
    void eventActivated(const QString &eventId, const QDateTime &occurrenceStart);

private:
    void runSearch();
    void showResults(int serial, const QList<Event> &events);
    // Adds the next rows of the answer being shown; the rest follow after other events.
    void addResultRows();
    // `icons` keeps the calendar dots of one answer by colour: its rows share them.
    QListWidgetItem *buildResultItem(const Event &event, const QHash<QString, Calendar> &calendars,
                                     QHash<QString, QIcon> &icons) const;
    void showEventPopover(QListWidgetItem *item);
    void activate(QListWidgetItem *item);
    QDateTime now() const;

    SearchDialogParts m_parts;
    QSet<QString> m_tickedCalendarIds;
    QTimer *m_debounce = nullptr;
    int m_awaitedSerial = 0;
    // The answer whose rows are being added.
    struct ShownAnswer;
    std::unique_ptr<ShownAnswer> m_shown;

    QLineEdit *m_searchField = nullptr;
    QComboBox *m_rangeCombo = nullptr;
    QListWidget *m_calendarList = nullptr;
    QListWidget *m_resultList = nullptr;
    QLabel *m_statusLabel = nullptr;
};
