#include "mainwindow/detachedreminderswindow.h"

#include "mainwindow/detachedgeometry.h"
#include "mainwindow/reminderspane.h"

#include <QCloseEvent>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedRemindersWindow/geometry");
}

DetachedRemindersWindow::DetachedRemindersWindow(const TaskPaneParts &parts, QWidget *parent)
    : QMainWindow(parent)
    , m_preferences(parts.preferences)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Reminders — Velmora Calendar"));
    resize(360, 720);
    m_pane = new RemindersPane(parts, this);
    setCentralWidget(m_pane);
    restoreDetachedGeometry(this, m_preferences, geometryKey);
}

void DetachedRemindersWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, m_preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
