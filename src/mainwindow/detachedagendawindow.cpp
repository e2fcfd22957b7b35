#include "mainwindow/detachedagendawindow.h"

#include "mainwindow/detachedgeometry.h"
#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
const QString geometryKey = QStringLiteral("ui/detachedAgendaWindow/geometry");
}

DetachedAgendaWindow::DetachedAgendaWindow(const AgendaParts &parts, QWidget *parent)
    : QMainWindow(parent)
    , m_preferences(parts.preferences)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Agenda — Velmora Calendar"));
    resize(380, 720);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    m_miniMonth = new MiniMonthCalendar(parts.navigation, parts.occurrences, parts.actions.settings, central);
    layout->addWidget(m_miniMonth, 0);
    m_agenda = new AgendaListWidget(parts, true, 30, QStringLiteral("ui/detachedAgendaMode"), central);
    layout->addWidget(m_agenda, 1);
    setCentralWidget(central);

    restoreDetachedGeometry(this, m_preferences, geometryKey);
}

void DetachedAgendaWindow::closeEvent(QCloseEvent *event)
{
    saveDetachedGeometry(this, m_preferences, geometryKey);
    QMainWindow::closeEvent(event);
    event->accept();
}
