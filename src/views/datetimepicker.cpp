#include "views/datetimepicker.h"

#include "model/datetexts.h"
#include "model/walltime.h"
#include "theme/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The formats a typed time is read with, most specific first.
const QStringList &typedTimeFormats()
{
    static const QStringList formats = {
        QStringLiteral("h:mm AP"), QStringLiteral("h:mm ap"), QStringLiteral("h:mmAP"), QStringLiteral("h:mmap"),
        QStringLiteral("h AP"),    QStringLiteral("h ap"),    QStringLiteral("hAP"),    QStringLiteral("hap"),
        QStringLiteral("hh:mm"),   QStringLiteral("h:mm"),    QStringLiteral("HH:mm"),  QStringLiteral("HH"),
        QStringLiteral("h")};
    return formats;
}

// The time list: its pop-up is wide enough for the longest entry and opens at the current one.
class TimeComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    ~TimeComboBox() override = default;

    void showPopup() override
    {
        QComboBox::showPopup();
        QAbstractItemView *list = view();
        if (!list || !model())
            return;
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int row = 0; row < count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(row)));
        if (QWidget *container = list->parentWidget()) {
            if (container->width() < widest + 48)
                container->resize(widest + 48, container->height());
        }
        if (currentIndex() >= 0)
            list->scrollTo(model()->index(currentIndex(), modelColumn()), QAbstractItemView::PositionAtCenter);
    }
};

QString durationSuffix(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes <= 59)
        return DateTimePicker::tr("%1 min").arg(minutes);
    if (minutes % 60 == 0)
        return DateTimePicker::tr("%1 hr").arg(minutes / 60);
    return DateTimePicker::tr("%1 hr %2 min").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

DateTimePicker::DateTimePicker(int firstDayOfWeek, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_dateEdit = new QDateEdit(QDate::currentDate(), this);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(localDatePattern(WeekdayForm::Short, MonthForm::Short, true));
    Theme::applyFirstDayOfWeek(m_dateEdit, Qt::DayOfWeek(std::clamp(firstDayOfWeek, 1, 7)));
    // The edit's size hints follow the texts of its date range, which a following picker narrows;
    // sized by the full range instead, every picker's date field is as wide as another's, so the
    // fields of a form's date rows line up.
    m_dateEdit->setMinimumWidth(m_dateEdit->minimumSizeHint().width());
    QSizePolicy datePolicy = m_dateEdit->sizePolicy();
    datePolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    m_dateEdit->setSizePolicy(datePolicy);
    layout->addWidget(m_dateEdit, 1);

    m_timeCombo = new TimeComboBox(this);
    m_timeCombo->setEditable(true);
    m_timeCombo->setInsertPolicy(QComboBox::NoInsert);
    // The box is as wide for a start as for an end whose items carry durations, so the fields of
    // a form's date rows line up; the pop-up widens to its items.
    m_timeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_timeCombo->setMinimumContentsLength(8);
    rebuildTimeItems();
    selectTime(m_time);
    layout->addWidget(m_timeCombo, 1);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, &DateTimePicker::onDateChanged);
    connect(m_timeCombo, &QComboBox::activated, this, &DateTimePicker::onTimeCommit);
    connect(m_timeCombo->lineEdit(), &QLineEdit::editingFinished, this, &DateTimePicker::onTimeCommit);
}

QDate DateTimePicker::date() const
{
    return m_dateEdit->date();
}

QDateTime DateTimePicker::dateTime() const
{
    return instantAt(m_dateEdit->date(), shownTime());
}

QDateTime DateTimePicker::instantAt(const QDate &date, const QTime &time) const
{
    if (m_reference && !m_allDay && !m_reference->m_allDay
        && (localWallTimeKind(date, time) != WallTimeKind::Single
            || localWallTimeKind(m_reference->date(), m_reference->m_time) != WallTimeKind::Single)) {
        const QDateTime face(date, time, Qt::UTC);
        return m_reference->dateTime().addSecs(m_reference->wallDateTime().secsTo(face));
    }
    return localWallTime(date, time);
}

QTime DateTimePicker::time() const
{
    return m_time;
}

void DateTimePicker::setAllDay(bool allDay)
{
    if (allDay == m_allDay)
        return;
    m_allDay = allDay;
    m_timeCombo->setVisible(!allDay);
}

void DateTimePicker::setDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return;
    {
        const QSignalBlocker blocker(m_dateEdit);
        m_dateEdit->setDate(value.date());
    }
    m_time = value.time();
    if (m_reference)
        rebuildTimeItems();
    else
        selectTime(m_time);
}

void DateTimePicker::setReference(DateTimePicker *reference)
{
    if (reference == m_reference)
        return;
    if (m_reference)
        disconnect(m_reference, &DateTimePicker::dateTimeChanged, this, &DateTimePicker::onReferenceChanged);
    m_reference = reference;
    if (!m_reference) {
        m_dateEdit->setMinimumDate(QDate(100, 1, 1));
        rebuildTimeItems();
        return;
    }
    connect(m_reference, &DateTimePicker::dateTimeChanged, this, &DateTimePicker::onReferenceChanged);
    m_followed = m_reference->wallDateTime();
    onReferenceChanged();
}

QDateTime DateTimePicker::wallDateTime() const
{
    // Clock-face digits held as UTC, so that a time the clock skips is a value too.
    return QDateTime(m_dateEdit->date(), m_time, Qt::UTC);
}

void DateTimePicker::setTimeFormat(const QString &pattern)
{
    if (pattern.isEmpty() || pattern == m_timeFormat)
        return;
    m_timeFormat = pattern;
    rebuildTimeItems();
}

void DateTimePicker::rebuildTimeItems()
{
    QStringList entries;
    entries.reserve(96);
    QDateTime reference;
    if (m_reference) {
        reference = m_reference->dateTime();  // midnight when the reference is all-day
    }
    const QDate base = m_dateEdit->date();
    for (int offset = 0; offset < 24 * 60; offset += 15) {
        const QTime time = QTime(0, 0).addSecs(offset * 60);
        QString text = QLocale().toString(time, m_timeFormat);
        if (reference.isValid()) {
            const qint64 seconds = reference.secsTo(instantAt(base, time));
            if (seconds < 0)
                continue;
            if (seconds > 0)
                text += QStringLiteral("  (") + durationSuffix(seconds) + u')';
        }
        entries.append(text);
    }
    const QSignalBlocker blocker(m_timeCombo);
    m_timeCombo->clear();
    m_timeCombo->addItems(entries);
    selectTime(m_time);
}

void DateTimePicker::selectTime(const QTime &time)
{
    if (!time.isValid())
        return;
    const QSignalBlocker blocker(m_timeCombo);
    const QString text = QLocale().toString(time, m_timeFormat);
    for (int row = 0; row < m_timeCombo->count(); ++row) {
        if (m_timeCombo->itemText(row).startsWith(text)) {
            m_timeCombo->setCurrentIndex(row);
            break;
        }
    }
    m_timeCombo->setEditText(text);
}

void DateTimePicker::onTimeCommit()
{
    QString text = m_timeCombo->currentText();
    const int parenthesis = text.indexOf(u'(');
    if (parenthesis > 0)
        text.truncate(parenthesis);
    text = text.trimmed();

    QTime typed;
    if (!text.isEmpty()) {
        for (const QString &format : typedTimeFormats()) {
            typed = QTime::fromString(text, format);
            if (typed.isValid())
                break;
        }
    }
    if (!typed.isValid()) {
        selectTime(m_time);
        return;
    }

    if (m_reference) {
        const QDateTime reference = m_reference->dateTime();
        const QDateTime candidate = instantAt(m_dateEdit->date(), typed);
        if (reference.isValid() && candidate < reference) {
            {
                const QSignalBlocker blocker(m_dateEdit);
                m_dateEdit->setDate(m_reference->date());
            }
            typed = m_reference->shownTime();
            m_time = typed;
            rebuildTimeItems();
        }
    }
    m_time = typed;
    selectTime(m_time);
    emit dateTimeChanged(dateTime());
}

void DateTimePicker::onDateChanged(const QDate &)
{
    if (m_reference)
        rebuildTimeItems();
    emit dateTimeChanged(dateTime());
}

void DateTimePicker::onReferenceChanged()
{
    if (m_reference) {
        // Moved by as much as the reference moved, earlier or later; its own time of day and
        // date are kept through the reference's all-day switch.
        const QDateTime followed = m_reference->wallDateTime();
        const qint64 moved = m_followed.isValid() ? m_followed.secsTo(followed) : 0;
        m_followed = followed;
        if (moved != 0) {
            const QDateTime own = wallDateTime().addSecs(moved);
            if (own.isValid()) {
                const QSignalBlocker blocker(m_dateEdit);
                m_dateEdit->setMinimumDate(std::min(own.date(), m_dateEdit->minimumDate()));
                m_dateEdit->setDate(own.date());
                m_time = own.time();
            }
        }
        const QDateTime reference = m_reference->dateTime();
        if (reference.isValid()) {
            // Not blocked: a date the edit moves up to its new minimum arrives at onDateChanged.
            m_dateEdit->setMinimumDate(m_reference->date());
            const QDateTime own = instantAt(m_dateEdit->date(), m_time);
            if (own < reference) {
                const QSignalBlocker blocker(m_dateEdit);
                m_dateEdit->setDate(m_reference->date());
                m_time = m_reference->shownTime();
            }
        }
    }
    rebuildTimeItems();
}
