#pragma once

#include <QMainWindow>

class AppState;
class TasksPane;

// The tasks list in a window of its own, with a pane of its own. It reopens at the geometry it
// was closed with.
class DetachedTasksWindow : public QMainWindow
{
    Q_OBJECT

public:
    DetachedTasksWindow(AppState *state, QWidget *parent = nullptr);

    TasksPane *pane() const { return m_pane; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState *appState = nullptr;
    TasksPane *m_pane = nullptr;
};
