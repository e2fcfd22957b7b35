// calendar-viewer: shows one calendar view over the sample data plus a busy day, in a throw-away
// data folder, and optionally saves a screenshot.
//
//   calendar-viewer [--view day|week|days|month|grid|year|mini|window|window-days|window-month|window-year|window-empty]
//                   [--steps TJK...]
//                   [--days N] [--theme light|dark] [--lang de] [--clock 12|24]
//                   [--date yyyy-MM-dd] [--time HH:mm] [--size 900x700] [--expand-strip]
//                   [--interact move|resize|scope|menu|taskmenu] [--out shot.png]
//
// --interact (day view) shows a drag's move or resize preview, the recurring-edit scope question,
// an event's context menu or the task-drop menu; the shot is then taken of the whole screen.
// With --out the view is grabbed once it has been shown and the program exits; without it the
// window stays open.

#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/fonts.h"
#include "shotoptions.h"
#include "app/sampledata.h"
#include "editors/recurringeditscopedialog.h"
#include "model/task.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "busyday.h"
#include "mainwindow/commandpalette.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/windowactions.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "views/alldaystrip.h"
#include "views/dayview.h"
#include "views/eventactions.h"
#include "views/formsport.h"
#include "views/taskdrop.h"
#include "views/timelinewidget.h"
#include "views/minimonthcalendar.h"
#include "views/monthgridwidget.h"
#include "views/monthview.h"
#include "views/weekgridview.h"
#include "views/weekgridwidget.h"
#include "views/yeargridwidget.h"
#include "views/weekview.h"
#include "views/yearview.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QCommandLineParser>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Keeps the viewer away from the user's own data and settings.
void useThrowAwayFolders(const QTemporaryDir &root)
{
    // Environment variables take bytes, so the path is put into the local file name encoding
    // first. The variables only help code that reads them later, which is why main calls this
    // before it builds QApplication and AppState.
    const QByteArray path = QFile::encodeName(root.path());
    qputenv("CALENDAR_DATA_DIR", path + "/data");
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/share");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    // In test mode Qt uses separate standard locations. On Unix they lie below the home folder,
    // which the HOME set above has already moved into the temporary one.
    QStandardPaths::setTestModeEnabled(true);
}

// Builds the widget for one --view value, or returns null for a name it does not know, which main
// turns into exit code 2. The bare views get a clock frozen at `now`; the month, grid, year and
// mini views need only its date. The window names hand everything to MainWindow and pass it no
// clock.
std::unique_ptr<QWidget> makeView(const QString &name, AppState *state, const QDate &date, const QDateTime &now)
{
    if (name == u"day") {
        auto view = std::make_unique<DayView>(state->occurrences, state->viewSettings, state->selection, windowPartsOf(*state).actions);
        // The lambda holds its own copy of `now`, so the clock still works after this function has
        // returned and gives the same moment in every shot.
        view->setClock([now] { return now; });
        view->setDate(date);
        return view;
    }
    // Both names share one class, and the last constructor argument is true only for "week". The
    // number of days is not passed here: main has already given it to the navigation with
    // setWeekHorizon.
    if (name == u"week" || name == u"days") {
        auto view = std::make_unique<WeekView>(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, windowPartsOf(*state).actions, name == u"week");
        view->setClock([now] { return now; });
        view->setDate(date);
        return view;
    }
    const auto today = [now] { return now.date(); };
    // Made-up weather, so the labels can be looked at.
    const auto weather = [](const QDate &day, const QString &unit) {
        // Labels depend only on the day of the month and run from 3 to 11: day 14 gives 14 % 9 + 3
        // = 8, day 18 gives 3 and day 8 gives 11. The same date thus has the same label in every
        // run.
        return QStringLiteral("%1°%2").arg(day.day() % 9 + 3).arg(unit);
    };
    if (name == u"month") {
        auto view = std::make_unique<MonthView>(state->occurrences, state->viewSettings, windowPartsOf(*state).actions);
        view->grid()->setClock(today);
        view->setWeatherLabels(weather);
        view->setDate(date);
        return view;
    }
    if (name == u"grid") {
        // This view is given no date directly, only the navigation, so the date has to be set
        // there before the view is built.
        state->navigation->setCurrentDate(date);
        auto view = std::make_unique<WeekGridView>(state->navigation, state->occurrences, state->viewSettings, windowPartsOf(*state).actions);
        view->grid()->setClock(today);
        view->setWeatherLabels(weather);
        return view;
    }
    if (name == u"year") {
        auto view = std::make_unique<YearView>(state->occurrences, state->viewSettings);
        view->grid()->setClock(today);
        view->setDate(date);
        return view;
    }
    if (name == u"window" || name == u"window-days" || name == u"window-month" || name == u"window-year"
        || name == u"window-empty") {
        // "window" and "window-empty" both fall through to the week mode.
        const ViewMode mode = name == u"window-days" ? ViewMode::Days
                              : name == u"window-month" ? ViewMode::Month
                              : name == u"window-year" ? ViewMode::Year
                                                        : ViewMode::Week;
        state->navigation->navigateTo(mode, date);
        // The calendars go after main has loaded the sample data and before the window is built,
        // so the window starts without them.
        if (name == u"window-empty") {
            for (const Calendar &calendar : state->calendars->getAll())
                state->calendars->hardDelete(calendar.id);
        }
        return std::make_unique<MainWindow>(state);
    }
    if (name == u"mini") {
        state->navigation->setCurrentDate(date);
        auto view = std::make_unique<MiniMonthCalendar>(state->navigation, state->occurrences, state->viewSettings);
        view->setClock(today);
        return view;
    }
    return nullptr;
}

// Delivers the event synchronously: the widget has handled it by the time this returns, so a press
// and a following move arrive in order, and the event can live on the stack. `pos` is in the
// widget's own coordinates. For a move, `button` is NoButton while `buttons` holds what is still
// pressed.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The first box of the day view that a drag can take, preferring a series' occurrence for `series`.
const TimelineBox *pickBox(DayView *view, AppState *state, bool series)
{
    // Remembers the first usable box in case none of the wanted kind turns up; null comes back
    // only when no box passes the filters. The result points at one of the timeline's boxes, so
    // don't keep it beyond a change to them.
    const TimelineBox *fallback = nullptr;
    for (const TimelineBox &box : view->timeline()->boxes()) {
        // Leaves out parts of multi-day events and boxes under 30 pixels high: 29 is skipped, 30
        // is taken.
        if (view->timeline()->multiDayEventIds().contains(box.eventId) || box.rect.height() < 30)
            continue;
        const std::optional<Event> stored = state->events->getById(box.eventId);
        if (!stored)
            continue;
        if (!fallback)
            fallback = &box;
        // True when the wanted kind and the stored kind agree: with `series` set an event needs a
        // recurrence rule, without it the rule must be empty.
        if (series == !stored->recurrenceRule.isEmpty())
            return &box;
    }
    return fallback;
}

// Sets up one of the interactions on a shown day view; `grabScreen` is set when the shot must be
// of the whole screen (popups and dialogs).
void interact(const QString &what, DayView *view, AppState *state, bool *grabScreen)
{
    TimelineWidget *timeline = view->timeline();
    const TimelineBox *box = pickBox(view, state, what == u"scope");
    // Without a usable box nothing is set up, but a requested screenshot is still taken.
    if (!box)
        return;
    QScrollArea *area = view->scrollArea();
    // Scrolling comes before any mapToGlobal call, as it moves the timeline and so changes the
    // global position of the box. The margin of 200 keeps some room above and below its centre.
    area->ensureVisible(box->rect.center().x(), box->rect.center().y(), 0, 200);
    const QPoint centre = box->rect.center();
    if (what == u"move") {
        // No release follows the press and the move, so the drag is still under way, with its
        // preview, when the shot is taken.
        sendMouse(timeline, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        sendMouse(timeline, QEvent::MouseMove, centre + QPoint(0, 70), Qt::NoButton, Qt::LeftButton);
    } else if (what == u"resize") {
        // Grabs the box just inside its lower edge. QRect::bottom() is top + height - 1, so a box
        // at 100 with height 60 has its bottom at 159 and is pressed at 158.
        const QPoint edge(centre.x(), box->rect.bottom() - 1);
        sendMouse(timeline, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        sendMouse(timeline, QEvent::MouseMove, edge + QPoint(0, 45), Qt::NoButton, Qt::LeftButton);
    } else if (what == u"scope") {
        *grabScreen = true;
        const std::optional<Event> stored = state->events->getById(box->eventId);
        auto *dialog = new RecurringEditScopeDialog(stored ? stored->title : QString(), RecurringEditKind::Change, view);
        // show() returns at once, unlike exec(), so the main event loop goes on to the screenshot
        // timer. The dialog deletes itself when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    } else if (what == u"menu") {
        *grabScreen = true;
        // The hooks are filled before the menu appears, so choosing an entry that calls one of
        // them opens no form.
        formsPort().editEvent = [](const QString &) {};
        formsPort().newFilterFromEvent = [](const QString &) {};
        formsPort().editFilterRule = [](const QString &) {};
        const QPoint global = timeline->mapToGlobal(centre);
        const QString id = box->eventId;
        const QDateTime at = box->start;
        // The menu opens from the event loop, after this function has returned. The id, start and
        // position are copied because `box` may no longer be valid by then, and the call is
        // dropped if the view is gone.
        QTimer::singleShot(0, view, [view, state, id, at, global] { showEventContextMenuFor(windowPartsOf(*state).actions, view, id, at, global); });
    } else if (what == u"taskmenu") {
        *grabScreen = true;
        formsPort().newEventFrom = [](const Event &) {};
        Task task;
        task.id = QStringLiteral("viewer-task");
        task.uid = task.id;
        // The dereference relies on pickBox, which returns only boxes whose event it has just
        // found in the repository.
        task.calendarId = box->eventId.isEmpty() ? QString() : state->events->getById(box->eventId)->calendarId;
        task.title = QStringLiteral("Write the report");
        task.created = QDateTime::currentDateTimeUtc();
        task.lastModified = task.created;
        // The drop below is told only the task's id, so the task must be stored first.
        state->tasks->insert(task);
        const QPoint local(centre.x() + 120, centre.y());
        // The drop time is fixed at 14:15 on the view's date and is not worked out from the point,
        // which lies 120 pixels right of the box's centre.
        handleTaskDrop(windowPartsOf(*state).actions, task.id, QDateTime(view->date(), QTime(14, 15)), false, timeline->mapToGlobal(local),
                       timeline);
    }
}

} // namespace

// Exit codes: 0 for success, 1 when the folder or the database cannot be set up, 2 for a bad
// option value or combination, 3 when the screenshot cannot be saved. The timers below capture
// locals by reference, which works because they fire inside app.exec(), while main's locals still
// exist.
int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last: the folder is deleted only after the view and
    // the state, with its database, are gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useThrowAwayFolders(root);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Calendar Viewer"));
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    QFont font(Theme::uiFontFamily());
    font.setPointSize(Theme::fontBody());
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("view"), QStringLiteral("View to show: day, week, days, month, grid, year, mini, window, window-days, window-month, window-year or window-empty."),
                      QStringLiteral("name"), QStringLiteral("day")});
    parser.addOption({QStringLiteral("days"), QStringLiteral("Days shown by the days view (2..21)."),
                      QStringLiteral("N"), QStringLiteral("7")});
    parser.addOption({QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("mode"),
                      QStringLiteral("light")});
    parser.addOption({QStringLiteral("date"), QStringLiteral("Date shown (default today)."), QStringLiteral("date")});
    parser.addOption({QStringLiteral("time"), QStringLiteral("Clock time of \"now\" (default the real one)."),
                      QStringLiteral("time")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                      QStringLiteral("900x700")});
    parser.addOption({QStringLiteral("expand-strip"), QStringLiteral("Click the first \"more\" chip of the all-day strip.")});
    parser.addOption({QStringLiteral("palette"), QStringLiteral("With --view window: open the palette with this text."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("interact"), QStringLiteral("Day view: move, resize, scope, menu or taskmenu."),
                      QStringLiteral("what")});
    addShotOptions(parser);
    parser.addOption({QStringLiteral("clock"), QStringLiteral("12 or 24: the clock of the shown times (default 12)."),
                      QStringLiteral("hours"), QStringLiteral("12")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Save a screenshot here and exit."), QStringLiteral("png")});
    parser.addOption({QStringLiteral("switch-theme"),
                      QStringLiteral("Switch to this theme (light or dark) once shown, before the screenshot."),
                      QStringLiteral("mode")});
    parser.addOption({QStringLiteral("steps"),
                      QStringLiteral("With a window view: step with these keys once shown (T today, J next, K previous "
                                     "period), a key every 150 ms, before the screenshot."),
                      QStringLiteral("keys")});
    // Ends the program itself for --help and for unknown options, so the code below sees only
    // options that were declared above.
    parser.process(app);

    installShotLanguage(app, parser);

    // Declared before the view so that it outlives it: the views hold pointers into this state.
    AppState state;
    if (!state.initialize()) {
        std::fprintf(stderr, "calendar-viewer: cannot open the database\n");
        return 1;
    }
    state.theme->setMode(parser.value(QStringLiteral("theme")));
    if (!applyShotFontScale(state, parser))
        return 2;
    const QString clock = parser.value(QStringLiteral("clock"));
    if (clock != u"12" && clock != u"24") {
        std::fprintf(stderr, "calendar-viewer: --clock is 12 or 24\n");
        return 2;
    }
    state.preferences->set(QStringLiteral("ui/timeFormat"), clock);
    loadSampleData(&state);

    // --time is combined with the shown date: --date 2024-05-14 --time 09:30 makes "now" 09:30 on
    // 14 May. Without --time "now" stays the real moment, even when another date is shown.
    QDate date = QDate::currentDate();
    if (parser.isSet(QStringLiteral("date")))
        date = QDate::fromString(parser.value(QStringLiteral("date")), Qt::ISODate);
    QDateTime now = QDateTime::currentDateTime();
    if (parser.isSet(QStringLiteral("time")))
        now = QDateTime(date, QTime::fromString(parser.value(QStringLiteral("time")), QStringLiteral("HH:mm")));
    if (!date.isValid() || !now.isValid()) {
        std::fprintf(stderr, "calendar-viewer: bad --date or --time\n");
        return 2;
    }
    // Only the plain day view gets the single busy day; the other views reach beyond it and get
    // the surrounding events too.
    if (parser.value(QStringLiteral("view")) == u"day")
        addBusyDay(&state, date);
    else
        addBusyWeek(&state, date);
    // Has to precede makeView, so that the days view finds its length when it is built.
    state.navigation->setWeekHorizon(parser.value(QStringLiteral("days")).toInt());

    std::unique_ptr<QWidget> view = makeView(parser.value(QStringLiteral("view")), &state, date, now);
    if (!view) {
        std::fprintf(stderr, "calendar-viewer: unknown view\n");
        return 2;
    }
    // "900x700" splits into "900" and "700". value() yields an empty string for a missing part, so
    // it reads as 0 instead of indexing past the end.
    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    view->resize(size.value(0).toInt(), size.value(1).toInt());
    view->setWindowTitle(QStringLiteral("Calendar viewer"));
    view->show();

    // The timers from here on form one timeline after show(): palette text and first step at 300
    // ms, strip at 400, interaction at 600, year scrolling at 700, theme switch at 900, then the
    // shot. A new action has to fit in before the shot.
    if (parser.isSet(QStringLiteral("expand-strip"))) {
        QTimer::singleShot(400, view.get(), [&view] {
            // Goes through all strips below the view and clicks the first chip of each one that
            // has any.
            for (AllDayStrip *strip : view->findChildren<AllDayStrip *>()) {
                if (strip->moreRects().isEmpty())
                    continue;
                const QPointF pos = QRectF(strip->moreRects().constFirst()).center();
                QMouseEvent release(QEvent::MouseButtonRelease, pos, strip->mapToGlobal(pos), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(strip, &release);
            }
        });
    }

    // A year that scrolls shows the date's month.
    QTimer::singleShot(700, view.get(), [&view, date] {
        // findChildren() returns descendants but not the view itself, so a bare YearView is added
        // by hand, while one inside a window is found by the search.
        QList<YearView *> years = view->findChildren<YearView *>();
        if (auto *year = qobject_cast<YearView *>(view.get()))
            years.append(year);
        for (YearView *year : std::as_const(years)) {
            // Tiles are counted from 0, so May is tile 4. value() gives a default tile if the list
            // is shorter than that.
            const QRect tile = year->grid()->tiles().value(date.month() - 1).rect;
            // Half the tile's size as margin around its centre asks for the whole tile: one of 200
            // by 160 gets margins of 100 and 80.
            year->scrollArea()->ensureVisible(tile.center().x(), tile.center().y(), tile.width() / 2,
                                              tile.height() / 2);
        }
    });

    // Null for all views but the window ones. --palette is then ignored, while --steps is refused
    // with an error.
    auto *window = qobject_cast<MainWindow *>(view.get());
    const bool withPalette = window && parser.isSet(QStringLiteral("palette"));
    if (withPalette) {
        QTimer::singleShot(300, window, [window, text = parser.value(QStringLiteral("palette"))] {
            // The palette is opened first, and only then is its input field filled.
            window->actions()->commandPalette->trigger();
            window->paletteWidget()->inputField()->setText(text);
        });
    }

    const QString steps = parser.value(QStringLiteral("steps"));
    if (!steps.isEmpty()) {
        if (!window) {
            std::fprintf(stderr, "calendar-viewer: --steps needs a window view\n");
            return 2;
        }
        // All keys are checked here, before the event loop starts, so a bad one ends the program
        // before any step has run. "JJT" fires at 300, 450 and 600 ms; lower case works as well.
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QChar key = steps.at(i).toUpper();
            QAction *action = key == u'T' ? window->actions()->goToday
                : key == u'J'             ? window->actions()->nextPeriod
                : key == u'K'             ? window->actions()->previousPeriod
                                          : nullptr;
            if (!action) {
                std::fprintf(stderr, "calendar-viewer: --steps takes T, J and K\n");
                return 2;
            }
            QTimer::singleShot(int(300 + 150 * i), window, [action] { action->trigger(); });
        }
    }

    bool grabScreen = false;
    const QString interaction = parser.value(QStringLiteral("interact"));
    if (!interaction.isEmpty()) {
        auto *day = qobject_cast<DayView *>(view.get());
        if (!day) {
            std::fprintf(stderr, "calendar-viewer: --interact needs the day view\n");
            return 2;
        }
        // Everything but the two drags opens a popup or dialog, which is a window of its own and
        // would be absent from a grab of the view.
        grabScreen = interaction != u"move" && interaction != u"resize";
        QTimer::singleShot(600, day, [day, &state, interaction, &grabScreen] {
            interact(interaction, day, &state, &grabScreen);
        });
    }

    if (parser.isSet(QStringLiteral("switch-theme"))) {
        const QString switched = parser.value(QStringLiteral("switch-theme"));
        QTimer::singleShot(900, &app, [&state, switched] { state.theme->setMode(switched); });
    }

    const QString out = parser.value(QStringLiteral("out"));
    // The palette shot takes the whole screen, which is what window id 0 stands for.
    if (withPalette && !out.isEmpty()) {
        QTimer::singleShot(1200, window, [&out] {
            QApplication::exit(QGuiApplication::primaryScreen()->grabWindow(0).save(out) ? 0 : 3);
        });
    } else if (!out.isEmpty()) {
        // Let the store's change notices and the layout settle before grabbing.
        QTimer::singleShot(int(1400 + 150 * steps.size()), view.get(), [&view, &out, &grabScreen] {
            // The delay grows with the steps: the last of n keys fires at 150 + 150n ms and the
            // shot follows at 1400 + 150n, so 1250 ms always remain for it to settle. For three
            // keys that is 600 and 1850.
            const QPixmap shot = grabScreen ? QGuiApplication::primaryScreen()->grabWindow(0) : view->grab();
            const bool saved = shot.save(out);
            // An open menu may be running an event loop of its own, so it is closed before the
            // exit, but only after the picture has been taken.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            QApplication::exit(saved ? 0 : 3);
        });
    }
    // Returns the code given to exit() by the screenshot timer, or, without --out, runs until the
    // last window is closed.
    return app.exec();
}
