#include "mainwindow/detachedreminderswindow.h"

#include "app/appstate.h"
#include "mainwindow/detachedgeometry.h"
#include "mainwindow/reminderspane.h"

#include <QCloseEvent>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedRemindersWindow/geometry");
}

DetachedRemindersWindow::DetachedRemindersWindow(AppState *state, QWidget *parent)
    : QMainWindow(parent)
    , appState(state)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Reminders — Velmora Calendar"));
    resize(360, 720);
    m_pane = new RemindersPane(appState, this);
    setCentralWidget(m_pane);
    restoreDetachedGeometry(this, appState->preferences, geometryKey);
}

void DetachedRemindersWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, appState->preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
