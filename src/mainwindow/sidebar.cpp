#include "mainwindow/sidebar.h"

#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"

#include <QVBoxLayout>

Sidebar::Sidebar(AppState *state, QWidget *parent)
    : QWidget(parent)
    , appState(state)
    , miniMonth(new MiniMonthCalendar(state, this))
    , agenda(new AgendaListWidget(state, true, 30, QStringLiteral("ui/sidebarAgendaMode"), this))
{
    setObjectName(QStringLiteral("sidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(miniMonth, 0);
    layout->addWidget(agenda, 1);
}
