#pragma once

#include "dialogs/groupdialogparts.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Manage Calendar Groups": the live groups in picker order. Dragging a row sets the order; Add,
// Edit and Delete run the group form or the delete question. The built-in "all-calendars" group
// cannot be dragged or deleted. Every change is written at once; the list is rebuilt from the
// store after each change notice.
class ManageViewsDialog : public QDialog
{
    Q_OBJECT

public:
    ManageViewsDialog(const GroupDialogParts &parts, QWidget *parent = nullptr);
    ~ManageViewsDialog() override;

private:
    void buildUi();
    void reload();
    void addGroup();
    void editSelected();
    void deleteSelected();
    void saveOrder();
    QString currentId() const;

    GroupDialogParts m_parts;
    QListWidget *m_list = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
