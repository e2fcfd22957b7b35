#pragma once

#include "update/updateclient.h"

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace VelUpdate {

// Announces an available update with its release notes and a Download button that opens the
// artifact's address in the browser.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDialog(const VelUpdate::Artifact &artifact, const QString &currentVersion,
                 const QString &appName, QWidget *parent = nullptr);
    ~UpdateDialog() override;

    QTextBrowser *notesBrowser() const { return notesView; }

private slots:
    void onDownloadClicked();
    void onNotesReady(const QString &markdown);

private:
    QUrl downloadUrl;
    QTextBrowser *notesView = nullptr;
};

} // namespace VelUpdate
