#include "update/whatsnewdialog.h"

#include "update/updateclient.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace VelUpdate {

WhatsNewDialog::WhatsNewDialog(const QString &markdown, const QString &version,
                               const QString &currentVersion, const QString &appName,
                               QWidget *parent, const QUrl &downloadUrl)
    : QDialog(parent)
    , downloadUrl(downloadUrl)
{
    setWindowTitle(tr("What's New in %1 %2").arg(appName, version));
    setModal(false);
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QLabel(tr("What's new in %1 %2").arg(appName, version), this);
    QFont headerFont = header->font();
    headerFont.setWeight(QFont::Bold);
    headerFont.setPointSize(headerFont.pointSize() + 2);
    header->setFont(headerFont);
    header->setTextFormat(Qt::PlainText);
    layout->addWidget(header);

    auto *browser = new QTextBrowser(this);
    // The notes come from the feed: shown as plain text, never as HTML or with images.
    browser->setOpenLinks(false);
    browser->setPlainText(markdown);
    layout->addWidget(browser);

    auto *bottom = new QHBoxLayout;
    auto *running = new QLabel(tr("You are running version %1").arg(currentVersion), this);
    running->setTextFormat(Qt::PlainText);
    running->setStyleSheet(QStringLiteral("color: gray; font-size: 11px;"));
    bottom->addWidget(running);
    bottom->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    if (downloadUrl.isValid()) {
        buttons->addButton(tr("Download %1").arg(version), QDialogButtonBox::AcceptRole);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (isSecureFeedUrl(this->downloadUrl))
                QDesktopServices::openUrl(this->downloadUrl);
            else
                qCWarning(lcVelUpdate) << "VelUpdate: download URL is empty or invalid";
            accept();
        });
    }
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

WhatsNewDialog::~WhatsNewDialog() = default;

} // namespace VelUpdate
