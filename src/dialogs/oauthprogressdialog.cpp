#include "dialogs/oauthprogressdialog.h"

#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

OAuthProgressDialog::OAuthProgressDialog(const QString &providerName, QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(this))
{
    setWindowTitle(tr("Sign in to %1").arg(providerName));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);

    const QPixmap icon(QStringLiteral(":/icons/app-icon.png"));
    if (!icon.isNull()) {
        auto *iconLabel = new QLabel(this);
        iconLabel->setPixmap(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        iconLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(iconLabel);
    }

    auto *heading = new QLabel(tr("Continue sign-in in your browser"), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSize(Theme::fontLg());
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    m_message->setObjectName(QStringLiteral("oauthStatus"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(tr("Velmora Calendar opened your default browser to sign in to %1. Once you finish there, the "
                          "app will pick up automatically.\n\nIf your browser didn't open, or you closed the tab by "
                          "mistake, click Cancel and try again.")
                           .arg(providerName));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    ThemeFollower::setTextColor(m_message, Theme::textMuted);
    layout->addWidget(m_message);

    layout->addSpacing(12);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setMinimumSize(440, 280);
    // Taller when the message needs it (a larger font scale, a longer translation), so that none
    // of it is cut off.
    resize(440, std::max(280, layout->totalHeightForWidth(440)));
}

OAuthProgressDialog::~OAuthProgressDialog() = default;

void OAuthProgressDialog::setStatusText(const QString &text)
{
    m_message->setText(text);
}
