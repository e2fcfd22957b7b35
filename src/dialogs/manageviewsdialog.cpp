#include "dialogs/manageviewsdialog.h"

#include "dialogs/dialogmessages.h"
#include "dialogs/viewformdialog.h"

#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/formsport.h"
#include "views/groupdisplayname.h"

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

const QString builtInGroupId = QStringLiteral("all-calendars");

} // namespace

ManageViewsDialog::ManageViewsDialog(const GroupDialogParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Manage Calendar Groups"));
    setModal(true);
    buildUi();
    reload();
}

ManageViewsDialog::~ManageViewsDialog() = default;

void ManageViewsDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *title = new QLabel(tr("Calendar Groups"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(Theme::fontXl());
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *intro = new QLabel(tr("Drag a row to change the order groups appear in the picker. Use Edit to change which "
                                "calendars a group includes, or Delete to remove a group."),
                             this);
    intro->setWordWrap(true);
    intro->setProperty("muted", true);
    layout->addWidget(intro);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("groupList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(280);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(m_list, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *addButton = new QPushButton(tr("Add group…"), this);
    m_editButton = new QPushButton(tr("Edit…"), this);
    m_deleteButton = new QPushButton(tr("Delete"), this);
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

    connect(m_list, &QListWidget::itemDoubleClicked, this, &ManageViewsDialog::editSelected);
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &ManageViewsDialog::saveOrder);
    // Queued: the rebuild runs once the handler that wrote (a drop, the form) has returned.
    connect(m_parts.views, &ViewRepository::viewsChanged, this, &ManageViewsDialog::reload, Qt::QueuedConnection);
    connect(addButton, &QPushButton::clicked, this, &ManageViewsDialog::addGroup);
    connect(m_editButton, &QPushButton::clicked, this, &ManageViewsDialog::editSelected);
    connect(m_deleteButton, &QPushButton::clicked, this, &ManageViewsDialog::deleteSelected);

    // At least the height the wrapped intro and the list need at that width.
    resize(560, std::max(480, heightForWidth(560)));
}

void ManageViewsDialog::reload()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const QList<CalendarView> groups = m_parts.views->getAll();
    for (const CalendarView &group : groups) {
        auto *item = new QListWidgetItem(groupDisplayName(group), m_list);
        if (!group.color.isEmpty())
            item->setIcon(Theme::colorDotIcon(group.color));
        item->setData(Qt::UserRole, group.id);
        if (group.id == builtInGroupId)
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
    }
    if (groups.isEmpty()) {
        auto *item = new QListWidgetItem(tr("(no groups yet)"), m_list);
        item->setFlags(Qt::NoItemFlags);
    }
    m_editButton->setEnabled(!groups.isEmpty());
    m_deleteButton->setEnabled(!groups.isEmpty());
}

QString ManageViewsDialog::currentId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ManageViewsDialog::saveOrder()
{
    QStringList ids;
    for (int row = 0; row < m_list->count(); ++row) {
        const QString id = m_list->item(row)->data(Qt::UserRole).toString();
        if (!id.isEmpty())
            ids.append(id);
    }
    if (!ids.isEmpty())
        m_parts.views->reorder(ids);
}

void ManageViewsDialog::addGroup()
{
    ViewFormDialog form(m_parts, std::nullopt, this);
    form.exec();
}

void ManageViewsDialog::editSelected()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    const std::optional<CalendarView> group = m_parts.views->getById(id);
    if (!group || group->deletedAt)
        return;
    ViewFormDialog form(m_parts, *group, this);
    form.exec();
}

void ManageViewsDialog::deleteSelected()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    if (id == builtInGroupId) {
        DialogMessages::information(this, tr("Built-in group"),
                                    tr("\"All Calendars\" is the fallback group. It can be renamed but not deleted."));
        return;
    }
    const std::optional<CalendarView> group = m_parts.views->getById(id);
    if (!group || group->deletedAt)
        return;
    if (askQuestion(this, tr("Delete group?"), tr("Delete \"%1\"? You can recreate it later.").arg(group->name))
        != QMessageBox::Yes)
        return;
    m_parts.views->softDelete(id);
}
