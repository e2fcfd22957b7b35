#include "app/startup.h"

#include "app/appstate.h"
#include "app/paths.h"
#include "app/singleinstance.h"
#include "storage/accountrepository.h"
#include "storage/preferencesrepository.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>

bool initializeStateOrReport(AppState *state)
{
    if (state->initialize())
        return true;
    QMessageBox::critical(nullptr, QCoreApplication::translate("Application", "Database Error"),
                          QCoreApplication::translate("Application",
                                                      "Failed to initialize the database.\n\nData directory: %1\n\n"
                                                      "Please check file permissions and try again.")
                              .arg(dataDirectory()),
                          QMessageBox::Ok);
    return false;
}

void mergeDuplicateAccountsOnce(AppState *state)
{
    const QString guard = QStringLiteral("sync/accountsDedupedV3");
    if (!state->preferences || state->preferences->getBool(guard, false))
        return;
    if (state->accounts) {
        const int merged = state->accounts->mergeDuplicateAccounts();
        if (merged > 0)
            qInfo() << "[ConfigSync] Collapsed" << merged << "duplicate CalDAV account rows";
    }
    state->preferences->setBool(guard, true);
}

bool shouldShowMainWindow(AppState *state, const QStringList &arguments)
{
    if (state->preferences && state->preferences->getBool(QStringLiteral("ui/startMinimized"), false))
        return false;
    return !arguments.contains(QStringLiteral("--background"));
}

void scheduleFirstCommand(SingleInstance *singleInstance, const QByteArray &command)
{
    if (!singleInstance || command.isEmpty())
        return;
    const QString cmd = QJsonDocument::fromJson(command.trimmed()).object().value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("focus"))
        return;
    QTimer::singleShot(0, singleInstance, [singleInstance, command] {
        QMetaObject::invokeMethod(singleInstance, "dispatchCommand", Qt::QueuedConnection, Q_ARG(QByteArray, command));
    });
}
