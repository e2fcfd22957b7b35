// Events with floating times (a DATE-TIME without zone or "Z", meant as the same wall time
// everywhere) edited here, then the machine moved to another zone: the form's save and a moved or
// deleted occurrence of a floating series keep wall times, and so does the end of a floating
// series, whether a split or the form's end date set it; so every day still shows its occurrence
// once, at its clock time, and the text written for a server says the same.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "support/dialogchildren.h"
#include "support/machinezone.h"
#include "support/modalscript.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

namespace {

const QString calendarId = QStringLiteral("cal");

// One floating VEVENT as another client writes it, read as a sync reads it.
Event floatingEvent(const QString &id, const QString &rule)
{
    const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
                                        "UID:%1\r\nDTSTAMP:20260201T000000Z\r\nDTSTART:20260310T100000\r\n"
                                        "DTEND:20260310T110000\r\n%2SUMMARY:Yoga\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                             .arg(id, rule.isEmpty() ? QString() : QStringLiteral("RRULE:") + rule + QStringLiteral("\r\n"));
    QList<Event> events = parseIcsEvents(text);
    if (events.size() != 1)
        return Event();
    Event event = events.first();
    event.id = id;
    event.calendarId = calendarId;
    event.rawIcalendar = text;
    return event;
}

QDateTime wall(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::LocalTime);
}

// The occurrences of the calendar in March 2026 as "day hh:mm" on the machine's clock, by start.
QStringList shown(EventRepository &events)
{
    QList<QDateTime> starts;
    for (const Event &occurrence : expandRecurrences(events.getForCalendar(calendarId), wall(1, 0), wall(31, 0)))
        starts.append(occurrence.startTime.toLocalTime());
    std::sort(starts.begin(), starts.end());
    QStringList texts;
    for (const QDateTime &start : std::as_const(starts))
        texts.append(start.toString(QStringLiteral("d hh:mm")));
    return texts;
}

} // namespace

class TestFloatingTimes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        database = std::make_unique<TempDatabase>();
        QVERIFY(database->isValid());
        calendars = std::make_unique<CalendarRepository>(database->database());
        accounts = std::make_unique<AccountRepository>(database->database());
        templates = std::make_unique<TemplateRepository>(database->database());
        preferences = std::make_unique<PreferencesRepository>(database->database());
        events = std::make_unique<EventRepository>(database->database());
        tasks = std::make_unique<TaskRepository>(database->database());
        filterRules = std::make_unique<FilterRuleRepository>(database->database());
        undo = std::make_unique<UndoStack>();
        changes = std::make_unique<CalendarChanges>(
            CalendarStores{events.get(), tasks.get(), calendars.get(), accounts.get(), filterRules.get()}, undo.get());
        Account account;
        account.id = QStringLiteral("local");
        account.name = QStringLiteral("On this computer");
        account.type = AccountKind::Velmora;
        QVERIFY(accounts->insert(account));
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = account.id;
        calendar.name = QStringLiteral("Home");
        calendar.url = QStringLiteral("local://cal");
        calendar.color = QStringLiteral("#33B679");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(calendars->insert(calendar));
    }

    void cleanup()
    {
        changes.reset();
        undo.reset();
        filterRules.reset();
        tasks.reset();
        events.reset();
        preferences.reset();
        templates.reset();
        accounts.reset();
        calendars.reset();
        database.reset();
    }

    void zones_data()
    {
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QByteArray>("later");
        QTest::newRow("UTC, then New York") << QByteArray("UTC") << QByteArray("America/New_York");
        QTest::newRow("Tokyo, then New York") << QByteArray("Asia/Tokyo") << QByteArray("America/New_York");
        QTest::newRow("Auckland, then New York") << QByteArray("Pacific/Auckland") << QByteArray("America/New_York");
        QTest::newRow("New York, then Tokyo") << QByteArray("America/New_York") << QByteArray("Asia/Tokyo");
        // More than a day apart: an end pinned to an instant there falls before the last day.
        QTest::newRow("Kiritimati, then Pago Pago") << QByteArray("Pacific/Kiritimati")
                                                    << QByteArray("Pacific/Pago_Pago");
    }

    // A floating 10:00 event renamed in the form stays at 10:00 wherever the machine goes, and
    // its text stays floating.
    void formKeepsFloatingTime_data() { zones_data(); }
    void formKeepsFloatingTime()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        QVERIFY(events->insert(floatingEvent(QStringLiteral("yoga"), QString())));
        {
            EventFormDialog form(formParts(), events->getById(QStringLiteral("yoga")));
            child<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Yoga in the park"));
            pressOk(form);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        const Event saved = *events->getById(QStringLiteral("yoga"));
        QCOMPARE(saved.title, QStringLiteral("Yoga in the park"));
        QVERIFY2(saved.rawIcalendar.contains(QLatin1String("DTSTART:20260310T100000\r\n")), qPrintable(saved.rawIcalendar));

        zone.set(later);
        QCOMPARE(shown(*events), QStringList{QStringLiteral("10 10:00")});
        const Event moved = *events->getById(QStringLiteral("yoga"));
        QCOMPARE(moved.endTime->toLocalTime(), wall(10, 11));
        const QString text = eventToIcs(moved);
        QVERIFY2(text.contains(QLatin1String("DTSTART:20260310T100000\r\n")), qPrintable(text));
    }

    // A floating daily 10:00 series: 12 March moved to 15:00 and 13 March deleted here, then the
    // machine moves: each day once, the moved one at 15:00; the override names its occurrence
    // by wall time.
    void changedOccurrencesKeepFloatingKeys_data() { zones_data(); }
    void changedOccurrencesKeepFloatingKeys()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        QVERIFY(events->insert(floatingEvent(QStringLiteral("series"), QStringLiteral("FREQ=DAILY;COUNT=6"))));
        const auto master = [&] { return *events->getById(QStringLiteral("series")); };
        QVERIFY(changes->changeRecurringTimes(master(), wall(12, 10), wall(12, 15), wall(12, 16),
                                              RecurringEditScope::ThisEvent));
        QVERIFY(changes->deleteOccurrences(master(), wall(13, 10), RecurringEditScope::ThisEvent));
        const QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 15:00"),
                                   QStringLiteral("14 10:00"), QStringLiteral("15 10:00")};
        QCOMPARE(shown(*events), expected);

        zone.set(later);
        QCOMPARE(shown(*events), expected);
        const QList<Event> overrides = events->getOverrides(master().uid, calendarId);
        QCOMPARE(overrides.size(), 1);
        const QString text = eventToIcs(overrides.first());
        QVERIFY2(text.contains(QLatin1String("RECURRENCE-ID:20260312T100000\r\n")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("DTSTART:20260312T150000\r\n")), qPrintable(text));
        const QString seriesText = eventToIcs(master());
        QVERIFY2(seriesText.contains(QLatin1String("EXDATE:20260313T100000\r\n")), qPrintable(seriesText));
    }

    // The same series as another client writes it, its changed and cancelled days named by
    // floating RECURRENCE-ID and EXDATE, read here and shown after the machine moved.
    void readExceptionsKeepFloatingKeys_data() { zones_data(); }
    void readExceptionsKeepFloatingKeys()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        const QString text = QStringLiteral(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:pulled\r\n"
            "DTSTAMP:20260201T000000Z\r\nDTSTART:20260310T100000\r\nDTEND:20260310T110000\r\n"
            "RRULE:FREQ=DAILY;COUNT=6\r\nEXDATE:20260313T100000\r\nSUMMARY:Yoga\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:pulled\r\nDTSTAMP:20260201T000000Z\r\nRECURRENCE-ID:20260312T100000\r\n"
            "DTSTART:20260312T150000\r\nDTEND:20260312T160000\r\nSUMMARY:Yoga\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        QList<Event> rows = parseIcsEvents(text);
        QCOMPARE(rows.size(), 2);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i].id = QStringLiteral("pulled-%1").arg(i);
            rows[i].calendarId = calendarId;
            rows[i].rawIcalendar = text;
            QVERIFY(events->insert(rows.at(i)));
        }
        const QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 15:00"),
                                   QStringLiteral("14 10:00"), QStringLiteral("15 10:00")};
        QCOMPARE(shown(*events), expected);
        zone.set(later);
        QCOMPARE(shown(*events), expected);
    }

    // A floating daily 10:00 series split on its fourth day (13 March), by moving that day and
    // the following ones to 11:00 or by deleting them: the earlier part ends at a wall time, so
    // after the machine moves it still ends on 12 March, no day lost and none shown twice.
    void splitKeepsFloatingEnd_data()
    {
        QTest::addColumn<bool>("deleteFollowing");
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QByteArray>("later");
        for (const bool deleteFollowing : {false, true}) {
            const char *how = deleteFollowing ? "deleted" : "moved";
            QTest::addRow("%s, UTC then New York", how) << deleteFollowing << QByteArray("UTC")
                                                        << QByteArray("America/New_York");
            QTest::addRow("%s, New York then Tokyo", how) << deleteFollowing << QByteArray("America/New_York")
                                                          << QByteArray("Asia/Tokyo");
            QTest::addRow("%s, Tokyo then New York", how) << deleteFollowing << QByteArray("Asia/Tokyo")
                                                          << QByteArray("America/New_York");
            QTest::addRow("%s, Kiritimati then Pago Pago", how) << deleteFollowing << QByteArray("Pacific/Kiritimati")
                                                                << QByteArray("Pacific/Pago_Pago");
        }
    }
    void splitKeepsFloatingEnd()
    {
        QFETCH(bool, deleteFollowing);
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        QVERIFY(events->insert(floatingEvent(QStringLiteral("series"), QStringLiteral("FREQ=DAILY;COUNT=6"))));
        const auto master = [&] { return *events->getById(QStringLiteral("series")); };
        if (deleteFollowing) {
            QVERIFY(changes->deleteOccurrences(master(), wall(13, 10), RecurringEditScope::ThisAndFollowing));
        } else {
            QVERIFY(changes->changeRecurringTimes(master(), wall(13, 10), wall(13, 11), wall(13, 12),
                                                  RecurringEditScope::ThisAndFollowing));
        }
        QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 10:00")};
        if (!deleteFollowing)
            expected << QStringLiteral("13 11:00") << QStringLiteral("14 11:00") << QStringLiteral("15 11:00");
        QCOMPARE(shown(*events), expected);

        zone.set(later);
        QCOMPARE(shown(*events), expected);
        QCOMPARE(master().recurrenceRule, QStringLiteral("FREQ=DAILY;UNTIL=20260313T095959"));
        const QString text = eventToIcs(master());
        QVERIFY2(text.contains(QLatin1String("RRULE:FREQ=DAILY;UNTIL=20260313T095959\r\n")), qPrintable(text));
    }

    // The form's end date of a floating series is the end of that day on the wall clock: set to
    // 12 March here, the series ends on 12 March wherever the machine goes, and the recurrence
    // editor there still shows 12 March.
    void formEndDateIsWallTime_data() { zones_data(); }
    void formEndDateIsWallTime()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, later);
        MachineZone zone(here);
        QVERIFY(events->insert(floatingEvent(QStringLiteral("series"), QStringLiteral("FREQ=DAILY;COUNT=6"))));
        const auto master = [&] { return *events->getById(QStringLiteral("series")); };
        QVERIFY(saveThroughRecurrenceEditor(QDate(2026, 3, 12)));
        const QStringList expected{QStringLiteral("10 10:00"), QStringLiteral("11 10:00"), QStringLiteral("12 10:00")};
        QCOMPARE(shown(*events), expected);

        zone.set(later);
        QCOMPARE(shown(*events), expected);
        QCOMPARE(master().recurrenceRule, QStringLiteral("FREQ=DAILY;UNTIL=20260312T235959"));
        const QString text = eventToIcs(master());
        QVERIFY2(text.contains(QLatin1String("RRULE:FREQ=DAILY;UNTIL=20260312T235959\r\n")), qPrintable(text));
        // Opened there, the editor shows the same end, and saving it as shown keeps it.
        QVERIFY(saveThroughRecurrenceEditor(QDate(2026, 3, 12), QDate(2026, 3, 12)));
        QCOMPARE(master().recurrenceRule, QStringLiteral("FREQ=DAILY;UNTIL=20260312T235959"));
        QCOMPARE(shown(*events), expected);
    }

private:
    // Opens the series in the form, sets the recurrence editor to end on `endDay` (after checking
    // that it showed `shownEnd`, when valid) and saves both.
    bool saveThroughRecurrenceEditor(const QDate &endDay, const QDate &shownEnd = QDate())
    {
        EventFormDialog form(formParts(), events->getById(QStringLiteral("series")));
        bool shownRight = true;
        ModalScript script;
        script.then([&] {
            auto *editor = ModalScript::modal<RecurrenceEditDialog>();
            if (!editor)
                return false;
            auto *until = child<QDateEdit>(*editor, "untilEdit");
            if (shownEnd.isValid() && until->date() != shownEnd) {
                qWarning() << "the editor showed" << until->date();
                shownRight = false;
            }
            child<QRadioButton>(*editor, "endOn")->setChecked(true);
            until->setDate(endDay);
            pressOk(*editor);
            return true;
        });
        script.start();
        child<QPushButton>(form, "repeatButton")->click();
        if (!script.finished() || !shownRight)
            return false;
        pressOk(form);
        return form.result() == int(QDialog::Accepted);
    }

    EventFormParts formParts()
    {
        EventFormParts parts;
        parts.calendars = calendars.get();
        parts.accounts = accounts.get();
        parts.templates = templates.get();
        parts.preferences = preferences.get();
        parts.changes = changes.get();
        parts.now = [] { return wall(1, 8); };
        parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            QFAIL(qPrintable(title + u' ' + text));
        };
        return parts;
    }

    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<TemplateRepository> templates;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<FilterRuleRepository> filterRules;
    std::unique_ptr<UndoStack> undo;
    std::unique_ptr<CalendarChanges> changes;
};

CALENDAR_TEST_MAIN(TestFloatingTimes)
#include "tst_floatingtimes.moc"
