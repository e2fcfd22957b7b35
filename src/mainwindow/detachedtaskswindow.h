#pragma once

#include <QMainWindow>

class PreferencesRepository;
struct TaskPaneParts;
class TasksPane;

// The tasks list in a window of its own, with a pane of its own. It reopens at the geometry it
// was closed with.
class DetachedTasksWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The geometry is kept in the parts' preferences.
    DetachedTasksWindow(const TaskPaneParts &parts, QWidget *parent = nullptr);

    TasksPane *pane() const { return m_pane; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PreferencesRepository *m_preferences = nullptr;
    TasksPane *m_pane = nullptr;
};
