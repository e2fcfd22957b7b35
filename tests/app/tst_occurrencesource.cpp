#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/eventrepository.h"
#include "storage/viewrepository.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

const QString personal = QStringLiteral("velmora-personal-default");
const QString localAccount = QStringLiteral("personal-local-account");

Calendar makeCalendar(const QString &id, bool visible, const QString &color = QStringLiteral("#0B8043"))
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = localAccount;
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.color = color;
    calendar.isVisible = visible;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

Event makeEvent(const QString &id, const QString &calendarId, const QDateTime &start)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = start;
    event.endTime = start.addSecs(3600);
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

QStringList idsOf(const QList<Event> &events)
{
    QStringList ids;
    for (const Event &event : events)
        ids.append(event.id);
    ids.sort();
    return ids;
}

} // namespace

// The calendar selection of the active group and the pipeline the views read through.
class TestOccurrenceSource : public QObject
{
    Q_OBJECT

private slots:
    void selection_data()
    {
        QTest::addColumn<QString>("groupIds");  // null: the active id names no row
        QTest::addColumn<QStringList>("expectedEvents");

        QTest::newRow("all calendars: the visible ones") << QStringLiteral("[]")
                                                         << QStringList{QStringLiteral("in-personal"),
                                                                        QStringLiteral("in-visible")};
        QTest::newRow("a listed hidden calendar shows")
            << QStringLiteral("[\"hidden\"]") << QStringList{QStringLiteral("in-hidden")};
        QTest::newRow("a number selects an empty id")
            << QStringLiteral("[3, \"visible\"]") << QStringList{QStringLiteral("in-visible")};
        QTest::newRow("not JSON: the visible ones")
            << QStringLiteral("{oops") << QStringList{QStringLiteral("in-personal"), QStringLiteral("in-visible")};
        QTest::newRow("no group row: nothing") << QString() << QStringList{};
    }

    void selection()
    {
        QFETCH(QString, groupIds);
        QFETCH(QStringList, expectedEvents);

        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("visible"), true)));
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("hidden"), false)));
        const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-personal"), personal, start)));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-visible"), QStringLiteral("visible"), start)));
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("in-hidden"), QStringLiteral("hidden"), start)));

        if (!groupIds.isNull()) {
            CalendarView group;
            group.id = QStringLiteral("group");
            group.name = QStringLiteral("Group");
            group.calendarIds = groupIds;
            group.createdAt = QDateTime::currentDateTimeUtc();
            group.updatedAt = group.createdAt;
            QVERIFY(state->views->insert(group));
        }
        state->setActiveViewId(QStringLiteral("group"));

        const Occurrences loaded =
            state->occurrences->load(QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
        QCOMPARE(idsOf(loaded.events), expectedEvents);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("expected");

        QTest::newRow("own colour") << QStringLiteral("#D50000") << QStringLiteral("#0B8043") << QStringLiteral("#D50000");
        QTest::newRow("calendar colour") << QString() << QStringLiteral("#0B8043") << QStringLiteral("#0B8043");
        QTest::newRow("own not a colour") << QStringLiteral("red;background:url(x)") << QStringLiteral("#0B8043")
                                          << QStringLiteral("#4285F4");
        QTest::newRow("calendar empty") << QString() << QString() << QStringLiteral("#4285F4");
        QTest::newRow("calendar missing") << QString() << QStringLiteral("<none>") << QStringLiteral("#4285F4");
    }

    void colours()
    {
        QFETCH(QString, own);
        QFETCH(QString, calendar);
        QFETCH(QString, expected);

        Event event;
        event.calendarId = QStringLiteral("c");
        event.color = own;
        QHash<QString, QString> colors;
        if (calendar != u"<none>")
            colors.insert(QStringLiteral("c"), calendar);
        QCOMPARE(eventColor(event, colors), expected);
    }

    void announcesChanges()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QSignalSpy spy(state->occurrences, &OccurrenceSource::changed);
        QVERIFY(state->calendars->insert(makeCalendar(QStringLiteral("other"), true)));
        QTRY_VERIFY(spy.count() >= 1);
        QVERIFY(state->occurrences->calendarColors().contains(QStringLiteral("other")));
        spy.clear();
        QVERIFY(state->events->insert(makeEvent(QStringLiteral("e"), personal, QDateTime::currentDateTime())));
        QTRY_COMPARE(spy.count(), 1);
    }
};

CALENDAR_TEST_MAIN(TestOccurrenceSource)
#include "tst_occurrencesource.moc"
