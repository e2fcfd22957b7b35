// Changing a series from a view (move, resize, delete, in each scope), then Undo, with the series
// on a real CalDAV server: after each step every day holds one occurrence with its reminder,
// locally and in the server's copy read back, and the undo brings back what was there before.
#include "app/calendarchanges.h"
#include "app/recurringedit.h"
#include "app/undostack.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "seriesstores.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/taskrepository.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");
const QString calendarId = QStringLiteral("cal");
const QString title = QStringLiteral("Team standup");

QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::UTC);
}

enum class Change { Move, Resize, Delete };

// One occurrence as the user sees it.
struct Shown
{
    QDateTime start;
    QDateTime end;
    QList<int> reminders;  // minutes before

    bool operator==(const Shown &other) const
    {
        return start == other.start && end == other.end && reminders == other.reminders;
    }
};

QString described(const QList<Shown> &occurrences)
{
    QStringList parts;
    for (const Shown &shown : occurrences) {
        QStringList minutes;
        for (const int m : shown.reminders)
            minutes.append(QString::number(m));
        parts.append(shown.start.toString(Qt::ISODate) + u'/' + shown.end.toString(Qt::ISODate) + u'/'
                     + minutes.join(u','));
    }
    return parts.join(QStringLiteral(" "));
}

// Compares lists of occurrences, showing both when they differ.
#define COMPARE_OCCURRENCES(actual, expected)                                                              \
    do {                                                                                                   \
        const QList<Shown> a = (actual);                                                                   \
        const QList<Shown> e = (expected);                                                                 \
        QVERIFY2(a == e, qPrintable(QStringLiteral("\n  actual:   ") + described(a)                       \
                                    + QStringLiteral("\n  expected: ") + described(e)));                  \
    } while (false)

// The occurrences of the rows in the first half of March 2026, by start.
QList<Shown> occurrencesOf(const QList<Event> &rows)
{
    QList<Shown> shown;
    for (const Event &occurrence : expandRecurrences(rows, utc(1, 0), utc(15, 0))) {
        QList<int> minutes;
        for (const Reminder &reminder : occurrence.reminders)
            minutes.append(reminder.minutesBefore);
        std::sort(minutes.begin(), minutes.end());
        shown.append({occurrence.startTime.toUTC(), occurrence.endTime.value_or(QDateTime()).toUTC(), minutes});
    }
    std::sort(shown.begin(), shown.end(), [](const Shown &a, const Shown &b) { return a.start < b.start; });
    return shown;
}

} // namespace

class TestRecurringEditUndo : public SeriesStoresTest
{
    Q_OBJECT

public:
    TestRecurringEditUndo() : SeriesStoresTest(user, password, calendarId) {}

private slots:
    void init()
    {
        openStores();
    }

    void cleanup() { closeStores(); }

    // A daily 10:00–11:00 series of ten from Monday 2 March with a 15-minute reminder, made by
    // the user (an undo entry of its own), optionally with two occurrences moved by earlier
    // edits: 3 March to 13:00 and 7 March to 15:00, each with a 5-minute reminder of its own. The
    // change is made at the occurrence of 5 March (or 2 March, the first).
    void changeAndUndo_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("withMoved");
        QTest::addColumn<int>("days");  // days with an occurrence afterwards, 1 to 14 March
        QTest::addColumn<bool>("syncedBeforeUndo");

        struct Scope
        {
            const char *name;
            RecurringEditScope scope;
            int day;
            int movedDays;    // after a move or resize
            int deletedDays;  // after a deletion
        };
        // A new series from "this and following" ends where the old one did.
        const Scope scopes[] = {
            {"this event", RecurringEditScope::ThisEvent, 5, 10, 9},
            {"this and following", RecurringEditScope::ThisAndFollowing, 5, 10, 3},
            {"this and following from the first", RecurringEditScope::ThisAndFollowing, 2, 10, 0},
            {"all events", RecurringEditScope::AllEvents, 5, 10, 0},
        };
        const std::pair<const char *, Change> changes[] = {
            {"move", Change::Move}, {"resize", Change::Resize}, {"delete", Change::Delete}};
        for (const Scope &scope : scopes) {
            for (const auto &[changeName, change] : changes) {
                for (const bool withMoved : {false, true}) {
                    const int days = change == Change::Delete ? scope.deletedDays : scope.movedDays;
                    QTest::addRow("%s, %s, %s", scope.name, changeName, withMoved ? "moved ones" : "plain")
                        << int(scope.scope) << int(change) << scope.day << withMoved << days << true;
                }
                if (change != Change::Delete) {
                    // Undone before the change reached the server: the next sync sends the series as
                    // it was.
                    QTest::addRow("%s, %s, moved ones, undone before the sync", scope.name, changeName)
                        << int(scope.scope) << int(change) << scope.day << true << scope.movedDays << false;
                }
            }
        }
    }

    void changeAndUndo()
    {
        QFETCH(int, scope);
        QFETCH(int, change);
        QFETCH(int, day);
        QFETCH(bool, withMoved);
        QFETCH(int, days);
        QFETCH(bool, syncedBeforeUndo);
        if (!startRadicale())
            return;
        addCalendar();

        Event draft;
        draft.calendarId = calendarId;
        draft.title = title;
        draft.startTime = utc(2, 10);
        draft.endTime = utc(2, 11);
        draft.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        Reminder reminder;
        reminder.minutesBefore = 15;
        draft.reminders.append(reminder);
        const QString masterId = m_changes->addEvent(draft, QStringLiteral("Created \"%1\"").arg(title));
        QVERIFY(!masterId.isEmpty());
        const Event master = *m_events->getById(masterId);
        if (withMoved) {
            for (const auto &[movedDay, hour] : {std::pair{3, 13}, std::pair{7, 15}}) {
                Event moved = master;
                moved.id = QStringLiteral("moved-%1").arg(movedDay);
                moved.masterEventUid = master.uid;
                moved.recurrenceRule.clear();
                moved.recurrenceId = utc(movedDay, 10).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
                moved.rawIcalendar = QLatin1String("");
                moved.startTime = utc(movedDay, hour);
                moved.endTime = utc(movedDay, hour + 1);
                moved.reminders.first().id.clear();
                moved.reminders.first().eventId = moved.id;
                moved.reminders.first().minutesBefore = 5;
                QVERIFY(m_events->insert(moved));
            }
        }
        QVERIFY(sync());
        const QList<Shown> original = localOccurrences();
        QCOMPARE(original.size(), 10);
        COMPARE_OCCURRENCES(serverOccurrences(), original);

        // The change, as the views make it.
        const Event stored = *m_events->getById(masterId);
        const QDateTime occurrence = utc(day, 10);
        QSignalSpy entries(m_undo.get(), &UndoStack::changed);
        QString summary;
        switch (Change(change)) {
        case Change::Move:
            QVERIFY(m_changes->changeRecurringTimes(stored, occurrence, occurrence.addSecs(3600),
                                                    occurrence.addSecs(7200), RecurringEditScope(scope)));
            summary = QStringLiteral("Moved \"%1\"").arg(title);
            break;
        case Change::Resize:
            QVERIFY(m_changes->changeRecurringTimes(stored, occurrence, occurrence, occurrence.addSecs(5400),
                                                    RecurringEditScope(scope)));
            summary = QStringLiteral("Resized \"%1\"").arg(title);
            break;
        case Change::Delete:
            QVERIFY(m_changes->deleteOccurrences(stored, occurrence, RecurringEditScope(scope)));
            summary = QStringLiteral("Deleted \"%1\"").arg(title);
            break;
        }
        QCOMPARE(entries.size(), 1);
        checkOneADay(days);
        if (QTest::currentTestFailed())
            return;
        if (withMoved && change != int(Change::Delete)) {
            // The occurrences moved earlier keep their own times.
            const QList<Shown> after = localOccurrences();
            for (const QDateTime &movedStart : {utc(3, 13), utc(7, 15)}) {
                QVERIFY2(std::any_of(after.cbegin(), after.cend(),
                                     [&](const Shown &shown) { return shown.start == movedStart; }),
                         qPrintable(movedStart.toString(Qt::ISODate)));
            }
        }
        if (syncedBeforeUndo) {
            QVERIFY(sync());
            QVERIFY(m_events->getPending(calendarId).isEmpty());
            COMPARE_OCCURRENCES(serverOccurrences(), localOccurrences());
            checkOneADay(days);
            if (QTest::currentTestFailed())
                return;
        }

        // Undo takes back exactly this change, locally and, after the next sync, on the server.
        QSignalSpy undone(m_undo.get(), &UndoStack::undone);
        m_undo->undo();
        QCOMPARE(undone.size(), 1);
        QCOMPARE(undone.first().first().toString(), summary);
        COMPARE_OCCURRENCES(localOccurrences(), original);
        QVERIFY(sync());
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        COMPARE_OCCURRENCES(localOccurrences(), original);
        COMPARE_OCCURRENCES(serverOccurrences(), original);
        // The creation is still the entry before it.
        QVERIFY(m_undo->canUndo());
    }

private:
    QList<Shown> localOccurrences() { return occurrencesOf(m_events->getForCalendar(calendarId)); }

    // Every event the server's collection holds, read back in one GET, as the user would see it.
    QList<Shown> serverOccurrences()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(m_radicale->collectionUrl(user, QStringLiteral("home")));
        request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
        QNetworkReply *reply = manager.get(request);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            return {};
        QList<Event> events = parseIcsEvents(QString::fromUtf8(reply->readAll()));
        reply->deleteLater();
        for (Event &event : events)
            event.calendarId = calendarId;
        return occurrencesOf(events);
    }

    // No day holds two occurrences, `days` days hold one, each with a reminder; no series ends
    // before it starts.
    void checkOneADay(int days)
    {
        const QList<Shown> occurrences = localOccurrences();
        QMap<QDate, int> perDay;
        for (const Shown &shown : occurrences)
            ++perDay[shown.start.date()];
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key().toString(Qt::ISODate) + u' ' + described(occurrences)));
        QCOMPARE(perDay.size(), days);
        for (const Event &row : m_events->getForCalendar(calendarId)) {
            if (row.recurrenceRule.isEmpty())
                continue;
            QVERIFY2(!expandRecurrences({row}, row.startTime.addDays(-1), row.startTime.addYears(1)).isEmpty(),
                     qPrintable(row.recurrenceRule));
        }
        for (const Shown &shown : occurrences)
            QVERIFY2(!shown.reminders.isEmpty(), qPrintable(shown.start.toString(Qt::ISODate)));
    }
};

CALENDAR_TEST_MAIN(TestRecurringEditUndo)
#include "tst_recurringeditundo.moc"
