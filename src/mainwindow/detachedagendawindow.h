#pragma once

#include <QMainWindow>

class AgendaListWidget;
class MiniMonthCalendar;
class PreferencesRepository;
struct AgendaParts;

// The agenda in a window of its own: the mini month over a 30-day agenda that keeps its own
// show-empty-days choice. It reopens at the geometry it was closed with.
class DetachedAgendaWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The geometry is kept in the agenda parts' preferences.
    DetachedAgendaWindow(const AgendaParts &parts, QWidget *parent = nullptr);

    MiniMonthCalendar *miniMonth() const { return m_miniMonth; }
    AgendaListWidget *agenda() const { return m_agenda; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PreferencesRepository *m_preferences = nullptr;
    MiniMonthCalendar *m_miniMonth = nullptr;
    AgendaListWidget *m_agenda = nullptr;
};
