/*
 * Checks how duplicate calendars on one device are folded into a single keeper. Rows with the same
 * server id are merged locally; service calendars that merely share a name are merged on the
 * server first, in a one-time repair pass. Events, settings, views, filter rules and templates
 * that pointed at the duplicate must then point at the keeper. Each test fills the fixture's
 * device, and the fake service where a request is expected, runs a reconciler, and inspects both
 * the local rows and the merge requests received.
 */
#include "cloudsync/calendarreconciler.h"
#include "cloudsyncfixture.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using Velmora::CalendarReconciler;

// Lets a Calendar be a column of test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Calendar)

namespace {

// Fills only what the keeper order is tested on: address, default flag, creation time and id.
Calendar calendarOf(const QString &id, const QString &url, bool isDefault, const QDateTime &created)
{
    Calendar calendar;
    calendar.id = id;
    calendar.url = url;
    calendar.isDefault = isDefault;
    calendar.createdAt = created;
    return calendar;
}

} // namespace

class CalendarReconcilerTest : public QObject
{
    Q_OBJECT

private:
    ServiceFixture m_f;

    // Runs one complete pass with a new reconciler and returns the number its `finished` signal
    // carries: 1 in the tests where one calendar is folded into another, 0 where none is. It
    // returns -1 after ten seconds without a signal, so a hang can't be taken for "nothing to do".
    int run()
    {
        CalendarReconciler reconciler(m_f.device->stores(), &m_f.api->api);
        QSignalSpy finished(&reconciler, &CalendarReconciler::finished);
        reconciler.start();
        // The signal may already have come during `start`, and `wait` looks only for a further
        // one, so the spy is checked first.
        if (finished.isEmpty() && !finished.wait(10000))
            return -1;
        return finished.at(0).at(0).toInt();
    }

    // Joins target and body of each merge request, so one comparison covers the kept calendar in
    // the path and the sources in the body. The requests are those of the whole test, not of the
    // last run.
    QList<QByteArray> mergeBodies() const
    {
        QList<QByteArray> bodies;
        for (const auto &request : m_f.service->requests()) {
            if (request.path.endsWith("/merge"))
                bodies.append(request.target + ' ' + request.body);
        }
        return bodies;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no calendars, settings or
    // recorded requests carry over.
    void init() { QVERIFY(m_f.start()); }
    void cleanup() { m_f.stop(); }

    void keeperOrder_data()
    {
        QTest::addColumn<Calendar>("a");
        QTest::addColumn<Calendar>("b");
        QTest::addColumn<bool>("aFirst");
        const QDateTime early(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime late = early.addDays(1);
        // The personal calendar wins although the other one is the default, is older and has the
        // smaller id.
        QTest::newRow("personal over default") << calendarOf("z", "velmora://personal", false, late)
                                               << calendarOf("a", "velmora://x", true, early) << true;
        // The default flag outranks both age and id.
        QTest::newRow("default over older") << calendarOf("z", "velmora://y", true, late)
                                            << calendarOf("a", "velmora://x", false, early) << true;
        QTest::newRow("older first") << calendarOf("z", "velmora://y", false, late)
                                     << calendarOf("a", "velmora://x", false, early) << false;
        // With equal creation times the id decides, so the choice doesn't depend on the order in
        // which rows are read.
        QTest::newRow("smaller id") << calendarOf("a", "velmora://y", false, early)
                                    << calendarOf("b", "velmora://x", false, early) << true;
    }

    void keeperOrder()
    {
        QFETCH(Calendar, a);
        QFETCH(Calendar, b);
        QFETCH(bool, aFirst);
        QCOMPARE(Velmora::keeperFirst(a, b), aFirst);
        // Swapping the arguments must turn the answer round, as a sort needs for two different
        // calendars.
        QCOMPARE(Velmora::keeperFirst(b, a), !aFirst);
    }

    void replaceIds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("result");
        QTest::newRow("replaced") << R"(["d","x"])" << true << R"(["k","x"])";
        // Replacing "d" would repeat "k", so the result keeps a single entry.
        QTest::newRow("both held") << R"(["k","d","k"])" << true << R"(["k"])";
        // When the id isn't there the text stays as it was, down to the blank after the comma and
        // the repeated "x".
        QTest::newRow("absent") << R"(["x", "x"])" << false << R"(["x", "x"])";
        // Only array elements are replaced, so an object key that equals the id is left alone.
        QTest::newRow("not an array") << R"({"d":1})" << false << R"({"d":1})";
        // The rewritten array holds strings only, so the number 1 turns into an empty string.
        QTest::newRow("non-strings") << R"([1,"d"])" << true << R"(["","k"])";
    }

    void replaceIds()
    {
        QFETCH(QString, json);
        QFETCH(bool, changed);
        QFETCH(QString, result);
        // The call edits `json` in place and reports whether it did, which is why the same
        // variable is compared next.
        QCOMPARE(Velmora::replaceCalendarIdInJson(json, "d", "k"), changed);
        QCOMPARE(json, result);
    }

    // Both addresses stand for the same server id, "velmora-personal-default", so the server has
    // nothing to merge and the rows are joined on the device alone.
    void personalRowsBecomeOneWithoutMergeRequest()
    {
        Calendar local = m_f.device->addCalendar("velmora-personal-default", "local://calendar/velmora-personal-default",
                                          "Personal");
        QVERIFY(m_f.device->calendars.setDefault(local.id));
        m_f.device->addCalendar("svc", "velmora://personal", "personal");
        m_f.device->addEvent(local.id, "l-1", "Mine");
        m_f.device->addEvent("svc", "s-1", "From the service");
        // Points at the row that will disappear, so the run has to move the setting to the kept
        // one.
        m_f.device->preferences.set("ui/lastUsedEventCalendarId", "svc");

        QCOMPARE(run(), 1);
        QVERIFY(mergeBodies().isEmpty());
        const QList<Calendar> calendars = m_f.device->calendars.getAll();
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.at(0).id, local.id);
        QCOMPARE(m_f.device->events.getForCalendar(local.id).size(), 2);
        QCOMPARE(m_f.device->preferences.get("ui/lastUsedEventCalendarId"), std::optional<QString>(local.id));
    }

    // Names are compared without outer blanks and letter case, so "Work" and " work " match. The
    // local calendar and the one shared with the user bear the same name but must stay out of the
    // merge.
    void repairPassMergesServiceCalendarsByNameOnce()
    {
        Calendar first = m_f.device->addCalendar("w1", "velmora://srv-1", "Work");
        Calendar second = m_f.device->addCalendar("w2", "velmora://srv-2", " work ");
        // A minute newer, yet the default: that makes "w2" the keeper, with "srv-2" as the target
        // and "srv-1" as the source.
        second.createdAt = first.createdAt.addSecs(60);
        second.isDefault = true;
        QVERIFY(m_f.device->calendars.update(second));
        m_f.device->addCalendar("local-work", "local://calendar/local-work", "Work");  // never by name
        Calendar shared = m_f.device->addCalendar("w3", "velmora://srv-3", "Work");
        shared.sharedWithMe = true;
        QVERIFY(m_f.device->calendars.update(shared));
        // The service must know both calendars to accept the merge; the shared one takes no part
        // and isn't added.
        m_f.service->sync.addCalendar("srv-1", "Work", "u1");
        m_f.service->sync.addCalendar("srv-2", " work ", "u1");
        m_f.device->addEvent("w1", "e-1", "Standup");

        QCOMPARE(run(), 1);
        // Exactly one request is expected, and it names calendars by server id rather than by
        // local row id.
        QCOMPARE(mergeBodies(), QList<QByteArray>({R"(/sync/v1/calendars/srv-2/merge {"source_calendar_ids":["srv-1"]})"}));
        QVERIFY(!m_f.device->calendars.getById("w1"));
        QVERIFY(m_f.device->calendars.getById("local-work"));
        QVERIFY(m_f.device->calendars.getById("w3"));
        QCOMPARE(m_f.device->events.getForCalendar("w2").size(), 1);
        // Set once the pass has succeeded; from then on equal names are no longer a reason to
        // merge.
        QVERIFY(m_f.device->preferences.getBool(CalendarReconciler::repairDoneKey, false));

        // Later runs group by server id only.
        m_f.device->addCalendar("w4", "velmora://srv-4", "Work");
        QCOMPARE(run(), 0);
        QVERIFY(m_f.device->calendars.getById("w4"));
    }

    // The server must agree before anything changes locally. Its 502 leaves both rows in place,
    // and the repair flag stays unset so that the pass is still due on a later run.
    void failedServerMergeKeepsEverything()
    {
        m_f.device->addCalendar("w1", "velmora://srv-1", "Work");
        m_f.device->addCalendar("w2", "velmora://srv-2", "Work");
        // The path names "srv-1" because "w1" is the keeper: it was created first, or has the
        // smaller id if both times are equal.
        m_f.service->answerNext("POST", "/sync/v1/calendars/srv-1/merge", jsonResponse(502, {}));
        QCOMPARE(run(), 0);
        QVERIFY(m_f.device->calendars.getById("w1") && m_f.device->calendars.getById("w2"));
        QVERIFY(!m_f.device->preferences.getBool(CalendarReconciler::repairDoneKey, false));
    }

    // Both calendars have one server id, so this is a local merge, and the keeper is "k". Where
    // both hold an event of the same uid, a pending copy beats a synced one, the newer of two
    // pending copies wins, and a pending deletion counts as an edit.
    void rowsOfOneUidKeepEveryEdit()
    {
        m_f.device->addCalendar("k", "velmora://same", "Team");
        m_f.device->addCalendar("x", "velmora://same", "Team");
        const auto add = [&](const QString &calendarId, const QString &uid, const QString &title, SyncStatus status,
                             int ageSeconds, bool deleted) {
            Event event = m_f.device->addEvent(calendarId, uid, title);
            // Ids such as "k-a" and "x-a" let both calendars hold the same uid. The row the helper
            // stored under "ev-a" is removed, so the next copy can be added under that id again.
            event.id = calendarId + '-' + uid;
            m_f.device->events.hardDelete("ev-" + uid);
            event.syncStatus = status;
            // A larger age means an earlier change: 20 seconds is older than 5.
            event.lastModified = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
            if (deleted)
                event.deletedAt = event.lastModified;
            // A failure here leaves only the lambda, not the whole test, though it is still
            // recorded.
            QVERIFY(m_f.device->events.insert(event));
        };
        add("k", "a", "keeper synced", SyncStatus::Synced, 10, false);
        add("x", "a", "duplicate's pending edit", SyncStatus::Pending, 10, false);
        add("k", "b", "keeper pending older", SyncStatus::Pending, 20, false);
        add("x", "b", "duplicate pending newer", SyncStatus::Pending, 5, false);
        add("k", "c", "keeper synced copy", SyncStatus::Synced, 10, false);
        add("x", "c", "pending deletion", SyncStatus::Pending, 10, true);
        add("k", "e", "keeper pending", SyncStatus::Pending, 10, false);
        // The synced copy is nine seconds newer, yet the pending one must win, or an edit not yet
        // sent would be lost.
        add("x", "e", "duplicate synced", SyncStatus::Synced, 1, false);
        // No counterpart in the keeper, so this event just moves over.
        add("x", "f", "only in duplicate", SyncStatus::Synced, 1, false);
        CalendarView group;
        group.id = "g";
        group.name = "Both";
        // Holds both ids, so replacing "x" by "k" must also drop the repeat.
        group.calendarIds = R"(["x","k"])";
        group.createdAt = group.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_f.device->views.insert(group));
        FilterRule rule;
        rule.id = "r";
        rule.name = "Hide";
        rule.type = "specific";
        rule.conditions = "{}";
        // A rule refers to calendars in two places, this single id and the JSON list below, and
        // both have to follow the merge.
        rule.eventCalendarId = "x";
        rule.calendarIds = R"(["x"])";
        rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_f.device->filterRules.insert(rule));
        EventTemplate eventTemplate;
        eventTemplate.id = "t";
        eventTemplate.name = "Standup";
        eventTemplate.title = "Standup";
        eventTemplate.calendarId = "x";
        eventTemplate.createdAt = eventTemplate.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_f.device->templates.insert(eventTemplate));

        QCOMPARE(run(), 1);
        QVERIFY(mergeBodies().isEmpty());
        QVERIFY(!m_f.device->calendars.getById("x"));
        // Keyed by uid, with deleted rows included, so the deletion of "c" can be seen; the five
        // entries are "a", "b", "c", "e" and "f".
        QMap<QString, QString> titles;
        for (const Event &event : m_f.device->events.getForCalendarIncludingDeleted("k"))
            titles.insert(event.uid, event.title + (event.deletedAt ? " (deleted)" : ""));
        QCOMPARE(titles.value("a"), QString("duplicate's pending edit"));
        QCOMPARE(titles.value("b"), QString("duplicate pending newer"));
        QCOMPARE(titles.value("c"), QString("pending deletion (deleted)"));
        QCOMPARE(titles.value("e"), QString("keeper pending"));
        QCOMPARE(titles.value("f"), QString("only in duplicate"));
        QCOMPARE(titles.size(), 5);
        QCOMPARE(m_f.device->views.getById("g")->calendarIds, QString(R"(["k"])"));
        QCOMPARE(m_f.device->filterRules.getById("r")->eventCalendarId, QString("k"));
        QCOMPARE(m_f.device->filterRules.getById("r")->calendarIds, QString(R"(["k"])"));
        QCOMPARE(m_f.device->templates.getById("t")->calendarId, QString("k"));
    }

    // The personal calendar is kept even though the other is the default, so the default flag and
    // the saved setting both have to move to it.
    void defaultMovesToTheKeeper()
    {
        m_f.device->addCalendar("p", "velmora://personal", "Personal");
        m_f.device->addCalendar("p2", "velmora://p2", "personal");
        QVERIFY(m_f.device->calendars.setDefault("p2"));
        m_f.device->preferences.set("ui/defaultCalendarId", "p2");
        m_f.service->sync.addCalendar("velmora-personal-default", "Personal", "u1");
        m_f.service->sync.addCalendar("p2", "personal", "u1");
        QCOMPARE(run(), 1);
        QCOMPARE(mergeBodies(),
                 QList<QByteArray>({R"(/sync/v1/calendars/velmora-personal-default/merge {"source_calendar_ids":["p2"]})"}));
        QVERIFY(m_f.device->calendars.getById("p")->isDefault);
        QCOMPARE(m_f.device->preferences.get("ui/defaultCalendarId"), std::optional<QString>("p"));
    }

    // With nothing to merge the signal comes within `start` itself, so the test reads the spy
    // without waiting.
    void noDuplicatesFinishesAtOnce()
    {
        m_f.device->addCalendar("only", "velmora://only", "Only");
        CalendarReconciler reconciler(m_f.device->stores(), &m_f.api->api);
        QSignalSpy finished(&reconciler, &CalendarReconciler::finished);
        // Created after the calendar was added, so the count of zero shows that the run itself
        // announced no change.
        QSignalSpy changed(&m_f.device->calendars, &CalendarRepository::calendarsChanged);
        reconciler.start();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(changed.size(), 0);
    }
};

CALENDAR_TEST_MAIN(CalendarReconcilerTest)
#include "tst_calendarreconciler.moc"
