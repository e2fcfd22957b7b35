#include "accountfixture.h"
#include "account/webauthhandler.h"
#include "support/testmain.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace VelAccount;

namespace {

const QString refreshPath = QStringLiteral("/api/v1/realms/velmora/auth/token/refresh");
const QString logoutPath = QStringLiteral("/api/v1/realms/velmora/auth/logout");

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Stands in for the system browser: records the pages it is asked to open.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Sends a request head to the listener, in `pieces` writes, and returns what came back.
QByteArray play(quint16 port, const QByteArray &head, int pieces = 1)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return "<no connection>";
    const qsizetype step = (head.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < head.size(); at += step) {
        socket.write(head.mid(at, step));
        socket.flush();
        QTest::qWait(20);
    }
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (socket.state() != QAbstractSocket::UnconnectedState && timer.elapsed() < 5000) {
        QTest::qWait(5);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

QByteArray getRequest(const QUrl &url)
{
    return "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
}

} // namespace

class AuthClientTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<AccountStack> m_stack;
    BrowserRecorder m_browser;

    void signIn()
    {
        const auto pair = m_service->issuePair("u1");
        m_stack->tokens.setTokens(pair.accessToken, pair.refreshToken);
    }

    // Starts a sign-in and returns the page the browser was sent to.
    QUrl startLogin()
    {
        m_browser.opened.clear();
        m_stack->auth.login();
        return m_browser.opened.value(0);
    }

    static quint16 portOf(const QUrl &page)
    {
        return QUrl(QUrlQuery(page).queryItemValue("redirect_uri", QUrl::FullyDecoded)).port();
    }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler("http", &m_browser, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("http"); }

    void init()
    {
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->addUser({"u2", "bob@example.org", "Bob"});
        m_stack = std::make_unique<AccountStack>(*m_service);
    }

    void cleanup()
    {
        m_stack.reset();
        m_service.reset();
    }

    // The start-up decision from what the store holds and how the service answers a refresh.
    void initializeDecides_data()
    {
        QTest::addColumn<QString>("stored");   // "live", "expired", "none"
        QTest::addColumn<int>("refreshStatus"); // 0: the fake's own answer; -1: silence
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("tokensKept");

        const int in = int(AuthState::SignedIn), out = int(AuthState::SignedOut);
        QTest::newRow("live token") << "live" << 0 << QByteArray() << in << true;
        QTest::newRow("nothing stored") << "none" << 0 << QByteArray() << out << false;
        QTest::newRow("expired, refreshed") << "expired" << 0 << QByteArray() << in << true;
        QTest::newRow("expired, 401") << "expired" << 401 << QByteArray("{}") << out << false;
        QTest::newRow("expired, 400") << "expired" << 400 << QByteArray("{}") << out << false;
        QTest::newRow("expired, 403") << "expired" << 403 << QByteArray("{}") << out << false;
        QTest::newRow("expired, 429") << "expired" << 429 << QByteArray("{}") << in << true;
        QTest::newRow("expired, 503") << "expired" << 503 << QByteArray("{}") << in << true;
        QTest::newRow("expired, HTML 200") << "expired" << 200 << QByteArray("<html>Wi-Fi login</html>") << in << true;
        QTest::newRow("expired, 200 empty access") << "expired" << 200 << QByteArray(R"({"access_token":""})") << in
                                                   << true;
        QTest::newRow("expired, silence") << "expired" << -1 << QByteArray() << in << true;
    }

    void initializeDecides()
    {
        QFETCH(QString, stored);
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        QFETCH(int, state);
        QFETCH(bool, tokensKept);

        if (stored != "none") {
            m_service->setAccessLifetime(stored == "live" ? 3600 : -5);
            signIn();
        }
        const QString storedRefresh = m_stack->stored("velmora_refresh_token");
        if (refreshStatus == -1) {
            LocalHttpServer::Response silent;
            silent.neverAnswer = true;
            m_service->answerNext("POST", refreshPath, silent);
            m_stack->authApi.setTransferTimeout(300);
        } else if (refreshStatus > 0) {
            m_service->answerNext("POST", refreshPath, {refreshStatus, refreshBody, {}});
        }

        AccountStack restarted(*m_service, m_stack->vault);
        restarted.authApi.setTransferTimeout(300);
        QSignalSpy changes(&restarted.auth, &AuthClient::stateChanged);
        restarted.auth.initialize();
        // The stored tokens are read off the GUI thread: nothing is decided before they arrive.
        QCOMPARE(restarted.auth.state(), AuthState::Unknown);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
        QCOMPARE(int(changes.at(0).at(0).value<AuthState>()), state);
        if (tokensKept && stored == "expired" && refreshStatus != 0)
            QCOMPARE(restarted.stored("velmora_refresh_token"), storedRefresh);
        if (!tokensKept)
            QCOMPARE(restarted.stored("velmora_refresh_token"), QString("<none>"));
        QCOMPARE(m_service->requestsTo(refreshPath).size(), stored == "expired" ? 1 : 0);
    }

    void refreshKeepsStoredRefreshTokenWhenNoneIsSent()
    {
        signIn();
        const QString held = m_stack->tokens.refreshToken();
        const QString access = FakeAccountService::tokenExpiringAt(now() + 600);
        m_service->answerNext("POST", refreshPath, jsonResponse(200, {{"access_token", access}}));
        std::optional<bool> result;
        m_stack->auth.refreshToken([&](bool ok) { result = ok; });
        QTRY_VERIFY(result);
        QVERIFY(*result);
        QCOMPARE(m_stack->tokens.accessToken(), access);
        QCOMPARE(m_stack->stored("velmora_refresh_token"), held);
    }

    void refreshesJoinIntoOneRequest()
    {
        m_service->setAccessLifetime(-5);
        signIn();
        m_service->setAccessLifetime(3600);
        QList<bool> results;
        m_stack->tokens.refresh({});
        m_stack->tokens.refresh({});
        m_stack->auth.refreshToken([&](bool ok) { results.append(ok); });
        QTRY_COMPARE(results.size(), 1);
        QVERIFY(results.at(0));
        QCOMPARE(m_service->requestsTo(refreshPath).size(), 1);
        QCOMPARE(m_stack->auth.state(), AuthState::Unknown); // a refresh alone decides nothing
    }

    void rejectedRefreshTokenSignsOut()
    {
        signIn();
        m_stack->auth.initialize();
        m_service->answerNext("POST", refreshPath, jsonResponse(401, {}));
        std::optional<bool> result;
        m_stack->auth.refreshToken([&](bool ok) { result = ok; });
        QTRY_VERIFY(result);
        QVERIFY(!*result);
        QCOMPARE(m_stack->auth.state(), AuthState::SignedOut);
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>"));
    }

    // Sign-out is final: a refresh that the service answers afterwards stores nothing.
    void refreshAnsweredAfterSignOutStoresNothing()
    {
        signIn();
        m_stack->auth.initialize();
        LocalHttpServer::Response slow = jsonResponse(200, {{"access_token", FakeAccountService::tokenExpiringAt(now() + 600)},
                                                            {"refresh_token", "late"}});
        slow.delayMs = 300;
        m_service->answerNext("POST", refreshPath, slow);
        std::optional<bool> result;
        m_stack->auth.refreshToken([&](bool ok) { result = ok; });
        QTRY_COMPARE(m_service->requestsTo(refreshPath).size(), 1);
        QSignalSpy completed(&m_stack->auth, &AuthClient::logoutCompleted);
        m_stack->auth.logout();
        QCOMPARE(completed.size(), 1);
        QTRY_VERIFY(result);
        QVERIFY(!*result);
        QTest::qWait(50);
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>"));
        QCOMPARE(m_stack->stored("velmora_refresh_token"), QString("<none>"));
        QCOMPARE(m_stack->auth.state(), AuthState::SignedOut);
    }

    void signInDuringOldRefreshKeepsNewPair()
    {
        signIn();
        m_stack->auth.initialize();
        LocalHttpServer::Response slow = jsonResponse(401, {});
        slow.delayMs = 300;
        m_service->answerNext("POST", refreshPath, slow);
        std::optional<bool> result;
        m_stack->auth.refreshToken([&](bool ok) { result = ok; });
        QTRY_COMPARE(m_service->requestsTo(refreshPath).size(), 1);

        const QUrl page = startLogin();
        QVERIFY(play(portOf(page), getRequest(m_service->signInRedirect(page))).contains("Authentication complete!"));
        const QString newRefresh = m_stack->stored("velmora_refresh_token");
        QTRY_VERIFY(result);
        QTest::qWait(50);
        // The old refresh's rejection is about a pair no longer held.
        QCOMPARE(m_stack->auth.state(), AuthState::SignedIn);
        QCOMPARE(m_stack->stored("velmora_refresh_token"), newRefresh);
        QVERIFY(m_service->isRefreshTokenLive(newRefresh));
    }

    void logoutTellsTheServiceAndClears_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("online") << "online";
        QTest::newRow("access token expired") << "expired";
        QTest::newRow("service unreachable") << "offline";
    }

    void logoutTellsTheServiceAndClears()
    {
        QFETCH(QString, situation);
        m_service->setAccessLifetime(situation == "expired" ? -5 : 3600);
        signIn();
        m_service->setAccessLifetime(3600);
        const QString heldRefresh = m_stack->tokens.refreshToken();
        if (situation == "offline")
            m_stack->authApi.setBaseUrl(QUrl("http://127.0.0.1:1/api"));
        QSignalSpy completed(&m_stack->auth, &AuthClient::logoutCompleted);
        m_stack->auth.logout();
        QCOMPARE(completed.size(), 1);
        QCOMPARE(m_stack->auth.state(), AuthState::SignedOut);
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>"));
        QCOMPARE(m_stack->stored("velmora_refresh_token"), QString("<none>"));
        if (situation == "offline")
            return;
        QTRY_COMPARE(m_service->requestsTo(logoutPath).size(), 1);
        const auto request = m_service->requestsTo(logoutPath).at(0);
        QVERIFY(request.headers.value("authorization").startsWith("Bearer "));
        // The service revoked the pair it was told of.
        QTest::qWait(20);
        QVERIFY(!m_service->isRefreshTokenLive(heldRefresh));
        QCOMPARE(m_service->requestsTo(refreshPath).size(), situation == "expired" ? 1 : 0);
        QCOMPARE(m_stack->stored("velmora_refresh_token"), QString("<none>"));
    }

    void browserSignIn_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::newRow("whole") << 1;
        QTest::newRow("three writes") << 3;
    }

    void browserSignIn()
    {
        QFETCH(int, pieces);
        m_service->setSignInUser("u2");
        QSignalSpy succeeded(&m_stack->auth, &AuthClient::loginSucceeded);
        QSignalSpy changes(&m_stack->auth, &AuthClient::stateChanged);
        const QUrl page = startLogin();
        QCOMPARE(page.path(), QString("/velmora/account/login"));
        QVERIFY(page.toString().startsWith(m_service->authBaseUrl()));
        const QUrlQuery query(page);
        QCOMPARE(query.queryItemValue("client_id"), QString(FakeAccountService::clientId));
        const QString redirectUri = query.queryItemValue("redirect_uri", QUrl::FullyDecoded);
        QVERIFY(QRegularExpression("^http://localhost:\\d+/callback$").match(redirectUri).hasMatch());
        QVERIFY(page.toEncoded().contains("redirect_uri=http%3A%2F%2Flocalhost%3A"));
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(query.queryItemValue("state")).hasMatch());

        const QByteArray answer = play(portOf(page), getRequest(m_service->signInRedirect(page)), pieces);
        QVERIFY(answer.startsWith("HTTP/1.1 200"));
        QVERIFY(answer.contains("Authentication complete!"));
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(m_stack->auth.state(), AuthState::SignedIn);
        QVERIFY(m_service->isAccessTokenLive(m_stack->stored("velmora_access_token")));
        QVERIFY(m_service->isRefreshTokenLive(m_stack->stored("velmora_refresh_token")));

        // The listener is gone once the sign-in is taken.
        QTest::qWait(20);
        QCOMPARE(play(portOf(page), getRequest(m_service->signInRedirect(page))), QByteArray("<no connection>"));

        // Signing in again while signed in replaces the pair without a state change.
        const QUrl again = startLogin();
        QVERIFY(play(portOf(again), getRequest(m_service->signInRedirect(again))).contains("Authentication complete!"));
        QCOMPARE(succeeded.size(), 2);
        QCOMPARE(changes.size(), 1);
    }

    // A redirect that is not the user's own sign-in signs nothing in; the listener waits on.
    void foreignRedirectsAreRefused()
    {
        QSignalSpy succeeded(&m_stack->auth, &AuthClient::loginSucceeded);
        QSignalSpy failed(&m_stack->auth, &AuthClient::loginFailed);
        const QUrl page = startLogin();
        const quint16 port = portOf(page);
        const QUrl good = m_service->signInRedirect(page);

        QUrl wrongState = good;
        QUrlQuery wrong(good);
        wrong.removeAllQueryItems("state");
        wrong.addQueryItem("state", "0123456789abcdef0123456789abcdef");
        wrongState.setQuery(wrong);
        QVERIFY(play(port, getRequest(wrongState)).startsWith("HTTP/1.1 400"));

        QUrl otherPath = good;
        otherPath.setPath("/elsewhere");
        QVERIFY(play(port, getRequest(otherPath)).startsWith("HTTP/1.1 404"));
        QByteArray post = getRequest(good);
        post.replace(0, 3, "POST");
        QVERIFY(play(port, post).startsWith("HTTP/1.1 404"));
        QVERIFY(!play(port, "garbage\x01\x02\r\n\r\n").contains("complete"));
        QVERIFY(!play(port, "GET /callback?access_token=a&refresh_token=b HTTP/1.1\r\n" + QByteArray(10 * 1024 * 1024, 'x'))
                     .contains("complete"));
        // Connections that never send a whole request head do not stop the listener.
        QList<QTcpSocket *> idle;
        for (int i = 0; i < 1000; ++i) {
            auto *socket = new QTcpSocket(this);
            socket->connectToHost(QHostAddress::LocalHost, port);
            idle.append(socket);
        }
        QTest::qWait(200);

        QCOMPARE(succeeded.size(), 0);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>"));

        // Without a state the redirect is taken, once, while the sign-in is open, and signs in
        // once the user has confirmed the account.
        m_stack->auth.setSignInQuestion([](const QString &, std::function<void(bool)> answer) { answer(true); });
        QUrl stateless = good;
        QUrlQuery withoutState(good);
        withoutState.removeAllQueryItems("state");
        stateless.setQuery(withoutState);
        QVERIFY(play(port, getRequest(stateless)).contains("finish signing in"));
        QTRY_COMPARE(succeeded.size(), 1);
        QTest::qWait(20);
        QCOMPARE(play(port, getRequest(stateless)), QByteArray("<no connection>"));
        qDeleteAll(idle);
    }

    // A redirect without the sign-in's state (junk tokens, or another user's real ones, declined
    // or with the question still open) never ends the sign-in: the listener answers it and waits
    // on, and the sign-in's own redirect still signs the user in; a late yes counts for nothing.
    void strayRedirectLeavesTheSignInOpen_data()
    {
        QTest::addColumn<bool>("junk");
        QTest::addColumn<bool>("declined");
        QTest::newRow("junk tokens") << true << false;
        QTest::newRow("another user's, declined") << false << true;
        QTest::newRow("another user's, question open") << false << false;
    }

    void strayRedirectLeavesTheSignInOpen()
    {
        QFETCH(bool, junk);
        QFETCH(bool, declined);
        QStringList asked;
        std::function<void(bool)> openQuestion;
        m_stack->auth.setSignInQuestion([&](const QString &email, std::function<void(bool)> answer) {
            asked << email;
            if (declined)
                answer(false);
            else
                openQuestion = answer;
        });
        QSignalSpy succeeded(&m_stack->auth, &AuthClient::loginSucceeded);
        QSignalSpy failed(&m_stack->auth, &AuthClient::loginFailed);
        const QUrl page = startLogin();
        const quint16 port = portOf(page);

        const FakeAccountService::TokenPair other =
            junk ? FakeAccountService::TokenPair{"x", "y"} : m_service->issuePair("u2");
        const QByteArray stray = "GET /callback?access_token=" + QUrl::toPercentEncoding(other.accessToken)
            + "&refresh_token=" + QUrl::toPercentEncoding(other.refreshToken) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
        QVERIFY(play(port, stray).startsWith("HTTP/1.1 200"));
        QTRY_COMPARE(m_service->requestsTo("/api/v1/realms/velmora/users/me").size(), 1);
        // The question follows the account's answer; junk tokens ask nothing, so there is only
        // a moment to give for anything that would still come.
        if (junk)
            QTest::qWait(50);
        else
            QTRY_COMPARE(asked, QStringList{"bob@example.org"});
        QCOMPARE(asked, junk ? QStringList() : QStringList{"bob@example.org"});
        QCOMPARE(failed.size(), 0);
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>"));

        const QUrl own = m_service->signInRedirect(page);
        QVERIFY(play(port, getRequest(own)).contains("Authentication complete!"));
        QCOMPARE(succeeded.size(), 1);
        const QString ownToken = QUrlQuery(own).queryItemValue("access_token", QUrl::FullyDecoded);
        QCOMPARE(m_stack->stored("velmora_access_token"), ownToken);
        if (openQuestion)
            openQuestion(true);
        QTest::qWait(20);
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(m_stack->stored("velmora_access_token"), ownToken);
    }

    void redirectWithoutTokensFails_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("error only") << QByteArray("error=access_denied");
        QTest::newRow("access token only") << QByteArray("access_token=a");
        QTest::newRow("refresh token only") << QByteArray("refresh_token=r");
    }

    void redirectWithoutTokensFails()
    {
        QFETCH(QByteArray, query);
        QSignalSpy failed(&m_stack->auth, &AuthClient::loginFailed);
        const QUrl page = startLogin();
        const QByteArray state = QUrlQuery(page).queryItemValue("state").toLatin1();
        const QByteArray answer = play(portOf(page), "GET /callback?" + query + "&state=" + state + " HTTP/1.1\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(!answer.contains("Authentication complete!"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QString("No tokens received"));
        QCOMPARE(m_stack->auth.state(), AuthState::Unknown);
    }

    void callbackTokensFromFragmentOrQuery()
    {
        const CallbackTokens fromFragment = callbackTokens(QUrl("http://localhost:1/callback#access_token=A%2B&refresh_token=R"));
        QCOMPARE(fromFragment.accessToken, QString("A+"));
        QCOMPARE(fromFragment.refreshToken, QString("R"));
        const CallbackTokens fromQuery = callbackTokens(QUrl("http://localhost:1/callback?access_token=A2&refresh_token=R2#x=1"));
        QCOMPARE(fromQuery.accessToken, QString("A2"));
        QCOMPARE(fromQuery.refreshToken, QString("R2"));
    }

    // A redirect handed over without the sign-in's state: the account is read with its tokens
    // and nothing is stored unless the user says yes to it; one whose account cannot be read
    // asks nothing.
    void redirectWithoutStateAsksFirst_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes") << true << true << "bob@example.org" << "bob";
        QTest::newRow("no") << true << false << "bob@example.org" << "<none>";
        QTest::newRow("account unreadable") << false << true << "" << "<none>";
    }
    void redirectWithoutStateAsksFirst()
    {
        QFETCH(bool, readable);
        QFETCH(bool, yes);
        QFETCH(QString, asked);
        QFETCH(QString, stored);
        const auto pair = readable ? m_service->issuePair("u2") : FakeAccountService::TokenPair{"forged", "forged"};
        QString question;
        m_stack->auth.setSignInQuestion([&](const QString &email, std::function<void(bool)> answer) {
            question = email;
            answer(yes);
        });
        QSignalSpy succeeded(&m_stack->auth, &AuthClient::loginSucceeded);
        QSignalSpy failed(&m_stack->auth, &AuthClient::loginFailed);
        m_stack->auth.handleCallback(QUrl("http://localhost:1/callback?access_token=" + pair.accessToken
                                          + "&refresh_token=" + pair.refreshToken));
        QCOMPARE(m_stack->stored("velmora_access_token"), QString("<none>")); // not before the answer
        QTRY_COMPARE(succeeded.size() + failed.size(), 1);
        QCOMPARE(question, asked);
        QCOMPARE(m_stack->stored("velmora_access_token"), stored == "bob" ? pair.accessToken : stored);
        QCOMPARE(m_stack->auth.state(), stored == "bob" ? AuthState::SignedIn : AuthState::Unknown);
        // Only the account's own record was asked for with the new token; no refresh was tried.
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).target, QByteArray("/api/v1/realms/velmora/users/me"));
    }

    void listenerPortsAndLifetime()
    {
        // The preferred port taken elsewhere: another free port, named in the page address.
        QTcpServer squatter;
        const bool squatting = squatter.listen(QHostAddress::LocalHost, WebAuthHandler::preferredPort);
        qunsetenv("CALENDAR_AUTH_CALLBACK_PORT");
        const QUrl page = startLogin();
        qputenv("CALENDAR_AUTH_CALLBACK_PORT", "0");
        const quint16 first = portOf(page);
        QVERIFY(first != 0);
        if (squatting)
            QVERIFY(first != WebAuthHandler::preferredPort);

        // A new sign-in closes the earlier listener.
        QSignalSpy failed(&m_stack->auth, &AuthClient::loginFailed);
        m_stack->auth.setLoginTimeout(200);
        const QUrl second = startLogin();
        QTest::qWait(20);
        if (portOf(second) != first)
            QCOMPARE(play(first, getRequest(m_service->signInRedirect(page))), QByteArray("<no connection>"));

        // Nobody comes back: the sign-in times out and the port closes.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QString("Sign-in timed out."));
        QTest::qWait(20);
        QCOMPARE(play(portOf(second), getRequest(m_service->signInRedirect(second))), QByteArray("<no connection>"));
        QCOMPARE(m_stack->auth.state(), AuthState::Unknown);
    }

    void userRecordAndSessions()
    {
        signIn();
        m_service->sessions = QJsonArray{QJsonObject{{"id", "s/1"}, {"is_current", true}}, QJsonObject{{"id", "s2"}}};
        std::optional<User> user;
        m_stack->auth.fetchCurrentUser([&](const User &u) { user = u; });
        QTRY_VERIFY(user);
        QCOMPARE(user->email, QString("ann@example.org"));

        // A failure after a success passes the earlier record again.
        m_service->answerNext("GET", "/api/v1/realms/velmora/users/me", jsonResponse(500, {}));
        user.reset();
        m_stack->auth.fetchCurrentUser([&](const User &u) { user = u; });
        QTRY_VERIFY(user);
        QCOMPARE(user->id, QString("u1"));

        m_service->answerNext("PATCH", "/api/v1/realms/velmora/users/me", jsonResponse(422, {}));
        user.reset();
        m_stack->auth.updateProfile("Annie", [&](const User &u) { user = u; });
        QTRY_VERIFY(user);
        QVERIFY(user->id.isEmpty());
        QCOMPARE(m_stack->auth.currentUser().displayName, QString("Ann"));
        m_stack->auth.updateProfile("Annie", [&](const User &u) { user = u; });
        QTRY_COMPARE(user->displayName, QString("Annie"));

        std::optional<bool> changed;
        m_stack->auth.changePassword("wrong", "new", [&](bool ok) { changed = ok; });
        QTRY_VERIFY(changed);
        QVERIFY(!*changed);

        std::optional<QList<Session>> sessions;
        bool loaded = false;
        const auto keep = [&](bool ok, const QList<Session> &list) {
            loaded = ok;
            sessions = list;
        };
        m_stack->auth.listSessions(keep);
        QTRY_VERIFY(sessions);
        QVERIFY(loaded);
        QCOMPARE(sessions->size(), 2);
        QVERIFY(sessions->at(0).isCurrent);
        std::optional<bool> revoked;
        m_stack->auth.revokeSession("s/1", [&](bool ok) { revoked = ok; });
        QTRY_VERIFY(revoked);
        QVERIFY(*revoked);
        QCOMPARE(m_service->sessions.size(), 1);
        revoked.reset();
        m_stack->auth.revokeSession("s/1", [&](bool ok) { revoked = ok; });
        QTRY_VERIFY(revoked);
        QVERIFY(!*revoked);

        m_service->answerNext("GET", "/api/v1/realms/velmora/users/me/sessions", jsonResponse(200, {{"other", 1}}));
        sessions.reset();
        m_stack->auth.listSessions(keep);
        QTRY_VERIFY(sessions);
        QVERIFY(loaded);
        QVERIFY(sessions->isEmpty());

        m_service->answerNext("GET", "/api/v1/realms/velmora/users/me/sessions", jsonResponse(503, {}));
        sessions.reset();
        m_stack->auth.listSessions(keep);
        QTRY_VERIFY(sessions);
        QVERIFY(!loaded);
    }
};

CALENDAR_TEST_MAIN(AuthClientTest)
#include "tst_authclient.moc"
