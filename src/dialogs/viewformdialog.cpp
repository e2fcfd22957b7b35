/*
 * Creates or edits one calendar group, depending on whether a view was passed in. The constructor
 * copies the colour and calendar ids out of that view, builds the widgets and fills them; from
 * then on the colour lives in `m_color` while the name and the checks live in the widgets. Nothing
 * is written until `save`, which reads the row again, chooses between update and insert and closes
 * the dialog only when the write succeeded.
 */
#include "dialogs/viewformdialog.h"

#include "dialogs/calendarchecklist.h"
#include "dialogs/dialogmessages.h"

#include "storage/calendarrepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

const QString builtInGroupId = QStringLiteral("all-calendars");
const QString defaultPickerColor = QStringLiteral("#4285F4");

} // namespace

ViewFormDialog::ViewFormDialog(const GroupDialogParts &parts, const std::optional<CalendarView> &view,
                               QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
    , m_view(view)
{
    setWindowTitle(m_view ? tr("Edit Calendar Group") : tr("Add Calendar Group"));
    setModal(true);
    // Has to come before the widgets are filled: `populateCalendars` takes its checks from
    // `m_storedIds` and `updateColorButton` paints from `m_color`. Both stay empty for a new
    // group.
    if (m_view) {
        m_color = m_view->color;
        m_storedIds = CalendarCheckList::parseIds(m_view->calendarIds);
    }
    buildUi();
    populateCalendars();
    if (m_view)
        loadView();
    updateColorButton();
    resize(560, 520);
    m_nameEdit->setFocus();
}

ViewFormDialog::~ViewFormDialog() = default;

// Goes by the id and not the name, so the built-in group is still recognised after it has been
// renamed.
bool ViewFormDialog::isBuiltIn() const
{
    return m_view && m_view->id == builtInGroupId;
}

void ViewFormDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    if (!m_view) {
        auto *intro = new QLabel(tr("Calendar Groups are saved sets of calendars you switch between. Pick which calendars "
                                    "belong to this group, leave the list empty to include every visible calendar."),
                                 this);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("groupName"));
    m_nameEdit->setPlaceholderText(tr("e.g. Work, Personal, Travel"));
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(m_nameEdit);
    form->addRow(nameLabel, m_nameEdit);

    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName(QStringLiteral("groupAccent"));
    m_colorButton->setMinimumWidth(120);
    // Push buttons in a dialog are auto-default, so Enter with the focus here would open the
    // colour picker instead of confirming the form.
    m_colorButton->setAutoDefault(false);
    connect(m_colorButton, &QPushButton::clicked, this, &ViewFormDialog::pickColor);
    auto *colorLabel = new QLabel(tr("&Accent:"), this);
    colorLabel->setBuddy(m_colorButton);
    form->addRow(colorLabel, m_colorButton);

    m_calendarList = new QListWidget(this);
    m_calendarList->setObjectName(QStringLiteral("groupCalendars"));
    m_calendarList->setMinimumHeight(280);
    ThemeFollower::setStyleSheet(m_calendarList, Theme::listIndicatorStylesheet);
    form->addRow(tr("Calendars:"), m_calendarList);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(m_view ? tr("Save") : tr("Create Group"));
    // Connected to `save` and not to `accept`, so that a missing name or a failed write keeps the
    // form open with the user's input.
    connect(buttons, &QDialogButtonBox::accepted, this, &ViewFormDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ViewFormDialog::populateCalendars()
{
    // Without either repository the list stays empty. The stored ids are still held in
    // `m_storedIds` and handed to `scope` on saving.
    if (!m_parts.calendars || !m_parts.accounts)
        return;
    CalendarCheckList::fill(m_calendarList, m_parts.calendars->getAll(), *m_parts.accounts,
                            QSet<QString>(m_storedIds.cbegin(), m_storedIds.cend()), {});
}

void ViewFormDialog::loadView()
{
    m_nameEdit->setText(m_view->name);
    if (isBuiltIn()) {
        // This only stops the user from changing the checks; what keeps the stored membership
        // unchanged is the condition in `save`.
        m_calendarList->setEnabled(false);
        m_calendarList->setToolTip(tr("“All Calendars” always covers every visible calendar — its membership can't be "
                                      "edited. Toggle individual calendars from their own menus instead."));
    }
}

void ViewFormDialog::save()
{
    // A name of spaces alone counts as missing, and the trimmed form is what gets stored.
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        DialogMessages::warning(this, tr("Name required"), tr("Please enter a name for the group."));
        m_nameEdit->setFocus();
        return;
    }

    // An edit lands on the row as it is stored now; one deleted meanwhile comes back as a new group.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::optional<CalendarView> stored;
    if (m_view)
        stored = m_parts.views->getById(m_view->id);
    // Deletion is a mark on the row, so a row that is found may still be deleted. Only one without
    // the mark is updated.
    const bool updating = stored && !stored->deletedAt;
    CalendarView row;
    if (updating) {
        // Starting from the stored row keeps the present values of the fields this form does not
        // edit, rather than those from when the dialog opened.
        row = *stored;
    } else {
        if (m_view)
            row = *m_view;
        // The new row needs its own id, as a row marked deleted may still occupy the old one. The
        // default flag and deletion mark copied from `m_view` are cleared too, so that the group
        // comes back as an ordinary, living one.
        row.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        row.isDefault = false;
        // Places the group by count: with three groups returned it gets 3, which follows 0, 1 and
        // 2.
        row.sortOrder = int(m_parts.views->getAll().size());
        row.createdAt = now;
        row.deletedAt.reset();
    }
    row.name = name;
    row.color = m_color;
    // The built-in group's membership is not this form's to change.
    if (!(updating && isBuiltIn()))
        row.calendarIds = CalendarCheckList::toJson(CalendarCheckList::scope(m_calendarList, m_storedIds));
    row.syncStatus = SyncStatus::Pending;
    row.updatedAt = now;

    const bool written = updating ? m_parts.views->update(row) : m_parts.views->insert(row);
    if (!written) {
        DialogMessages::critical(this, tr("Database Error"), tr("Could not save the group."));
        return;
    }
    // Set before `accept()`, whose signals may lead a receiver to ask for `savedViewId()` straight
    // away.
    m_savedViewId = row.id;
    accept();
}

void ViewFormDialog::pickColor()
{
    const QColor current = QColor::fromString(m_color);
    // An empty or unreadable colour cannot be preselected, so the picker then opens on the default
    // one.
    const QColor initial = current.isValid() ? current : QColor::fromString(defaultPickerColor);
    const QString title = tr("Pick a group accent color");
    const QColor chosen = m_parts.pickColor ? m_parts.pickColor(this, initial, title)
                                            : QColorDialog::getColor(initial, this, title);
    // The colour dialog returns an invalid colour when cancelled; the accent then stays as it was.
    if (!chosen.isValid())
        return;
    m_color = chosen.name();
    updateColorButton();
}

void ViewFormDialog::updateColorButton()
{
    const QColor color = QColor::fromString(m_color);
    if (m_color.isEmpty() || !color.isValid()) {
        m_colorButton->setStyleSheet(QString());
        m_colorButton->setText(tr("(no accent)"));
        return;
    }
    // Picks the label colour that contrasts with the background. For #4285F4 the lightness is half
    // the sum of the largest and smallest channel, (244 + 66) / 2 = 155, which is above 128 and
    // gives black text.
    const QString text = color.lightness() <= 128 ? QStringLiteral("#fff") : QStringLiteral("#000");
    m_colorButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #888; "
                                                "padding: 6px 12px; border-radius: 4px; }")
                                     .arg(color.name(), text));
    m_colorButton->setText(color.name().toUpper());
}
