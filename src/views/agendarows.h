#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QWidget>

class AppState;

// What the rows of one agenda load share, read once per load rather than per row.
struct AgendaRowContext
{
    QHash<QString, QString> calendarColors;  // calendar id -> stored colour text
    QSet<QString> syncableCalendarIds;
};

// One event occurrence in the agenda: its times, colour stripe, title, markers and location. It
// reports clicks, double clicks and context requests by its signals.
class AgendaEventRow : public QWidget
{
    Q_OBJECT

public:
    AgendaEventRow(AppState *state, const Event &event, const AgendaRowContext &context, QWidget *parent = nullptr);
    ~AgendaEventRow() override;

    const Event &event() const { return m_event; }
    QString colorText() const { return m_color; }
    // The texts shown, for tests: start, end (or "All-day"), title, location; markers.
    QStringList shownTexts() const;
    bool showsPendingMarker() const { return m_pending; }
    bool showsReminderMarker() const { return m_hasReminders; }

signals:
    void rowSelected(const QString &eventId, const QRect &screenRect);
    void rowActivated(const QString &eventId);
    void rowContextRequested(const QString &eventId, const QPoint &globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AppState *m_state;
    Event m_event;
    QString m_color;
    bool m_hovered = false;
    bool m_pending = false;
    bool m_hasReminders = false;
};

// One task in the agenda: a painted check box that completes or reopens it, the title and an
// "Overdue" mark.
class AgendaTaskRow : public QWidget
{
    Q_OBJECT

public:
    AgendaTaskRow(AppState *state, const Task &task, const AgendaRowContext &context, QWidget *parent = nullptr);
    ~AgendaTaskRow() override;

    const Task &task() const { return m_task; }
    QString colorText() const { return m_color; }
    QRect checkBoxRect() const;
    bool showsOverdue() const { return m_overdue; }
    QString shownTitle() const;

signals:
    void rowSelected(const QString &taskId, const QRect &screenRect);
    void rowActivated(const QString &taskId);
    void rowContextRequested(const QString &taskId, const QPoint &globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AppState *m_state;
    Task m_task;
    QString m_color;
    bool m_hovered = false;
    bool m_overdue = false;
};

// A record's colour when QColor accepts it, else its calendar's, else "#4285F4", as a colour name.
QString agendaColorName(const QString &ownColor, const QString &calendarId, const QHash<QString, QString> &calendarColors);
