#pragma once

#include "dialogs/filterdialogparts.h"
#include "model/event.h"
#include "model/filterrule.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimeEdit;
class QTimer;
class QToolButton;

// "Add Filter" / "Edit Filter": one filter rule, of type "pattern" (phrases in the title),
// "time" (start time, range, weekdays), "specific" (one event's series) or "all_day", with its
// action, its calendars and a live preview of what it would do over the next 30 days.
//
// An edit is written over the row as it is stored at OK (a row deleted meanwhile is stored as a
// new rule): the form's fields replace what the form shows, the rest stays. Condition keys the
// current page does not show stay as stored while the rule keeps its type, and a rule of a type
// this form does not know keeps its type and conditions byte for byte. Stored calendar ids the
// list cannot show stay in the scope. The preview reads the events once (again only after an
// event or calendar change) and reruns only the filter over them, once per burst of changes.
class FilterFormDialog : public QDialog
{
    Q_OBJECT

public:
    // A new rule without `rule`, else an edit of it.
    FilterFormDialog(const FilterDialogParts &parts, const std::optional<FilterRule> &rule, QWidget *parent = nullptr);
    ~FilterFormDialog() override;

    // Turns the form into a rule for the event's series (nothing for an event without a uid).
    void setSpecificEvent(const Event &event);

    // The rule the preview runs: the form as it stands, enabled, never validated.
    FilterRule buildPreviewRule() const;
    // The preview's text right now (computed at once, without waiting for the burst to end).
    QString previewText();

private:
    void buildUi();
    void buildTypeSelector(QLayout *layout);
    void buildTypePages();
    void buildCalendarList();
    void selectType(const QString &type);
    void loadRule();
    void save();
    void updateSuppressVisibility();
    // Schedules the preview for the end of the current burst of changes.
    void updatePreview();
    void computePreview();
    void readPreviewOccurrences();

    // Conditions of the current page, over `base` (the stored object) when the rule keeps the
    // type it was loaded with.
    QJsonObject conditionsObject(const QJsonObject &base) const;
    // The conditions text to store or preview; `storedConditions` is the stored rule's text.
    QString conditionsText(const QString &storedConditions) const;
    // `row` with what the form shows, its conditions merged into `baseConditions`.
    FilterRule applyForm(FilterRule row, const QString &baseConditions) const;
    QStringList phrases() const;
    QString scopeText() const;
    bool keepsLoadedType() const;
    QDateTime currentTime() const;

    FilterDialogParts m_parts;
    std::optional<FilterRule> m_rule;
    QString m_currentType;
    QStringList m_storedScope;
    QString m_targetUid;
    QString m_targetCalendarId;

    QLineEdit *m_nameEdit = nullptr;
    QButtonGroup *m_typeGroup = nullptr;
    QHash<QString, QToolButton *> m_typeButtons;
    QLabel *m_typeDescription = nullptr;
    QLabel *m_foreignNote = nullptr;
    QStackedWidget *m_pages = nullptr;
    QHash<QString, int> m_pageIndex;
    QLineEdit *m_phrasesEdit = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QCheckBox *m_exactTimeBox = nullptr;
    QTimeEdit *m_exactTime = nullptr;
    QCheckBox *m_rangeBox = nullptr;
    QTimeEdit *m_rangeStart = nullptr;
    QTimeEdit *m_rangeEnd = nullptr;
    QHash<QString, QToolButton *> m_dayButtons;
    QCheckBox *m_recurringOnly = nullptr;
    QCheckBox *m_allDayRecurringOnly = nullptr;
    QLabel *m_specificLabel = nullptr;
    QWidget *m_calendarSection = nullptr;
    QListWidget *m_calendarList = nullptr;
    QComboBox *m_actionCombo = nullptr;
    QCheckBox *m_suppressBox = nullptr;
    QCheckBox *m_enabledBox = nullptr;
    QLabel *m_previewLabel = nullptr;

    QTimer *m_previewTimer = nullptr;
    QList<Event> m_previewOccurrences;
    bool m_previewStale = true;
};
