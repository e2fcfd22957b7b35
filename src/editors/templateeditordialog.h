#pragma once

#include "storage/eventtemplate.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class CalendarRepository;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class TemplateRepository;

// What the template dialogs read, write and ask with. The stores are not owned and must outlive
// the dialogs. The seams default to the standard dialogs when empty.
struct TemplateDialogParts
{
    TemplateRepository *templates = nullptr;
    CalendarRepository *calendars = nullptr;
    // Qt day (1 Monday .. 7 Sunday) the recurrence editor starts weeks on.
    int firstDayOfWeek = 1;
    // The current local time; empty: the system clock.
    std::function<QDateTime()> now;
    // A message box with an OK button, text shown as plain text; empty: a modal QMessageBox.
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>
        showMessage;
    // A Yes/No question, text shown as plain text, No the default; true for Yes. Empty: a
    // modal QMessageBox.
    std::function<bool(QWidget *parent, const QString &title, const QString &text)> ask;
    // The colour dialog; an invalid colour means cancelled. Empty: QColorDialog.
    std::function<QColor(const QColor &initial, QWidget *parent, const QString &title)> chooseColor;
};

// A warning over `parent` through the parts' message seam, text shown as plain text.
void showTemplateMessage(const TemplateDialogParts &parts, QWidget *parent, const QString &title, const QString &text);

// The modal form of one event template, for a new template (no id) or a stored one. It works on
// its own copy and stores nothing; after Accepted, result() is the template to store.
// GUI thread only.
class TemplateEditorDialog : public QDialog
{
    Q_OBJECT

public:
    TemplateEditorDialog(const TemplateDialogParts &parts, const EventTemplate &eventTemplate,
                         QWidget *parent = nullptr);
    ~TemplateEditorDialog() override;

    // The working copy; the template to store once exec() returned Accepted.
    EventTemplate result() const { return editedTemplate; }

    // The offsets the reminder rows offer, in minutes before the start.
    static const QList<int> &reminderPresetMinutes();
    // The text of a reminder offset of `minutes` before the start.
    static QString reminderOffsetLabel(int minutes);

private:
    void buildUi();
    void populateCalendars();
    void validateAndAccept();
    void refreshColorButton();
    void pickColor();
    void useCalendarColor();
    void editRecurrence();
    void refreshRecurrenceButton();
    void rebuildReminderRows();
    void addReminder();

    TemplateDialogParts parts;
    EventTemplate editedTemplate;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *titleEdit = nullptr;
    QPlainTextEdit *descriptionEdit = nullptr;
    QLineEdit *locationEdit = nullptr;
    QToolButton *colorButton = nullptr;
    QPushButton *useCalendarColorButton = nullptr;
    QCheckBox *allDayCheck = nullptr;
    QSpinBox *durationHoursSpin = nullptr;
    QSpinBox *durationMinutesSpin = nullptr;
    QPushButton *recurrenceButton = nullptr;
    QComboBox *calendarCombo = nullptr;
    QVBoxLayout *reminderRowsLayout = nullptr;
    QPushButton *addReminderButton = nullptr;
};
