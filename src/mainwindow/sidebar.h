#pragma once

#include <QWidget>

class AgendaListWidget;
class MiniMonthCalendar;
struct AgendaParts;

// The main window's left column: the mini month above a 30-day agenda. The widgets load and
// reload their data themselves; hiding the sidebar keeps them alive and loaded.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    explicit Sidebar(const AgendaParts &parts, QWidget *parent = nullptr);

    MiniMonthCalendar *const miniMonth;
    // Keeps its show-empty-days choice under "ui/sidebarAgendaMode".
    AgendaListWidget *const agenda;
};
