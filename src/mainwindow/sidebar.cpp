/*
 * Gives the mini month and the agenda the same parts and stacks them in one column.
 */
#include "mainwindow/sidebar.h"

#include "views/agendalistwidget.h"
#include "views/minimonthcalendar.h"

#include <QVBoxLayout>

Sidebar::Sidebar(const AgendaParts &parts, QWidget *parent)
    : QWidget(parent)
    , miniMonth(new MiniMonthCalendar(parts.navigation, parts.occurrences, parts.actions.settings, this))
    , agenda(new AgendaListWidget(parts, true, 30, QStringLiteral("ui/sidebarAgendaMode"), this))
{
    setObjectName(QStringLiteral("sidebar"));
    // Never so narrow that the mini month's digits run together.
    setMinimumWidth(224);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // Stretch 0 against 1: extra height goes to the agenda, and the mini month keeps its own.
    layout->addWidget(miniMonth, 0);
    layout->addWidget(agenda, 1);
}
