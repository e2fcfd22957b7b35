#pragma once

#include "app/icsimport.h"
#include "mainwindow/icsimportdialog.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class AppState;
class QThread;
class QWidget;

// The imports of .ics files that the window was asked for, run one at a time in the order asked:
// a first pass off the GUI thread counts the events, the chooser asks for the calendar, and a
// worker thread writes the events chunk by chunk on its own connection while the status bar
// says so; the report follows in the status bar, and one change notice for the calendar. What
// the import did not take as the file writes it (damaged events, events naming a time zone the
// file does not define, tasks) is told in a message after the report.
// Message boxes and the chooser are window-modal but do not block the caller. Destroying the
// queue stops a running import after its current chunk. GUI thread only.
class IcsImportQueue : public QObject
{
    Q_OBJECT

public:
    // `window` parents the chooser and the message boxes; `showStatus` shows a status-bar text
    // for a time in ms (0: until replaced).
    IcsImportQueue(AppState *state, QWidget *window, std::function<void(const QString &, int)> showStatus);
    ~IcsImportQueue() override;

    void enqueue(const QString &path);
    // The message an import of `path` will give because the file cannot be read, empty when it can.
    static QString openProblem(const QString &path);
    bool isIdle() const { return m_phase == Phase::Idle && m_waiting.isEmpty(); }

    // For tests: what is open now.
    IcsImportDialog *chooser() const { return m_chooser; }
    QMessageBox *messageBox() const { return m_messageBox; }

signals:
    // One file's import is over, whatever its outcome.
    void importFinished(const QString &path);

private:
    enum class Phase { Idle, Surveying, Choosing, Writing, Telling };

    void startNext();
    void surveyed();
    void chooseCalendar();
    void startWriting(const QString &calendarId, const QString &calendarLabel);
    void written(const QString &calendarId, const QString &calendarLabel);
    // What the survey left out: the damaged events, with the line of the first, and the rest of
    // their series.
    static QString damageReport(const IcsFileSurvey &survey, const QString &fileName);
    // The events whose start names a zone the file does not define, by how they were read; each
    // start on the machine's clock in the clock pattern `timePattern`, named by its pass where
    // that clock shows it twice.
    static QString zoneReport(const IcsUndefinedZones &zones, const QString &fileName, const QString &timePattern);
    // The tasks of the file, which an import of events leaves out.
    static QString taskReport(int tasks, const QString &fileName);
    void tell(bool warning, const QString &title, const QString &text);
    void finishCurrent();
    void runInThread(std::function<void()> work, std::function<void()> done);

    AppState *m_state;
    QPointer<QWidget> m_window;
    std::function<void(const QString &, int)> m_showStatus;
    QStringList m_waiting;
    QString m_path;
    Phase m_phase = Phase::Idle;
    std::shared_ptr<IcsFileSurvey> m_survey;
    std::shared_ptr<IcsImportResult> m_result;
    std::shared_ptr<std::atomic_bool> m_stop;
    QThread *m_thread = nullptr;
    QPointer<IcsImportDialog> m_chooser;
    QPointer<QMessageBox> m_messageBox;
};
