#include "accountfixture.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>

using namespace VelAccount;

class ApiClientTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeAccountService> m_service;

    // A fake with one signed-in user whose pair the stack holds.
    std::unique_ptr<AccountStack> signedInStack()
    {
        auto stack = std::make_unique<AccountStack>(*m_service);
        const auto pair = m_service->issuePair("u1");
        stack->tokens.setTokens(pair.accessToken, pair.refreshToken);
        return stack;
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->devices = QJsonArray{QJsonObject{{"id", "d1"}}};
    }

    void answersReachTheCallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QJsonObject>("delivered");
        QTest::newRow("204 without body") << 204 << QByteArray() << true << QJsonObject();
        QTest::newRow("404 with error object") << 404 << QByteArray(R"({"error":"gone"})") << false
                                               << QJsonObject{{"error", "gone"}};
        QTest::newRow("200 with array") << 200 << QByteArray("[1,2]") << true << QJsonObject();
        QTest::newRow("200 with HTML") << 200 << QByteArray("<html>portal</html>") << true << QJsonObject();
        QTest::newRow("302 elsewhere") << 302 << QByteArray() << false << QJsonObject();
    }

    void answersReachTheCallback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QJsonObject, delivered);
        auto stack = signedInStack();
        QList<QPair<QByteArray, QByteArray>> headers;
        if (status == 302)
            headers.append(qMakePair(QByteArray("Location"), QByteArray("http://127.0.0.1:1/elsewhere")));
        m_service->answerNext("GET", "/account/v1/devices", {status, body, headers});
        Outcome outcome;
        stack->accountApi.get("/devices", outcome.callback());
        QCOMPARE(outcome.calls, 0); // never inside the call
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.body, delivered);
    }

    void requestCarriesHeadersPathAndQuery()
    {
        auto stack = signedInStack();
        stack->accountApi.setAppInfo("app.velmora.test", "1.2.3", "linux");
        stack->accountApi.setBaseUrl(QUrl(m_service->accountApiUrl() + "/")); // a trailing slash stays
        Outcome post, get, del;
        stack->accountApi.post("/group/invite", {}, post.callback());
        QUrlQuery query;
        query.addQueryItem("since", "5");
        stack->accountApi.get("/devices", get.callback(), query);
        stack->accountApi.del("/devices/a%40b", del.callback(), query);
        QTRY_VERIFY(post.calls && get.calls && del.calls);

        QHash<QByteArray, LocalHttpServer::Request> byMethod; // they may arrive in any order
        for (const auto &request : m_service->requests())
            byMethod.insert(request.method, request);
        QCOMPARE(byMethod.size(), 3);
        const auto &first = byMethod.value("POST");
        QCOMPARE(first.target, QByteArray("/account/v1//group/invite"));
        QCOMPARE(first.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(first.headers.value("content-length", "0"), QByteArray("0"));
        QVERIFY(first.body.isEmpty());
        QCOMPARE(first.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(first.headers.value("x-app-id"), QByteArray("app.velmora.test"));
        QCOMPARE(first.headers.value("x-app-version"), QByteArray("1.2.3"));
        QCOMPARE(first.headers.value("x-platform"), QByteArray("linux"));
        QCOMPARE(first.headers.value("authorization"), "Bearer " + stack->tokens.accessToken().toUtf8());
        QCOMPARE(byMethod.value("GET").target, QByteArray("/account/v1//devices?since=5"));
        QCOMPARE(byMethod.value("DELETE").target, QByteArray("/account/v1//devices/a%40b?since=5"));
        QCOMPARE(byMethod.value("DELETE").headers.value("content-type"), QByteArray("application/json"));
    }

    void pathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("target"); // empty: refused, nothing sent
        QTest::newRow("plain") << "d1" << QByteArray("/account/v1/devices/d1");
        QTest::newRow("slash and dots") << "../profile" << QByteArray("/account/v1/devices/..%2Fprofile");
        QTest::newRow("query and fragment") << "a?b#c" << QByteArray("/account/v1/devices/a%3Fb%23c");
        QTest::newRow("percent") << "50%" << QByteArray("/account/v1/devices/50%25");
        QTest::newRow("at and space") << "a@b c" << QByteArray("/account/v1/devices/a%40b%20c");
        QTest::newRow("unreserved kept") << "A-z_0.9~" << QByteArray("/account/v1/devices/A-z_0.9~");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("dot") << "." << QByteArray();
        QTest::newRow("dot dot") << ".." << QByteArray();
    }

    void pathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, target);
        auto stack = signedInStack();
        Outcome outcome;
        stack->accountApi.del("/devices/" + pathSegment(id), outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        if (target.isEmpty()) {
            QCOMPARE(outcome.status, 0);
            QVERIFY(!outcome.ok);
            QVERIFY(m_service->requests().isEmpty());
        } else {
            QCOMPARE(m_service->requests().size(), 1);
            QCOMPARE(m_service->requests().at(0).target, target);
        }
        // An escaped dot segment written by a caller is refused as well.
        Outcome escaped;
        stack->accountApi.del("/devices/%2E%2E", escaped.callback());
        QTRY_COMPARE(escaped.calls, 1);
        QCOMPARE(escaped.status, 0);
    }

    void unauthorizedAnswerRefreshesAndResendsOnce()
    {
        auto stack = signedInStack();
        const QString before = stack->tokens.accessToken();
        m_service->answerNext("GET", "/account/v1/devices", jsonResponse(401, {{"error", "first"}}));
        Outcome outcome;
        stack->accountApi.get("/devices", outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(outcome.ok);
        QCOMPARE(m_service->requestsTo("/api/v1/realms/velmora/auth/token/refresh").size(), 1);
        const auto gets = m_service->requestsTo("/account/v1/devices");
        QCOMPARE(gets.size(), 2);
        QVERIFY(gets.at(1).headers.value("authorization") != "Bearer " + before.toUtf8());
        QCOMPARE(gets.at(1).headers.value("authorization"), "Bearer " + stack->tokens.accessToken().toUtf8());

        // A second 401 after the resend is delivered as it is.
        m_service->answerNext("GET", "/account/v1/devices", jsonResponse(401, {{"error", "first"}}));
        m_service->answerNext("GET", "/account/v1/devices", jsonResponse(401, {{"error", "second"}}));
        Outcome twice;
        stack->accountApi.get("/devices", twice.callback());
        QTRY_COMPARE(twice.calls, 1);
        QCOMPARE(twice.status, 401);
        QCOMPARE(twice.body, (QJsonObject{{"error", "second"}}));
        QCOMPARE(m_service->requestsTo("/api/v1/realms/velmora/auth/token/refresh").size(), 2);
    }

    void publicPostIsNeverRefreshed()
    {
        auto stack = signedInStack();
        Outcome outcome;
        m_service->answerNext("POST", "/api/v1/realms/velmora/open", jsonResponse(401, {{"error", "x"}}));
        stack->authApi.postPublic("/open", {{"a", 1}}, outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.status, 401);
        QCOMPARE(outcome.body, (QJsonObject{{"error", "x"}}));
        QCOMPARE(m_service->requests().size(), 1);
        QVERIFY(!m_service->requests().at(0).headers.contains("authorization"));
        QCOMPARE(m_service->requests().at(0).body, QByteArray(R"({"a":1})"));
    }

    void expiredTokenIsRefreshedOnceForEveryWaitingRequest()
    {
        m_service->setAccessLifetime(-60);
        auto stack = signedInStack();
        m_service->setAccessLifetime(3600);
        Outcome a, b, c;
        stack->accountApi.get("/devices", a.callback());
        stack->authApi.get("/users/me", b.callback());
        stack->accountApi.get("/profile", c.callback());
        QTRY_VERIFY(a.calls && b.calls && c.calls);
        QVERIFY(a.ok && b.ok && c.ok);
        QCOMPARE(m_service->requestsTo("/api/v1/realms/velmora/auth/token/refresh").size(), 1);
    }

    void refusedRefreshSendsNothing_data()
    {
        QTest::addColumn<bool>("hasRefreshToken");
        QTest::newRow("refresh rejected") << true;
        QTest::newRow("signed out") << false;
    }

    void refusedRefreshSendsNothing()
    {
        QFETCH(bool, hasRefreshToken);
        AccountStack stack(*m_service);
        if (hasRefreshToken)
            stack.tokens.setTokens(FakeAccountService::tokenExpiringAt(1), "unknown-refresh");
        QSignalSpy required(&stack.accountApi, &ApiClient::authenticationRequired);
        Outcome outcome;
        stack.accountApi.get("/devices", outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.status, 401);
        QCOMPARE(outcome.body, QJsonObject());
        QCOMPARE(m_service->requestsTo("/account/v1/devices").size(), 0);
        QCOMPARE(required.size(), hasRefreshToken ? 1 : 0);
    }

    void everyRequestEnds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("silence") << "silence";
        QTest::newRow("body too large") << "large";
        QTest::newRow("redirect loop") << "loop";
        QTest::newRow("nobody listening") << "closed";
    }

    void everyRequestEnds()
    {
        QFETCH(QString, kind);
        auto stack = signedInStack();
        stack->accountApi.setTransferTimeout(300);
        stack->accountApi.setMaximumReplySize(64 * 1024);
        QSignalSpy networkErrors(&stack->accountApi, &ApiClient::networkError);
        int expectedStatus = 0;
        if (kind == "silence") {
            LocalHttpServer::Response silent;
            silent.neverAnswer = true;
            m_service->answerNext("GET", "/account/v1/devices", silent);
        } else if (kind == "large") {
            m_service->answerNext("GET", "/account/v1/devices", {200, QByteArray(200 * 1024, 'x'), {}});
        } else if (kind == "loop") {
            m_service->server().addResponse(
                "GET", "/account/v1/devices",
                LocalHttpServer::Response::redirect(302, m_service->server().url("/account/v1/devices").toEncoded()));
            expectedStatus = 302;
        } else {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            stack->accountApi.setBaseUrl(QUrl(QString("http://127.0.0.1:%1/v1").arg(port)));
        }
        Outcome outcome;
        stack->accountApi.get("/devices", outcome.callback());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        QCOMPARE(outcome.status, expectedStatus);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.body, QJsonObject());
        QCOMPARE(networkErrors.size(), expectedStatus == 0 ? 1 : 0);
        QTest::qWait(50);
        QCOMPARE(outcome.calls, 1);
    }

    // The bearer token stays with its host: no redirect to another port is followed.
    void redirectElsewhereCarriesNoToken()
    {
        auto stack = signedInStack();
        LocalHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setResponse("/steal", 200, "{}");
        m_service->answerNext("GET", "/account/v1/devices",
                              LocalHttpServer::Response::redirect(307, elsewhere.url("/steal").toEncoded()));
        Outcome outcome;
        stack->accountApi.get("/devices", outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.status, 307);
        QTest::qWait(100);
        QVERIFY(elsewhere.requests().isEmpty());

        // Within the same host and port a redirect is followed with the token.
        m_service->answerNext("GET", "/account/v1/old-devices",
                              LocalHttpServer::Response::redirect(301, m_service->server().url("/account/v1/devices").toEncoded()));
        Outcome moved;
        stack->accountApi.get("/old-devices", moved.callback());
        QTRY_COMPARE(moved.calls, 1);
        QVERIFY(moved.ok);
        QCOMPARE(moved.body.value("devices").toArray().size(), 1);
    }
};

CALENDAR_TEST_MAIN(ApiClientTest)
#include "tst_apiclient.moc"
