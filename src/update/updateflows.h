#pragma once

#include "update/updateclient.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace VelUpdate {

// How the flows talk to the caller's status bar; an empty member is skipped.
struct StatusCallbacks
{
    std::function<void(const QString &)> showMessage;
    std::function<void()> clearMessage;
    std::function<void(const QString &, int timeoutMs)> showMessageFor;
};

struct FeedbackConfig
{
    QString product;
    QUrl endpoint; // root of the feedback web site
};

FeedbackConfig feedbackConfig();

// The Help menu's "Check for Updates…": reports the outcome in the status bar, or opens the
// update dialog over parent (when it still exists).
void checkForUpdatesInteractive(const UpdateConfig &config, const QString &appName, QWidget *parent,
                                const StatusCallbacks &status);
// The Help menu's "What's New": the running version's notes, else those of the latest
// published version, else a status message.
void showWhatsNew(const UpdateConfig &config, const QString &appName, QWidget *parent,
                  const StatusCallbacks &status);
// Opens the feedback site with the product as its "tags" query.
void openFeedbackPage(const FeedbackConfig &config);

} // namespace VelUpdate
