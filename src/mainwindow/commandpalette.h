#pragma once

#include "model/event.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class AppState;
class EventSearch;
class MainWindow;
class QLineEdit;
class QListWidget;
class QTimer;

// The keyboard popup over the main window: a typed command (goto a date, view a mode or group,
// new and an event description, …) or a few letters of an event's title. Commands are listed
// first, then up to 15 matching events (the coming ones first, then the most recent past ones; a
// series at its next occurrence); Enter runs the command or opens the event's day. The
// event search runs on a worker connection once typing pauses for 150 ms, and an answer for an
// older text is dropped. Enter while a search is still due and no command is listed opens the
// first event once the worker's answer is listed, without holding the window. GUI thread only.
class CommandPalette : public QFrame
{
    Q_OBJECT

public:
    struct Command
    {
        QString name;        // the word typed to run it
        QString usage;       // shown in the list
        QString description; // shown in the list
        // Runs with the text after the name; true hides the palette, false keeps it open.
        std::function<bool(const QString &args)> run;
        // Whether the command is offered now; empty: always.
        std::function<bool()> available;
    };

    // Item data roles of the result list.
    static constexpr int NameOrIdRole = Qt::UserRole;      // command name, or event id
    static constexpr int IsEventRole = Qt::UserRole + 1;   // true for event items
    static constexpr int OccurrenceStartRole = Qt::UserRole + 2;  // a series' item: the start it shows

    // `window` may be null: then the sync and test-notification commands do nothing.
    CommandPalette(AppState *state, MainWindow *window, QWidget *parent = nullptr);
    ~CommandPalette() override;

    // Starts from an empty input, placed over the main window, and takes the keyboard focus.
    void showPalette();

    // For tests and benchmarks.
    QLineEdit *inputField() const { return input; }
    QListWidget *resultList() const { return results; }
    // A search waits for the pause in typing or for its answer.
    bool isSearchDue() const { return searchDue || awaitedSerial != 0; }
    // Commands by name in table order.
    QStringList commandNames() const;

signals:
    // An event search's answer was listed (tests and benchmarks wait on it).
    void eventsListed();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void refreshResults(const QString &text);
    void activateCurrent();

private:
    // The texts in the current language: the input's hint and the listed commands.
    void retranslate();
    void buildCommands();
    // Lists the commands on offer whose name holds the first word of `text` (all for none).
    void listCommands(const QString &text);
    void startSearch();
    void onFound(int serial, const QString &text, const QList<Event> &events);
    void listEvents(const QList<Event> &events);
    QString eventItemText(const Event &event) const;
    bool runView(const QString &args);
    bool openEvent(const QString &eventId, const QDateTime &occurrenceStart);

    AppState *appState;
    MainWindow *mainWindow;
    QLineEdit *input = nullptr;
    QListWidget *results = nullptr;
    QList<Command> commands;

    EventSearch *search = nullptr; // made on the first search
    QTimer *searchTimer = nullptr;
    QString searchText;   // the trimmed text the due or awaited search is for
    bool searchDue = false;
    int awaitedSerial = 0;
    bool activateWhenListed = false;  // Enter came while the events for searchText were due
};
