#pragma once

#include "storage/calendar.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class PreferencesRepository;

// The calendars an import may write to: the live ones that are not read-only, in the order of
// their labels ("account / calendar") as the user's locale sorts them.
QList<Calendar> importCalendarChoices(const QList<Calendar> &calendars, const QHash<QString, QString> &accountNames);
// The calendar preselected among the choices: the default for new events when set, else the
// first flagged as default, else the first; empty without choices. The default for new events
// may name no choice (the chooser then keeps its first item).
QString preselectedImportCalendar(PreferencesRepository *preferences, const QList<Calendar> &choices);

// The modal chooser of the calendar that a file's events go to. File and calendar names are
// shown as plain text. GUI thread only.
class IcsImportDialog : public QDialog
{
    Q_OBJECT

public:
    IcsImportDialog(const QString &fileName, int eventCount, const QList<Calendar> &choices,
                    const QHash<QString, QString> &accountNames, const QString &preselectedId,
                    QWidget *parent = nullptr);

    // The calendar of the current item; empty when there is none.
    QString chosenCalendarId() const;

    QComboBox *calendarBox() const { return m_calendars; }
    QLabel *promptLabel() const { return m_prompt; }

private:
    QLabel *m_prompt;
    QComboBox *m_calendars;
};
