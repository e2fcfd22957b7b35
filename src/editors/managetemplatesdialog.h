#pragma once

#include "editors/templateeditordialog.h"

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// The list of the stored event templates with Add, Edit and Delete. Each action reads the
// template again by id and stores what the user changed in the editor through the template store; a write that
// fails says so and opens the editor again with what was entered. Modal; it has no OK (exec()
// returns Rejected). GUI thread only.
class ManageTemplatesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ManageTemplatesDialog(const TemplateDialogParts &parts, QWidget *parent = nullptr);
    ~ManageTemplatesDialog() override;

private:
    void reload();
    void addTemplate();
    void editTemplate();
    void deleteTemplate();
    // Runs the editor on `eventTemplate` until the user cancels or the store keeps the result.
    void runEditor(EventTemplate eventTemplate, bool isNew);
    enum class StoreResult { Stored, Failed, BackToForm };
    // Inserts a new template, or writes over a stored one the parts of `entered` the user changed
    // from `loaded` (what the editor opened with), asking about a part also changed elsewhere
    // meanwhile (BackToForm: the user chose to edit again); an edited template deleted meanwhile
    // is inserted anew. Failed when the store refused the write.
    StoreResult store(const EventTemplate &loaded, const EventTemplate &entered, bool isNew);
    // The current item's template as stored now; none without a current item or when it is gone.
    std::optional<EventTemplate> currentTemplate() const;

    // Edit and Delete act on the current template: greyed out without one. The empty list says so.
    void updateListState();

    TemplateDialogParts parts;
    QListWidget *templateList = nullptr;
    QLabel *emptyLabel = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *deleteButton = nullptr;
};
