/*
 * Shows the stored templates in a list and runs the editor on them, with the repository as the
 * source of every action: an item carries only an id, and Edit and Delete read the template again
 * by it. Add and Edit go through runEditor, which alternates between the editor and store() until
 * a write succeeds or the user cancels, then refills the list. For an edit, store() merges the
 * changed parts into the row as it is by then. Without a repository the list stays empty and the
 * actions do nothing.
 */
#include "editors/managetemplatesdialog.h"

#include "editors/formpatch.h"
#include "model/displaytext.h"
#include "storage/eventtemplate.h"
#include "storage/templaterepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The parts of a template its editor edits, as a save compares and writes them.
QList<FormPart<EventTemplate>> templatePatchParts()
{
    using T = EventTemplate;
    // Each entry must compare and copy the same field. A field with no entry here is neither
    // compared nor copied when an edit is saved, so a field added to the editor needs one, or its
    // edits are dropped. The labels must differ from each other, because partsToWrite leaves out
    // clashing parts by label.
    return {
        {QObject::tr("Template name"), [](const T &a, const T &b) { return a.name == b.name; },
         [](T &to, const T &from) { to.name = from.name; }},
        {QObject::tr("Title"), [](const T &a, const T &b) { return a.title == b.title; },
         [](T &to, const T &from) { to.title = from.title; }},
        {QObject::tr("Notes"), [](const T &a, const T &b) { return a.description == b.description; },
         [](T &to, const T &from) { to.description = from.description; }},
        {QObject::tr("Location"), [](const T &a, const T &b) { return a.location == b.location; },
         [](T &to, const T &from) { to.location = from.location; }},
        {QObject::tr("Color"), [](const T &a, const T &b) { return a.color == b.color; },
         [](T &to, const T &from) { to.color = from.color; }},
        {QObject::tr("All day"), [](const T &a, const T &b) { return a.isAllDay == b.isAllDay; },
         [](T &to, const T &from) { to.isAllDay = from.isAllDay; }},
        {QObject::tr("Duration"), [](const T &a, const T &b) { return a.durationMinutes == b.durationMinutes; },
         [](T &to, const T &from) { to.durationMinutes = from.durationMinutes; }},
        {QObject::tr("Repeat"), [](const T &a, const T &b) { return a.recurrenceRule == b.recurrenceRule; },
         [](T &to, const T &from) { to.recurrenceRule = from.recurrenceRule; }},
        {QObject::tr("Calendar"), [](const T &a, const T &b) { return a.calendarId == b.calendarId; },
         [](T &to, const T &from) { to.calendarId = from.calendarId; }},
        {QObject::tr("Reminders"), [](const T &a, const T &b) { return a.reminders == b.reminders; },
         [](T &to, const T &from) { to.reminders = from.reminders; }},
    };
}

} // namespace

ManageTemplatesDialog::ManageTemplatesDialog(const TemplateDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , parts(parts)
{
    setWindowTitle(tr("Event Templates"));
    setModal(true);
    resize(560, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *hint = new QLabel(tr("Templates pre-fill the new-event form. Double-click to edit."), this);
    hint->setWordWrap(true);
    ThemeFollower::setTextColor(hint, Theme::textMuted);
    layout->addWidget(hint);

    templateList = new QListWidget(this);
    templateList->setObjectName(QStringLiteral("templateList"));
    templateList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(templateList, &QListWidget::itemDoubleClicked, this, &ManageTemplatesDialog::editTemplate);
    layout->addWidget(templateList, 1);
    emptyLabel = new QLabel(tr("No templates yet. Add one to pre-fill the new-event form."), this);
    emptyLabel->setObjectName(QStringLiteral("emptyTemplatesLabel"));
    emptyLabel->setWordWrap(true);
    emptyLabel->setProperty("muted", true);
    layout->addWidget(emptyLabel);
    // The slot uses both buttons created further down. That works because the list stays empty,
    // and its current item unchanged, until reload() at the end of the constructor.
    connect(templateList, &QListWidget::currentItemChanged, this, &ManageTemplatesDialog::updateListState);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *addButton = new QPushButton(tr("Add…"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    connect(addButton, &QPushButton::clicked, this, &ManageTemplatesDialog::addTemplate);
    editButton = new QPushButton(tr("Edit…"), this);
    editButton->setObjectName(QStringLiteral("editButton"));
    connect(editButton, &QPushButton::clicked, this, &ManageTemplatesDialog::editTemplate);
    deleteButton = new QPushButton(tr("Delete"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    connect(deleteButton, &QPushButton::clicked, this, &ManageTemplatesDialog::deleteTemplate);
    for (QPushButton *button : {addButton, editButton, deleteButton}) {
        // Push buttons in a dialog are auto-default unless told otherwise, so Return pressed in
        // the list could trigger Add.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in a button box, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);

    // Comes last because it ends in updateListState(), which needs the list, the label and both
    // buttons to exist.
    reload();
}

ManageTemplatesDialog::~ManageTemplatesDialog() = default;

void ManageTemplatesDialog::reload()
{
    templateList->clear();
    // Runs on every way out, after the list has its final rows. The signal alone would not do:
    // appending items does not make one current, so the empty label would keep its earlier state.
    const auto updateState = qScopeGuard([this] { updateListState(); });
    if (!parts.templates)
        return;
    QPixmap blank(14, 14);
    // A new QPixmap has undefined content until it is filled.
    blank.fill(Qt::transparent);
    const QIcon noColorIcon(blank);
    for (const EventTemplate &eventTemplate : parts.templates->getAll()) {
        const QString title = eventTemplate.title.isEmpty() ? tr("(no title)") : displayLine(eventTemplate.title);
        // Giving the list as parent appends the item and makes the list its owner, so clear()
        // deletes it. Both texts go into one arg() call, so a name such as "Plan %2" is shown as
        // typed instead of taking in the title.
        auto *item = new QListWidgetItem(tr("%1: %2").arg(displayLine(eventTemplate.name), title), templateList);
        // A template without a colour gets an empty icon, so that every name starts in one column.
        item->setIcon(eventTemplate.color.isEmpty() ? noColorIcon : Theme::colorDotIcon(eventTemplate.color));
        item->setData(Qt::UserRole, eventTemplate.id);
    }
}

void ManageTemplatesDialog::updateListState()
{
    const bool chosen = templateList->currentItem() != nullptr;
    editButton->setEnabled(chosen);
    deleteButton->setEnabled(chosen);
    // Follows the number of rows, not the current item: a filled list can have no current item,
    // which greys the buttons but must not show the label.
    emptyLabel->setVisible(templateList->count() == 0);
}

std::optional<EventTemplate> ManageTemplatesDialog::currentTemplate() const
{
    const QListWidgetItem *item = templateList->currentItem();
    if (!item || !parts.templates)
        return std::nullopt;
    // Read again: a sync may have changed or deleted it since the list was filled.
    return parts.templates->getById(item->data(Qt::UserRole).toString());
}

void ManageTemplatesDialog::runEditor(EventTemplate eventTemplate, bool isNew)
{
    // Stays what the first editor opened with, while eventTemplate takes over the entries of each
    // round. If a title goes from "A" to "B" and the write fails, the next editor opens with "B"
    // and returns "B"; compared with that round's start it would look unchanged and would not be
    // written.
    const EventTemplate loaded = eventTemplate;
    while (true) {
        TemplateEditorDialog editor(parts, eventTemplate, this);
        if (editor.exec() != QDialog::Accepted)
            break;
        EventTemplate entered = editor.result();
        const StoreResult result = store(loaded, entered, isNew);
        if (result == StoreResult::Stored)
            break;
        // BackToForm gets no message, since the user has just chosen it in the question.
        if (result == StoreResult::Failed)
            showTemplateMessage(parts, this, tr("Event Templates"), tr("Could not save the template."));
        // The editor opens again with what was entered; a new template stays new.
        if (isNew) {
            // Drops any id and creation time the result carried, so the next round starts without
            // them, like the first.
            entered.id.clear();
            entered.createdAt = QDateTime();
        }
        eventTemplate = entered;
    }
    // Also runs after a cancel, as rows may have changed elsewhere while the editor was open. The
    // items are built anew, so the earlier current item is not kept.
    reload();
}

// Needs parts.templates to be set: addTemplate checks it directly, editTemplate through
// currentTemplate. On an edit, a title loaded as "A" and entered as "B" brings up the question
// when the row now holds "C", but not when it holds "A" (no other change) or "B" (the same
// change).
ManageTemplatesDialog::StoreResult ManageTemplatesDialog::store(const EventTemplate &loaded,
                                                                const EventTemplate &entered, bool isNew)
{
    const auto stored = [](bool written) { return written ? StoreResult::Stored : StoreResult::Failed; };
    if (isNew)
        return stored(parts.templates->insert(entered));
    std::optional<EventTemplate> current = parts.templates->getById(entered.id);
    if (!current) {
        // Deleted meanwhile (by a sync): the edit is kept as a template of its own.
        EventTemplate copy = entered;
        // The copy must not claim the id of the row that is gone.
        copy.id.clear();
        return stored(parts.templates->insert(copy));
    }
    // Only the parts the user changed, over the template as stored now; a part a sync changed
    // meanwhile too is the user's choice.
    const std::optional<QList<FormPart<EventTemplate>>> patch =
        partsToWrite(this, templatePatchParts(), loaded, entered, current, entered);
    // Only a missing list means going back to the form. An empty list is a valid result, when
    // nothing was changed or each change gave way to the stored version; the row is then written
    // as it was read.
    if (!patch)
        return StoreResult::BackToForm;
    // The target is the row just read, so parts the user left alone keep what others wrote. Loaded
    // as "A" with 60 minutes, entered as "B" with 60, and now stored as "A" with 90, the template
    // becomes "B" with 90.
    copyParts(*patch, *current, entered);
    return stored(parts.templates->update(*current));
}

void ManageTemplatesDialog::addTemplate()
{
    if (!parts.templates)
        return;
    EventTemplate eventTemplate;
    // Starting values for the editor only; cancelling it stores nothing.
    eventTemplate.durationMinutes = 60;
    eventTemplate.reminders = {15};
    runEditor(eventTemplate, true);
}

void ManageTemplatesDialog::editTemplate()
{
    if (const std::optional<EventTemplate> stored = currentTemplate())
        runEditor(*stored, false);
}

void ManageTemplatesDialog::deleteTemplate()
{
    // The name in the question and the id to delete both come from this fresh read, not from the
    // list item's text.
    const std::optional<EventTemplate> stored = currentTemplate();
    if (!stored)
        return;
    const QString title = tr("Delete template?");
    const QString text =
        tr("Delete the template \"%1\"? Events already created from it are unaffected.").arg(displayLine(stored->name));
    bool confirmed = false;
    // A supplied ask function replaces the message box altogether, and its result alone decides.
    if (parts.ask) {
        confirmed = parts.ask(this, title, text);
    } else {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        // The text holds a name the user typed. With Qt's automatic format, a name like "<b>x</b>"
        // could be rendered as markup instead of shown as it is.
        box.setTextFormat(Qt::PlainText);
        confirmed = box.exec() == QMessageBox::Yes;
    }
    if (!confirmed)
        return;
    parts.templates->softDelete(stored->id);
    reload();
}
