/*
 * Holds the decisions and one-time steps of program start: whether a display can be had, what to
 * tell the user when it or the database cannot, whether the window shows, and what becomes of the
 * process's own first command. The steps that run once share a pattern: a boolean preference
 * serves as guard, is tested first and is set after the work, so they need the preferences to be
 * there. The display check works from the arguments and the environment alone, while the later
 * steps need an AppState.
 */
#include "app/startup.h"

#include "app/applogging.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "app/sampledata.h"
#include "app/singleinstance.h"
#include "storage/accountrepository.h"
#include "storage/database.h"
#include "storage/preferencesrepository.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>

#if CALENDAR_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// Whether the X server `name` accepts a connection (its socket answers and lets this user in).
bool xDisplayAnswers(const QString &name)
{
#if CALENDAR_HAVE_XCB
    // xcb_connect() hands back a connection object even when it fails, so success is read from
    // xcb_connection_has_error(). The object must be disconnected in both cases to free it.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool answers = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
#else
    // Built without xcb there is no way to probe, so a named display counts as reachable.
    Q_UNUSED(name);
    return true;
#endif
}

} // namespace

DisplayAvailability displayAvailability(const QStringList &arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The command line overrides the environment, and the last platform option wins. The loop
    // skips the program path and stops one short of the end, since an option needs a value after
    // it: with {"calendar", "-platform", "offscreen"} the size is 3, i = 1 passes and platform
    // becomes "offscreen"; with the value left out, the option is ignored.
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform"))
            platform = arguments.at(i + 1);
    }
    // The platform X11 needs a display; any other named one (wayland, offscreen, vnc...) finds
    // its own or needs none.
    const QString first = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    // Only the first entry of a fallback list counts, without its parameters: "wayland;xcb" gives
    // "wayland" and is accepted here, while "xcb:option" gives "xcb" and goes on to the display
    // check.
    if (!first.isEmpty() && first != QLatin1String("xcb"))
        return DisplayAvailability::Available;
    // Without a chosen platform, Qt tries Wayland first when a Wayland display is named and falls
    // back to X11; only a start that depends on X11 alone is checked here.
    if (first.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return DisplayAvailability::Available;
    // From here on the start depends on X11, so an unset or empty DISPLAY is told apart from one
    // that is named but does not answer.
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return DisplayAvailability::NoneSet;
    return xDisplayAnswers(display) ? DisplayAvailability::Available : DisplayAvailability::NotReachable;
#else
    Q_UNUSED(arguments);
    return DisplayAvailability::Available;
#endif
}

// Any value other than NotReachable gets the text for a display that is not set, so call it only
// after the check has failed. DISPLAY is read again here and must not have changed since the
// check.
QString noDisplayText(DisplayAvailability availability)
{
    if (availability == DisplayAvailability::NotReachable) {
        return QCoreApplication::translate("Application",
                  "The calendar needs a display for its window, and the display %1 could not be reached "
                  "(no X server answers there, or it does not let this user in).\n"
                  "Start it from a desktop session, or set DISPLAY to a running X server, for example one "
                  "started with Xvfb.").arg(qEnvironmentVariable("DISPLAY"));
    }
    return QCoreApplication::translate("Application",
              "The calendar needs a display for its window, and none is set (DISPLAY, WAYLAND_DISPLAY).\n"
              "Start it from a desktop session, or set DISPLAY to a running X server, for example one "
              "started with Xvfb.");
}

// Each text names the folder and tells the user what to do next. None and Other share the general
// text after the switch; with no default label, a compiler can warn when a new failure has no
// case.
QString databaseErrorText(DatabaseFailure failure, const QString &folder)
{
    switch (failure) {
    case DatabaseFailure::NotADatabase:
        return QCoreApplication::translate("Application", "The file calendar.db in %1 is not a calendar database.\n\n"
                  "Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.").arg(folder);
    case DatabaseFailure::Damaged:
        return QCoreApplication::translate("Application", "The calendar database in %1 is damaged.\n\n"
                  "Restore calendar.db from a backup, or move it away to start with an empty calendar.").arg(folder);
    case DatabaseFailure::Locked:
        return QCoreApplication::translate("Application", "The calendar database in %1 is locked by another program.\n\n"
                  "Close the other program and start again.").arg(folder);
    case DatabaseFailure::NewerVersion:
        return QCoreApplication::translate("Application", "The calendar database in %1 was written by a newer version of Velmora Calendar.\n\n"
                  "Install the newer version to open it.").arg(folder);
    case DatabaseFailure::ReadOnly:
        return QCoreApplication::translate("Application", "The calendar database in %1 is read-only, so nothing you enter could be saved.\n\n"
                  "Make the folder and calendar.db writable for your user and start again.").arg(folder);
    case DatabaseFailure::FolderMissing:
        return QCoreApplication::translate("Application", "The data folder %1 does not exist and could not be created.\n\n"
                  "Check CALENDAR_DATA_DIR and the rights on the folders above it.").arg(folder);
    case DatabaseFailure::None:
    case DatabaseFailure::Other:
        break;
    }
    return QCoreApplication::translate("Application", "Failed to initialize the database.\n\nData directory: %1\n\n"
              "Please check file permissions and try again.").arg(folder);
}

bool initializeStateOrReport(AppState *state)
{
    if (state->initialize())
        return true;
    // The cause is asked for only after initialize() has failed; with no database object to ask,
    // it counts as Other.
    const DatabaseFailure failure = state->database ? state->database->failure() : DatabaseFailure::Other;
    // The message box is modal and needs a running QApplication; false is returned only once the
    // user has dismissed it.
    QMessageBox::critical(nullptr, QCoreApplication::translate("Application", "Database Error"),
                          databaseErrorText(failure, dataDirectory()), QMessageBox::Ok);
    return false;
}

// Without preferences nothing is merged, since the run could not be recorded. Otherwise the guard
// is set even when no duplicates were found, so later starts skip the work.
void mergeDuplicateAccountsOnce(AppState *state)
{
    const QString guard = QStringLiteral("sync/accountsDedupedV3");
    if (!state->preferences || state->preferences->getBool(guard, false))
        return;
    if (state->accounts) {
        const int merged = state->accounts->mergeDuplicateAccounts();
        if (merged > 0)
            qCInfo(lcApp) << "[ConfigSync] Collapsed" << merged << "duplicate CalDAV account rows";
    }
    state->preferences->setBool(guard, true);
}

// The guard is set in both branches: a dev database that held user data on this start gets no
// sample rows later either, even if it has been emptied by then.
void loadSampleDataOnFirstDevStart(AppState *state)
{
    const QString guard = QStringLiteral("dev/sampleDataLoaded");
    if (!isDevInstance() || !state->preferences || state->preferences->getBool(guard, false))
        return;
    if (holdsUserData(state)) {
        qCInfo(lcApp) << "[AppState] The database holds user data: no sample data is loaded into it";
    } else {
        const int inserted = loadSampleData(state);
        qCInfo(lcApp) << "[AppState] Loaded" << inserted << "sample rows on the first start of the dev instance";
    }
    state->preferences->setBool(guard, true);
}

// The preference is asked first and hides the window whatever the arguments say. "--background"
// must match exactly, and it also works when there are no preferences.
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
    // The command ends in "\n", which is trimmed before parsing. {"cmd":"focus"} is dropped, so a
    // plain start leaves the window as shouldShowMainWindow decided. Text that does not parse
    // yields an empty name and is still passed on.
    const QString cmd = QJsonDocument::fromJson(command.trimmed()).object().value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("focus"))
        return;
    // The zero timer holds the command back until the event loop runs, and the queued call puts it
    // off once more. The lambda keeps its own copy of the command, and with singleInstance as
    // context it does not run if that object is gone. The call goes by name, so dispatchCommand
    // must stay invokable and keep its QByteArray parameter.
    QTimer::singleShot(0, singleInstance, [singleInstance, command] {
        QMetaObject::invokeMethod(singleInstance, "dispatchCommand", Qt::QueuedConnection, Q_ARG(QByteArray, command));
    });
}
