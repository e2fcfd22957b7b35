#include "mainwindow/detachedtaskswindow.h"

#include "app/appstate.h"
#include "mainwindow/detachedgeometry.h"
#include "mainwindow/taskspane.h"

#include <QCloseEvent>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedTasksWindow/geometry");
}

DetachedTasksWindow::DetachedTasksWindow(AppState *state, QWidget *parent)
    : QMainWindow(parent)
    , appState(state)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Tasks — Velmora Calendar"));
    resize(360, 720);
    m_pane = new TasksPane(appState, this);
    setCentralWidget(m_pane);
    restoreDetachedGeometry(this, appState->preferences, geometryKey);
}

void DetachedTasksWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, appState->preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
