#include "editors/recurrenceeditdialog.h"

#include "model/datetexts.h"
#include "model/recurrence.h"
#include "model/recurrencetext.h"
#include "model/ruleuntil.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const char *const kFrequencies[] = { "DAILY", "WEEKLY", "MONTHLY", "YEARLY" };
const char *const kWeekdayCodes[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };

int frequencyIndex(const QString &freq)
{
    for (int i = 0; i < 4; ++i) {
        if (freq == QLatin1String(kFrequencies[i]))
            return i;
    }
    return -1;
}

// A whole number in `min`..`max` written in decimal; nullopt otherwise.
std::optional<int> boundedNumber(const QString &text, int min, int max)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < min || number > max)
        return std::nullopt;
    return number;
}

bool isPlainWeekday(const QString &item)
{
    const QString code = item.trimmed().toUpper();
    for (const char *known : kWeekdayCodes) {
        if (code == QLatin1String(known))
            return true;
    }
    return false;
}

// One weekday with an ordinal the editor offers (1..4 or -1), as in "2TU" or "-1FR".
bool isNthWeekday(const QString &item)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?[0-9]+)(MO|TU|WE|TH|FR|SA|SU)$"));
    const QRegularExpressionMatch match = pattern.match(item.trimmed().toUpper());
    if (!match.hasMatch())
        return false;
    const int ordinal = match.captured(1).toInt();
    return (ordinal >= 1 && ordinal <= 4) || ordinal == -1;
}

QRadioButton *addRadio(QButtonGroup *group, int id, const QString &text, const char *name, QWidget *parent)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio, id);
    return radio;
}

} // namespace

QString RecurrenceEditDialog::weekdayCode(int day)
{
    if (day < 1 || day > 7)
        return QString();
    return QLatin1String(kWeekdayCodes[day - 1]);
}

int RecurrenceEditDialog::weekdayFromCode(const QString &code)
{
    for (int day = 1; day <= 7; ++day) {
        if (code.endsWith(QLatin1String(kWeekdayCodes[day - 1])))
            return day;
    }
    return 0;
}

QHash<QString, QString> RecurrenceEditDialog::parseRuleParts(const QString &rule)
{
    QHash<QString, QString> parts;
    const QStringList pieces = rule.split(u';', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0)
            continue;
        parts.insert(piece.left(equals).trimmed().toUpper(), piece.mid(equals + 1).trimmed());
    }
    return parts;
}

bool RecurrenceEditDialog::isEditableRule(const QString &rule)
{
    static const QSet<QString> shown = { QStringLiteral("FREQ"), QStringLiteral("INTERVAL"), QStringLiteral("BYDAY"),
        QStringLiteral("BYMONTHDAY"), QStringLiteral("COUNT"), QStringLiteral("UNTIL") };
    QSet<QString> seen;
    const QStringList pieces = rule.split(u';', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0)
            return false;
        const QString key = piece.left(equals).trimmed().toUpper();
        if (!shown.contains(key) || seen.contains(key))
            return false;
        seen.insert(key);
    }
    const QHash<QString, QString> parts = parseRuleParts(rule);
    const int frequency = frequencyIndex(parts.value(QStringLiteral("FREQ")).toUpper());
    if (frequency < 0)
        return false;
    if (parts.contains(QStringLiteral("INTERVAL")) && !boundedNumber(parts.value(QStringLiteral("INTERVAL")), 1, 999))
        return false;
    const bool hasByDay = parts.contains(QStringLiteral("BYDAY"));
    const bool hasMonthDay = parts.contains(QStringLiteral("BYMONTHDAY"));
    const QStringList days = parts.value(QStringLiteral("BYDAY")).split(u',', Qt::SkipEmptyParts);
    switch (frequency) {
    case 1: // weekly: plain weekdays only
        if (hasMonthDay || (hasByDay && days.isEmpty()))
            return false;
        for (const QString &day : days) {
            if (!isPlainWeekday(day))
                return false;
        }
        break;
    case 2: // monthly: one day of the month, or one nth weekday
        if (hasMonthDay && hasByDay)
            return false;
        if (hasMonthDay && !boundedNumber(parts.value(QStringLiteral("BYMONTHDAY")), 1, 31))
            return false;
        if (hasByDay && (days.size() != 1 || !isNthWeekday(days.first())))
            return false;
        break;
    default:
        if (hasByDay || hasMonthDay)
            return false;
        break;
    }
    const bool hasCount = parts.contains(QStringLiteral("COUNT"));
    const bool hasUntil = parts.contains(QStringLiteral("UNTIL"));
    if (hasCount && hasUntil)
        return false;
    if (hasCount && !boundedNumber(parts.value(QStringLiteral("COUNT")), 1, 999))
        return false;
    if (hasUntil && !untilDay(parts.value(QStringLiteral("UNTIL")), QTimeZone::systemTimeZone()).isValid())
        return false;
    return true;
}

RecurrenceEditDialog::RecurrenceEditDialog(const QString &rrule, QDate anchorDate, int firstDayOfWeek, QWidget *parent)
    : QDialog(parent)
    , anchorDate(anchorDate)
    , initialRule(rrule)
    , firstDayOfWeek(firstDayOfWeek >= 1 && firstDayOfWeek <= 7 ? firstDayOfWeek : 1)
{
    setWindowTitle(tr("Recurrence"));
    setMinimumWidth(440);
    buildUi();
    m_readOnly = !initialRule.trimmed().isEmpty() && !isEditableRule(initialRule);
    loadRule();
    controls->setEnabled(!m_readOnly);
    keptNotice->setVisible(m_readOnly);
    m_ready = true;
    updateSummary();
}

RecurrenceEditDialog::~RecurrenceEditDialog() = default;

void RecurrenceEditDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    keptNotice = new QWidget(this);
    keptNotice->setObjectName(QStringLiteral("keptRuleNotice"));
    auto *noticeLayout = new QHBoxLayout(keptNotice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    noticeLayout->setSpacing(8);
    auto *noticeLabel = new QLabel(tr("This rule was made in another app and is kept as it is."), keptNotice);
    noticeLabel->setWordWrap(true);
    noticeLayout->addWidget(noticeLabel, 1);
    replaceButton = new QPushButton(tr("Replace…"), keptNotice);
    replaceButton->setObjectName(QStringLiteral("replaceRuleButton"));
    replaceButton->setAutoDefault(false);
    noticeLayout->addWidget(replaceButton);
    connect(replaceButton, &QPushButton::clicked, this, &RecurrenceEditDialog::replaceRule);
    layout->addWidget(keptNotice);

    controls = new QWidget(this);
    auto *form = new QFormLayout(controls);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);

    frequencyCombo = new QComboBox(controls);
    frequencyCombo->setObjectName(QStringLiteral("frequencyCombo"));
    frequencyCombo->addItem(tr("Daily"), QStringLiteral("DAILY"));
    frequencyCombo->addItem(tr("Weekly"), QStringLiteral("WEEKLY"));
    frequencyCombo->addItem(tr("Monthly"), QStringLiteral("MONTHLY"));
    frequencyCombo->addItem(tr("Yearly"), QStringLiteral("YEARLY"));
    form->addRow(tr("Frequency"), frequencyCombo);

    auto *intervalRow = new QHBoxLayout;
    intervalRow->setSpacing(8);
    intervalPrefixLabel = new QLabel(controls);
    intervalPrefixLabel->setObjectName(QStringLiteral("intervalPrefix"));
    intervalRow->addWidget(intervalPrefixLabel);
    intervalSpin = new QSpinBox(controls);
    intervalSpin->setObjectName(QStringLiteral("intervalSpin"));
    intervalSpin->setRange(1, 999);
    intervalSpin->setValue(1);
    intervalRow->addWidget(intervalSpin);
    intervalUnitLabel = new QLabel(controls);
    intervalUnitLabel->setObjectName(QStringLiteral("intervalUnit"));
    intervalRow->addWidget(intervalUnitLabel);
    intervalRow->addStretch();
    form->addRow(QString(), intervalRow);

    frequencyPages = new QStackedWidget(controls);
    frequencyPages->addWidget(new QWidget(frequencyPages));

    auto *weeklyPage = new QWidget(frequencyPages);
    auto *weeklyLayout = new QHBoxLayout(weeklyPage);
    weeklyLayout->setContentsMargins(0, 0, 0, 0);
    weeklyLayout->setSpacing(6);
    const QLocale locale = dateTextLocale();
    const auto toggleStyle = [] {
        return QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 17px; padding: 0px; }"
                              "QToolButton:checked { background: %2; color: white; border-color: %2; }")
            .arg(Theme::border().name(), Theme::accent().name());
    };
    for (int day = 1; day <= 7; ++day) {
        auto *toggle = new QToolButton(weeklyPage);
        toggle->setText(locale.standaloneDayName(day, QLocale::NarrowFormat));
        toggle->setToolTip(locale.standaloneDayName(day, QLocale::LongFormat));
        toggle->setCheckable(true);
        toggle->setFixedSize(34, 34);
        ThemeFollower::setStyleSheet(toggle, toggleStyle);
        toggle->setObjectName(QStringLiteral("weekday%1").arg(day));
        weeklyLayout->addWidget(toggle);
        weekdayButtons.append(toggle);
        connect(toggle, &QToolButton::toggled, this, &RecurrenceEditDialog::noteUserChange);
    }
    weeklyLayout->addStretch();
    frequencyPages->addWidget(weeklyPage);

    auto *monthlyPage = new QWidget(frequencyPages);
    auto *monthlyLayout = new QVBoxLayout(monthlyPage);
    monthlyLayout->setContentsMargins(0, 0, 0, 0);
    monthlyLayout->setSpacing(8);
    monthlyModeGroup = new QButtonGroup(this);
    monthlyModeGroup->setExclusive(true);
    QRadioButton *byMonthDay = addRadio(monthlyModeGroup, 0, tr("On day of the month"), "monthlyByDay", monthlyPage);
    byMonthDay->setChecked(true);
    monthlyLayout->addWidget(byMonthDay);
    auto *monthDayRow = new QHBoxLayout;
    monthDayRow->setContentsMargins(20, 0, 0, 0);
    monthDaySpin = new QSpinBox(monthlyPage);
    monthDaySpin->setObjectName(QStringLiteral("monthDaySpin"));
    monthDaySpin->setRange(1, 31);
    monthDaySpin->setValue(anchorDate.isValid() ? anchorDate.day() : 1);
    monthDayRow->addWidget(monthDaySpin);
    monthDayRow->addWidget(new QLabel(tr("of every month"), monthlyPage));
    monthDayRow->addStretch();
    monthlyLayout->addLayout(monthDayRow);
    monthlyLayout->addWidget(addRadio(monthlyModeGroup, 1, tr("On the nth weekday"), "monthlyByWeekday", monthlyPage));
    auto *nthRow = new QHBoxLayout;
    nthRow->setContentsMargins(20, 0, 0, 0);
    ordinalCombo = new QComboBox(monthlyPage);
    ordinalCombo->setObjectName(QStringLiteral("ordinalCombo"));
    ordinalCombo->addItem(tr("first"), 1);
    ordinalCombo->addItem(tr("second"), 2);
    ordinalCombo->addItem(tr("third"), 3);
    ordinalCombo->addItem(tr("fourth"), 4);
    ordinalCombo->addItem(tr("last"), -1);
    nthRow->addWidget(ordinalCombo);
    weekdayCombo = new QComboBox(monthlyPage);
    weekdayCombo->setObjectName(QStringLiteral("weekdayCombo"));
    const QString weekdayNames[]
        = { tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"), tr("Friday"), tr("Saturday"), tr("Sunday") };
    for (int day = 1; day <= 7; ++day)
        weekdayCombo->addItem(weekdayNames[day - 1], day);
    if (anchorDate.isValid())
        weekdayCombo->setCurrentIndex(anchorDate.dayOfWeek() - 1);
    nthRow->addWidget(weekdayCombo);
    nthRow->addStretch();
    monthlyLayout->addLayout(nthRow);
    frequencyPages->addWidget(monthlyPage);
    frequencyPages->addWidget(new QWidget(frequencyPages));
    form->addRow(QString(), frequencyPages);

    auto *endBlock = new QWidget(controls);
    auto *endLayout = new QVBoxLayout(endBlock);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->setSpacing(8);
    endModeGroup = new QButtonGroup(this);
    endModeGroup->setExclusive(true);
    QRadioButton *never = addRadio(endModeGroup, 0, tr("Never"), "endNever", endBlock);
    never->setChecked(true);
    endLayout->addWidget(never);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(addRadio(endModeGroup, 1, tr("After"), "endAfter", endBlock));
    countSpin = new QSpinBox(endBlock);
    countSpin->setObjectName(QStringLiteral("countSpin"));
    countSpin->setRange(1, 999);
    countSpin->setValue(10);
    countRow->addWidget(countSpin);
    countRow->addWidget(new QLabel(tr("occurrences"), endBlock));
    countRow->addStretch();
    endLayout->addLayout(countRow);
    auto *untilRow = new QHBoxLayout;
    untilRow->addWidget(addRadio(endModeGroup, 2, tr("On"), "endOn", endBlock));
    untilEdit = new QDateEdit(endBlock);
    untilEdit->setObjectName(QStringLiteral("untilEdit"));
    untilEdit->setCalendarPopup(true);
    untilEdit->setDisplayFormat(localDatePattern(WeekdayForm::None, MonthForm::Short, true));
    untilEdit->setDate((anchorDate.isValid() ? anchorDate : QDate::currentDate()).addYears(1));
    Theme::applyFirstDayOfWeek(untilEdit, Qt::DayOfWeek(firstDayOfWeek));
    untilRow->addWidget(untilEdit);
    untilRow->addStretch();
    endLayout->addLayout(untilRow);
    form->addRow(tr("Ends"), endBlock);
    layout->addWidget(controls);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("recurrenceSummary"));
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setWordWrap(true);
    summaryLabel->setProperty("muted", true);
    ThemeFollower::setTextColor(summaryLabel, Theme::textMuted);
    layout->addWidget(summaryLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    frequencyCombo->setCurrentIndex(1);
    showPage(1);
    updateIntervalUnit();
    if (anchorDate.isValid())
        weekdayButtons.at(anchorDate.dayOfWeek() - 1)->setChecked(true);

    connect(frequencyCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        showPage(index);
        updateIntervalUnit();
        noteUserChange();
    });
    connect(intervalSpin, &QSpinBox::valueChanged, this, [this] {
        updateIntervalUnit();
        noteUserChange();
    });
    connect(monthlyModeGroup, &QButtonGroup::idClicked, this, &RecurrenceEditDialog::noteUserChange);
    connect(endModeGroup, &QButtonGroup::idClicked, this, &RecurrenceEditDialog::noteUserChange);
    connect(monthDaySpin, &QSpinBox::valueChanged, this, &RecurrenceEditDialog::noteUserChange);
    connect(countSpin, &QSpinBox::valueChanged, this, &RecurrenceEditDialog::noteUserChange);
    connect(untilEdit, &QDateEdit::dateChanged, this, &RecurrenceEditDialog::noteUserChange);
    connect(ordinalCombo, &QComboBox::currentIndexChanged, this, &RecurrenceEditDialog::noteUserChange);
    connect(weekdayCombo, &QComboBox::currentIndexChanged, this, &RecurrenceEditDialog::noteUserChange);
}

void RecurrenceEditDialog::updateIntervalUnit()
{
    // One sentence per unit in the plural form of the interval, so that each language agrees
    // with the number ("Jede 1 Woche", "Alle 2 Wochen"); the number box stands where the
    // sentence has the number, and the words before and after it go to the labels around it.
    const int interval = intervalSpin->value();
    QString sentence;
    switch (frequencyCombo->currentIndex()) {
    case 0:
        sentence = tr("Every %n day(s)", "repeat interval; the number is the number box", interval);
        break;
    case 1:
        sentence = tr("Every %n week(s)", "repeat interval; the number is the number box", interval);
        break;
    case 2:
        sentence = tr("Every %n month(s)", "repeat interval; the number is the number box", interval);
        break;
    default:
        sentence = tr("Every %n year(s)", "repeat interval; the number is the number box", interval);
        break;
    }
    const QString number = QString::number(interval);
    const qsizetype at = sentence.indexOf(number);
    const QString before = (at < 0 ? sentence : sentence.left(at)).trimmed();
    const QString after = at < 0 ? QString() : sentence.mid(at + number.size()).trimmed();
    intervalPrefixLabel->setText(before);
    intervalPrefixLabel->setVisible(!before.isEmpty());
    intervalUnitLabel->setText(after);
    intervalUnitLabel->setVisible(!after.isEmpty());
}

// Fills the controls with what they can show of the loaded rule, read as the expansion reads it.
void RecurrenceEditDialog::loadRule()
{
    if (initialRule.trimmed().isEmpty())
        return;
    const RecurrenceRule rule = parseRRule(initialRule);
    const QHash<QString, QString> parts = parseRuleParts(initialRule);
    const int frequency = frequencyIndex(rule.freq);
    if (frequency >= 0)
        frequencyCombo->setCurrentIndex(frequency);
    showPage(frequencyCombo->currentIndex());
    intervalSpin->setValue(qBound(1, rule.interval, 999));

    if (frequency == 1 && !rule.byDay.isEmpty()) {
        for (QToolButton *toggle : std::as_const(weekdayButtons))
            toggle->setChecked(false);
        for (const QString &item : rule.byDay) {
            const int day = weekdayFromCode(item);
            if (day >= 1)
                weekdayButtons.at(day - 1)->setChecked(true);
        }
    }
    if (frequency == 2) {
        if (!rule.byMonthDay.isEmpty() && rule.byMonthDay.first() >= 1) {
            monthDaySpin->setValue(rule.byMonthDay.first());
            monthlyModeGroup->button(0)->setChecked(true);
        } else if (!rule.byDay.isEmpty()) {
            const QString first = rule.byDay.first();
            const int day = weekdayFromCode(first.right(2));
            if (day >= 1)
                weekdayCombo->setCurrentIndex(day - 1);
            bool ok = false;
            const int ordinal = first.chopped(qMin<qsizetype>(2, first.size())).toInt(&ok);
            const int item = ok ? ordinalCombo->findData(ordinal) : -1;
            if (item >= 0)
                ordinalCombo->setCurrentIndex(item);
            monthlyModeGroup->button(1)->setChecked(true);
        }
    }
    if (rule.count > 0) {
        countSpin->setValue(qMin(rule.count, 999));
        endModeGroup->button(1)->setChecked(true);
    } else if (parts.contains(QStringLiteral("UNTIL"))) {
        const QString until = parts.value(QStringLiteral("UNTIL"));
        if (untilDay(until, QTimeZone::systemTimeZone()).isValid()) {
            loadedUntil = until;
            showLoadedUntil();
            endModeGroup->button(2)->setChecked(true);
        }
    }
}

void RecurrenceEditDialog::setSeriesStart(const QDateTime &start)
{
    seriesStart = start;
    if (loadedUntil.isEmpty())
        return;
    const QSignalBlocker blocker(untilEdit);
    const bool wasEdited = untilEdit->date() != loadedUntilDay;
    if (!wasEdited)
        showLoadedUntil();
    updateSummary();
}

void RecurrenceEditDialog::showLoadedUntil()
{
    const QDate last = lastOccurrenceDay();
    loadedUntilDay = last.isValid() ? last : untilDay(loadedUntil, QTimeZone::systemTimeZone());
    untilEdit->setDate(loadedUntilDay);
}

// The day, in the series start's zone, of the last start the loaded rule lets through; invalid
// without a series start or when no start comes before the UNTIL.
QDate RecurrenceEditDialog::lastOccurrenceDay() const
{
    if (!seriesStart.isValid())
        return QDate();
    const RecurrenceRule rule = parseRRule(initialRule);
    if (!rule.until.isValid())
        return QDate();
    // One period of the rule at most lies between the UNTIL and the last start before it; a
    // window of more than that keeps the work small for a long series.
    const QDateTime windowStart = rule.until.addYears(-(rule.interval + 1));
    // The starts stop at the UNTIL themselves; `to` only has to lie beyond an end date's whole day.
    const QList<QDateTime> starts = generateOccurrenceStarts(rule, seriesStart, rule.until.addDays(2), windowStart);
    return starts.isEmpty() ? QDate() : starts.last().date();
}

// The stack is as tall as the shown page, so the weekly row does not leave the monthly page's room.
void RecurrenceEditDialog::showPage(int index)
{
    for (int i = 0; i < frequencyPages->count(); ++i) {
        const QSizePolicy::Policy policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        frequencyPages->widget(i)->setSizePolicy(policy, policy);
    }
    frequencyPages->setCurrentIndex(index);
    frequencyPages->adjustSize();
    adjustSize();
}

void RecurrenceEditDialog::noteUserChange()
{
    if (!m_ready)
        return;
    m_changed = true;
    updateSummary();
}

void RecurrenceEditDialog::replaceRule()
{
    m_readOnly = false;
    m_changed = true;
    controls->setEnabled(true);
    keptNotice->setVisible(false);
    frequencyCombo->setFocus();
    updateSummary();
}

void RecurrenceEditDialog::updateSummary()
{
    summaryLabel->setText(describeRecurrence(rrule()));
}

QString RecurrenceEditDialog::rrule() const
{
    if (m_readOnly)
        return initialRule;
    if (!m_changed && !initialRule.trimmed().isEmpty())
        return initialRule;
    return writtenRule();
}

QString RecurrenceEditDialog::writtenRule() const
{
    QStringList parts;
    parts.append(QStringLiteral("FREQ=") + frequencyCombo->currentData().toString());
    if (intervalSpin->value() > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(intervalSpin->value()));
    const int frequency = frequencyCombo->currentIndex();
    if (frequency == 1) {
        QStringList codes;
        for (int day = 1; day <= 7; ++day) {
            if (weekdayButtons.at(day - 1)->isChecked())
                codes.append(weekdayCode(day));
        }
        if (!codes.isEmpty())
            parts.append(QStringLiteral("BYDAY=") + codes.join(u','));
    } else if (frequency == 2) {
        if (monthlyModeGroup->checkedId() == 1)
            parts.append(QStringLiteral("BYDAY=%1%2")
                             .arg(ordinalCombo->currentData().toInt())
                             .arg(weekdayCode(weekdayCombo->currentData().toInt())));
        else
            parts.append(QStringLiteral("BYMONTHDAY=%1").arg(monthDaySpin->value()));
    }
    if (endModeGroup->checkedId() == 1)
        parts.append(QStringLiteral("COUNT=%1").arg(countSpin->value()));
    else if (endModeGroup->checkedId() == 2 && !loadedUntil.isEmpty() && untilEdit->date() == loadedUntilDay)
        parts.append(QStringLiteral("UNTIL=") + loadedUntil);
    else if (endModeGroup->checkedId() == 2)
        parts.append(QStringLiteral("UNTIL=") + untilEdit->date().toString(QStringLiteral("yyyyMMdd")));
    return parts.join(u';');
}
