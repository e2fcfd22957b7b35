#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class CalendarChanges;
struct AgendaRowFonts;

// What the rows of one agenda load share, read once per load rather than per row.
struct AgendaRowContext
{
    QHash<QString, QString> calendarColors;  // calendar id -> stored colour text
    QSet<QString> syncableCalendarIds;
    // The user's clock pattern of the shown times ("HH:mm" or "h:mm AP").
    QString timeFormat = QStringLiteral("h:mm AP");
    // Texts the rows of a load share rather than each making its own: the colour name of a
    // calendar (for rows without a colour of their own) and the shown times by minute of the day.
    mutable QHash<QString, QString> calendarColorNames;
    mutable QHash<int, QString> timeTexts;
};

// The most lines an agenda row gives its title or its location.
constexpr int agendaMaximumLines = 3;

// The lines an agenda row shows of `text` at `width`, the first line `firstLineWidth` wide (when
// not -1; at most `width`): wrapped at word boundaries, a word wider than a whole line broken
// inside it, and at most agendaMaximumLines lines, the last of them elided when the text goes on.
// A first word too wide for a narrower first line that fits a whole one starts on the second
// line, and the first is then empty.
QStringList agendaTextLines(const QString &text, const QFont &font, int width, int firstLineWidth = -1);

// A wrapped text's height at a width, and whether it is cut there, from its one-line size
// measured once: only a text wider than the width (or with line breaks) is laid out again, and
// the last width asked is kept. Layouts ask each of thousands of rows for its height at several
// widths on every pass. The one-line sizes and the layouts are kept for all rows by text, font
// and widths: rows set to a text shown before measure nothing.
class AgendaTextHeight
{
public:
    void reset() { *this = AgendaTextHeight(); }
    // Drops what all rows keep measured and laid out: the next rows measure their texts anew.
    static void forgetKeptTexts();
    // As agendaTextLines lays the text out at `width` and `firstLineWidth`.
    int at(const QString &text, const QFont &font, int width, int firstLineWidth = -1);
    // Whether the text goes on past its last shown line at `width` and `firstLineWidth`.
    bool isCutAt(const QString &text, const QFont &font, int width, int firstLineWidth = -1);

private:
    // Whether the text fits one line of `width`; measures it the first time.
    bool fitsOneLine(const QString &text, const QFont &font, int width);
    void layOut(const QString &text, const QFont &font, int width, int firstLineWidth);

    bool m_measured = false;
    int m_naturalWidth = -1;  // -1: the text has line breaks
    int m_lineHeight = 0;
    int m_lastWidth = -1;
    int m_lastFirstWidth = -1;
    int m_lastHeight = 0;
    bool m_lastCut = false;
};

// One event occurrence in the agenda: its times, colour stripe, title, markers and location. It
// reports clicks, double clicks and context requests by its signals. A busy agenda holds thousands
// of rows, so a row is one widget that lays out and paints its texts itself, with no child widgets.
class AgendaEventRow : public QWidget
{
    Q_OBJECT

public:
    AgendaEventRow(const Event &event, const AgendaRowContext &context, QWidget *parent = nullptr);
    // The occurrence `events[index]`: the row keeps the list (shared, not copied) rather than a
    // copy of the occurrence, as a busy agenda holds thousands of rows of one load.
    // `listedDay` is the day the row is listed under: a timed occurrence that began on an earlier
    // day shows there as continuing ("until" over "12:30 AM"), or all day when it also goes on past it.
    AgendaEventRow(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                   const QDate &listedDay = QDate(), QWidget *parent = nullptr);
    ~AgendaEventRow() override;

    // Shows the occurrence `events[index]` instead, as a row made for it would: texts, colours,
    // markers, tooltip and accessible texts all follow it, and the hover follows the pointer.
    // The agenda keeps its rows from one load to the next this way rather than making new ones.
    void setOccurrence(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                       const QDate &listedDay = QDate());

    const Event &event() const { return m_events.at(m_index); }
    // Whether a row `width` wide puts its times on one line above the title rather than in a
    // column beside it: where the title beside the whole column would keep only a few characters
    // a line. It follows the width and the font alone, so all rows of one list take one form.
    bool timesAboveTitle(int width) const;
    // The width the times have in a row `width` wide: beside the title, that of the column's
    // widest text in the row's font, the same in every row of one font and language; above the
    // title, from the text column's start up to the chevron.
    int timeColumnWidth(int width) const;
    // The times as painted in a row `width` wide: start over end (or one text, "All-day") in the
    // column, or one line above the title ("4:00 PM – 4:15 PM", "until 1:00 AM").
    QStringList timeLines(int width) const;
    // The font of the times' line `line` (as timeLines gives them) in a row `width` wide: the
    // row's time font. Above the title, where the widest line of the row's clock does not fit,
    // every row of the width takes one smaller size; a text is smaller still only where it would
    // not fit otherwise.
    QFont timeTextFont(int line, int width) const;
    QString colorText() const { return m_color; }
    // The texts shown, for tests: start, end (or "All-day"), title, location; markers.
    QStringList shownTexts() const;
    // The title's lines as painted at the row's width.
    QStringList titleLines() const;
    bool showsPendingMarker() const { return m_pending; }
    bool showsReminderMarker() const { return m_hasReminders; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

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
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The occurrence's texts, colour and markers, and the accessible texts made of them.
    void takeOccurrence(const QList<Event> &events, qsizetype index, const AgendaRowContext &context,
                        const QDate &listedDay);
    // The tooltip holds the title and the location while either is cut at the row's width.
    void updateToolTip();
    // The width of the title's and the location's column.
    int textWidth(int width) const;
    // The width of the title's first line: the text column less the markers beside it.
    int titleFirstLineWidth(int width) const;
    // The location's width beside its pin.
    int locationWidth(int width) const;
    // The times' one line above the title in pieces, each with whether it is painted muted (as
    // the end time is in the column).
    QList<std::pair<QString, bool>> timeLinePieces() const;
    // The fonts the row paints with, derived from its font (shared by the rows of one font).
    const AgendaRowFonts &fonts() const;
    // timeTextFont, worked out.
    QFont fittedTimeFont(int line, int width) const;

    QList<Event> m_events;
    qsizetype m_index = 0;
    QString m_color;
    QString m_startText;  // the start time, or "All-day"
    QString m_endText;
    bool m_until = false;  // the start text is "until": the event began on an earlier day
    QString m_timeFormat;
    QString m_title;
    QString m_location;  // with its pin, empty when there is none
    bool m_hovered = false;
    bool m_pending = false;
    bool m_hasReminders = false;
    mutable AgendaTextHeight m_titleHeight;
    mutable AgendaTextHeight m_locationHeight;
    mutable std::shared_ptr<const AgendaRowFonts> m_fonts;
    QFont m_measuredFont;  // the font the texts were measured in
    // The times' fonts at the width last painted or asked (-1: none yet).
    mutable int m_timeFontsWidth = -1;
    mutable std::optional<QFont> m_timeFonts[2];
    // The title and the location laid out as last painted, and what they were laid out for: a
    // repaint of the same texts at the same width draws them again without laying them out.
    struct PaintedTexts;
    mutable std::unique_ptr<PaintedTexts> m_painted;
};

// One task in the agenda: a painted check box that completes or reopens it, the title and an
// "Overdue" mark.
class AgendaTaskRow : public QWidget
{
    Q_OBJECT

public:
    // Its check box completes the task through `changes`, which must outlive the row.
    AgendaTaskRow(CalendarChanges *changes, const Task &task, const AgendaRowContext &context, QWidget *parent = nullptr);
    ~AgendaTaskRow() override;

    // Shows `task` instead, as a row made for it would.
    void setTask(const Task &task, const AgendaRowContext &context);

    const Task &task() const { return m_task; }
    QString colorText() const { return m_color; }
    QRect checkBoxRect() const;
    bool showsOverdue() const { return m_overdue; }
    QString shownTitle() const { return m_title; }
    // The title's lines as painted at the row's width.
    QStringList titleLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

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
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The task's texts, colour and state, and the accessible name.
    void takeTask(const Task &task, const AgendaRowContext &context);
    // The tooltip holds the title while it is cut at the row's width.
    void updateToolTip();
    const QFont &titleFont() const;
    int textWidth(int width) const;
    const AgendaRowFonts &fonts() const;

    CalendarChanges *m_changes;
    Task m_task;
    QString m_color;
    QString m_title;
    bool m_completed = false;
    bool m_hovered = false;
    bool m_overdue = false;
    mutable AgendaTextHeight m_titleHeight;
    mutable std::shared_ptr<const AgendaRowFonts> m_fonts;
    QFont m_measuredFont;  // the font the texts were measured in
};

// A record's colour when QColor accepts it, else its calendar's, else "#4285F4", as a colour name.
QString agendaColorName(const QString &ownColor, const QString &calendarId, const QHash<QString, QString> &calendarColors);
