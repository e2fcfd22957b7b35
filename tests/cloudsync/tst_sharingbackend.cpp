#include "cloudsync/sharingbackend.h"
#include "cloudsyncfixture.h"
#include "support/testmain.h"

#include <QJsonArray>

using Velmora::SharingBackend;

class SharingBackendTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<SyncApi> m_api;

private slots:
    void init()
    {
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->sync.addCalendar("cal/1", "Family", "u1");
        m_service->sync.users.insert("u/2", {"bob@example.org", "Bob"});
        m_api = std::make_unique<SyncApi>(*m_service, "u1");
    }

    void cleanup()
    {
        m_api.reset();
        m_service.reset();
    }

    void shareListAndRemove()
    {
        SharingBackend backend(&m_api->api);
        int answers = 0;
        bool shared = false;
        backend.shareWith("cal/1", "u/2", QString(), [&](bool ok, const QString &error) {
            ++answers;
            shared = ok && error.isEmpty();
        });
        QCOMPARE(answers, 0);  // asynchronous
        QTRY_COMPARE(answers, 1);
        QVERIFY(shared);
        const auto request = m_service->requestsTo("/sync/v1/calendars/cal/1/share").value(0);
        QCOMPARE(request.target, QByteArray("/sync/v1/calendars/cal%2F1/share"));
        QCOMPARE(request.body, QByteArray(R"({"role":"member","user_id":"u/2"})"));

        QList<VelAccount::ShareMember> members;
        backend.listMembers("cal/1", [&](bool ok, const QList<VelAccount::ShareMember> &list) {
            ++answers;
            QVERIFY(ok);
            members = list;
        });
        QTRY_COMPARE(answers, 2);
        QCOMPARE(members.size(), 1);
        QCOMPARE(members.at(0).id, QString("u/2"));
        QCOMPARE(members.at(0).userId, QString("u/2"));
        QCOMPARE(members.at(0).displayName, QString("Bob"));
        QCOMPARE(members.at(0).role, QString("member"));
        QCOMPARE(members.at(0).joinedAt, QString("2026-02-03T04:05:06Z"));

        bool removed = false;
        backend.removeShare("cal/1", "u/2", [&](bool ok) {
            ++answers;
            removed = ok;
        });
        QTRY_COMPARE(answers, 3);
        QVERIFY(removed);
        QVERIFY(m_service->requests().last().target.endsWith("/cal%2F1/share/u%2F2"));
        backend.removeShare("cal/1", "u/2", [&](bool ok) {
            ++answers;
            removed = ok;
        });
        QTRY_COMPARE(answers, 4);
        QVERIFY(!removed);
    }

    void memberFields()
    {
        m_service->answerNext("GET", "/sync/v1/calendars/cal/1/members",
                              jsonResponse(200, {{"members", QJsonArray{QJsonObject{{"user_id", "u9"}, {"role", 3}},
                                                                        "not an object"}}}));
        SharingBackend backend(&m_api->api);
        QList<VelAccount::ShareMember> members;
        bool answered = false;
        backend.listMembers("cal/1", [&](bool ok, const QList<VelAccount::ShareMember> &list) {
            QVERIFY(ok);
            members = list;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(members.size(), 2);
        QCOMPARE(members.at(0).id, QString("u9"));
        QVERIFY(members.at(0).displayName.isEmpty() && members.at(0).role.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("service text") << 400 << QByteArray(R"({"error":"Not in your group"})") << "Not in your group";
        QTest::newRow("error not a string") << 403 << QByteArray(R"({"error":{"code":1}})") << "Sharing failed (HTTP 403)";
        QTest::newRow("no answer") << 0 << QByteArray() << "Sharing failed (HTTP 0)";
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        LocalHttpServer::Response response{status, body, {}};
        if (status == 0) {
            response.neverAnswer = true;
            m_api->api.setRequestDeadline(300);
        }
        m_service->answerNext("POST", "/sync/v1/calendars/cal/1/share", response);
        m_service->answerNext("GET", "/sync/v1/calendars/cal/1/members", response);
        SharingBackend backend(&m_api->api);
        QString text;
        int answers = 0;
        backend.shareWith("cal/1", "u/2", "editor", [&](bool ok, const QString &e) {
            ++answers;
            QVERIFY(!ok);
            text = e;
        });
        backend.listMembers("cal/1", [&](bool ok, const QList<VelAccount::ShareMember> &list) {
            ++answers;
            QVERIFY(!ok);
            QVERIFY(list.isEmpty());
        });
        QTRY_COMPARE(answers, 2);
        QCOMPARE(text, error);
    }

    void signedOutAnswersAtOnce()
    {
        SharingBackend backend(nullptr);
        int answers = 0;
        backend.listMembers("c", [&](bool ok, const QList<VelAccount::ShareMember> &list) {
            ++answers;
            QVERIFY(!ok);
            QVERIFY(list.isEmpty());
        });
        backend.shareWith("c", "u", "", [&](bool ok, const QString &error) {
            ++answers;
            QVERIFY(!ok);
            QCOMPARE(error, QString("Not signed in"));
        });
        backend.removeShare("c", "u", [&](bool ok) {
            ++answers;
            QVERIFY(!ok);
        });
        QCOMPARE(answers, 3);
    }

    void replyAfterTheBackendIsGoneCallsNothing()
    {
        m_service->answerNext("POST", "/sync/v1/calendars/cal/1/share", LocalHttpServer::Response{204, {}, {}, 300, false});
        auto backend = std::make_unique<SharingBackend>(&m_api->api);
        bool called = false;
        backend->shareWith("cal/1", "u/2", "", [&](bool, const QString &) { called = true; });
        QTRY_COMPARE(m_service->requests().size(), 1);
        backend.reset();
        QTest::qWait(600);
        QVERIFY(!called);
    }
};

CALENDAR_TEST_MAIN(SharingBackendTest)
#include "tst_sharingbackend.moc"
