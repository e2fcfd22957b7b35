// calendar-paneshots: renders the tasks pane (grouped, ungrouped, with each drop marker, empty)
// and the reminders pane (sections, completed, empty) over sample tasks, one PNG each.
//
//   calendar-paneshots [--theme light|dark] --out-dir DIR

#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/fonts.h"
#include "shotoptions.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/taskspanerow.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/taskdragmime.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Moves the data, config and cache paths below the temporary root, apart from the user's own data.
// On Unix, test mode makes QStandardPaths build its folders under the home directory instead of
// the XDG ones, so HOME has to move as well. Call it before QApplication and AppState exist, or
// they could look up the real paths.
void useThrowAwayFolders(const QTemporaryDir &root)
{
    const QByteArray path = QFile::encodeName(root.path());
    qputenv("CALENDAR_DATA_DIR", path + "/data");
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/share");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    QStandardPaths::setTestModeEnabled(true);
}

const QString personal = QStringLiteral("velmora-personal-default");
// Shared by tasks and reminders: it keeps ids unique within a run and also spaces the completion
// times of the reminders.
int serial = 0;

// Builds a task without storing it; the caller sets further fields and inserts it. The first one
// gets id shot-1 and uid shot-1@shots. Subtasks link to their parent through the uid, not the id.
Task shotTask(const QString &title, const QString &calendarId = personal)
{
    Task task;
    task.id = QStringLiteral("shot-%1").arg(++serial);
    task.uid = task.id + QStringLiteral("@shots");
    task.calendarId = calendarId;
    task.title = title;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    return task;
}

// Midnight UTC stands for a whole day, so the date reads back the same in whatever zone the tool
// runs. The report and slides tasks instead carry a local clock time and clear dueIsDateOnly.
QDateTime dateOnly(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

// Lets pending layout and deletion work run before a widget is measured or grabbed.
// processEvents() alone does not carry out deleteLater() here, so DeferredDelete events are sent
// explicitly. Handling one event can post another, hence several rounds.
void settle()
{
    for (int n = 0; n < 5; ++n) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool save(QWidget *widget, const QDir &out, const QString &name)
{
    settle();
    const bool ok = widget->grab().save(out.filePath(name + QStringLiteral(".png")));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(out.filePath(name + QStringLiteral(".png"))));
    return ok;
}

// Fakes a drag entering the row, with no real drag session. The event goes straight to the row, so
// y counts from the row's top. The uid matches none of the sample tasks, so no row is asked to
// accept itself. sendEvent() delivers before it returns, which lets the mime data live on the
// stack.
void showMarker(TasksPaneRow *row, int y)
{
    QMimeData mime;
    mime.setData(taskUidMimeType(), QByteArrayLiteral("someone-else"));
    QDragEnterEvent enter(QPoint(60, y), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(row, &enter);
}

} // namespace

// Returns 1 when the temporary folder or the state cannot be set up and 2 for a missing output
// folder or a font scale that is not a number. Later shots of a pane build on the settings left by
// earlier ones, so their order matters.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last: the folder is removed only after the state and the
    // panes that work on it are gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useThrowAwayFolders(root);

    QApplication app(argc, argv);
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    QFont font(Theme::uiFontFamily());
    font.setPointSize(Theme::fontBody());
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("mode"),
                      QStringLiteral("light")});
    parser.addOption({QStringLiteral("out-dir"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir")});
    addShotOptions(parser);
    parser.process(app);
    installShotLanguage(app, parser);
    // Without --out-dir the path is empty, which QDir takes as the current folder. A named folder
    // must already exist, as none is created.
    const QDir out(parser.value(QStringLiteral("out-dir")));
    if (!out.exists()) {
        std::fprintf(stderr, "calendar-paneshots: --out-dir must exist\n");
        return 2;
    }

    AppState state;
    if (!state.initialize())
        return 1;
    state.theme->setMode(parser.value(QStringLiteral("theme")));
    if (!applyShotFontScale(state, parser))
        return 2;

    {
        // The empty shots have to come before the first insert. The block destroys these panes
        // before the sample data arrives.
        TasksPane empty(windowPartsOf(state).taskPane);
        empty.resize(360, 520);
        empty.show();
        save(&empty, out, QStringLiteral("tasks-empty"));
        empty.setFilter(TasksPane::Overdue);
        save(&empty, out, QStringLiteral("tasks-empty-overdue"));
        empty.setFilter(TasksPane::AllTasks);
        RemindersPane noReminders(windowPartsOf(state).taskPane);
        noReminders.resize(360, 420);
        noReminders.show();
        save(&noReminders, out, QStringLiteral("reminders-empty"));
    }

    Account work;
    work.id = QStringLiteral("shot-account");
    work.name = QStringLiteral("Work");
    work.type = AccountKind::CalDav;
    work.username = QStringLiteral("dana");
    work.serverUrl = QStringLiteral("https://dav.example.com/");
    work.createdAt = QDateTime::currentDateTimeUtc();
    work.updatedAt = work.createdAt;
    state.accounts->insert(work);
    Calendar team;
    team.id = QStringLiteral("shot-team");
    team.accountId = work.id;
    team.url = QStringLiteral("https://dav.example.com/team/");
    team.name = QStringLiteral("Team <launch>");
    team.color = QStringLiteral("#E67C73");
    team.sortOrder = 2;
    state.calendars->insert(team);

    // Dates are counted from today, so tasks stay overdue, due today or due later on whatever day
    // the tool runs.
    const QDate today = QDate::currentDate();
    // Root of a three-level tree: figures and charts are its children, and legend is a child of
    // charts.
    Task report = shotTask(QStringLiteral("Prepare the quarterly report"));
    report.priority = 2;
    report.dueDate = QDateTime(today.addDays(-1), QTime(17, 0));
    report.dueIsDateOnly = false;
    report.startDate = dateOnly(today.addDays(-3));
    report.categories = {QStringLiteral("work"), QStringLiteral("<finance>")};
    report.description = QStringLiteral("Figures from <b>sales</b> and support.");
    report.sortOrder = 10000;
    state.tasks->insert(report);
    Task figures = shotTask(QStringLiteral("Collect the sales figures"));
    figures.parentTaskUid = report.uid;
    figures.status = QStringLiteral("completed");
    figures.completedDate = QDateTime::currentDateTimeUtc();
    state.tasks->insert(figures);
    Task charts = shotTask(QStringLiteral("Draw the charts"));
    charts.parentTaskUid = report.uid;
    charts.status = QStringLiteral("in-process");
    charts.dueDate = dateOnly(today);
    state.tasks->insert(charts);
    Task legend = shotTask(QStringLiteral("Pick colours for the legend"));
    legend.parentTaskUid = charts.uid;
    legend.priority = 8;
    state.tasks->insert(legend);
    Task groceries = shotTask(QString());
    groceries.dueDate = dateOnly(today.addDays(1));
    groceries.priority = 5;
    groceries.sortOrder = 20000;
    state.tasks->insert(groceries);
    Task plants = shotTask(QStringLiteral("Water the plants"));
    plants.status = QStringLiteral("cancelled");
    plants.priority = 1;
    plants.sortOrder = 30000;
    state.tasks->insert(plants);
    Task launch = shotTask(QStringLiteral("Review the launch checklist with the whole team before Friday"),
                           team.id);
    launch.syncStatus = SyncStatus::Pending;
    launch.dueDate = dateOnly(today.addDays(9));
    launch.priority = 4;
    state.tasks->insert(launch);
    Task slides = shotTask(QStringLiteral("Send the slides"), team.id);
    slides.dueDate = QDateTime(today.addDays(2), QTime(9, 0));
    slides.dueIsDateOnly = false;
    state.tasks->insert(slides);

    // Reminders are tasks with another itemType, kept in the same repository; a due of nullopt
    // leaves them undated. Completion times go ten minutes further back with each number: the bill
    // is item 14, completed 140 minutes ago, and the library books are item 15, 150 minutes ago,
    // so the two never tie.
    auto reminder = [&](const QString &title, const std::optional<QDateTime> &due, const QString &status,
                        const QString &calendarId) {
        Task item = shotTask(title, calendarId);
        item.itemType = QStringLiteral("reminder");
        item.dueDate = due;
        item.status = status;
        if (status == QLatin1String("completed"))
            item.completedDate = QDateTime::currentDateTimeUtc().addSecs(-serial * 600);
        state.tasks->insert(item);
    };
    const QString open = QStringLiteral("needs-action");
    reminder(QStringLiteral("Renew the parking permit"), dateOnly(today.addDays(-2)), open, personal);
    reminder(QStringLiteral("Call the dentist"), dateOnly(today), open, personal);
    reminder(QStringLiteral("Stand-up notes"), QDateTime(today, QTime(16, 30)), open, team.id);
    reminder(QStringLiteral("Book flights"), dateOnly(today.addDays(5)), open, personal);
    reminder(QStringLiteral("Read the handbook"), std::nullopt, open, team.id);
    reminder(QStringLiteral("Pay the electricity bill"), dateOnly(today.addDays(-4)), QStringLiteral("completed"),
             personal);
    reminder(QStringLiteral("Return the library books"), dateOnly(today.addDays(-1)), QStringLiteral("completed"),
             personal);

    TasksPane tasks(windowPartsOf(state).taskPane);
    tasks.resize(360, 620);
    tasks.show();
    tasks.setShowNotes(true);
    tasks.setShowCategories(true);
    tasks.setGroupByCalendar(true);
    tasks.reload();
    save(&tasks, out, QStringLiteral("tasks-grouped"));
    tasks.setGroupByCalendar(false);
    save(&tasks, out, QStringLiteral("tasks-ungrouped"));
    tasks.setHideCompleted(true);
    save(&tasks, out, QStringLiteral("tasks-hide-completed"));
    tasks.setHideCompleted(false);
    tasks.setShowNotes(false);
    tasks.setShowCategories(false);
    // Taken after the last setter: these are bare pointers, and a rebuild of the pane's list would
    // leave them dangling.
    const QList<TasksPaneRow *> rows = tasks.rows();
    // Row index, height within that row as a fraction, and file name. In a 40 pixel row, 0.1 gives
    // y 4, 0.5 gives 20 and 0.95 gives 38: near the top, in the middle and near the bottom.
    const struct
    {
        int row;
        double at;
        const char *name;
    } markers[] = {{0, 0.1, "tasks-drop-before"}, {2, 0.5, "tasks-drop-child"}, {3, 0.95, "tasks-drop-after"}};
    for (const auto &marker : markers) {
        settle();
        // value() gives null for an index past the end, so a shorter list skips that shot.
        TasksPaneRow *row = rows.value(marker.row);
        if (!row)
            continue;
        showMarker(row, int(row->height() * marker.at));
        save(&tasks, out, QString::fromLatin1(marker.name));
        // Ends the drag after the shot, so that its marker does not stay on for the next one.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(row, &leave);
    }

    RemindersPane reminders(windowPartsOf(state).taskPane);
    reminders.resize(360, 620);
    reminders.show();
    save(&reminders, out, QStringLiteral("reminders-sections"));
    reminders.setShowCompleted(true);
    save(&reminders, out, QStringLiteral("reminders-completed"));
    return 0;
}
