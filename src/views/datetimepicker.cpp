#include "views/datetimepicker.h"

#include "model/datetexts.h"
#include "model/walltime.h"
#include "theme/theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <utility>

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

// The time of day as a field or list entry shows it: with the abbreviation of the pass `instant`
// is where the clock shows that time twice on `date`.
QString faceText(const QDate &date, const QTime &time, const QDateTime &instant, const QString &pattern)
{
    if (localWallTimeKind(date, time) == WallTimeKind::Repeated)
        return localWallTimeText(instant, pattern);
    return QLocale().toString(time, pattern);
}

// Whether leaving a field with a text it cannot read says so: not when focus goes to a pop-up,
// leaves with the window, or goes to the dialog's Cancel (which saves nothing anyway).
bool tellsOnLeaving(const QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    const auto *box = button ? qobject_cast<QDialogButtonBox *>(button->parentWidget()) : nullptr;
    return !box || box->buttonRole(button) != QDialogButtonBox::RejectRole;
}

// A typed time in one of the typed formats; invalid when none reads it.
QTime parsedTime(const QString &text)
{
    if (text.isEmpty())
        return {};
    for (const QString &format : typedTimeFormats()) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

// Whether a typed time names one, as the time list reads it: in a typed format, without a list
// entry's duration, perhaps with the abbreviation of its pass.
bool namesATime(QString text)
{
    const int parenthesis = text.indexOf(u'(');
    if (parenthesis > 0)
        text.truncate(parenthesis);
    text = text.trimmed();
    if (parsedTime(text).isValid())
        return true;
    const qsizetype space = text.lastIndexOf(u' ');
    return space > 0 && parsedTime(text.left(space).trimmed()).isValid();
}

// The date field: it shows the date in the language's own form and also reads a date typed
// whole, in that form or a shorter one ("Mar 14", "14 Mar 2027", "3/14/2027", "2027-03-14", a
// month name alone), the year and day taken from the date shown where the text leaves them out.
// Return with a text it cannot read keeps the text and reports it instead of falling back to the
// last date it could read.
class TypedDateEdit : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;
    ~TypedDateEdit() override = default;

    std::function<void(const QString &)> onUnreadable;

    QDate dateOfText(const QString &input) const
    {
        const QString text = input.simplified();
        if (text.isEmpty())
            return QDate();
        const QLocale locale = dateTextLocale();
        QDate read = locale.toDate(text, displayFormat());
        if (read.isValid())
            return read;
        // The language's numeric form, with the year written in full or in two digits.
        const QString numeric = locale.dateFormat(QLocale::ShortFormat);
        QString numericFullYear = numeric;
        if (!numericFullYear.contains(QLatin1String("yyyy")))
            numericFullYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        for (const QString &format : {QStringLiteral("MMM d yyyy"), QStringLiteral("MMM d, yyyy"),
                                      QStringLiteral("d MMM yyyy"), QStringLiteral("d. MMM yyyy"),
                                      QStringLiteral("MMMM d yyyy"), QStringLiteral("MMMM d, yyyy"),
                                      QStringLiteral("d MMMM yyyy"), QStringLiteral("d. MMMM yyyy"),
                                      QStringLiteral("yyyy-MM-dd"), numericFullYear, numeric}) {
            read = locale.toDate(text, format);
            if (read.isValid())
                return read;
        }
        // Without a year: the year of the date shown.
        const QDate shown = date();
        const QString year = QString::number(shown.year());
        for (const QString &format : {QStringLiteral("MMM d"), QStringLiteral("d MMM"), QStringLiteral("d. MMM"),
                                      QStringLiteral("MMMM d"), QStringLiteral("d MMMM"), QStringLiteral("d. MMMM")}) {
            read = locale.toDate(text + QLatin1Char(' ') + year, format + QStringLiteral(" yyyy"));
            if (read.isValid())
                return read;
        }
        // A month alone: that month of the year shown, on the day shown where the month has it.
        for (const QString &format : {QStringLiteral("MMM"), QStringLiteral("MMMM")}) {
            read = locale.toDate(text + QStringLiteral(" 1 ") + year, format + QStringLiteral(" d yyyy"));
            if (read.isValid())
                return QDate(read.year(), read.month(), std::min(shown.day(), read.daysInMonth()));
        }
        return QDate();
    }

    // The text shown when the field cannot read it; empty when it can or holds nothing.
    QString unreadableText() const
    {
        return text().trimmed().isEmpty() || dateOfText(text()).isValid() ? QString() : text();
    }

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        return dateOfText(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    QDateTime dateTimeFromText(const QString &text) const override
    {
        const QDate read = dateOfText(text);
        return read.isValid() ? read.startOfDay() : dateTime();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // The field is read whole, not section by section: Ctrl+A selects all of it, and what is
        // typed goes in as typed, in place of the selection.
        if (event == QKeySequence::SelectAll) {
            event->accept();
            lineEdit()->selectAll();
            return;
        }
        const bool commits = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (commits && !dateOfText(text()).isValid()) {
            event->accept();
            if (onUnreadable)
                onUnreadable(text());
            return;
        }
        const bool typesText = !event->text().isEmpty() && event->text().at(0).isPrint()
            && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (typesText) {
            QAbstractSpinBox::keyPressEvent(event);
            return;
        }
        QDateEdit::keyPressEvent(event);
    }

    // Tab leaves the field instead of stepping through the parts of the date.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // Leaving the field with a text it cannot read keeps the text and says so, as Return does,
    // instead of putting back the last date it could read; the form refuses to save it. Focus
    // that goes to a pop-up, leaves with the window or goes to Cancel says nothing.
    void focusOutEvent(QFocusEvent *event) override
    {
        const QString typed = unreadableText();
        QDateEdit::focusOutEvent(event);
        if (typed.isEmpty())
            return;
        {
            const QSignalBlocker blocker(lineEdit());
            lineEdit()->setText(typed);
        }
        if (tellsOnLeaving(event) && onUnreadable)
            onUnreadable(typed);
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

    auto *dateEdit = new TypedDateEdit(QDate::currentDate(), this);
    dateEdit->onUnreadable = [this](const QString &text) { emit unreadableEntry(text); };
    m_dateEdit = dateEdit;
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
    layout->addWidget(m_timeCombo, 1);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, &DateTimePicker::onDateChanged);
    connect(m_timeCombo, &QComboBox::activated, this, &DateTimePicker::onTimeCommit);
    connect(m_timeCombo->lineEdit(), &QLineEdit::editingFinished, this, &DateTimePicker::onTimeCommit);
    m_timeCombo->lineEdit()->installEventFilter(this);
    m_timeCombo->installEventFilter(this);
}

QDate DateTimePicker::date() const
{
    return m_dateEdit->date();
}

QDateTime DateTimePicker::dateTime() const
{
    return m_allDay ? localWallTime(m_dateEdit->date(), shownTime()) : timedDateTime();
}

QDateTime DateTimePicker::instantAt(const QDate &date, const QTime &time) const
{
    if (m_laterPass.isValid() && date == m_dateEdit->date() && time == m_time)
        return m_laterPass;
    return localWallTime(date, time);
}

QDateTime DateTimePicker::timedDateTime() const
{
    return instantAt(m_dateEdit->date(), m_time);
}

QString DateTimePicker::timeText() const
{
    return faceText(m_dateEdit->date(), m_time, timedDateTime(), m_timeFormat);
}

void DateTimePicker::setFace(const QDate &date, const QTime &time)
{
    {
        const QSignalBlocker blocker(m_dateEdit);
        m_dateEdit->setDate(date);
    }
    m_time = time;
    m_laterPass = QDateTime();
}

QTime DateTimePicker::time() const
{
    return m_time;
}

QString DateTimePicker::unreadableText() const
{
    const QString date = static_cast<const TypedDateEdit *>(m_dateEdit)->unreadableText();
    if (!date.isEmpty())
        return date;
    const QString time = m_timeCombo->currentText();
    return m_allDay || time.trimmed().isEmpty() || namesATime(time) ? QString() : time;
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
    setFace(value.date(), value.time());
    rebuildTimeItems();
}

void DateTimePicker::setInstant(const QDateTime &instant)
{
    if (!instant.isValid())
        return;
    const QDateTime local = instant.toLocalTime();
    setDateTime(local);
    if (localWallTime(local.date(), local.time()) != local) {
        m_laterPass = local;
        selectTime();
    }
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
    m_followedInstant = m_reference->timedDateTime();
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
    QDateTime reference;
    if (m_reference)
        reference = m_reference->dateTime();  // midnight when the reference is all-day
    const QDate base = m_dateEdit->date();
    QStringList entries;
    QList<QDateTime> instants;
    entries.reserve(105);
    instants.reserve(105);
    const auto add = [&](QString text, const QDateTime &instant) {
        if (reference.isValid()) {
            const qint64 seconds = reference.secsTo(instant);
            if (seconds < 0)
                return;
            if (seconds > 0)
                text += QStringLiteral("  (") + durationSuffix(seconds) + u')';
        }
        entries.append(text);
        instants.append(instant);
    };
    // A time the clock shows twice that day is listed for each pass, named by it as the field
    // names it: the first passes, then the later ones, in the order the clock shows them. A time
    // it skips is listed as the field shows it, at the instant it is read as.
    QList<QDateTime> laterPasses;
    const auto addLaterPasses = [&] {
        for (const QDateTime &pass : std::as_const(laterPasses))
            add(localWallTimeText(pass, m_timeFormat), pass);
        laterPasses.clear();
    };
    for (int offset = 0; offset < 24 * 60; offset += 15) {
        const QTime time = QTime(0, 0).addSecs(offset * 60);
        const QDateTime instant = localWallTime(base, time);
        if (localWallTimeKind(base, time) == WallTimeKind::Repeated) {
            add(localWallTimeText(instant, m_timeFormat), instant);
            laterPasses.append(localWallTimeLaterPass(base, time));
            continue;
        }
        addLaterPasses();
        add(QLocale().toString(time, m_timeFormat), instant);
    }
    addLaterPasses();

    // The committed time off the quarter hours is listed too, before the first entry after it,
    // so that the list opens on it and taking the entry it opens on changes nothing.
    const QString shownText = timeText();
    m_ownTimeRow = -1;
    if (m_time.isValid() && rowOfTime(entries, shownText) < 0) {
        const QDateTime shown = timedDateTime();
        const auto after = std::find_if(instants.cbegin(), instants.cend(),
                                        [&shown](const QDateTime &instant) { return instant > shown; });
        const qsizetype row = after - instants.cbegin();
        const qsizetype before = entries.size();
        add(shownText, shown);
        if (entries.size() > before) {
            entries.move(entries.size() - 1, row);
            m_ownTimeRow = int(row);
        }
    }
    const QSignalBlocker blocker(m_timeCombo);
    m_timeCombo->clear();
    m_timeCombo->addItems(entries);
    showTime(rowOfTime(entries, shownText), shownText);
}

int DateTimePicker::rowOfTime(const QStringList &entries, const QString &text)
{
    const QString withDuration = text + QStringLiteral("  (");
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries.at(row) == text || entries.at(row).startsWith(withDuration))
            return int(row);
    }
    return -1;
}

void DateTimePicker::selectTime()
{
    if (!m_time.isValid())
        return;
    QStringList entries;
    entries.reserve(m_timeCombo->count());
    for (int row = 0; row < m_timeCombo->count(); ++row)
        entries.append(m_timeCombo->itemText(row));
    const QString text = timeText();
    const int row = rowOfTime(entries, text);
    // A time not listed, or an entry listed for an earlier committed time, needs the list again.
    if (row < 0 || (m_ownTimeRow >= 0 && row != m_ownTimeRow)) {
        rebuildTimeItems();
        return;
    }
    showTime(row, text);
}

void DateTimePicker::showTime(int row, const QString &text)
{
    const QSignalBlocker blocker(m_timeCombo);
    if (row >= 0)
        m_timeCombo->setCurrentIndex(row);
    m_timeCombo->setEditText(text);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Return with a time the list cannot read keeps what was typed and says so, instead of going
    // back to the last time and letting the form save that.
    if (watched == m_timeCombo->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !namesATime(m_timeCombo->currentText())) {
            emit unreadableEntry(m_timeCombo->currentText());
            return true;
        }
    }
    // Leaving the field with such a time says so too, and the text stays: the commit the line
    // edit makes on leaving keeps it (see onTimeCommit). The list holds the focus and hands its
    // focus changes to the line edit directly, past any filter.
    const bool timeField = watched == m_timeCombo || watched == m_timeCombo->lineEdit();
    if (timeField && event->type() == QEvent::FocusOut) {
        const QString typed = m_timeCombo->currentText();
        m_leavingUnreadable = !m_allDay && !typed.trimmed().isEmpty() && !namesATime(typed);
        if (m_leavingUnreadable && tellsOnLeaving(static_cast<QFocusEvent *>(event)))
            emit unreadableEntry(typed);
    }
    if (timeField && event->type() == QEvent::FocusIn)
        m_leavingUnreadable = false;
    return QWidget::eventFilter(watched, event);
}

void DateTimePicker::onTimeCommit()
{
    QString text = m_timeCombo->currentText();
    const int parenthesis = text.indexOf(u'(');
    if (parenthesis > 0)
        text.truncate(parenthesis);
    text = text.trimmed();

    // A time the clock shows twice may carry the abbreviation of its pass, as the field shows
    // it: the later pass's names that pass, anything else the first.
    QTime typed = parsedTime(text);
    QDateTime later;
    const qsizetype space = text.lastIndexOf(u' ');
    if (!typed.isValid() && space > 0) {
        typed = parsedTime(text.left(space).trimmed());
        const QDateTime laterPass = localWallTimeLaterPass(m_dateEdit->date(), typed);
        if (laterPass.isValid() && laterPass.timeZoneAbbreviation() == text.mid(space + 1))
            later = laterPass;
    }
    if (!typed.isValid()) {
        // Left by the user, the field keeps a text no time can be read from, so that the user
        // sees what was not taken; the form refuses to save while it is there (unreadableText).
        const bool keepsText = std::exchange(m_leavingUnreadable, false);
        if (!keepsText)
            selectTime();
        return;
    }
    m_leavingUnreadable = false;

    QDate date = m_dateEdit->date();
    if (m_reference) {
        const QDateTime reference = m_reference->dateTime();
        const QDateTime candidate = later.isValid() ? later : localWallTime(date, typed);
        if (reference.isValid() && candidate < reference) {
            date = m_reference->date();
            typed = m_reference->shownTime();
            later = m_reference->m_allDay ? QDateTime() : m_reference->m_laterPass;
        }
    }
    setFace(date, typed);
    m_laterPass = later;
    if (m_reference)
        rebuildTimeItems();
    else
        selectTime();
    emit dateTimeChanged(dateTime());
}

void DateTimePicker::onDateChanged(const QDate &)
{
    m_laterPass = QDateTime();
    rebuildTimeItems();
    emit dateTimeChanged(dateTime());
}

void DateTimePicker::onReferenceChanged()
{
    if (m_reference) {
        // Moved by as much as the reference moved on the clock face, earlier or later; its own
        // time of day and date are kept through the reference's all-day switch. Where a time on
        // either side is one the clock skips or repeats, the faces do not keep the length: the
        // picker then keeps the real time from the reference's instant.
        const QDateTime followed = m_reference->wallDateTime();
        const QDateTime followedInstant = m_reference->timedDateTime();
        const qint64 moved = m_followed.isValid() ? m_followed.secsTo(followed) : 0;
        if (moved != 0) {
            const QDateTime own = wallDateTime().addSecs(moved);
            const auto single = [](const QDateTime &face) {
                return localWallTimeKind(face.date(), face.time()) == WallTimeKind::Single;
            };
            const bool keepsLength = !m_allDay && !m_reference->m_allDay && m_followedInstant.isValid()
                && !(single(m_followed) && single(followed) && single(wallDateTime()) && single(own));
            QDateTime instant;
            if (keepsLength)
                instant = followedInstant.addSecs(m_followedInstant.secsTo(timedDateTime())).toLocalTime();
            const QDateTime face = instant.isValid() ? instant : own;
            if (face.isValid()) {
                m_dateEdit->setMinimumDate(std::min(face.date(), m_dateEdit->minimumDate()));
                setFace(face.date(), face.time());
                if (instant.isValid() && localWallTime(instant.date(), instant.time()) != instant)
                    m_laterPass = instant;
            }
        }
        m_followed = followed;
        m_followedInstant = followedInstant;
        const QDateTime reference = m_reference->dateTime();
        if (reference.isValid()) {
            // Not blocked: a date the edit moves up to its new minimum arrives at onDateChanged.
            m_dateEdit->setMinimumDate(m_reference->date());
            if (timedDateTime() < reference) {
                setFace(m_reference->date(), m_reference->shownTime());
                if (!m_reference->m_allDay)
                    m_laterPass = m_reference->m_laterPass;
            }
        }
    }
    rebuildTimeItems();
}
