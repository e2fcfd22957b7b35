#include "storage/database.h"
#include "storage/templaterepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QUuid>

class TemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void insertGivesIdAndTimes();
    void remindersRoundTrip();
    void remindersFromJson_data();
    void remindersFromJson();
    void listsWithoutTombstones();

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<TemplateRepository> m_templates;
};

void TemplatesTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    m_templates = std::make_unique<TemplateRepository>(m_db->database());
}

void TemplatesTest::cleanup()
{
    m_templates.reset();
    m_db.reset();
}

void TemplatesTest::insertGivesIdAndTimes()
{
    EventTemplate eventTemplate;
    eventTemplate.name = QStringLiteral("Standup");
    eventTemplate.title = QStringLiteral("Daily standup");
    QSignalSpy changed(m_templates.get(), &TemplateRepository::templatesChanged);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(m_templates->insert(eventTemplate));
    QCOMPARE(changed.count(), 1);

    const QList<EventTemplate> all = m_templates->getAll();
    QCOMPARE(all.size(), 1);
    const EventTemplate read = all.first();
    QVERIFY(!QUuid::fromString(read.id).isNull());
    QVERIFY(!read.id.startsWith(QLatin1Char('{')));
    QVERIFY(read.createdAt >= before);
    QCOMPARE(read.createdAt, read.updatedAt);
    QCOMPARE(read.durationMinutes, 60);
    QVERIFY(read.reminders.isEmpty());
    QCOMPARE(m_db->scalar("SELECT sync_status || ' ' || reminders FROM event_templates").toString(), QStringLiteral("pending []"));

    EventTemplate edited = read;
    edited.title = QStringLiteral("Standup!");
    QVERIFY(m_db->exec("UPDATE event_templates SET sync_status = 'synced'"));
    QVERIFY(m_templates->update(edited));
    QCOMPARE(m_templates->getById(read.id)->title, QStringLiteral("Standup!"));
    QCOMPARE(m_db->scalar("SELECT sync_status FROM event_templates").toString(), QStringLiteral("pending"));

    EventTemplate dated;
    dated.id = QStringLiteral("t2");
    dated.name = dated.title = QStringLiteral("Old");
    dated.createdAt = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QVERIFY(m_templates->insert(dated));
    QCOMPARE(m_templates->getById("t2")->createdAt, dated.createdAt);
}

void TemplatesTest::remindersRoundTrip()
{
    EventTemplate eventTemplate;
    eventTemplate.id = QStringLiteral("t1");
    eventTemplate.name = eventTemplate.title = QStringLiteral("Call");
    eventTemplate.reminders = {10, 60};
    QVERIFY(m_templates->insert(eventTemplate));
    QCOMPARE(m_db->scalar("SELECT reminders FROM event_templates").toString(), QStringLiteral("[10,60]"));
    QCOMPARE(m_templates->getById("t1")->reminders, QList<int>({10, 60}));
}

void TemplatesTest::remindersFromJson_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("minutes");
    QTest::newRow("empty text") << "" << QList<int>();
    QTest::newRow("empty array") << "[]" << QList<int>();
    QTest::newRow("not json") << "15, 30" << QList<int>();
    QTest::newRow("object") << "{\"a\":1}" << QList<int>();
    QTest::newRow("mixed") << "[5,\"x\",null,30,true]" << QList<int>({5, 30});
    QTest::newRow("fraction and huge") << "[1.5,1e20,-10]" << QList<int>({0, 0, -10});
}

void TemplatesTest::remindersFromJson()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, minutes);
    QVERIFY(m_db->exec("INSERT INTO event_templates (id, name, title, reminders) VALUES ('t1', 'n', 't', ?)", {stored}));
    QCOMPARE(m_templates->getById("t1")->reminders, minutes);
}

void TemplatesTest::listsWithoutTombstones()
{
    for (const char *name : {"b", "B", "a"}) {
        EventTemplate eventTemplate;
        eventTemplate.id = QLatin1String(name) + QStringLiteral("-id");
        eventTemplate.name = eventTemplate.title = QLatin1String(name);
        QVERIFY(m_templates->insert(eventTemplate));
    }
    QSignalSpy changed(m_templates.get(), &TemplateRepository::templatesChanged);
    QVERIFY(m_templates->softDelete("a-id"));
    QCOMPARE(changed.count(), 1);
    QStringList names;
    for (const EventTemplate &eventTemplate : m_templates->getAll())
        names << eventTemplate.name;
    QCOMPARE(names, QStringList({"B", "b"}));
    QVERIFY(!m_templates->getById("a-id"));
    const QList<EventTemplate> all = m_templates->getAllIncludingDeleted();
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(1).id, QStringLiteral("a-id"));  // byte order: "B" < "a" < "b"
    QVERIFY(all.at(1).deletedAt);
    QCOMPARE(all.at(1).title, QStringLiteral("a"));
    QVERIFY(m_templates->remove("a-id"));
    QCOMPARE(m_templates->getAllIncludingDeleted().size(), 2);
}

CALENDAR_TEST_MAIN(TemplatesTest)
#include "tst_templates.moc"
