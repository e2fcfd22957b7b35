#pragma once

#include <QMainWindow>

class PreferencesRepository;
struct TaskPaneParts;
class RemindersPane;

// The reminders list in a window of its own, with a pane of its own. It reopens at the geometry it
// was closed with.
class DetachedRemindersWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The geometry is kept in the parts' preferences.
    DetachedRemindersWindow(const TaskPaneParts &parts, QWidget *parent = nullptr);

    RemindersPane *pane() const { return m_pane; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PreferencesRepository *m_preferences = nullptr;
    RemindersPane *m_pane = nullptr;
};
