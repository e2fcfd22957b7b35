#include "storage/calendarpalette.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

const QDateTime created(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);

Calendar makeCalendar(const QString &id, const QString &name = QString())
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("acc");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = name.isNull() ? id : name;
    calendar.createdAt = created;
    calendar.updatedAt = created;
    return calendar;
}

QStringList idsOf(const QList<Calendar> &calendars)
{
    QStringList ids;
    for (const Calendar &calendar : calendars)
        ids << calendar.id;
    return ids;
}

} // namespace

class CalendarsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTripsEveryField();
    void colourIsNormalisedOnRead_data();
    void colourIsNormalisedOnRead();
    void calendarWithoutColourTakesAFreeOne_data();
    void calendarWithoutColourTakesAFreeOne();
    void listsInOrderWithoutTombstones();
    void softDeleteAndRestoreKeepRows();
    void setDefaultLeavesOneDefault();
    void removeNeedsAnEmptyCalendar();
    void hardDeleteRemovesEverything();
    void deleteDeepIsAtomic();
    void insertOfUnknownAccountFails();

private:
    void addRows(const QString &calendarId);
    int count(const QString &table) { return m_db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<CalendarRepository> m_calendars;
};

void CalendarsTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Local', 'velmora')"));
    m_calendars = std::make_unique<CalendarRepository>(m_db->database());
}

void CalendarsTest::cleanup()
{
    m_calendars.reset();
    m_db.reset();
}

void CalendarsTest::addRows(const QString &calendarId)
{
    const QString event = calendarId + "-event";
    const QString task = calendarId + "-task";
    QVERIFY(m_db->exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) "
                       "VALUES (?, ?, ?, 'T', '2026-01-01T10:00:00Z', '')", {event, calendarId, event}));
    QVERIFY(m_db->exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, deleted_at) "
                       "VALUES (?, ?, ?, 'T', '2026-01-01T10:00:00Z', '', '2026-01-02T00:00:00Z')",
                       {event + "-gone", calendarId, event + "-gone"}));
    QVERIFY(m_db->exec("INSERT INTO attendees (id, event_id, email) VALUES (?, ?, 'a@b')", {event + "-att", event}));
    QVERIFY(m_db->exec("INSERT INTO attachments (id, event_id, filename) VALUES (?, ?, 'f')", {event + "-file", event}));
    QVERIFY(m_db->exec("INSERT INTO reminders (id, event_id, minutes_before) VALUES (?, ?, 5)", {event + "-rem", event}));
    QVERIFY(m_db->exec("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) VALUES (?, ?, ?, 'T', '')",
                       {task, calendarId, task}));
    QVERIFY(m_db->exec("INSERT INTO task_reminders (id, task_id, minutes_before) VALUES (?, ?, 5)", {task + "-rem", task}));
}

void CalendarsTest::roundTripsEveryField()
{
    Calendar calendar = makeCalendar("c1", "Home");
    calendar.description = QStringLiteral("desc");
    calendar.color = QStringLiteral("#AbCdEf");
    calendar.timezone = QStringLiteral("Europe/Berlin");
    calendar.isVisible = false;
    calendar.isReadOnly = true;
    calendar.isDefault = true;
    calendar.ctag = QStringLiteral("ctag");
    calendar.syncToken = QStringLiteral("token");
    calendar.deltaSyncToken = QStringLiteral("delta");
    calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
    calendar.allowTasksOverride = true;
    calendar.sortOrder = 7;
    calendar.canonicalKey = QStringLiteral("abc123");
    calendar.syncEnabled = true;
    calendar.isShared = true;
    calendar.sharedWithMe = true;
    calendar.lastSyncError = QStringLiteral("oops");
    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QVERIFY(m_calendars->insert(calendar));
    QCOMPARE(changed.count(), 1);

    const std::optional<Calendar> read = m_calendars->getById("c1");
    QVERIFY(read);
    QCOMPARE(read->accountId, calendar.accountId);
    QCOMPARE(read->url, calendar.url);
    QCOMPARE(read->description, calendar.description);
    QCOMPARE(read->color, calendar.color);
    QCOMPARE(read->timezone, calendar.timezone);
    QCOMPARE(read->isVisible, false);
    QCOMPARE(read->isReadOnly, true);
    QCOMPARE(read->isDefault, true);
    QCOMPARE(read->ctag, calendar.ctag);
    QCOMPARE(read->syncToken, calendar.syncToken);
    QCOMPARE(read->deltaSyncToken, calendar.deltaSyncToken);
    QCOMPARE(read->supportedComponents, calendar.supportedComponents);
    QCOMPARE(read->allowTasksOverride, true);
    QCOMPARE(read->sortOrder, 7);
    QCOMPARE(read->canonicalKey, calendar.canonicalKey);
    QCOMPARE(read->syncEnabled, true);
    QCOMPARE(read->isShared, true);
    QCOMPARE(read->sharedWithMe, true);
    QCOMPARE(read->lastSyncError, calendar.lastSyncError);
    QCOMPARE(read->createdAt, created);
    QCOMPARE(read->updatedAt, created);
    QVERIFY(!read->deletedAt.isValid());

    Calendar edited = *read;
    edited.name = QStringLiteral("Renamed");
    edited.allowTasksOverride = false;
    QVERIFY(m_calendars->update(edited));
    QCOMPARE(changed.count(), 2);
    const std::optional<Calendar> updated = m_calendars->getById("c1");
    QCOMPARE(updated->name, QStringLiteral("Renamed"));
    QCOMPARE(updated->allowTasksOverride, false);
    QCOMPARE(updated->createdAt, created);
    QVERIFY(updated->updatedAt > created);
}

void CalendarsTest::colourIsNormalisedOnRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("six digits without #") << "a1B2c3" << "#a1B2c3";
    QTest::newRow("three digits") << "#fA0" << "#fA0";
    QTest::newRow("eight digits") << "#11223344" << "#11223344";
    QTest::newRow("blanks trimmed") << "  #123456 " << "#123456";
    QTest::newRow("five digits") << "#12345" << "#4285F4";
    QTest::newRow("colour name") << "red" << "#4285F4";
    QTest::newRow("lone #") << "#" << "#4285F4";
    QTest::newRow("empty") << "" << "#4285F4";
    QTest::newRow("not hex") << "#12345g" << "#4285F4";
}

void CalendarsTest::colourIsNormalisedOnRead()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    // Written by an update, which stores any text as given (an insert colours an empty one).
    Calendar calendar = makeCalendar("c1");
    QVERIFY(m_calendars->insert(calendar));
    calendar.color = stored;
    QVERIFY(m_calendars->update(calendar));
    QCOMPARE(m_db->scalar("SELECT color FROM calendars").toString(), stored);
    QCOMPARE(m_calendars->getById("c1")->color, read);
}

void CalendarsTest::calendarWithoutColourTakesAFreeOne_data()
{
    const QStringList palette = CalendarPalette::colors();
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of all") << QStringList() << QStringList() << QStringList() << palette.at(0);
    QTest::newRow("beside Personal") << QStringList{"#4285F4"} << QStringList() << QStringList() << palette.at(1);
    // A colour is the same whatever its text: case, no "#", three digits, an alpha in front.
    QTest::newRow("same colour, other text")
        << QStringList{"#4285f4", "0F9D58", "#ff" + palette.at(2).mid(1), "#F4B400"} << QStringList() << QStringList()
        << palette.at(4);
    QTest::newRow("not the hidden or deleted ones")
        << QStringList{"#4285F4"} << QStringList{"#0F9D58"} << QStringList{"#DB4437"} << palette.at(1);
    QTest::newRow("all taken: the least used") << palette + palette.mid(0, 3) + QStringList{"#123456"} << QStringList()
                                               << QStringList() << palette.at(3);
}

// A calendar inserted without a colour (its source named none) is told apart from the visible
// ones; one with a colour keeps it, even the Personal calendar's.
void CalendarsTest::calendarWithoutColourTakesAFreeOne()
{
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, deleted);
    QFETCH(QString, expected);
    int n = 0;
    const auto add = [&](const QString &color, bool isVisible) {
        Calendar calendar = makeCalendar(QStringLiteral("old%1").arg(++n));
        calendar.color = color;
        calendar.isVisible = isVisible;
        return m_calendars->insert(calendar) ? calendar.id : QString();
    };
    for (const QString &color : visible)
        QVERIFY(!add(color, true).isEmpty());
    for (const QString &color : hidden)
        QVERIFY(!add(color, false).isEmpty());
    for (const QString &color : deleted)
        QVERIFY(m_calendars->softDelete(add(color, true)));

    Calendar fresh = makeCalendar("new");
    fresh.color = QString();
    QVERIFY(m_calendars->insert(fresh));
    QCOMPARE(m_calendars->getById("new")->color, expected);

    Calendar given = makeCalendar("given");
    given.color = visible.value(0, QStringLiteral("#4285F4"));
    QVERIFY(m_calendars->insert(given));
    QCOMPARE(m_calendars->getById("given")->color, given.color);

    // Two added in one batch are told apart from each other too.
    const int before = m_calendars->getAll().size();
    QVERIFY(m_calendars->writeBatch([&] {
        Calendar a = makeCalendar("a");
        Calendar b = makeCalendar("b");
        a.color = b.color = QStringLiteral(" ");
        return m_calendars->insert(a) && m_calendars->insert(b);
    }));
    QCOMPARE(m_calendars->getAll().size(), before + 2);
    if (visible.size() + 2 < CalendarPalette::colors().size())
        QVERIFY(m_calendars->getById("a")->color != m_calendars->getById("b")->color);
}

void CalendarsTest::listsInOrderWithoutTombstones()
{
    Calendar later = makeCalendar("later", "A");
    later.sortOrder = 5;
    QVERIFY(m_calendars->insert(later));
    QVERIFY(m_calendars->insert(makeCalendar("lower", "b")));
    QVERIFY(m_calendars->insert(makeCalendar("upper", "B")));
    QVERIFY(m_calendars->insert(makeCalendar("gone", "0")));
    QVERIFY(m_calendars->softDelete("gone"));
    QCOMPARE(idsOf(m_calendars->getAll()), QStringList({"upper", "lower", "later"}));
    QCOMPARE(idsOf(m_calendars->getForAccount("acc")), QStringList({"upper", "lower", "later"}));
    QCOMPARE(idsOf(m_calendars->getForAccount("other")), QStringList());
    QCOMPARE(idsOf(m_calendars->getDeleted()), QStringList({"gone"}));
    QVERIFY(!m_calendars->getById("gone"));

    Calendar tombstone = m_calendars->getDeleted().first();
    QVERIFY(tombstone.deletedAt.isValid());
    tombstone.name = QStringLiteral("edited");
    QVERIFY(m_calendars->update(tombstone));
    QCOMPARE(idsOf(m_calendars->getDeleted()), QStringList({"gone"}));
}

void CalendarsTest::softDeleteAndRestoreKeepRows()
{
    QVERIFY(m_calendars->insert(makeCalendar("c1")));
    addRows("c1");
    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QVERIFY(m_calendars->softDelete("c1"));
    QCOMPARE(count("events"), 2);
    QVERIFY(m_calendars->restore("c1"));
    QCOMPARE(changed.count(), 2);
    const std::optional<Calendar> restored = m_calendars->getById("c1");
    QVERIFY(restored);
    QVERIFY(!restored->deletedAt.isValid());
    QVERIFY(restored->updatedAt > created);
    QCOMPARE(count("events"), 2);
    QCOMPARE(count("tasks"), 1);
}

void CalendarsTest::setDefaultLeavesOneDefault()
{
    Calendar a = makeCalendar("A");
    a.isDefault = true;
    QVERIFY(m_calendars->insert(a));
    QVERIFY(m_calendars->insert(makeCalendar("B")));
    QVERIFY(m_calendars->insert(makeCalendar("C")));
    Calendar d = makeCalendar("D");
    d.isDefault = true;  // insert writes the flag as given, without clearing A
    QVERIFY(m_calendars->insert(d));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM calendars WHERE is_default = 1").toInt(), 2);

    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QVERIFY(m_calendars->setDefault("B"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_db->scalar("SELECT group_concat(id) FROM calendars WHERE is_default = 1").toString(), QStringLiteral("B"));
    QCOMPARE(m_db->scalar("SELECT group_concat(id) FROM (SELECT id FROM calendars WHERE updated_at <> ? ORDER BY id)",
                          {created.toString(Qt::ISODate)}).toString(),
             QStringLiteral("A,B,D"));
    QVERIFY(m_calendars->setDefault("B"));
    QCOMPARE(m_db->scalar("SELECT group_concat(id) FROM calendars WHERE is_default = 1").toString(), QStringLiteral("B"));
}

void CalendarsTest::removeNeedsAnEmptyCalendar()
{
    QVERIFY(m_calendars->insert(makeCalendar("c1")));
    addRows("c1");
    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CalendarRepository::remove failed:"));
    QVERIFY(!m_calendars->remove("c1"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_calendars->insert(makeCalendar("empty")));
    QVERIFY(m_calendars->remove("empty"));
    QVERIFY(m_calendars->remove("never-existed"));
    QCOMPARE(changed.count(), 3);
}

void CalendarsTest::hardDeleteRemovesEverything()
{
    QVERIFY(m_calendars->insert(makeCalendar("c1")));
    QVERIFY(m_calendars->insert(makeCalendar("c2")));
    addRows("c1");
    addRows("c2");
    QVERIFY(m_calendars->softDelete("c1"));
    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QVERIFY(m_calendars->hardDelete("c1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(idsOf(m_calendars->getAll()), QStringList({"c2"}));
    QCOMPARE(count("calendars"), 1);
    QCOMPARE(count("events"), 2);
    for (const char *table : {"attendees", "attachments", "reminders", "tasks", "task_reminders"})
        QCOMPARE(count(QLatin1String(table)), 1);
    QVERIFY(CalendarRepository::deleteDeep(m_db->database(), "no-such-calendar"));
    QCOMPARE(count("calendars"), 1);
}

void CalendarsTest::deleteDeepIsAtomic()
{
    QVERIFY(m_calendars->insert(makeCalendar("c1")));
    addRows("c1");
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON tasks BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QSignalSpy changed(m_calendars.get(), &CalendarRepository::calendarsChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CalendarRepository::deleteDeep failed:"));
    QVERIFY(!m_calendars->hardDelete("c1"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(count("events"), 2);
    for (const char *table : {"calendars", "attendees", "attachments", "reminders", "tasks", "task_reminders"})
        QCOMPARE(count(QLatin1String(table)), 1);
}

void CalendarsTest::insertOfUnknownAccountFails()
{
    Calendar calendar = makeCalendar("c1");
    calendar.accountId = QStringLiteral("nobody");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CalendarRepository::insert failed:"));
    QVERIFY(!m_calendars->insert(calendar));
    QCOMPARE(count("calendars"), 0);

    // A record without timestamps is created now.
    Calendar undated = makeCalendar("c2");
    undated.createdAt = QDateTime();
    undated.updatedAt = QDateTime();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(m_calendars->insert(undated));
    const std::optional<Calendar> stored = m_calendars->getById("c2");
    QVERIFY(stored);
    QVERIFY(stored->createdAt >= before && stored->createdAt <= QDateTime::currentDateTimeUtc());
    QVERIFY(stored->updatedAt >= before);
}

CALENDAR_TEST_MAIN(CalendarsTest)
#include "tst_calendars.moc"
