#pragma once

#include "dialogs/filterdialogparts.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Manage Filters": every live filter rule in priority order. The check box switches a rule on
// and off, dragging a row sets the priorities (the top row applies first), and Add, Edit and
// Delete run the filter form or the delete question. Every change is written at once; the list
// is rebuilt from the store after each change notice, its own writes included.
class ManageFiltersDialog : public QDialog
{
    Q_OBJECT

public:
    ManageFiltersDialog(const FilterDialogParts &parts, QWidget *parent = nullptr);
    ~ManageFiltersDialog() override;

private:
    void buildUi();
    void reload();
    void addFilter();
    void editSelected();
    void deleteSelected();
    void onItemChanged(QListWidgetItem *item);
    void saveOrder();
    QString currentId() const;

    FilterDialogParts m_parts;
    QListWidget *m_list = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
