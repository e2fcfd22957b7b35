#include "update/updateflows.h"

#include "update/releasenotesfetcher.h"
#include "update/updatedialog.h"
#include "update/whatsnewdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrlQuery>
#include <QWidget>

namespace VelUpdate {

namespace {

void showMessage(const StatusCallbacks &status, const QString &text)
{
    if (status.showMessage)
        status.showMessage(text);
}

void clearMessage(const StatusCallbacks &status)
{
    if (status.clearMessage)
        status.clearMessage();
}

void showMessageFor(const StatusCallbacks &status, const QString &text, int timeoutMs)
{
    if (status.showMessageFor)
        status.showMessageFor(text, timeoutMs);
}

void showNoNotes(const StatusCallbacks &status, const QString &appName, const QString &version)
{
    clearMessage(status);
    showMessageFor(status, QObject::tr("No release notes available for %1 %2").arg(appName, version), 5000);
}

void openWhatsNewDialog(QWidget *parent, const QString &markdown, const QString &version,
                        const QString &currentVersion, const QString &appName, const QUrl &downloadUrl)
{
    auto *dialog = new WhatsNewDialog(markdown, version, currentVersion, appName, parent, downloadUrl);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// Fallback of What's New: the notes of the latest published version, when it has any.
void showLatestNotes(const UpdateConfig &config, const QString &appName, QPointer<QWidget> parent,
                     const StatusCallbacks &status)
{
    auto *client = new Client(config, QCoreApplication::instance());
    QObject::connect(client, &Client::upToDate, client, [client, status, appName, config] {
        showNoNotes(status, appName, config.currentVersion);
        client->deleteLater();
    });
    QObject::connect(client, &Client::checkFailed, client, [client, status, appName, config] {
        showNoNotes(status, appName, config.currentVersion);
        client->deleteLater();
    });
    QObject::connect(client, &Client::updateAvailable, client,
                     [client, status, appName, config, parent](const Artifact &artifact) {
        if (!artifact.releaseNotesUrl.isValid() || !isSecureFeedUrl(artifact.releaseNotesUrl)) {
            showNoNotes(status, appName, config.currentVersion);
            client->deleteLater();
            return;
        }
        auto *fetcher = new ReleaseNotesFetcher(artifact.releaseNotesUrl, config.app, QCoreApplication::instance());
        QObject::connect(fetcher, &ReleaseNotesFetcher::notesReady, fetcher,
                         [fetcher, client, status, appName, config, parent, artifact](const QString &markdown) {
            clearMessage(status);
            if (parent)
                openWhatsNewDialog(parent, markdown, artifact.version, config.currentVersion, appName, artifact.url);
            fetcher->deleteLater();
            client->deleteLater();
        });
        QObject::connect(fetcher, &ReleaseNotesFetcher::notesUnavailable, fetcher,
                         [fetcher, client, status, appName, config] {
            showNoNotes(status, appName, config.currentVersion);
            fetcher->deleteLater();
            client->deleteLater();
        });
        fetcher->fetch();
    });
    client->check();
}

} // namespace

FeedbackConfig feedbackConfig()
{
    return FeedbackConfig{QStringLiteral("calendar"), QUrl(QStringLiteral("https://feedback.velmora.app"))};
}

void checkForUpdatesInteractive(const UpdateConfig &config, const QString &appName, QWidget *parent,
                                const StatusCallbacks &status)
{
    auto *client = new Client(config, QCoreApplication::instance());
    QPointer<QWidget> guardedParent(parent);
    showMessage(status, QObject::tr("Checking for updates…"));

    QObject::connect(client, &Client::updateAvailable, client,
                     [client, status, guardedParent, config, appName](const Artifact &artifact) {
        clearMessage(status);
        if (guardedParent) {
            auto *dialog = new UpdateDialog(artifact, config.currentVersion, appName, guardedParent);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
        }
        client->deleteLater();
    });
    QObject::connect(client, &Client::upToDate, client, [client, status, config, appName] {
        clearMessage(status);
        showMessageFor(status, QObject::tr("%1 is up to date (version %2)").arg(appName, config.currentVersion), 5000);
        client->deleteLater();
    });
    QObject::connect(client, &Client::checkFailed, client, [client, status](const QString &reason) {
        clearMessage(status);
        showMessageFor(status, QObject::tr("Update check failed: %1").arg(reason), 5000);
        client->deleteLater();
    });
    client->check();
}

void showWhatsNew(const UpdateConfig &config, const QString &appName, QWidget *parent,
                  const StatusCallbacks &status)
{
    QPointer<QWidget> guardedParent(parent);
    showMessage(status, QObject::tr("Loading release notes…"));

    auto *fetcher = new ReleaseNotesFetcher(config, QCoreApplication::instance());
    QObject::connect(fetcher, &ReleaseNotesFetcher::notesReady, fetcher,
                     [fetcher, status, guardedParent, config, appName](const QString &markdown) {
        clearMessage(status);
        if (guardedParent)
            openWhatsNewDialog(guardedParent, markdown, config.currentVersion, config.currentVersion, appName, QUrl());
        fetcher->deleteLater();
    });
    QObject::connect(fetcher, &ReleaseNotesFetcher::notesUnavailable, fetcher,
                     [fetcher, status, guardedParent, config, appName] {
        fetcher->deleteLater();
        showLatestNotes(config, appName, guardedParent, status);
    });
    fetcher->fetch();
}

void openFeedbackPage(const FeedbackConfig &config)
{
    QUrl url = config.endpoint;
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tags"), config.product);
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

} // namespace VelUpdate
