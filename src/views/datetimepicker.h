#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTime>
#include <QWidget>

class QComboBox;
class QDateEdit;

// The date-and-time field of the event and task forms: a date edit with a calendar pop-up beside
// an editable list of quarter-hour times that also takes a typed time. The list is that of the
// date shown: where the clock repeats a time that day it lists both passes, each named as the
// field names it; it also lists the time shown where that is off the quarter hours, and opens
// on it. A picker may follow another one, its reference (the end follows the start): it then
// offers only times from the reference on, each with its duration, never holds a value before
// it, and moves with it by as much as the reference moves, so the length between them stays.
// Values are local date-times; every change the user makes is reported by dateTimeChanged. The
// date also reads a date typed whole ("Mar 14").
class DateTimePicker : public QWidget
{
    Q_OBJECT

public:
    explicit DateTimePicker(int firstDayOfWeek, QWidget *parent = nullptr);

    QDate date() const;
    // The date with the committed time, or midnight when all-day; local time, as localWallTime
    // reads it, unless the picker holds the later pass of a repeated time (see setInstant).
    QDateTime dateTime() const;
    // The committed time of day as shown, also while all-day.
    QTime time() const;
    // What the date field, else the shown time field, holds when it names no date or time (the
    // value is then the last one it could read); empty when both read.
    QString unreadableText() const;
    // Takes the value's date and time without announcing them; an invalid value is ignored.
    void setDateTime(const QDateTime &value);
    // Shows the local date and time of an instant, without announcing it; where that is the later
    // pass of a time the clock repeats (which localWallTime does not read it as), the picker
    // holds the instant until the user picks another date or time. Invalid is ignored.
    void setInstant(const QDateTime &instant);
    // Hides the time list while set; the committed time comes back when cleared.
    void setAllDay(bool allDay);
    bool isAllDay() const { return m_allDay; }
    // The picker this one follows; null for none. The reference must outlive this picker or be
    // replaced first.
    void setReference(DateTimePicker *reference);
    // The clock pattern of the time list and the shown time ("HH:mm" or "h:mm AP").
    void setTimeFormat(const QString &pattern);

    // Read-only access for tests.
    QDateEdit *dateEdit() const { return m_dateEdit; }
    QComboBox *timeCombo() const { return m_timeCombo; }

signals:
    void dateTimeChanged(const QDateTime &dateTime);
    // Return was pressed in the date or the time, or the user left either field, with a text that
    // names no date or time; the text stays as typed and the value as it was.
    void unreadableEntry(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onDateChanged(const QDate &date);
    void onTimeCommit();
    void onReferenceChanged();

private:
    // Lists the times of the date shown, the committed one among them, and selects it.
    void rebuildTimeItems();
    // Shows the committed time in the field, and makes its entry the current one (listing it
    // first where the list does not hold it).
    void selectTime();
    // Shows `text` in the field, with the entry at `row` (if any) current.
    void showTime(int row, const QString &text);
    // The row of the entry for the time written `text`, with or without its duration; -1 for none.
    static int rowOfTime(const QStringList &entries, const QString &text);
    // The date with the committed time, also while all-day, as clock-face digits in UTC.
    QDateTime wallDateTime() const;
    // The instant the date and time name, as dateTime() reads its own: the held later pass for
    // the held date and time, else through localWallTime.
    QDateTime instantAt(const QDate &date, const QTime &time) const;
    // The instant of the date and committed time, also while all-day.
    QDateTime timedDateTime() const;
    // The committed time as the field shows it, with the abbreviation of its pass where the
    // clock shows it twice.
    QString timeText() const;
    // A new date and time of the user's: no later pass is held any more.
    void setFace(const QDate &date, const QTime &time);
    // The time of day shown: the committed time, or midnight when all-day.
    QTime shownTime() const { return m_allDay ? QTime(0, 0) : m_time; }

    QDateEdit *m_dateEdit = nullptr;
    QComboBox *m_timeCombo = nullptr;
    // The row of the time list's entry for a committed time off its quarter hours; -1 for none.
    int m_ownTimeRow = -1;
    QTime m_time = QTime(9, 0);
    QString m_timeFormat = QStringLiteral("h:mm AP");
    bool m_allDay = false;
    QPointer<DateTimePicker> m_reference;
    // The later pass of a repeated time that the date and committed time stand for; invalid
    // when they are read through localWallTime.
    QDateTime m_laterPass;
    // The reference's wall date-time this picker last followed, and its instant then.
    QDateTime m_followed;
    QDateTime m_followedInstant;
    // The time field is being left with a text no time can be read from.
    bool m_leavingUnreadable = false;
};
