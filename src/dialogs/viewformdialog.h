#pragma once

#include "dialogs/groupdialogparts.h"
#include "storage/calendarview.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Add Calendar Group" / "Edit Calendar Group": a group's name, accent colour and calendars
// (none checked: every visible calendar). An edit is written over the row as stored at OK (a row
// deleted meanwhile is stored as a new group); stored calendar ids the list cannot show stay.
// The built-in "all-calendars" group can be renamed; its membership is written back as stored.
class ViewFormDialog : public QDialog
{
    Q_OBJECT

public:
    // A new group without `view`, else an edit of it.
    ViewFormDialog(const GroupDialogParts &parts, const std::optional<CalendarView> &view, QWidget *parent = nullptr);
    ~ViewFormDialog() override;

    // The id of the row the last successful save wrote; empty until then.
    QString savedViewId() const { return m_savedViewId; }

private:
    void buildUi();
    void populateCalendars();
    void loadView();
    void save();
    void pickColor();
    void updateColorButton();
    bool isBuiltIn() const;

    GroupDialogParts m_parts;
    std::optional<CalendarView> m_view;
    QStringList m_storedIds;
    QString m_color;
    QString m_savedViewId;

    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_colorButton = nullptr;
    QListWidget *m_calendarList = nullptr;
};
