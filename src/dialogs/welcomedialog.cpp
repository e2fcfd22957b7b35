/*
 * Builds a fixed greeting with an icon, a heading, a text and two buttons, and reports the choice
 * through the dialog result alone. The constructor does all the work; acting on an accepted result
 * is left to the caller.
 */
#include "dialogs/welcomedialog.h"

#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr ushort addGlyph = 0xE145;
}

WelcomeDialog::WelcomeDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Welcome"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    // Keeps the window from being made smaller than its contents need, for instance with a long
    // translation.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(QStringLiteral(":/icons/app-icon.png"));
    // If the image can't be loaded the label stays empty. Otherwise it is fitted into 96 by 96
    // with its proportions kept: 512 by 256 would become 96 by 48.
    if (!pixmap.isNull())
        icon->setPixmap(pixmap.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto *heading = new QLabel(tr("Welcome to Velmora Calendar"), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSize(Theme::fontXl());
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto *body = new QLabel(tr("We've set up a Personal calendar so you can start adding events right away. Everything "
                               "you create stays on this device unless you choose to sync it.\n\nWhen you're ready, "
                               "open Calendar Accounts to connect a CalDAV server (such as Nextcloud, Radicale or iCloud), "
                               "subscribe to a calendar feed or public holidays, or add another local calendar."),
                            this);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the wrapped text take the spare height, which keeps the buttons at the bottom edge.
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    ThemeFollower::setTextColor(body, Theme::textPrimary);
    layout->addWidget(body);

    layout->addSpacing(12);
    auto *buttons = new QDialogButtonBox(this);
    // The role decides the outcome: this button emits rejected, the other one accepted.
    QPushButton *start = buttons->addButton(tr("Get Started"), QDialogButtonBox::RejectRole);
    start->setMinimumWidth(120);
    // Without this the button would become the default while focused, and Return would no longer
    // mean "Add Account…".
    start->setAutoDefault(false);
    QPushButton *add = buttons->addButton(tr("Add Account…"), QDialogButtonBox::AcceptRole);
    add->setDefault(true);
    add->setMinimumWidth(160);
    // Drawn on the default button's accent fill.
    ThemeFollower::follow(add, [add] { add->setIcon(Theme::glyphIcon(addGlyph, 16, Theme::textOnAccent())); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setMinimumSize(540, 480);
    resize(540, 480);
}

WelcomeDialog::~WelcomeDialog() = default;
