#include "mainwindow/detachedtaskswindow.h"

#include "mainwindow/detachedgeometry.h"
#include "mainwindow/taskspane.h"

#include <QCloseEvent>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedTasksWindow/geometry");
}

DetachedTasksWindow::DetachedTasksWindow(const TaskPaneParts &parts, QWidget *parent)
    : QMainWindow(parent)
    , m_preferences(parts.preferences)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Tasks — Velmora Calendar"));
    resize(360, 720);
    m_pane = new TasksPane(parts, this);
    setCentralWidget(m_pane);
    restoreDetachedGeometry(this, m_preferences, geometryKey);
}

void DetachedTasksWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, m_preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
