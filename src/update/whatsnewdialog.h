#pragma once

#include <QDialog>
#include <QUrl>

namespace VelUpdate {

// Shows the release notes of one version, with a Download button when a download is given.
class WhatsNewDialog : public QDialog
{
    Q_OBJECT

public:
    WhatsNewDialog(const QString &markdown, const QString &version, const QString &currentVersion,
                   const QString &appName, QWidget *parent = nullptr, const QUrl &downloadUrl = QUrl());
    ~WhatsNewDialog() override;

private:
    QUrl downloadUrl;
};

} // namespace VelUpdate
