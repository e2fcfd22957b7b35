#include "mainwindow/detachedagendawindow.h"

#include "app/appstate.h"
#include "mainwindow/detachedgeometry.h"
#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedAgendaWindow/geometry");
}

DetachedAgendaWindow::DetachedAgendaWindow(AppState *state, QWidget *parent)
    : QMainWindow(parent)
    , appState(state)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Agenda — Velmora Calendar"));
    resize(380, 720);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    m_miniMonth = new MiniMonthCalendar(appState, central);
    layout->addWidget(m_miniMonth, 0);
    m_agenda = new AgendaListWidget(appState, true, 30, QStringLiteral("ui/detachedAgendaMode"), central);
    layout->addWidget(m_agenda, 1);
    setCentralWidget(central);

    restoreDetachedGeometry(this, appState->preferences, geometryKey);
}

void DetachedAgendaWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, appState->preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
