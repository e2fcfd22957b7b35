// calendar-agendashots: renders the event and task popovers, the agenda list in both modes and
// the end-time picker's open list over sample data, and saves one PNG of each.
//
//   calendar-agendashots [--theme light|dark] --out-dir DIR
//
// Run it under a virtual display; the picker's list is a window of its own and is taken from
// the screen.

#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/viewsettings.h"
#include "app/fonts.h"
#include "shotoptions.h"
#include "app/sampledata.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/agendalistwidget.h"
#include "views/datetimepicker.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Redirects the data folder, HOME and the XDG folders into the temporary root, so a run neither
// reads nor changes the user's own calendar files. It has to run before AppState is initialised,
// because paths looked up earlier would still point at the real locations. Test mode also moves
// the paths that QStandardPaths hands out.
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

// Calendar id that both builders below put on what they make.
const QString personal = QStringLiteral("velmora-personal-default");

// Fills only the fields an event needs to be stored, and the caller sets the rest on the returned
// copy. The uid is derived from the id, so "shot-review" becomes "shot-review@shots".
Event shotEvent(const QString &id, const QString &title, const QDateTime &start, const QDateTime &end)
{
    Event event;
    event.id = id;
    event.uid = id + QStringLiteral("@shots");
    event.calendarId = personal;
    event.title = title;
    event.startTime = start;
    event.endTime = end;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// Task counterpart of shotEvent. The uid built here is also what an event's relatedToUid must hold
// to point at the task.
Task shotTask(const QString &id, const QString &title)
{
    Task task;
    task.id = id;
    task.uid = id + QStringLiteral("@shots");
    task.calendarId = personal;
    task.title = title;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    return task;
}

// Runs a nested event loop for the whole of ms, so queued signals, timers and paint events are
// handled before the caller goes on. It waits for a fixed time and not for a condition, so slower
// work needs a larger value.
void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits first, then renders the widget together with its child widgets. A popover parented to the
// widget therefore appears in the picture, while a separate top-level window does not.
bool save(QWidget *widget, const QString &path)
{
    settle();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

// Returns 1 when the temporary folder or the application state can't be set up, and 2 when the
// output folder is missing or the font scale is refused.
int main(int argc, char **argv)
{
    // Declared before everything else so that it is destroyed last: the folder is deleted only
    // after the state and widgets that may still use it are gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useThrowAwayFolders(root);

    QApplication app(argc, argv);
    // Fonts can be registered only once the application object exists. If no icon family comes
    // back, the theme keeps the one it already has.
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
    // Ends the program itself on --help or an unknown option, so every option, including the
    // shared ones, has to be added before this call.
    parser.process(app);
    installShotLanguage(app, parser);
    const QString theme = parser.value(QStringLiteral("theme"));
    const QDir out(parser.value(QStringLiteral("out-dir")));
    if (!out.exists()) {
        std::fprintf(stderr, "calendar-agendashots: --out-dir must exist\n");
        return 2;
    }

    AppState state;
    if (!state.initialize())
        return 1;
    // The same string picks the theme and ends the file names, so "dark" gives
    // event-popover-dark.png.
    state.theme->setMode(theme);
    if (!applyShotFontScale(state, parser))
        return 2;
    loadSampleData(&state);
    state.navigation->setViewMode(ViewMode::Day);

    const QDate today = QDate::currentDate();
    Task linkedTask = shotTask(QStringLiteral("shot-task"), QStringLiteral("Prepare the quarterly report"));
    linkedTask.priority = 2;
    // Yesterday at 17:00 on an unfinished task, which makes it overdue whatever day the tool runs.
    linkedTask.dueDate = QDateTime(today.addDays(-1), QTime(17, 0));
    linkedTask.dueIsDateOnly = false;
    linkedTask.startDate = QDateTime(today.addDays(-3), QTime(9, 30));
    linkedTask.startIsDateOnly = false;
    // The angle brackets here and in the description below are sample input: the picture shows
    // whether the popover prints them as text or takes them as markup.
    linkedTask.categories = {QStringLiteral("work"), QStringLiteral("<finance>"), QStringLiteral("q3")};
    linkedTask.description = QStringLiteral("Figures from <b>sales</b> and support.\nDraft by Thursday.");
    state.tasks->insert(linkedTask);
    Task doneTask = shotTask(QStringLiteral("shot-done"), QStringLiteral("Book the meeting room"));
    doneTask.status = QStringLiteral("completed");
    doneTask.completedDate = QDateTime::currentDateTimeUtc();
    doneTask.dueDate = QDateTime(today.addDays(1), QTime(0, 0), Qt::UTC);
    doneTask.priority = 5;
    state.tasks->insert(doneTask);

    Event review = shotEvent(QStringLiteral("shot-review"), QStringLiteral("Quarterly review with the regional teams"),
                             QDateTime(today.addDays(1), QTime(10, 0)), QDateTime(today.addDays(1), QTime(11, 30)));
    review.location = QStringLiteral("Room 4.12 <north wing>");
    review.organizerName = QStringLiteral("Dana Ortiz");
    review.organizerEmail = QStringLiteral("dana@example.com");
    // Ties the event to the task above through the uid "shot-task@shots", not through the task's
    // id.
    review.relatedToUid = linkedTask.uid;
    review.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=WE");
    Reminder reminder;
    reminder.id = QStringLiteral("shot-reminder");
    reminder.minutesBefore = 15;
    review.reminders = {reminder};
    // Twelve list items make the text long, and the tail adds a link, a remote image, a script, a
    // javascript: link and a bare address. The shot shows what the popover makes of each.
    QString description = QStringLiteral("<html><body><p><b>Agenda</b></p><ul>");
    for (int i = 1; i <= 12; ++i)
        description += QStringLiteral("<li>Item %1: numbers, risks and <i>next steps</i></li>").arg(i);
    description += QStringLiteral("</ul><p>Slides: <a href=\"https://example.com/slides\">example.com/slides</a> "
                                  "<img src=\"https://tracker.example/p.gif\"> <script>alert(1)</script>"
                                  "<a href=\"javascript:alert(2)\">run me</a></p><p>Notes at https://example.org/notes."
                                  "</p></body></html>");
    review.description = description;
    state.events->insert(review);
    settle(400);  // the stores' change notices

    // Parent of all three popovers, so grabbing it captures them too. It is shown before they are
    // placed because mapToGlobal needs its final position on the screen.
    QWidget host;
    host.setWindowTitle(QStringLiteral("Popovers"));
    host.resize(1000, 720);
    host.setAutoFillBackground(true);
    host.show();
    settle();

    auto *eventPopover = new EventDetailsPopover(windowPartsOf(state).actions, review, &host);
    // The anchor is in screen coordinates: a 200 by 50 rectangle, 40 pixels in from the host's top
    // left corner, in place of a clicked event.
    showPopoverNear(eventPopover, QRect(host.mapToGlobal(QPoint(40, 40)), QSize(200, 50)));
    save(&host, out.filePath(QStringLiteral("event-popover-%1.png").arg(theme)));
    // Each popover is closed before the next one opens, otherwise both would be in the next grab
    // of the shared host.
    closeEventPopover();

    // Reads the task back from the store, so the popover shows the stored version. The dereference
    // relies on the insert above having succeeded.
    auto *taskPopover = new TaskDetailsPopover(windowPartsOf(state).actions, *state.tasks->getById(linkedTask.id), &host);
    showPopoverCentered(taskPopover);
    save(&host, out.filePath(QStringLiteral("task-popover-%1.png").arg(theme)));
    closeTaskPopover();
    auto *donePopover = new TaskDetailsPopover(windowPartsOf(state).actions, *state.tasks->getById(doneTask.id), &host);
    showPopoverCentered(donePopover);
    save(&host, out.filePath(QStringLiteral("task-popover-completed-%1.png").arg(theme)));
    closeTaskPopover();

    // One pass per list mode, each with a new window that owns its list. With the light theme,
    // true writes agenda-agenda-light.png and false writes agenda-list-light.png.
    for (bool emptyDays : {true, false}) {
        QWidget window;
        window.resize(380, 820);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *agenda = new AgendaListWidget(windowPartsOf(state).agenda, emptyDays, 30, QString(), &window);
        layout->addWidget(agenda);
        window.show();
        agenda->finishBuilding();
        save(&window, out.filePath(QStringLiteral("agenda-%1-%2.png").arg(emptyDays ? QStringLiteral("agenda")
                                                                                   : QStringLiteral("list"),
                                                                        theme)));
    }

    QWidget form;
    form.resize(420, 480);
    auto *formLayout = new QVBoxLayout(&form);
    auto *startPicker = new DateTimePicker(state.viewSettings->firstDayOfWeek(), &form);
    auto *endPicker = new DateTimePicker(state.viewSettings->firstDayOfWeek(), &form);
    startPicker->setDateTime(QDateTime(today, QTime(10, 0)));
    // The end picker gets its reference before its own time is set. With 10:00 and 11:00 on the
    // same day, the two are one hour apart.
    endPicker->setReference(startPicker);
    endPicker->setDateTime(QDateTime(today, QTime(11, 0)));
    formLayout->addWidget(new QLabel(QStringLiteral("Start"), &form));
    formLayout->addWidget(startPicker);
    formLayout->addWidget(new QLabel(QStringLiteral("End"), &form));
    formLayout->addWidget(endPicker);
    formLayout->addStretch();
    // The grab below starts at the screen's top left corner, so the form has to sit there.
    form.move(0, 0);
    form.show();
    settle();
    endPicker->timeCombo()->showPopup();
    // The pixels come from the screen here and are not rendered on demand, so the list must really
    // have been drawn by now.
    settle(500);
    // Window id 0 means the whole screen. The 700 by 700 area holds the 420 by 480 form and leaves
    // 280 pixels to the right and 220 below for the open list.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 700, 700);
    const QString pickerPath = out.filePath(QStringLiteral("end-picker-%1.png").arg(theme));
    std::printf("%s %s\n", screen.save(pickerPath) ? "saved" : "FAILED", qPrintable(pickerPath));
    return 0;
}
