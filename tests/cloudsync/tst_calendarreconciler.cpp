#include "cloudsync/calendarreconciler.h"
#include "cloudsyncfixture.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using Velmora::CalendarReconciler;

Q_DECLARE_METATYPE(Calendar)

namespace {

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
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<Device> m_a;
    std::unique_ptr<SyncApi> m_api;

    int run()
    {
        CalendarReconciler reconciler(m_a->stores(), &m_api->api);
        QSignalSpy finished(&reconciler, &CalendarReconciler::finished);
        reconciler.start();
        if (finished.isEmpty() && !finished.wait(10000))
            return -1;
        return finished.at(0).at(0).toInt();
    }

    QList<QByteArray> mergeBodies() const
    {
        QList<QByteArray> bodies;
        for (const auto &request : m_service->requests()) {
            if (request.path.endsWith("/merge"))
                bodies.append(request.target + ' ' + request.body);
        }
        return bodies;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_a = std::make_unique<Device>("deviceA", m_dir->path());
        QVERIFY(m_a->isOpen);
        m_a->addServiceAccount();
        m_api = std::make_unique<SyncApi>(*m_service, "u1");
    }

    void cleanup()
    {
        m_api.reset();
        m_a.reset();
        m_service.reset();
        m_dir.reset();
    }

    void keeperOrder_data()
    {
        QTest::addColumn<Calendar>("a");
        QTest::addColumn<Calendar>("b");
        QTest::addColumn<bool>("aFirst");
        const QDateTime early(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime late = early.addDays(1);
        QTest::newRow("personal over default") << calendarOf("z", "velmora://personal", false, late)
                                               << calendarOf("a", "velmora://x", true, early) << true;
        QTest::newRow("default over older") << calendarOf("z", "velmora://y", true, late)
                                            << calendarOf("a", "velmora://x", false, early) << true;
        QTest::newRow("older first") << calendarOf("z", "velmora://y", false, late)
                                     << calendarOf("a", "velmora://x", false, early) << false;
        QTest::newRow("smaller id") << calendarOf("a", "velmora://y", false, early)
                                    << calendarOf("b", "velmora://x", false, early) << true;
    }

    void keeperOrder()
    {
        QFETCH(Calendar, a);
        QFETCH(Calendar, b);
        QFETCH(bool, aFirst);
        QCOMPARE(Velmora::keeperFirst(a, b), aFirst);
        QCOMPARE(Velmora::keeperFirst(b, a), !aFirst);
    }

    void replaceIds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("result");
        QTest::newRow("replaced") << R"(["d","x"])" << true << R"(["k","x"])";
        QTest::newRow("both held") << R"(["k","d","k"])" << true << R"(["k"])";
        QTest::newRow("absent") << R"(["x", "x"])" << false << R"(["x", "x"])";
        QTest::newRow("not an array") << R"({"d":1})" << false << R"({"d":1})";
        QTest::newRow("non-strings") << R"([1,"d"])" << true << R"(["","k"])";
    }

    void replaceIds()
    {
        QFETCH(QString, json);
        QFETCH(bool, changed);
        QFETCH(QString, result);
        QCOMPARE(Velmora::replaceCalendarIdInJson(json, "d", "k"), changed);
        QCOMPARE(json, result);
    }

    void personalRowsBecomeOneWithoutMergeRequest()
    {
        Calendar local = m_a->addCalendar("velmora-personal-default", "local://calendar/velmora-personal-default",
                                          "Personal");
        QVERIFY(m_a->calendars.setDefault(local.id));
        m_a->addCalendar("svc", "velmora://personal", "personal");
        m_a->addEvent(local.id, "l-1", "Mine");
        m_a->addEvent("svc", "s-1", "From the service");
        m_a->preferences.set("ui/lastUsedEventCalendarId", "svc");

        QCOMPARE(run(), 1);
        QVERIFY(mergeBodies().isEmpty());
        const QList<Calendar> calendars = m_a->calendars.getAll();
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.at(0).id, local.id);
        QCOMPARE(m_a->events.getForCalendar(local.id).size(), 2);
        QCOMPARE(m_a->preferences.get("ui/lastUsedEventCalendarId"), std::optional<QString>(local.id));
    }

    void repairPassMergesServiceCalendarsByNameOnce()
    {
        Calendar first = m_a->addCalendar("w1", "velmora://srv-1", "Work");
        Calendar second = m_a->addCalendar("w2", "velmora://srv-2", " work ");
        second.createdAt = first.createdAt.addSecs(60);
        second.isDefault = true;
        QVERIFY(m_a->calendars.update(second));
        m_a->addCalendar("local-work", "local://calendar/local-work", "Work");  // never by name
        Calendar shared = m_a->addCalendar("w3", "velmora://srv-3", "Work");
        shared.sharedWithMe = true;
        QVERIFY(m_a->calendars.update(shared));
        m_service->sync.addCalendar("srv-1", "Work", "u1");
        m_service->sync.addCalendar("srv-2", " work ", "u1");
        m_a->addEvent("w1", "e-1", "Standup");

        QCOMPARE(run(), 1);
        QCOMPARE(mergeBodies(), QList<QByteArray>({R"(/sync/v1/calendars/srv-2/merge {"source_calendar_ids":["srv-1"]})"}));
        QVERIFY(!m_a->calendars.getById("w1"));
        QVERIFY(m_a->calendars.getById("local-work"));
        QVERIFY(m_a->calendars.getById("w3"));
        QCOMPARE(m_a->events.getForCalendar("w2").size(), 1);
        QVERIFY(m_a->preferences.getBool(CalendarReconciler::repairDoneKey, false));

        // Later runs group by server id only.
        m_a->addCalendar("w4", "velmora://srv-4", "Work");
        QCOMPARE(run(), 0);
        QVERIFY(m_a->calendars.getById("w4"));
    }

    void failedServerMergeKeepsEverything()
    {
        m_a->addCalendar("w1", "velmora://srv-1", "Work");
        m_a->addCalendar("w2", "velmora://srv-2", "Work");
        m_service->answerNext("POST", "/sync/v1/calendars/srv-1/merge", jsonResponse(502, {}));
        QCOMPARE(run(), 0);
        QVERIFY(m_a->calendars.getById("w1") && m_a->calendars.getById("w2"));
        QVERIFY(!m_a->preferences.getBool(CalendarReconciler::repairDoneKey, false));
    }

    void rowsOfOneUidKeepEveryEdit()
    {
        m_a->addCalendar("k", "velmora://same", "Team");
        m_a->addCalendar("x", "velmora://same", "Team");
        const auto add = [&](const QString &calendarId, const QString &uid, const QString &title, const QString &status,
                             int ageSeconds, bool deleted) {
            Event event = m_a->addEvent(calendarId, uid, title);
            event.id = calendarId + '-' + uid;
            m_a->events.hardDelete("ev-" + uid);
            event.syncStatus = status;
            event.lastModified = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
            if (deleted)
                event.deletedAt = event.lastModified;
            QVERIFY(m_a->events.insert(event));
        };
        add("k", "a", "keeper synced", "synced", 10, false);
        add("x", "a", "duplicate's pending edit", "pending", 10, false);
        add("k", "b", "keeper pending older", "pending", 20, false);
        add("x", "b", "duplicate pending newer", "pending", 5, false);
        add("k", "c", "keeper synced copy", "synced", 10, false);
        add("x", "c", "pending deletion", "pending", 10, true);
        add("k", "e", "keeper pending", "pending", 10, false);
        add("x", "e", "duplicate synced", "synced", 1, false);
        add("x", "f", "only in duplicate", "synced", 1, false);
        CalendarView group;
        group.id = "g";
        group.name = "Both";
        group.calendarIds = R"(["x","k"])";
        group.createdAt = group.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_a->views.insert(group));
        FilterRule rule;
        rule.id = "r";
        rule.name = "Hide";
        rule.type = "specific";
        rule.conditions = "{}";
        rule.eventCalendarId = "x";
        rule.calendarIds = R"(["x"])";
        rule.createdAt = rule.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_a->filterRules.insert(rule));
        EventTemplate eventTemplate;
        eventTemplate.id = "t";
        eventTemplate.name = "Standup";
        eventTemplate.title = "Standup";
        eventTemplate.calendarId = "x";
        eventTemplate.createdAt = eventTemplate.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_a->templates.insert(eventTemplate));

        QCOMPARE(run(), 1);
        QVERIFY(mergeBodies().isEmpty());
        QVERIFY(!m_a->calendars.getById("x"));
        QMap<QString, QString> titles;
        for (const Event &event : m_a->events.getForCalendarIncludingDeleted("k"))
            titles.insert(event.uid, event.title + (event.deletedAt ? " (deleted)" : ""));
        QCOMPARE(titles.value("a"), QString("duplicate's pending edit"));
        QCOMPARE(titles.value("b"), QString("duplicate pending newer"));
        QCOMPARE(titles.value("c"), QString("pending deletion (deleted)"));
        QCOMPARE(titles.value("e"), QString("keeper pending"));
        QCOMPARE(titles.value("f"), QString("only in duplicate"));
        QCOMPARE(titles.size(), 5);
        QCOMPARE(m_a->views.getById("g")->calendarIds, QString(R"(["k"])"));
        QCOMPARE(m_a->filterRules.getById("r")->eventCalendarId, QString("k"));
        QCOMPARE(m_a->filterRules.getById("r")->calendarIds, QString(R"(["k"])"));
        QCOMPARE(m_a->templates.getById("t")->calendarId, QString("k"));
    }

    void defaultMovesToTheKeeper()
    {
        m_a->addCalendar("p", "velmora://personal", "Personal");
        m_a->addCalendar("p2", "velmora://p2", "personal");
        QVERIFY(m_a->calendars.setDefault("p2"));
        m_a->preferences.set("ui/defaultCalendarId", "p2");
        m_service->sync.addCalendar("velmora-personal-default", "Personal", "u1");
        m_service->sync.addCalendar("p2", "personal", "u1");
        QCOMPARE(run(), 1);
        QCOMPARE(mergeBodies(),
                 QList<QByteArray>({R"(/sync/v1/calendars/velmora-personal-default/merge {"source_calendar_ids":["p2"]})"}));
        QVERIFY(m_a->calendars.getById("p")->isDefault);
        QCOMPARE(m_a->preferences.get("ui/defaultCalendarId"), std::optional<QString>("p"));
    }

    void noDuplicatesFinishesAtOnce()
    {
        m_a->addCalendar("only", "velmora://only", "Only");
        CalendarReconciler reconciler(m_a->stores(), &m_api->api);
        QSignalSpy finished(&reconciler, &CalendarReconciler::finished);
        QSignalSpy changed(&m_a->calendars, &CalendarRepository::calendarsChanged);
        reconciler.start();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(changed.size(), 0);
    }
};

CALENDAR_TEST_MAIN(CalendarReconcilerTest)
#include "tst_calendarreconciler.moc"
