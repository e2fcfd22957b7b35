/*
 * Triggers the Window menu's actions and checks the separate top-level windows they open. Two
 * cases build the application through a WindowFixture and find the opened windows by type among
 * Qt's top-level widgets, as the actions hand back no pointer. Closed windows are deleted through
 * the event queue, so pending deletes are flushed before windows are counted again. The last case
 * needs no main window: it writes a geometry into the preferences and constructs one window on
 * them.
 */
#include "mainwindow/detachedagendawindow.h"
#include "mainwindow/detachedreminderswindow.h"
#include "mainwindow/detachedtaskswindow.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/windowactions.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowfixture.h"
#include "storage/preferencesrepository.h"
#include "support/sessionparts.h"
#include "support/testmain.h"
#include "taskspanetestdata.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace {

// Hidden windows count too, and so does a closed window whose deferred delete has not run yet, so
// a count after close() means something only once flushDeletes() has been called.
template <typename Window>
QList<Window *> openWindows()
{
    QList<Window *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget))
            found.append(window);
    }
    return found;
}

} // namespace

class TestDetachedWindows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Runs after failed cases too, since a failed check returns at once. Assigning a new
        // fixture builds it before the old one is destroyed, so without this reset the next case
        // would start beside the old windows.
        fixture.reset();
        flushDeletes();
    }

    void windowMenuAndPanes()
    {
        fixture = std::make_unique<WindowFixture>();
        MainWindow *window = fixture->open();
        QVERIFY(qobject_cast<TasksPane *>(window->tasksPaneWidget()));
        QVERIFY(qobject_cast<RemindersPane *>(window->remindersPaneWidget()));
        QMenu *windowMenu = nullptr;
        for (QAction *action : window->menuBar()->actions()) {
            if (action->text() == QStringLiteral("&Window"))
                windowMenu = action->menu();
        }
        QVERIFY(windowMenu);
        QStringList texts;
        for (QAction *action : windowMenu->actions())
            texts.append(action->text());
        // Compares the whole list, so the order, the mnemonics and the number of entries count; a
        // separator would show up as an extra empty text.
        QCOMPARE(texts, QStringList({QStringLiteral("Detached &Agenda Window"), QStringLiteral("Detached &Tasks Window"),
                                     QStringLiteral("Detached &Reminders Window")}));
    }

    // One window per kind; a closed one reopens at the geometry it was closed with.
    void oneOfEachKindAndGeometryKept()
    {
        fixture = std::make_unique<WindowFixture>();
        MainWindow *window = fixture->open();
        WindowActions *actions = window->actions();
        actions->detachedTasksWindow->trigger();
        actions->detachedTasksWindow->trigger();
        actions->detachedRemindersWindow->trigger();
        actions->detachedAgendaWindow->trigger();
        QCOMPARE(openWindows<DetachedTasksWindow>().size(), 1);
        QCOMPARE(openWindows<DetachedRemindersWindow>().size(), 1);
        QCOMPARE(openWindows<DetachedAgendaWindow>().size(), 1);
        DetachedTasksWindow *tasks = openWindows<DetachedTasksWindow>().first();
        QCOMPARE(tasks->windowTitle(), QStringLiteral("Tasks — Velmora Calendar"));
        // With this attribute close() leads to deletion, so the pointer is dead after the flush
        // below and the reopened window is a new object.
        QVERIFY(tasks->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(tasks->pane() != window->tasksPaneWidget());

        tasks->setGeometry(QRect(140, 120, 420, 510));
        // Read back rather than reusing the requested rectangle: a minimum size or the platform
        // may adjust the request, and the reopened window has to match what was in effect.
        const QRect moved = tasks->geometry();
        QVERIFY(tasks->close());
        flushDeletes();
        QVERIFY(openWindows<DetachedTasksWindow>().isEmpty());

        actions->detachedTasksWindow->trigger();
        DetachedTasksWindow *reopened = openWindows<DetachedTasksWindow>().first();
        QCOMPARE(reopened->geometry().size(), moved.size());
        QCOMPARE(reopened->geometry(), moved);

        // Closing the main window's owner closes the detached windows with it.
        fixture.reset();
        flushDeletes();
        QVERIFY(openWindows<DetachedTasksWindow>().isEmpty());
        QVERIFY(openWindows<DetachedAgendaWindow>().isEmpty());
    }

    void unusableStoredGeometryKeepsInitialSize_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("not Base64 of a geometry") << QStringLiteral("!!not-a-geometry!!");
    }

    void unusableStoredGeometryKeepsInitialSize()
    {
        QFETCH(QString, stored);
        StateFixture folder;
        AppState *state = folder.open();
        // The value has to be stored before the construction, because the size is compared
        // straight after it, with no show() or event loop in between.
        state->preferences->set(QStringLiteral("ui/detachedRemindersWindow/geometry"), stored);
        DetachedRemindersWindow window(SessionParts::taskPane(state));
        QCOMPARE(window.size(), QSize(360, 720));
    }

private:
    std::unique_ptr<WindowFixture> fixture;
};

CALENDAR_TEST_MAIN(TestDetachedWindows)
#include "tst_detachedwindows.moc"
