/*
 * Opens the Preferences dialog over a real application state, works its widgets as a user would,
 * and compares what is stored afterwards. Stored values are set up before a dialog is built, and
 * OK or Cancel is pressed on the real buttons. Theme, font scale and accent are applied and stored
 * while the dialog is open and taken back on Cancel; the other choices wait for OK. Messages and
 * colour picks go through replaceable callbacks, so nothing blocks. The theme, the message handler
 * and the login entry outlive a single test, so init and cleanup reset them. One test uses a
 * second set of stores that syncs with a fake service.
 */
#include "app/appstate.h"
#include "app/shellintegration.h"
#include "app/viewsettings.h"
#include "cloudsync/configsyncservice.h"
#include "dialogs/dialogmessages.h"
#include "dialogs/settingsdialog.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/preferencesrepository.h"
#include "support/portquestions.h"
#include "support/testmain.h"
#include "theme/theme.h"
#include "theme/thememanager.h"
#include "../app/statefixture.h"
#include "../cloudsync/cloudsyncfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// test-env: TZ=America/Los_Angeles

namespace {

// One message the dialog wanted to show, recorded in place of a modal box that would stop the
// test.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Read-only calendars matter here because they must not be offered as the default calendar for new
// events.
Calendar makeCalendar(const QString &id, const QString &name, bool readOnly)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("personal-local-account");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = name;
    calendar.isReadOnly = readOnly;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// Finds a widget by its exact visible text, since these widgets are not looked up by object name.
// The result is null when no text matches, so a changed label in the dialog has to be changed in
// the tests too.
template <typename T>
T *child(QWidget *parent, const QString &text)
{
    for (T *widget : parent->findChildren<T *>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

// A device of the user with its settings-bucket sync on the fake account service: a first day
// of the week another device put in the bucket lands here through a pull.
struct SyncedDevice
{
    // Members are initialised in the order they are declared, not in the order written here. The
    // service must listen and know the user before the API object is built on it, and the sync
    // comes last because its parts point into the device and the API object.
    explicit SyncedDevice(const QString &folder)
        : listening(startService(service))
        , device(QStringLiteral("device"), folder)
        , api(service, QStringLiteral("u1"))
        , sync(syncParts(), nullptr)
    {
    }

    // Static because it runs while most members do not exist yet. The user is added even when
    // listening fails; the test checks the stored result before going on.
    static bool startService(FakeAccountService &service)
    {
        const bool listens = service.listen();
        // The id has to equal the one the API object is built with.
        service.addUser({"u1", "ann@example.org", "Ann"});
        return listens;
    }

    // The parts hold pointers to members of this object, so it must stay where it was built for as
    // long as the sync lives.
    Velmora::ConfigSyncParts syncParts()
    {
        Velmora::ConfigSyncParts parts;
        parts.stores = device.stores();
        parts.accountWriter = &device.accountWriter;
        parts.syncApi = &api.api;
        // Counts as signed in from the start, so no sign-in has to be played through.
        parts.isSignedIn = [] { return true; };
        return parts;
    }

    // One run to its end: this device's push, then the pull.
    bool run()
    {
        // True means that the run ended within 20 seconds, not that it succeeded; callers check
        // the stored value afterwards.
        sync.syncNow();
        return QTest::qWaitFor([this] { return !sync.isRunning(); }, 20000);
    }

    // Another device's first day of the week, set `minutes` ago, lands here.
    bool land(int weekStartDay, int minutes)
    {
        // The age decides which choice is newer. The test lands one record 60 minutes old and
        // later one that is 1 minute old, so the second replaces the first.
        const QDateTime changedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutes);
        // The value travels as text and the time as a JSON number of milliseconds, which a double
        // holds exactly at this size.
        service.sync.putBucketRecord(QStringLiteral("initial_settings"),
                                     {{"key", "ui/weekStartDay"},
                                      {"value", QString::number(weekStartDay)},
                                      {"updated_at", double(changedAt.toMSecsSinceEpoch())}});
        return run();
    }

    // The first day of the week the bucket holds for every device.
    QString inBucket() const
    {
        // Empty when the bucket has no such record, so a comparison with an expected day fails
        // instead of crashing.
        return service.sync.bucketRecord(QStringLiteral("initial_settings"), QStringLiteral("ui/weekStartDay"))
            .value(QLatin1String("value"))
            .toString();
    }

    FakeAccountService service;
    bool listening = false;
    Device device;
    SyncApi api;
    Velmora::ConfigSyncService sync;
};

// The combo box that lists an item with this data.
QComboBox *comboWith(QWidget *dialog, const QVariant &data)
{
    // The first match wins, so the value asked for should occur in one box only: 7 picks the week
    // start and "24" the time format.
    for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
        if (box->findData(data) >= 0)
            return box;
    }
    return nullptr;
}

} // namespace

// The Preferences window: what it shows from the stored values, what OK writes (only changes,
// failures reported), the live appearance and its undo on Cancel.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    StateFixture fixture;
    // Owned by the fixture. Reopening it gives a new state, so this pointer must be assigned again
    // and nothing built on the old one may be used.
    AppState *state = nullptr;
    QList<Message> messages;
    // What the next click on the colour swatch returns. An invalid colour stands for a cancelled
    // picker.
    QColor nextPick;

    // Built anew for each dialog from the current state. The colour callback reads the pick when
    // it is called, so a test can change it between clicks. Without an account client the dialog
    // counts as signed out.
    SettingsDialogParts parts()
    {
        SettingsDialogParts parts;
        parts.preferences = state->preferences;
        parts.theme = state->theme;
        parts.accounts = state->accounts;
        parts.calendars = state->calendars;
        parts.accountClient = nullptr;
        parts.pickColor = [this](QWidget *, const QColor &, const QString &) { return nextPick; };
        return parts;
    }

    // The fallback tells a key that is not stored from one stored as an empty string, a difference
    // the default calendar and accent tests rely on.
    QString pref(const QString &key) const { return state->preferences->get(key, QStringLiteral("<none>")); }

    // Boxes are taken by position: 0 theme, 1 font scale, 2 week start, 3 default calendar, 5 time
    // format. A box added or moved in the dialog shifts these numbers. A position past the end
    // gives null.
    static QComboBox *combo(SettingsDialog &dialog, int indexAmongCombos)
    {
        return dialog.findChildren<QComboBox *>().value(indexAmongCombos);
    }
    // Clicks the real button, so whatever the dialog checks before accepting runs as well. The
    // result can be read as soon as this returns.
    static void pressOk(SettingsDialog &dialog)
    {
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }

private slots:
    void init()
    {
        state = fixture.open();
        QVERIFY(fixture.initialized);
        messages.clear();
        // The handler is shared by the whole process and captures this object, so cleanup has to
        // clear it.
        DialogMessages::handler() = [this](QWidget *, QMessageBox::Icon icon, const QString &title,
                                           const QString &text) { messages.append({icon, title, text}); };
        // The login entry is a file outside the database and would otherwise carry over from an
        // earlier test.
        QVERIFY(setOpenAtLogin(false));
    }

    void cleanup()
    {
        DialogMessages::handler() = {};
        // Back to the defaults through the live theme object, before the state that holds it is
        // closed. A dark theme or a scale of 130 left behind would change the next test's starting
        // point.
        state->theme->setMode(QStringLiteral("system"));
        state->theme->setAccentColor(QString());
        state->theme->setFontScale(100, false);
        // The state is closed before its files are deleted. SQLite may leave a write-ahead log and
        // its shared-memory file beside the database, and these must not meet a new database of
        // the same name.
        fixture.state.reset();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(fixture.folder() + QStringLiteral("/calendar.db") + QLatin1String(suffix));
    }

    // The end is stored at least one hour after the start and at most as 24: a start of 10 with an
    // end of 9 or 10 gives 11, and 23 with 23 gives 24.
    void workdayHoursSave_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("storedEnd");
        QTest::newRow("9 to 17") << 9 << 17 << "17";
        QTest::newRow("end before start") << 10 << 9 << "11";
        QTest::newRow("23 to 23 stops at 24") << 23 << 23 << "24";
        QTest::newRow("equal") << 10 << 10 << "11";
    }

    void workdayHoursSave()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, storedEnd);
        QSignalSpy hours(state->viewSettings, &ViewSettings::workdayHoursChanged);
        SettingsDialog dialog(parts(), nullptr);
        auto boxes = dialog.findChildren<QSpinBox *>();
        QCOMPARE(boxes.size(), 2);
        // With nothing stored, the day runs from 8 to 18.
        QCOMPARE(boxes.at(0)->value(), 8);
        QCOMPARE(boxes.at(1)->value(), 18);
        boxes.at(0)->setValue(start);
        boxes.at(1)->setValue(end);
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(pref(QStringLiteral("ui/workdayStart")), QString::number(start));
        QCOMPARE(pref(QStringLiteral("ui/workdayEnd")), storedEnd);
        // At least one signal is asked for, not exactly one, because start and end are two
        // settings. The line below checks that the views' copy has the corrected end.
        QVERIFY(!hours.isEmpty());
        QCOMPARE(state->viewSettings->workdayEnd(), storedEnd.toInt());
    }

    // The workday hours are written in the stored clock and follow a change of the time format at
    // once; a typed hour is read in either clock, and the end of the day stays 24.
    void workdayHoursFollowTheClock()
    {
        // Stored before the dialog is built, so the first texts are already in the 12-hour form.
        QVERIFY(state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("12")));
        SettingsDialog dialog(parts(), nullptr);
        auto boxes = dialog.findChildren<QSpinBox *>();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0)->text(), QStringLiteral("8:00 AM"));
        QCOMPARE(boxes.at(1)->text(), QStringLiteral("6:00 PM"));

        // Looks for the box that offers both clocks, as one of the two values alone might also
        // occur elsewhere.
        QComboBox *clock = nullptr;
        for (QComboBox *box : dialog.findChildren<QComboBox *>()) {
            if (box->findData(QStringLiteral("24")) >= 0 && box->findData(QStringLiteral("12")) >= 0)
                clock = box;
        }
        QVERIFY(clock);
        // No OK is pressed yet; the spin boxes must change their text as soon as the choice does.
        clock->setCurrentIndex(clock->findData(QStringLiteral("24")));
        QCOMPARE(boxes.at(0)->text(), QStringLiteral("8:00"));
        QCOMPARE(boxes.at(1)->text(), QStringLiteral("18:00"));

        clock->setCurrentIndex(clock->findData(QStringLiteral("12")));
        // In the 12-hour clock the end of the day reads like midnight, yet the value has to remain
        // 24. Read back from its text as hour 0, it would end the day before it starts.
        boxes.at(1)->setValue(24);
        QCOMPARE(boxes.at(1)->text(), QStringLiteral("12:00 AM"));
        // Selecting the old text makes the typed hour replace it, and Enter commits it. The
        // 12-hour clock is active, so "7 AM" is read as 7.
        boxes.at(0)->selectAll();
        QTest::keyClicks(boxes.at(0), QStringLiteral("7 AM"));
        QTest::keyClick(boxes.at(0), Qt::Key_Enter);
        QCOMPARE(boxes.at(0)->value(), 7);
        pressOk(dialog);
        QCOMPARE(pref(QStringLiteral("ui/workdayStart")), QStringLiteral("7"));
        QCOMPARE(pref(QStringLiteral("ui/workdayEnd")), QStringLiteral("24"));
    }

    // An OK without changes announces nothing; a stored value no item names is replaced.
    void unchangedOkWritesNothing()
    {
        // Values other than the defaults, so a dialog that failed to load them and saved its own
        // defaults would be noticed.
        state->preferences->set(QStringLiteral("ui/timeFormat"), QStringLiteral("24"));
        state->preferences->set(QStringLiteral("config/sync/views"), QStringLiteral("0"));
        // Created after the setup writes, so it counts only what the dialog does.
        QSignalSpy changed(state->preferences, &PreferencesRepository::changed);
        {
            SettingsDialog dialog(parts(), nullptr);
            pressOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(changed.count(), 0);
        // The box shows a default for this unset key, but showing it must not store it.
        QCOMPARE(pref(QStringLiteral("ui/weekStartDay")), QStringLiteral("<none>"));

        // No item stands for 9, so the box falls back to the system default, and OK then stores
        // that item's 0 even though the user touched nothing.
        state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("9"));
        SettingsDialog dialog(parts(), nullptr);
        QCOMPARE(combo(dialog, 2)->currentText(), QStringLiteral("System default"));
        pressOk(dialog);
        QCOMPARE(pref(QStringLiteral("ui/weekStartDay")), QStringLiteral("0"));
    }

    void recordLandsWhileOpen_data()
    {
        QTest::addColumn<int>("userWeekStart");  // -1: the user leaves the week start as shown
        QTest::addColumn<int>("answer");  // NoButton: no question is expected
        QTest::addColumn<int>("storedWeekStart");  // after OK; -1: nothing written, the dialog stays open
        // The days in play are 1 as first stored, 7 as landed from the other device, and 2 as
        // picked by the user, so the final value tells whose choice won.
        QTest::newRow("only the clock changed") << -1 << int(QMessageBox::NoButton) << 7;
        QTest::newRow("week start too, mine kept") << 2 << int(QMessageBox::Yes) << 2;
        QTest::newRow("week start too, theirs kept") << 2 << int(QMessageBox::No) << 7;
        QTest::newRow("week start too, back to the dialog") << 2 << int(QMessageBox::Cancel) << -1;
    }

    // Another device sets Sunday first while Preferences is open on Monday: OK writes only what
    // the user changed there, over the settings as the pull stored them; a week start the user
    // changed too is the user's choice, and only a choice of the user's is sent as the newer one.
    void recordLandsWhileOpen()
    {
        QFETCH(int, userWeekStart);
        QFETCH(int, answer);
        QFETCH(int, storedWeekStart);
        // Declared before the device, so the folder is removed only after the device's files are
        // closed.
        QTemporaryDir folder;
        SyncedDevice synced(folder.path());
        QVERIFY(synced.listening && synced.device.isOpen);
        // The first record gives the dialog a known starting value of Monday, old enough for the
        // later one to count as newer.
        QVERIFY(synced.land(1, 60));
        PreferencesRepository &preferences = synced.device.preferences;
        QCOMPARE(preferences.getInt(QStringLiteral("ui/weekStartDay"), 0), 1);

        // The dialog works on the synced device's stores instead of the fixture's, as only those
        // receive what the pull brings. The theme is left out because its settings belong to the
        // other store.
        SettingsDialogParts dialogParts = parts();
        dialogParts.preferences = &preferences;
        dialogParts.theme = nullptr;
        dialogParts.accounts = &synced.device.accounts;
        dialogParts.calendars = &synced.device.calendars;
        SettingsDialog dialog(dialogParts, nullptr);
        QComboBox *weekStart = comboWith(&dialog, 7);
        QComboBox *clock = comboWith(&dialog, QStringLiteral("24"));
        QVERIFY(weekStart && clock);
        QCOMPARE(weekStart->currentData().toInt(), 1);

        // Lands after the dialog has read Monday, so the store and the form now disagree.
        QVERIFY(synced.land(7, 1));
        QCOMPARE(preferences.getInt(QStringLiteral("ui/weekStartDay"), 0), 7);
        clock->setCurrentIndex(clock->findData(QStringLiteral("24")));
        if (userWeekStart >= 0)
            weekStart->setCurrentIndex(weekStart->findData(userWeekStart));
        // Answers the dialog's question with the given button and records its text. It has to
        // exist before OK is pressed and until the checks are done.
        PortQuestions questions{QMessageBox::StandardButton(answer)};
        pressOk(dialog);

        // A question is due only when both sides changed the same setting. The clock was changed
        // by the user alone, so it must not be named in the text.
        QCOMPARE(questions.asked.size(), answer == int(QMessageBox::NoButton) ? 0 : 1);
        if (!questions.asked.isEmpty())
            QVERIFY2(questions.asked.first().endsWith(QStringLiteral(": Week starts on.\n\nYes: save what you "
                                                                     "entered over them.\nNo: keep what is stored "
                                                                     "now for them; your other changes are saved.\n"
                                                                     "Cancel: go back to the form.")),
                     qPrintable(questions.asked.first()));
        // Cancel must store nothing at all, so the clock, which nobody disputes, is still unset
        // too. The result reads Rejected because that is a dialog's value until it is accepted.
        if (storedWeekStart < 0) {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(preferences.getInt(QStringLiteral("ui/weekStartDay"), 0), 7);
            QCOMPARE(preferences.get(QStringLiteral("ui/timeFormat"), QStringLiteral("12")), QStringLiteral("12"));
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(preferences.getInt(QStringLiteral("ui/weekStartDay"), 0), storedWeekStart);
        QCOMPARE(preferences.get(QStringLiteral("ui/timeFormat"), QString()), QStringLiteral("24"));
        // The next run sends the user's choice as the newer one and leaves the other device's
        // choice where the user kept it.
        QVERIFY(synced.run());
        // With Yes, the user's 2 replaces the 7 in the bucket; in the other cases 7 stays.
        QCOMPARE(synced.inBucket(), QString::number(storedWeekStart));
        // The pull that ends the run must not bring the other device's day back over the user's.
        QCOMPARE(preferences.getInt(QStringLiteral("ui/weekStartDay"), 0), storedWeekStart);
    }

    // The 24-hour clock and Sunday first reach the views' settings on OK and hold after a restart.
    void choicesReachTheViewsAndHold()
    {
        {
            // The inner block destroys the dialog before the state is reopened, as it holds
            // pointers into the old state.
            SettingsDialog dialog(parts(), nullptr);
            QSignalSpy clock(state->viewSettings, &ViewSettings::timeFormatChanged);
            QSignalSpy weekStart(state->viewSettings, &ViewSettings::firstDayOfWeekChanged);
            QSignalSpy weekNumbers(state->viewSettings, &ViewSettings::showWeekNumbersChanged);
            // The stored 7 is also the value of Qt::Sunday, which is what the views' settings are
            // compared with.
            combo(dialog, 2)->setCurrentIndex(combo(dialog, 2)->findData(7));
            combo(dialog, 5)->setCurrentIndex(1);
            child<QCheckBox>(&dialog, QStringLiteral("Show week numbers in mini-cal"))->setChecked(true);
            pressOk(dialog);
            // One signal for one change: views that rebuild on it would otherwise do so twice.
            QCOMPARE(clock.count(), 1);
            QCOMPARE(weekNumbers.count(), 1);
            QVERIFY(state->viewSettings->uses24HourClock());
            QCOMPARE(state->viewSettings->firstDayOfWeek(), Qt::Sunday);
            QVERIFY(state->viewSettings->showWeekNumbers());
            Q_UNUSED(weekStart)
        }
        // Closes and opens the state again, so the values below can only come from the database.
        state = fixture.reopen();
        QVERIFY(state->viewSettings->uses24HourClock());
        QCOMPARE(state->viewSettings->firstDayOfWeek(), Qt::Sunday);
        QVERIFY(state->viewSettings->showWeekNumbers());
        SettingsDialog dialog(parts(), nullptr);
        QCOMPARE(combo(dialog, 2)->currentData().toInt(), 7);
        QCOMPARE(combo(dialog, 5)->currentData().toString(), QStringLiteral("24"));
    }

    void defaultCalendars_data()
    {
        // The last two rows hold ids that may not be chosen. The box falls back to the first
        // available calendar, and OK replaces the stale id with an empty string.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        QTest::newRow("writable") << "work" << "Work" << "work";
        QTest::newRow("last used") << "__last_used__" << "(use last calendar)" << "__last_used__";
        QTest::newRow("deleted") << "gone" << "(use first available)" << "";
        QTest::newRow("read-only") << "holidays" << "(use first available)" << "";
    }

    void defaultCalendars()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("work"), QStringLiteral("Work"), false)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("holidays"), QStringLiteral("Holidays"), true)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("gone"), QStringLiteral("Gone"), false)));
        // The calendar is only marked as deleted, so leaving it out of the list is up to the
        // dialog's choice of calendars and not to a missing row.
        QVERIFY(state->calendars->softDelete(QStringLiteral("gone")));
        state->preferences->set(QStringLiteral("ui/defaultCalendarId"), stored);
        SettingsDialog dialog(parts(), nullptr);
        QComboBox *events = combo(dialog, 3);
        QVERIFY(events->findData(QStringLiteral("holidays")) < 0);
        QVERIFY(events->findData(QStringLiteral("gone")) < 0);
        // Only the end is compared, which leaves room for text before the calendar's name.
        QVERIFY(events->currentText().endsWith(shown));
        pressOk(dialog);
        // The last-used marker must be written back as it is and not turned into the id of a
        // calendar.
        QCOMPARE(pref(QStringLiteral("ui/defaultCalendarId")), written);
    }

    // A scale none of the five names is shown as itself, and keeping it writes nothing.
    void unnamedFontScale()
    {
        // Stored before the spy is created, so this write is not counted.
        state->theme->setFontScale(120, true);
        QSignalSpy changed(state->preferences, &PreferencesRepository::changed);
        SettingsDialog dialog(parts(), nullptr);
        // The scale gets an item of its own. Picking the nearest named size instead would make OK
        // change it without the user asking.
        QCOMPARE(combo(dialog, 1)->currentText(), QStringLiteral("120 %"));
        pressOk(dialog);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Theme::fontScale(), 120);
        QCOMPARE(pref(QStringLiteral("ui/fontScale")), QStringLiteral("120"));
    }

    // A theme switch recolours the open dialog at once: section headers, separators and muted
    // texts take the new theme's colours.
    void themeSwitchRecolours_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("light to dark") << QStringLiteral("light") << QStringLiteral("dark");
        QTest::newRow("dark to light") << QStringLiteral("dark") << QStringLiteral("light");
    }

    void themeSwitchRecolours()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Sets the starting theme explicitly, as the system mode could already equal the target
        // and leave nothing to switch.
        state->theme->setMode(from);
        SettingsDialog dialog(parts(), nullptr);
        dialog.show();
        QLabel *header = nullptr;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("Appearance"))
                header = label;
        }
        QVERIFY(header);
        // QLabel is a QFrame too, so the search returns the labels as well; the shape test keeps
        // only the horizontal lines.
        QList<QFrame *> separators;
        for (QFrame *frame : dialog.findChildren<QFrame *>()) {
            if (frame->frameShape() == QFrame::HLine)
                separators.append(frame);
        }
        QVERIFY(!separators.isEmpty());
        // Makes sure that the two themes differ in this colour; otherwise the checks below would
        // pass without any recolouring.
        const QColor oldBorder = Theme::border();

        state->theme->setMode(to);
        QVERIFY(Theme::border() != oldBorder);
        QCOMPARE(header->palette().color(QPalette::WindowText), Theme::accent());
        // The palette and the style sheet are both checked. A colour written into a style sheet is
        // fixed text and does not follow the palette, so it has to be written again at each
        // switch.
        QVERIFY(header->styleSheet().contains(Theme::accent().name()));
        for (QFrame *separator : std::as_const(separators)) {
            QCOMPARE(separator->palette().color(QPalette::WindowText), Theme::border());
            QVERIFY(separator->styleSheet().contains(Theme::border().name()));
        }
        QLabel *status = dialog.findChild<QLabel *>(QStringLiteral("syncStatus"));
        QVERIFY(status);
        QCOMPARE(status->palette().color(QPalette::WindowText), Theme::textMuted());
    }

    void cancelRestoresAppearance_data()
    {
        // The Cancel button and closing the window are separate ways out, and both must undo the
        // live changes.
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window closed") << true;
    }

    void cancelRestoresAppearance()
    {
        QFETCH(bool, closeWindow);
        SettingsDialog dialog(parts(), nullptr);
        dialog.show();
        // The theme is applied and stored at once, before OK, so Cancel has to restore the stored
        // value as well as the look.
        combo(dialog, 0)->setCurrentIndex(2);
        QCOMPARE(state->theme->mode(), QStringLiteral("dark"));
        QCOMPARE(pref(QStringLiteral("ui/theme")), QStringLiteral("dark"));
        combo(dialog, 1)->setCurrentIndex(3);
        QCOMPARE(Theme::fontScale(), 130);
        nextPick = QColor(QStringLiteral("#112233"));
        // The swatch calls the colour callback, which returns the pick set just above.
        dialog.findChild<QToolButton *>(QStringLiteral("accentSwatch"))->click();
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), QStringLiteral("#112233"));
        if (closeWindow)
            dialog.close();
        else
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        // Mode and scale are written back as "system" and "100", while the accent key, which had
        // no value before, is removed again rather than stored empty.
        QCOMPARE(state->theme->mode(), QStringLiteral("system"));
        QCOMPARE(pref(QStringLiteral("ui/theme")), QStringLiteral("system"));
        QCOMPARE(Theme::fontScale(), 100);
        QCOMPARE(pref(QStringLiteral("ui/fontScale")), QStringLiteral("100"));
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), QStringLiteral("<none>"));
        QVERIFY(Theme::accentOverride().isEmpty());
    }

    void accentPickThenDefault()
    {
        SettingsDialog dialog(parts(), nullptr);
        auto *swatch = dialog.findChild<QToolButton *>(QStringLiteral("accentSwatch"));
        QPushButton *useDefault = child<QPushButton>(&dialog, QStringLiteral("Use default"));
        // The dialog is not shown in this test, so isVisible would be false for each child;
        // isHidden tells whether the button itself was hidden.
        QVERIFY(useDefault->isHidden());
        nextPick = QColor(QStringLiteral("#AA3300"));
        swatch->click();
        QVERIFY(!useDefault->isHidden());
        // The pick was given in capitals, but QColor writes its name in lower case, so that is the
        // form expected in the style sheet and the store.
        QVERIFY(swatch->styleSheet().contains(QStringLiteral("#aa3300")));
        nextPick = QColor();  // cancelled: nothing changes
        swatch->click();
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), QStringLiteral("#aa3300"));
        useDefault->click();
        QVERIFY(useDefault->isHidden());
        pressOk(dialog);
        // Going back to the default removes the key, and OK must not store the old pick again.
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), QStringLiteral("<none>"));
    }

    // A stored accent that is no colour never reaches a style sheet, and stays stored.
    void invalidStoredAccent()
    {
        // Valid style sheet syntax but no colour: pasted in unchecked, it would add a second
        // property to the swatch.
        const QString stored = QStringLiteral("red; background: url(x)");
        state->preferences->set(QStringLiteral("ui/accentColor"), stored);
        // Puts the text into the live theme as well, so both sources the dialog might read hold
        // it.
        Theme::setAccentOverride(stored);
        {
            SettingsDialog dialog(parts(), nullptr);
            auto *swatch = dialog.findChild<QToolButton *>(QStringLiteral("accentSwatch"));
            QVERIFY(!swatch->styleSheet().contains(QStringLiteral("url")));
            // The swatch shows the accent the theme falls back to. With no usable choice of the
            // user's there is nothing to reset, so the button below stays hidden.
            QVERIFY(swatch->styleSheet().contains(Theme::accent().name()));
            QVERIFY(child<QPushButton>(&dialog, QStringLiteral("Use default"))->isHidden());
            pressOk(dialog);
        }
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), stored);
        {
            // Leaving without OK restores the appearance, and that must not rewrite or drop the
            // stored text either.
            SettingsDialog dialog(parts(), nullptr);
            dialog.reject();
        }
        QCOMPARE(pref(QStringLiteral("ui/accentColor")), stored);
    }

    void failedWriteKeepsOpen_data()
    {
        // The two writes behind OK can fail separately: the settings in the database and the login
        // entry on disk.
        QTest::addColumn<bool>("refuseSettings");
        QTest::newRow("settings row refused") << true;
        QTest::newRow("login entry unwritable") << false;
    }

    void failedWriteKeepsOpen()
    {
        QFETCH(bool, refuseSettings);
        const QString autostart = QFileInfo(openAtLoginEntryPath()).absolutePath();
        if (refuseSettings) {
            // The trigger makes SQLite refuse each new settings row, which fails the save while
            // reading still works. It disappears with the database file in cleanup.
            QSqlQuery trigger(state->database->connection());
            QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER refuse_settings BEFORE INSERT ON settings "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                     qPrintable(trigger.lastError().text()));
        } else {
            // A file where the folder should be: the entry cannot be written.
            QDir().mkpath(QFileInfo(autostart).absolutePath());
            // The folder has to go first, because a file cannot be created under the name of an
            // existing folder.
            QDir(autostart).removeRecursively();
            QFile blocker(autostart);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        SettingsDialog dialog(parts(), nullptr);
        dialog.show();
        // One change for each store, so the checks can tell which of the two was kept.
        dialog.findChildren<QSpinBox *>().at(0)->setValue(9);
        child<QCheckBox>(&dialog, QStringLiteral("Open at login"))->setChecked(true);
        pressOk(dialog);
        // A single message, although the form holds several settings.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).icon, QMessageBox::Critical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        if (refuseSettings) {
            QCOMPARE(messages.at(0).title, QStringLiteral("Database Error"));
            QCOMPARE(messages.at(0).text, QStringLiteral("Could not save your preferences."));
            // Nothing of the form was kept, nor the login entry written before the refusal.
            QCOMPARE(state->preferences->get(QStringLiteral("ui/workdayStart"), QStringLiteral("<none>")),
                     QStringLiteral("<none>"));
            // The refusal undoes the whole form: a login entry left on disk would contradict the
            // message that nothing was saved.
            QVERIFY(!isOpenAtLoginEnabled());
            return;
        }
        // The preferences are stored; the message names the login entry, and the box shows the
        // entry as it is, so that OK again closes instead of failing on every click.
        QVERIFY2(messages.at(0).text.startsWith(QStringLiteral("Could not change the login entry: ")),
                 qPrintable(messages.at(0).text));
        QCOMPARE(state->preferences->get(QStringLiteral("ui/workdayStart"), QString()), QStringLiteral("9"));
        QVERIFY(!child<QCheckBox>(&dialog, QStringLiteral("Open at login"))->isChecked());
        // The box now agrees with the disk, so this OK has no entry left to write. The message
        // count stays at one and the dialog closes.
        pressOk(dialog);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Clears the way for the login entry, which init and the next test write to this folder.
        QFile::remove(autostart);
    }

    void openAtLoginFollowsTheBox()
    {
        {
            // The first dialog creates the entry and is destroyed; the second must find the box
            // checked from the entry on disk and remove it again.
            SettingsDialog dialog(parts(), nullptr);
            QCheckBox *box = child<QCheckBox>(&dialog, QStringLiteral("Open at login"));
            QVERIFY(!box->isChecked());
            box->setChecked(true);
            pressOk(dialog);
        }
        QVERIFY(QFile::exists(openAtLoginEntryPath()));
        QVERIFY(isOpenAtLoginEnabled());
        SettingsDialog dialog(parts(), nullptr);
        QCheckBox *box = child<QCheckBox>(&dialog, QStringLiteral("Open at login"));
        QVERIFY(box->isChecked());
        box->setChecked(false);
        pressOk(dialog);
        QVERIFY(!QFile::exists(openAtLoginEntryPath()));
    }

    // Signed out: the bucket's toggles and Sync now are off, and OK still writes the toggles.
    void signedOutSyncSection()
    {
        int syncs = 0;
        // A sync callback is supplied, so the button's disabled state comes from being signed out
        // and not from having nothing to call.
        SettingsDialogParts withService = parts();
        withService.syncNow = [&syncs] { ++syncs; };
        // Passing a running sync must not show while signed out; the hint to sign in takes its
        // place.
        withService.syncState = SettingsSyncState::Syncing;
        SettingsDialog dialog(withService, nullptr);
        QCheckBox *filters = child<QCheckBox>(&dialog, QStringLiteral("Filters"));
        QVERIFY(filters->isChecked());
        QVERIFY(!filters->isEnabled());
        QPushButton *syncNow = child<QPushButton>(&dialog, QStringLiteral("Sync now"));
        QVERIFY(!syncNow->isEnabled());
        auto *status = dialog.findChild<QLabel *>(QStringLiteral("syncStatus"));
        QCOMPARE(status->text(), QStringLiteral("Sign in to your Velmora account to start syncing."));
        // A state reported later replaces the hint, even though the user is still signed out.
        dialog.showSyncState(SettingsSyncState::Failed);
        QCOMPARE(status->text(), QStringLiteral("Sync failed; will retry."));
        // The reason from the service is appended to the fixed sentence as it is given.
        dialog.showSyncState(SettingsSyncState::PushFailed, QStringLiteral("The sync service refused them (HTTP 413)."));
        QCOMPARE(status->text(),
                 QStringLiteral("This device's settings could not be sent: The sync service refused them (HTTP 413)."));
        // A disabled box can still be changed by code. The test uses this to give OK a changed
        // toggle to write.
        filters->setChecked(false);
        pressOk(dialog);
        QCOMPARE(pref(QStringLiteral("config/sync/filters")), QStringLiteral("0"));
        // Neither opening the dialog nor saving a toggle may start a sync.
        QCOMPARE(syncs, 0);
    }
};

// As this class also has Q_OBJECT and no header, its moc output is included at the end of the
// source.
CALENDAR_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
