/*
 * Lists the filter rules with a check box each and writes every change straight to the rule
 * repository. The handlers don't update the rows to match a write: the repository's change signal
 * is queued to `reload`, which rebuilds the list from the store. Each row carries its rule's id in
 * `Qt::UserRole`, and the handlers use that id to read the rule afresh, because the row may be out
 * of date. The "(no filters yet)" row has no id, which is how the handlers know to ignore it.
 */
#include "dialogs/managefiltersdialog.h"

#include "dialogs/filterformdialog.h"

#include "storage/filterrulerepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/formsport.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString filterTypeLabel(const QString &type)
{
    if (type == u"pattern")
        return ManageFiltersDialog::tr("Pattern");
    if (type == u"time")
        return ManageFiltersDialog::tr("Time");
    if (type == u"specific")
        return ManageFiltersDialog::tr("Specific");
    if (type == u"all_day")
        return ManageFiltersDialog::tr("All-day");
    // A type without a label here is shown as stored, so the row still says something about the
    // rule.
    return type;
}

QString filterActionLabel(const QString &action)
{
    if (action == u"hide")
        return ManageFiltersDialog::tr("Hide");
    if (action == u"dim")
        return ManageFiltersDialog::tr("Dim");
    return action;
}

} // namespace

ManageFiltersDialog::ManageFiltersDialog(const FilterDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Manage Filters"));
    setModal(true);
    // Must come before `reload`, which fills the list and switches the buttons created here.
    buildUi();
    reload();
}

ManageFiltersDialog::~ManageFiltersDialog() = default;

void ManageFiltersDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *title = new QLabel(tr("Filters"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(Theme::fontXl());
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *intro = new QLabel(tr("Toggle the checkbox to enable / disable a filter. Drag a row to change priority (top of "
                                "the list applies first). Use Edit to change conditions or Delete to remove it."),
                             this);
    intro->setWordWrap(true);
    intro->setProperty("muted", true);
    layout->addWidget(intro);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("filterList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(280);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    // Rows can only be rearranged within this list. The drop moves the row in the model, and that
    // move is what triggers `saveOrder`.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    ThemeFollower::setStyleSheet(m_list, Theme::listIndicatorStylesheet);
    layout->addWidget(m_list, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *addButton = new QPushButton(tr("Add filter…"), this);
    m_editButton = new QPushButton(tr("Edit…"), this);
    m_deleteButton = new QPushButton(tr("Delete"), this);
    // Keeps Enter from pressing one of these as the dialog's default button.
    for (QPushButton *button : {addButton, m_editButton, m_deleteButton})
        button->setAutoDefault(false);
    row->addWidget(addButton);
    row->addWidget(m_editButton);
    row->addStretch(1);
    row->addWidget(m_deleteButton);
    layout->addLayout(row);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    ThemeFollower::setTextColor(line, Theme::border);
    layout->addWidget(line);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::itemChanged, this, &ManageFiltersDialog::onItemChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ManageFiltersDialog::editSelected);
    // This signal comes from the model, so the blocker in `reload` doesn't hold it back. That does
    // no harm, because a rebuild clears and adds rows but moves none.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &ManageFiltersDialog::saveOrder);
    // Queued: the rebuild runs once the handler that wrote (a check box, a drop) has returned.
    connect(m_parts.filterRules, &FilterRuleRepository::filterRulesChanged, this, &ManageFiltersDialog::reload,
            Qt::QueuedConnection);
    connect(addButton, &QPushButton::clicked, this, &ManageFiltersDialog::addFilter);
    connect(m_editButton, &QPushButton::clicked, this, &ManageFiltersDialog::editSelected);
    connect(m_deleteButton, &QPushButton::clicked, this, &ManageFiltersDialog::deleteSelected);

    // At least the height the wrapped intro and the list need at that width.
    resize(560, std::max(500, heightForWidth(560)));
}

void ManageFiltersDialog::reload()
{
    // Filling the rows sets their data and check states, and each of these would emit
    // `itemChanged` and run `onItemChanged`. Only the list's own signals are blocked; the model
    // still tells the view to redraw.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const QList<FilterRule> rules = m_parts.filterRules->getAll();
    for (const FilterRule &rule : rules) {
        // A rule "Lunch" of type "pattern" with action "hide" reads "Lunch · Pattern → Hide". The
        // three texts go into one `arg` call, so a "%2" inside a rule's name isn't taken for a
        // placeholder.
        const QString text = QStringLiteral("%1   ·   %2 → %3")
                                 .arg(rule.name, filterTypeLabel(rule.type), filterActionLabel(rule.action));
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, rule.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
    }
    if (rules.isEmpty()) {
        auto *item = new QListWidgetItem(tr("(no filters yet)"), m_list);
        // Without flags the row can't be selected, ticked or dragged.
        item->setFlags(Qt::NoItemFlags);
    }
    // The buttons depend on whether rules exist, not on a selection; with no current row
    // `currentId` is empty and the handlers return.
    m_editButton->setEnabled(!rules.isEmpty());
    m_deleteButton->setEnabled(!rules.isEmpty());
}

QString ManageFiltersDialog::currentId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ManageFiltersDialog::onItemChanged(QListWidgetItem *item)
{
    const QString id = item->data(Qt::UserRole).toString();
    if (id.isEmpty())
        return;
    const bool checked = item->checkState() == Qt::Checked;
    const std::optional<FilterRule> rule = m_parts.filterRules->getById(id);
    // `itemChanged` reports any change to an item, not just a tick, so the box is compared with
    // the stored rule. Equal states write nothing and cause no further rebuild; a rule deleted
    // meanwhile is left alone.
    if (rule && !rule->deletedAt && rule->enabled != checked)
        m_parts.filterRules->setEnabled(id, checked);
}

// Sends all ids from top to bottom after a drop. Dragging C above A and B passes C, A, B.
void ManageFiltersDialog::saveOrder()
{
    QStringList ids;
    for (int row = 0; row < m_list->count(); ++row) {
        const QString id = m_list->item(row)->data(Qt::UserRole).toString();
        if (!id.isEmpty())
            ids.append(id);
    }
    if (!ids.isEmpty())
        m_parts.filterRules->reorder(ids);
}

void ManageFiltersDialog::addFilter()
{
    // No rule is passed, unlike in `editSelected`. The result of `exec` isn't needed, since a
    // saved rule shows up through the repository's signal.
    FilterFormDialog form(m_parts, std::nullopt, this);
    form.exec();
}

void ManageFiltersDialog::editSelected()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    // Read from the store, so the form starts from the rule's present values and doesn't open for
    // one deleted meanwhile.
    const std::optional<FilterRule> rule = m_parts.filterRules->getById(id);
    if (!rule || rule->deletedAt)
        return;
    FilterFormDialog form(m_parts, *rule, this);
    form.exec();
}

void ManageFiltersDialog::deleteSelected()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    const std::optional<FilterRule> rule = m_parts.filterRules->getById(id);
    if (!rule || rule->deletedAt)
        return;
    // `id` and `rule` are copies, so a rebuild of the list while the question is open doesn't
    // affect them. Any reply but Yes, closing the box included, keeps the rule.
    if (askQuestion(this, tr("Delete filter?"), tr("Delete \"%1\"? You can recreate it later.").arg(rule->name))
        != QMessageBox::Yes)
        return;
    m_parts.filterRules->softDelete(id);
}
