#pragma once

#include "mainwindow/taskspanerow.h"
#include "model/task.h"
#include "storage/calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The reminder items (tasks of type "reminder") of the visible calendars of the active calendar
// group: open ones in the sections "Overdue", "Today", "Upcoming" and "No date", or, with the
// "Completed" toggle, the completed ones latest first with a "Clear" for all of them. Rebuilt
// 120 ms after the last change notice and at local midnight; handlers take task ids and read the
// item again. GUI thread only.
class RemindersPane : public QWidget
{
    Q_OBJECT

public:
    RemindersPane(const TaskPaneParts &parts, QWidget *parent = nullptr);
    ~RemindersPane() override;

    // Rebuilds the list now.
    void reload();
    void setShowCompleted(bool on);
    bool showCompleted() const { return m_showCompleted; }
    // Asks once, then deletes every completed reminder of the shown calendars in one batch.
    void clearCompleted();
    void showReminderMenu(const QString &taskId, const QPoint &globalPos);
    // The shown calendars' reminders: completed ones, or open ones (neither completed nor
    // cancelled), calendar by calendar.
    QList<Task> collectReminders(bool completedOnly) const;

    // The clock the sections read today from; the system clock by default.
    void setClock(std::function<QDateTime()> clock);

    // For tests and tools: the sections of the last reload with their items' titles in order.
    struct Section
    {
        QString title;
        QStringList titles;
    };
    const QList<Section> &sections() const { return m_sections; }
    QList<TasksPaneRow *> rows() const;
    QWidget *emptyStateWidget() const { return m_emptyState; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QPushButton *clearButton() const { return m_clearButton; }
    QToolButton *completedToggle() const { return m_completedToggle; }

    // The layout's hint, with the empty state as tall as its texts wrap at the pane's width.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The header's, the empty state's and the footer's texts in the current language.
    void retranslate();
    void scheduleReload();
    QList<Task> collectReminders(bool completedOnly, const QList<Calendar> &calendars) const;
    void addSection(const QString &title, const QList<Task> &reminders, const QHash<QString, QString> &colors);
    void selectRow(const QString &taskId, const QRect &screenRect);
    void activateRow(const QString &taskId);
    void newReminder();
    void armMidnightTimer();

    TaskPaneParts m_parts;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_emptyState = nullptr;
    QScrollArea *m_emptyScroll = nullptr;  // holds the empty state, so a short pane scrolls it
    QToolButton *m_completedToggle = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_newButton = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QTimer *m_reloadTimer = nullptr;
    QTimer *m_midnightTimer = nullptr;
    std::function<QDateTime()> m_clock;
    bool m_showCompleted = false;
    bool m_stale = false;
    TaskRowContext m_rowContext;
    QList<Section> m_sections;
};
