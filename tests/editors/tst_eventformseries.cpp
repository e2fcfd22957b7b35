// test-env: TZ=Europe/Berlin
// Saving a series from the event form when it has exceptions: a deleted occurrence and changed
// ones. After the save every day holds at most one occurrence, each exception still stands for
// its own occurrence, and one undo step brings the series back as it was.
#include "app/calendarchanges.h"
#include "app/undostack.h"
#include "editors/eventformdialog.h"
#include "editors/recurrenceeditdialog.h"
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
#include "support/modalscript.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace {

// The calendar made in init(), the fixture rows and both helpers below share this id, so the
// helpers see the whole series by reading one calendar.
const QString calendarId = QStringLiteral("cal");

// The zone is the machine's, Europe/Berlin by the test-env line above. The days used here lie
// before the change of 29 March, so local(2, 10) is 09:00 UTC.
QDateTime local(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// This is the key format of exception dates and recurrence ids. local(6, 10) gives
// 20260306T090000Z, an hour less than the wall clock.
QString utcStamp(const QDateTime &at)
{
    return at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The occurrences of the calendar in March 2026 as "day hh:mm" in local time, by start.
QStringList occurrences(EventRepository &events)
{
    // Date-times are collected and sorted before they become text, because as text "10 10:00"
    // would sort in front of "2 10:00".
    QList<QDateTime> starts;
    for (const Event &occurrence :
         expandRecurrences(events.getForCalendar(calendarId), local(1, 0), QDateTime(QDate(2026, 4, 1), QTime(0, 0))))
        starts.append(occurrence.startTime.toLocalTime());
    std::sort(starts.begin(), starts.end());
    QStringList shown;
    for (const QDateTime &start : std::as_const(starts))
        shown.append(start.toString(QStringLiteral("d hh:mm")));
    return shown;
}

// What the undo must bring back: the times, exception dates and series keys of every row.
QStringList seriesRows(EventRepository &events)
{
    QStringList rows;
    // Rows marked as deleted are read too, so a row that an undo leaves behind or fails to revive
    // shows as a difference, even if the visible occurrences agree.
    for (const Event &row : events.getForCalendarIncludingDeleted(calendarId)) {
        // A row without an end yields an invalid date-time, which prints as an empty string. The
        // last character tells a deleted row (x) from a live one (-).
        rows.append(row.id + u' ' + row.startTime.toUTC().toString(Qt::ISODate) + u' '
                    + row.endTime.value_or(QDateTime()).toUTC().toString(Qt::ISODate) + u' ' + row.recurrenceId + u' '
                    + row.exceptionDates + u' ' + row.recurrenceRule + (row.deletedAt ? u'x' : u'-'));
    }
    // Sorting makes the comparison independent of the order in which the repository returns the
    // rows.
    rows.sort();
    return rows;
}

} // namespace

class TestEventFormSeries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well, so every row starts with an empty database
    // and an empty undo stack. The final canUndo() check depends on that.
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
        // CalendarChanges gets plain pointers to the repositories and the undo stack. They have to
        // be made before it and must outlive it.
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

    // The objects go in the reverse order of their making: first the one holding pointers to the
    // others, last the database the repositories work on.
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

    // A daily 10:00–11:00 series of ten from 2 March without 6 March, its 4 March moved to
    // 11:00 and its 5 March to 14:00, saved from the form opened on the series (all its
    // occurrences) or on one changed occurrence.
    void saveKeepsExceptions_data()
    {
        QTest::addColumn<QString>("opened");       // the row the form edits
        QTest::addColumn<QDateTime>("newStart");   // invalid: the start stays
        QTest::addColumn<int>("newCount");         // 0: the rule stays
        QTest::addColumn<QString>("expected");     // the occurrences afterwards

        // The form moves the 10:00 start to 11:00. 5 March keeps its own 14:00 and 6 March stays
        // away, so the ten of the rule show as nine. Both hold only if the exception keys move to
        // 11:00 with the series.
        QTest::newRow("start an hour later") << "series" << local(2, 11) << 0
                                             << "2 11:00,3 11:00,4 11:00,5 14:00,7 11:00,8 11:00,9 11:00,10 11:00,11 11:00";
        // A changed occurrence goes along to the day its occurrence moved to, at its own time.
        QTest::newRow("start a day later") << "series" << local(3, 10) << 0
                                           << "3 10:00,4 10:00,5 11:00,6 14:00,8 10:00,9 10:00,10 10:00,11 10:00,12 10:00";
        // Earlier: each changed occurrence takes the key the one before it leaves.
        QTest::newRow("start a day earlier, later in the day")
            << "series" << local(1, 12) << 0
            << "1 12:00,2 12:00,3 11:00,4 14:00,6 12:00,7 12:00,8 12:00,9 12:00,10 12:00";
        // An invalid start skips setStart(). Twelve daily occurrences run from 2 to 13 March, and
        // the deleted 6 March still counts towards them, which leaves eleven.
        QTest::newRow("rule only") << "series" << QDateTime() << 12
                                   << "2 10:00,3 10:00,4 11:00,5 14:00,7 10:00,8 10:00,9 10:00,10 10:00,11 10:00,"
                                      "12 10:00,13 10:00";
        // The form opens on the row moved-5 instead of the series, so just 5 March may change,
        // from 14:00 to 16:00.
        QTest::newRow("one changed occurrence") << "moved-5" << local(5, 16) << 0
                                                << "2 10:00,3 10:00,4 11:00,5 16:00,7 10:00,8 10:00,9 10:00,10 10:00,"
                                                   "11 10:00";
    }

    void saveKeepsExceptions()
    {
        QFETCH(QString, opened);
        QFETCH(QDateTime, newStart);
        QFETCH(int, newCount);
        QFETCH(QString, expected);

        Event series;
        series.id = QStringLiteral("series");
        series.uid = QStringLiteral("series-uid");
        series.calendarId = calendarId;
        series.title = QStringLiteral("Standup");
        series.startTime = local(2, 10).toUTC();
        series.endTime = local(2, 11).toUTC();
        // Ten days from 2 March end on 11 March.
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        // The exception dates are stored as the text of a JSON array, here ["20260306T090000Z"].
        // The stamp is the start the occurrence would have had.
        series.exceptionDates = QStringLiteral("[\"%1\"]").arg(utcStamp(local(6, 10)));
        QVERIFY(events->insert(series));
        for (const auto &[day, hour] : {std::pair{4, 11}, std::pair{5, 14}}) {
            Event moved;
            moved.id = QStringLiteral("moved-%1").arg(day);
            moved.uid = series.uid;
            // The changed occurrence is tied to its series by the uid, not by the row id, which is
            // why "series" and "series-uid" differ.
            moved.masterEventUid = series.uid;
            // The key names the original 10:00 slot while startTime holds the new time. For 4
            // March the key is 20260304T090000Z and the start 10:00 UTC.
            moved.recurrenceId = utcStamp(local(day, 10));
            moved.calendarId = calendarId;
            moved.title = series.title;
            moved.startTime = local(day, hour).toUTC();
            moved.endTime = local(day, hour + 1).toUTC();
            QVERIFY(events->insert(moved));
        }
        // The fixture is checked before the form touches it, so a wrong setup is not taken for a
        // wrong save. The list is kept for the comparison after the undo.
        const QStringList originalOccurrences = occurrences(*events);
        QCOMPARE(originalOccurrences.join(u','), QStringLiteral("2 10:00,3 10:00,4 11:00,5 14:00,7 10:00,8 10:00,"
                                                                "9 10:00,10 10:00,11 10:00"));
        const QStringList originalRows = seriesRows(*events);

        EventFormParts parts;
        parts.calendars = calendars.get();
        parts.accounts = accounts.get();
        parts.templates = templates.get();
        parts.preferences = preferences.get();
        parts.changes = changes.get();
        // A fixed clock, a day before the series begins, keeps the result independent of the day
        // the test runs.
        parts.now = [] { return local(1, 8); };
        // No message is expected during these saves. QFAIL records the failure but returns from
        // the lambda alone, so the test function itself runs on.
        parts.showMessage = [](QWidget *, QMessageBox::Icon, const QString &title, const QString &text) {
            QFAIL(qPrintable(title + u' ' + text));
        };
        {
            // The form lives in this block, so it is destroyed before the occurrences are read and
            // the undo runs.
            EventFormDialog form(parts, events->getById(opened));
            if (newStart.isValid())
                form.setStart(newStart, 60);
            if (newCount > 0) {
                // The click on repeatButton does not return while the modal dialog is open. The
                // steps that fill in and close that dialog must therefore be queued before the
                // click.
                ModalScript script;
                script.then([newCount] {
                    auto *editor = ModalScript::modal<RecurrenceEditDialog>();
                    if (!editor)
                        return false;
                    child<QRadioButton>(*editor, "endAfter")->setChecked(true);
                    child<QSpinBox>(*editor, "countSpin")->setValue(newCount);
                    pressOk(*editor);
                    return true;
                });
                script.start();
                child<QPushButton>(form, "repeatButton")->click();
                // Without this check a dialog that did not open would pass unnoticed here and show
                // up later as a puzzling list of occurrences.
                QVERIFY(script.finished());
            }
            pressOk(form);
            // The form is not run with exec(), so its result tells whether OK went through. A
            // refused save would leave it at Rejected.
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(occurrences(*events).join(u','), expected);

        // One undo step, and it brings back every row of the series as it was.
        QVERIFY(undo->canUndo());
        undo->undo();
        // The fixture rows went straight into the repository and left no undo step. If the stack
        // is empty after one undo, the save made exactly one.
        QVERIFY(!undo->canUndo());
        QCOMPARE(occurrences(*events), originalOccurrences);
        // Equal occurrences are not enough: the keys, exception dates, rules and deletion marks of
        // the stored rows must match as well.
        QCOMPARE(seriesRows(*events), originalRows);
    }

private:
    // Members are destroyed from the last to the first, so this order also holds if cleanup() has
    // not emptied them. Keep the database first and the changes last.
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

CALENDAR_TEST_MAIN(TestEventFormSeries)
#include "tst_eventformseries.moc"
