#pragma once

#include "update/updateclient.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace VelUpdate {

// The variant of a Markdown notes URL for the system language ("release-notes.de.md"), or an
// empty URL for English or no language.
QUrl localizedNotesUrl(const QUrl &notesUrl);

// Loads one version's release notes (Markdown), trying the system-language variant first.
// Used for one fetch; reports exactly one of its two signals.
class ReleaseNotesFetcher : public QObject
{
    Q_OBJECT

public:
    // The notes of the configured (running) version, next to the channel's folder.
    ReleaseNotesFetcher(const UpdateConfig &config, QObject *parent = nullptr);
    // The notes at a given address.
    ReleaseNotesFetcher(const QUrl &notesUrl, const QString &source, QObject *parent = nullptr);
    ~ReleaseNotesFetcher() override;

    QUrl notesAddress() const { return notesUrl; }
    QUrl localizedAddress() const { return localizedUrl; }

    void fetch();

signals:
    void notesReady(const QString &markdown);
    void notesUnavailable();

private:
    void fetchDefault();

    QString source;
    QNetworkAccessManager *network = nullptr;
    QUrl notesUrl;
    QUrl localizedUrl;
};

} // namespace VelUpdate
