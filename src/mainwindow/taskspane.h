#pragma once

#include "mainwindow/taskspanerow.h"
#include "model/task.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The to-do list of the visible calendars of the active calendar group (reminders excluded) as a
// sub-task tree, in one list or under a header per calendar, with a due-date filter and display
// options kept in the preferences. Rows are rebuilt on every reload (120 ms after the last change
// notice, at local midnight, and when an option changes); the first screen is built at once, the
// rest as the list is scrolled towards it. Handlers take task ids and read the task again.
// Drops between rows reorder siblings or make subtasks. GUI thread only.
class TasksPane : public QWidget
{
    Q_OBJECT

public:
    enum Filter { AllTasks = 0, DueToday = 1, DueThisWeek = 2, Overdue = 3 };

    TasksPane(const TaskPaneParts &parts, QWidget *parent = nullptr);
    ~TasksPane() override;

    // Rebuilds the list now (a drag from one of its rows holds it until the drag ends).
    void reload();

    void setFilter(int filter);
    void setGroupByCalendar(bool on);
    void setHideCompleted(bool on);
    void setShowNotes(bool on);
    void setShowCategories(bool on);

    int filter() const { return m_filter; }
    bool groupByCalendar() const { return m_groupByCalendar; }
    bool hideCompleted() const { return m_hideCompleted; }
    bool showNotes() const { return m_showNotes; }
    bool showCategories() const { return m_showCategories; }
    const QSet<QString> &keptCompleted() const { return m_keptCompleted; }

    // True when the task is listed under the current filter and options, counting from `today`.
    bool passesFilter(const Task &task, const QDate &today) const;
    // The pane order: open before completed, priority (unset last), due date, then title.
    static bool lessThan(const Task &a, const Task &b);

    // The row handlers; each reads the task again by its id or uid.
    void showTaskMenu(const QString &taskId, const QPoint &globalPos);
    void handleRowDrop(const QString &sourceUid, const QString &targetUid, TasksPaneRow::DropZone zone);
    std::optional<Task> findTaskByUid(const QString &uid) const;

    // The clock the pane reads today from; the system clock by default.
    void setClock(std::function<QDateTime()> clock);

    // For tests and tools: every row of the last reload (builds those still waiting), the headers'
    // texts in order, and the widgets shown.
    QList<TasksPaneRow *> rows();
    QStringList headerTexts() const;
    int plannedRowCount() const { return m_rowCount; }
    int builtItemCount() const { return m_built; }
    int plannedItemCount() const { return int(m_items.size()); }
    QWidget *emptyStateWidget() const { return m_emptyState; }
    QLabel *emptyTitleLabel() const { return m_emptyTitle; }
    QLabel *emptyTextLabel() const { return m_emptyText; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QPushButton *newTaskButton() const { return m_newTaskButton; }
    QToolButton *filterButton() const { return m_filterButton; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Item
    {
        bool isHeader = false;
        QString headerText;
        QString colorText;
        int count = 0;
        Task task;
        int depth = 0;
    };

    // The header's, the filter menu's and the footer's texts in the current language.
    void retranslate();
    void scheduleReload();
    void rebuild();
    void buildItems(int count);
    void buildNearViewport();
    QWidget *makeItemWidget(const Item &item);
    QWidget *makeGroupHeader(const QString &text, const QString &colorText, int count);
    void clearList();
    void updateEmptyState();
    void selectRow(const QString &taskId, const QRect &screenRect);
    void activateRow(const QString &taskId);
    void newTask();
    void armMidnightTimer();
    bool writeTask(const Task &task);

    TaskPaneParts m_parts;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QToolButton *m_filterButton = nullptr;
    QList<QAction *> m_filterActions;
    QList<QAction *> m_optionActions; // group by calendar, hide completed, show notes, categories
    QLabel *m_title = nullptr;
    QPushButton *m_newTaskButton = nullptr;
    QTimer *m_reloadTimer = nullptr;
    QTimer *m_midnightTimer = nullptr;
    std::function<QDateTime()> m_clock;

    int m_filter = AllTasks;
    bool m_hideCompleted = false;
    bool m_groupByCalendar = true;
    bool m_showNotes = false;
    bool m_showCategories = false;
    QSet<QString> m_keptCompleted;

    std::vector<Item> m_items;
    TaskRowContext m_rowContext;
    int m_built = 0;
    int m_rowCount = 0;
    bool m_stale = false;
    bool m_dragging = false;
    bool m_reloadAfterDrag = false;
};
