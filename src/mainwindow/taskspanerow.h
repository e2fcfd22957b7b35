#pragma once

#include "model/task.h"
#include "views/viewactioncontext.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

class ActiveGroup;
class CalendarChanges;
class OccurrenceSource;
class PreferencesRepository;
class QLabel;
class QMimeData;
class SyncCoordinator;
class ThemeManager;
class ViewRepository;

// What the tasks and reminders panes read and write through. Nothing is owned; every member
// must outlive the panes given it.
struct TaskPaneParts
{
    // The writer of task changes, the tasks, calendars and accounts read through it, and the
    // task popovers' context; its writer must be set.
    ViewActionContext actions;
    // The panes' display choices.
    PreferencesRepository *preferences = nullptr;
    // The calendar groups.
    ViewRepository *views = nullptr;
    // The calendars whose pending changes are marked.
    OccurrenceSource *occurrences = nullptr;
    // The last sync failure and its change signal.
    SyncCoordinator *sync = nullptr;
    // When set, the filter icon follows its light or dark mode.
    ThemeManager *theme = nullptr;
    // The active calendar group, whose calendars the panes list, and its change signal.
    ActiveGroup *activeGroup = nullptr;
};

// What every row of one reload shares, read once per reload: the day the row texts count from,
// the calendars whose pending changes are shown, and the last sync failure for the mark's tip.
struct TaskRowContext
{
    QDate today;
    QSet<QString> syncableCalendarIds;
    bool lastSyncErrored = false;
    QString lastSyncErrorCalendarId;
    QString lastSyncError;

    static TaskRowContext fromParts(const TaskPaneParts &parts, const QDate &today);
};

// Milliseconds from `now` to a second past the start of the next local day (1 s to 25 hours and a second):
// when the tasks and reminders panes rebuild, so that "Today", sections and filters follow the date.
int msecsToAfterMidnight(const QDateTime &now);

// One task as a self-painted row of the tasks and reminders panes: check box, optional calendar
// colour bar, title with the pending mark, dates, status and priority chips, notes, categories.
// It toggles completion itself and reports everything else by task id; a drag carries the task's
// uid and row id, and a task dropped on the row is reported with the zone it landed in. The row
// holds a copy of its task and is rebuilt, never updated, by its pane. GUI thread only.
class TasksPaneRow : public QWidget
{
    Q_OBJECT

public:
    enum DropZone { None = 0, Before = 1, Child = 2, After = 3 };
    Q_ENUM(DropZone)

    // Its check box completes the task through `changes`, which must outlive the row.
    TasksPaneRow(CalendarChanges *changes, const Task &task, bool showNotes, bool showCategories, const QString &colorText,
                 int depth, const TaskRowContext &context, QWidget *parent = nullptr);
    ~TasksPaneRow() override;

    static QString taskUidMimeType();
    // The payload of a drag of the task: its uid and its row id, each as UTF-8.
    static QMimeData *makeMimeData(const Task &task);

    // The zone a drop at height `y` lands in: the top quarter Before, the bottom quarter After.
    DropZone zoneForY(int y) const;

    const Task &rowTask() const { return task; }
    QString colorBarText() const { return colorText; }
    int rowDepth() const { return depth; }
    DropZone currentDropZone() const { return dropZone; }
    // The painted check box, and the larger area that a click toggles.
    QRect checkBoxRect() const;
    QRect checkBoxHitRect() const;
    // The labels as built (null when the row has none).
    QLabel *titleLabel() const { return m_title; }
    QLabel *pendingMark() const { return m_pending; }
    QLabel *startLabel() const { return m_start; }
    QLabel *dueLabel() const { return m_due; }
    QLabel *statusChip() const { return m_statusChip; }
    QLabel *priorityChip() const { return m_priorityChip; }
    QLabel *notesLabel() const { return m_notes; }
    QLabel *categoriesLabel() const { return m_categories; }
    bool isDueShownOverdue() const { return m_dueOverdue; }

    bool dragEnabled = true;

signals:
    void rowSelected(const QString &taskId, const QRect &screenRect);
    void rowActivated(const QString &taskId);
    void rowContextRequested(const QString &taskId, const QPoint &globalPos);
    void rowDropTargeted(const QString &sourceUid, const QString &targetUid, TasksPaneRow::DropZone zone);
    // A drag from this row starts and ends; the pane holds its reloads in between.
    void dragStarted();
    void dragFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startDrag();
    bool isOwnOrAncestorUid(const QString &draggedUid) const;
    int markerLeft() const;

    CalendarChanges *changes = nullptr;
    Task task;
    QString colorText;
    int depth = 0;
    bool hovered = false;
    QPoint pressPos;
    bool pressed = false;
    DropZone dropZone = None;

    QLabel *m_title = nullptr;
    QLabel *m_pending = nullptr;
    QLabel *m_start = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_statusChip = nullptr;
    QLabel *m_priorityChip = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_categories = nullptr;
    bool m_dueOverdue = false;
    bool m_titleFaded = false;
    bool m_applyingTheme = false;
    QStringList m_categoryNames;

    // Sets the colours the row's labels take from the theme; run again when the theme changes.
    void applyThemeColors();
};

// A small centred label in bold, outlined in `color` or filled with a faint tint of it.
QLabel *makeChip(const QString &text, const QColor &color, bool filled);
