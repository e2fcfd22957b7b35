#include "update/updatedialog.h"

#include "update/releasenotesfetcher.h"
#include "update/updateclient.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace VelUpdate {

UpdateDialog::UpdateDialog(const Artifact &artifact, const QString &currentVersion,
                           const QString &appName, QWidget *parent)
    : QDialog(parent)
    , downloadUrl(artifact.url)
{
    setWindowTitle(tr("Update available"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *headline = new QLabel(tr("A new version of %1 is available.").arg(appName), this);
    QFont headlineFont = headline->font();
    headlineFont.setWeight(QFont::Bold);
    headlineFont.setPointSize(headlineFont.pointSize() + 1);
    headline->setFont(headlineFont);
    headline->setTextFormat(Qt::PlainText);
    layout->addWidget(headline);

    // Every text from the feed is shown as plain text.
    auto *versions = new QLabel(tr("You have version %1. The latest version is %2.").arg(currentVersion, artifact.version), this);
    versions->setTextFormat(Qt::PlainText);
    layout->addWidget(versions);

    if (artifact.releaseNotesUrl.isValid() && isSecureFeedUrl(artifact.releaseNotesUrl)) {
        notesView = new QTextBrowser(this);
        notesView->setOpenLinks(false);
        notesView->setPlaceholderText(tr("Loading release notes…"));
        notesView->setMinimumHeight(150);
        layout->addWidget(notesView);

        auto *fetcher = new ReleaseNotesFetcher(artifact.releaseNotesUrl, QStringLiteral("update-dialog"), this);
        connect(fetcher, &ReleaseNotesFetcher::notesReady, this, &UpdateDialog::onNotesReady);
        connect(fetcher, &ReleaseNotesFetcher::notesUnavailable, this, [this] {
            notesView->setPlainText(tr("Release notes are not available for this version."));
        });
        fetcher->fetch();
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *download = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
    download->setDefault(true);
    if (!artifact.mandatory)
        buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &UpdateDialog::onDownloadClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (notesView)
        resize(520, 420);
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::onDownloadClicked()
{
    if (!downloadUrl.isValid() || !isSecureFeedUrl(downloadUrl)) {
        qCWarning(lcVelUpdate) << "VelUpdate: download URL is empty or invalid";
    } else if (!QDesktopServices::openUrl(downloadUrl)) {
        qCWarning(lcVelUpdate) << "VelUpdate: QDesktopServices::openUrl failed for:" << downloadUrl;
    }
    accept();
}

void UpdateDialog::onNotesReady(const QString &markdown)
{
    if (notesView)
        notesView->setPlainText(markdown);
}

} // namespace VelUpdate
