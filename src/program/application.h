#pragma once

#include <QApplication>
#include <QByteArray>

class AppState;
class NotificationService;
class SingleInstance;
class MainWindow;
class SyncDriver;
class TrayManager;

namespace VelUpdate {
struct Artifact;
}

QStringList supportedLanguages();
QString resolveLanguage();
// The organisation and application names and the version, which also name the settings file.
void setApplicationIdentity();
// The translators of the resolved language, owned by `app`: the catalogue first, Qt's own texts
// next, the English plural forms last.
void installTranslators(QCoreApplication *app);

// The application object: identity, translators, window icon and embedded fonts; `run` brings
// up the first instance (state, window, single-instance wiring, tray, reminders, update check)
// and runs the event loop.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // The exit code: 1 when the database could not be opened, else the event loop's.
    int run();
    void showUpdateDialog(const VelUpdate::Artifact &artifact);

    AppState *appState = nullptr;
    MainWindow *mainWindow = nullptr;
    TrayManager *trayManager = nullptr;
    NotificationService *notificationService = nullptr;
    SyncDriver *syncDriver = nullptr;
    SingleInstance *singleInstance = nullptr;
    QByteArray pendingCommand;
};
