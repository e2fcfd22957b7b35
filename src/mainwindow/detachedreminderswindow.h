#pragma once

#include <QMainWindow>

class AppState;
class RemindersPane;

// The reminders list in a window of its own, with a pane of its own. It reopens at the geometry it
// was closed with.
class DetachedRemindersWindow : public QMainWindow
{
    Q_OBJECT

public:
    DetachedRemindersWindow(AppState *state, QWidget *parent = nullptr);

    RemindersPane *pane() const { return m_pane; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState *appState = nullptr;
    RemindersPane *m_pane = nullptr;
};
