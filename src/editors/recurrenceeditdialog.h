#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWidget;

// The modal editor of one recurrence rule (an RRULE value without the property name). It edits
// FREQ, INTERVAL, weekly weekdays, one monthly day or nth weekday, COUNT and UNTIL as a date.
// A rule holding anything else opens read-only and is given back unchanged unless the user
// chooses to replace it; a rule opened and accepted without a change is given back as it came.
// It stores nothing. GUI thread only.
class RecurrenceEditDialog : public QDialog
{
    Q_OBJECT

public:
    // `firstDayOfWeek` is a Qt day (1 Monday .. 7 Sunday); it only orders the end date's
    // calendar popup.
    RecurrenceEditDialog(const QString &rrule, QDate anchorDate, int firstDayOfWeek, QWidget *parent = nullptr);
    ~RecurrenceEditDialog() override;

    // The first start of the series the rule belongs to, in the zone its occurrences are shown
    // in; in local time for a floating series, whose UNTIL without "Z" is a wall time. With it,
    // a loaded UNTIL shows as the day of the last occurrence it lets through; without it, as the
    // day the UNTIL names in the system zone.
    void setSeriesStart(const QDateTime &start);

    // The rule of the dialog's current state; never empty. An end date the user left as it was
    // loaded writes back the loaded UNTIL value unchanged.
    QString rrule() const;
    // Whether the loaded rule holds parts the controls cannot show (it is then kept as it is).
    bool isReadOnly() const { return m_readOnly; }

    // The rule's parts: split at ";" (empty parts dropped), key before the first "=" trimmed and
    // upper-cased, value after it trimmed; parts without a key are ignored, a repeated key keeps
    // its last value.
    static QHash<QString, QString> parseRuleParts(const QString &rule);
    // Whether the controls can show every part of `rule` (which must not be empty).
    static bool isEditableRule(const QString &rule);
    // "MO" .. "SU" for Qt days 1..7; empty for any other number.
    static QString weekdayCode(int day);
    // The Qt day whose code the text ends with ("MO", "1MO" and "-1MO" are Monday); 0 for none.
    static int weekdayFromCode(const QString &code);

private:
    void buildUi();
    void loadRule();
    void showLoadedUntil();
    QDate lastOccurrenceDay() const;
    void updateSummary();
    void updateIntervalUnit();
    void showPage(int index);
    void noteUserChange();
    void replaceRule();
    QString writtenRule() const;

    QDate anchorDate;
    QString initialRule;
    QDateTime seriesStart;
    // The UNTIL value of the loaded rule as written, and the day the end date showed for it.
    QString loadedUntil;
    QDate loadedUntilDay;
    int firstDayOfWeek = 1;
    QComboBox *frequencyCombo = nullptr;
    QSpinBox *intervalSpin = nullptr;
    QLabel *intervalPrefixLabel = nullptr;
    QLabel *intervalUnitLabel = nullptr;
    QStackedWidget *frequencyPages = nullptr;
    QList<QToolButton *> weekdayButtons;
    QButtonGroup *monthlyModeGroup = nullptr;
    QSpinBox *monthDaySpin = nullptr;
    QComboBox *ordinalCombo = nullptr;
    QComboBox *weekdayCombo = nullptr;
    QButtonGroup *endModeGroup = nullptr;
    QSpinBox *countSpin = nullptr;
    QDateEdit *untilEdit = nullptr;
    QLabel *summaryLabel = nullptr;
    QWidget *controls = nullptr;
    QWidget *keptNotice = nullptr;
    QPushButton *replaceButton = nullptr;

    bool m_ready = false;
    bool m_changed = false;
    bool m_readOnly = false;
};
