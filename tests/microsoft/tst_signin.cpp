// The browser sign-in and the token refresh of both providers, against a local token endpoint.
// The browser is a URL handler that records the address and plays the provider's redirect back
// to the loopback listener over a socket. The requests other than the redirect that reach a
// loopback listener are played against the account service's sign-in listener too.
#include "account/accountfixture.h"
#include "account/webauthhandler.h"
#include "google/authservice.h"
#include "microsoft/authservice.h"
#include "support/browserrecorder.h"
#include "support/localhttpserver.h"
#include "support/testmain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using Response = LocalHttpServer::Response;

namespace {

// Flow and client() only tell Google from the rest, so Velmora handed to them would give a
// Microsoft service. listenerRequests() branches on Velmora before it builds a Flow; the other
// tests use the first two values.
enum class Provider { Google, Microsoft, Velmora };

// Opens one connection per request first, as a browser that preconnects does, then sends the
// requests in order, each on its own connection; a request starting with "[::1] " goes to the
// IPv6 loopback address. Returns each answer's HTTP status (0: no answer).
QList<int> playRequests(quint16 port, const QList<QByteArray> &requests)
{
    // The sockets have no parent. They stay open until the last request is answered, so that no
    // connection closes early from this side, and are then deleted together.
    QList<QTcpSocket *> sockets;
    for (const QByteArray &request : requests) {
        auto *socket = new QTcpSocket;
        // The prefix picks the address here and is cut off before sending: "[::1] " is six bytes,
        // so "[::1] GET /" goes out as "GET /".
        socket->connectToHost(request.startsWith("[::1] ") ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost,
                              port);
        socket->waitForConnected(2000);
        sockets.append(socket);
    }
    QTest::qWait(50); // the listener accepts them all before the first request
    QList<int> statuses;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QTcpSocket *socket = sockets.at(i);
        QByteArray request = requests.at(i);
        if (request.startsWith("[::1] "))
            request = request.mid(6);
        socket->write(request + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
        socket->flush();
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        // The listener runs in this process, so the loop has to keep its events going while it
        // waits; a plain blocking wait would never let it answer. An answer is complete when the
        // listener closes the connection. A connection left open costs three seconds and then
        // counts with what was read so far.
        while (socket->state() == QAbstractSocket::ConnectedState && waited.elapsed() < 3000) {
            QCoreApplication::processEvents();
            socket->waitForReadyRead(10);
            answer += socket->readAll();
        }
        // Bytes that arrive together with the close are still in the buffer when the loop sees the
        // changed state, so they are collected once more.
        answer += socket->readAll();
        // "HTTP/1.1 " is nine bytes long, so in "HTTP/1.1 404 Not Found" the three bytes from
        // position 9 are the status, 404. A connection closed without an answer gives 0.
        statuses.append(answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0);
    }
    qDeleteAll(sockets);
    return statuses;
}

// Builds the three dot-separated parts of an id token. Only the middle one varies: the claims as
// compact JSON in unpadded base64url, the form that claimsAndRandomTokens() reads back. The first
// part and the signature are fixed text.
QByteArray idToken(const QJsonObject &claims)
{
    return "eyJhbGciOiJub25lIn0."
        + QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding
                                                                        | QByteArray::OmitTrailingEquals)
        + ".sig";
}

// Leaving out the refresh token makes a sign-in fail, which tokenRepliesThatFail() uses. Leaving
// out the expiry makes the service fall back to its own lifetime, which
// signInCompletesThroughTheBrowser() measures. Empty claims still give an id token, one that names
// nobody.
QByteArray tokenBody(const QJsonObject &claims, bool withRefresh = true, bool withExpiry = true)
{
    QJsonObject body{{"access_token", "at-1"}, {"id_token", QString::fromLatin1(idToken(claims))}};
    if (withRefresh)
        body.insert("refresh_token", "rt-1");
    if (withExpiry)
        body.insert("expires_in", 1800);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// One service of either provider with its outcome recorded.
struct Flow
{
    // The two service types share only their base class, so one branch of the conditional needs
    // the cast to give it a common type. The handlers capture this, so a Flow has to stay where it
    // was built. Using the owner as context ends the connections when the Flow goes.
    Flow(Provider provider, const OAuthClient &client)
        : service(provider == Provider::Google ? static_cast<OAuthSignIn *>(new Google::AuthService(client, &owner))
                                               : new Microsoft::AuthService(client, &owner))
    {
        QObject::connect(service, &OAuthSignIn::signInSucceeded, &owner, [this](const OAuthSignInResult &r) {
            succeeded(r.email, r.name, r.accessToken, r.refreshToken, r.expiresAt);
        });
        // Sign-in and refresh failures write to the same failure text, so it holds the latest
        // reason. A test that provokes both has to check the first before it causes the second.
        QObject::connect(service, &OAuthSignIn::signInFailed, &owner, [this](const QString &reason) {
            outcomes << QStringLiteral("failed");
            failure = reason;
        });
        QObject::connect(service, &OAuthSignIn::refreshSucceeded, &owner,
                         [this](const QString &access, const QDateTime &expires, const QString &rotated) {
                             outcomes << QStringLiteral("refreshed");
                             accessToken = access;
                             expiresAt = expires;
                             // A reply without a new refresh token arrives here as an empty string
                             // and overwrites what a sign-in stored before.
                             refreshToken = rotated;
                         });
        QObject::connect(service, &OAuthSignIn::refreshFailed, &owner, [this](const QString &reason, int status) {
            outcomes << QStringLiteral("refreshFailed");
            failure = reason;
            httpStatus = status;
        });
    }
    void start() { service->startSignIn(); }
    void cancel() { service->cancelSignIn(); }
    void refresh(const QString &token) { service->refresh(token); }

    void succeeded(const QString &mail, const QString &userName, const QString &access, const QString &refreshed,
                   const QDateTime &expires)
    {
        outcomes << QStringLiteral("succeeded");
        email = mail;
        name = userName;
        accessToken = access;
        refreshToken = refreshed;
        expiresAt = expires;
    }

    // The count is a minimum over the whole life of the Flow, so outcomes recorded earlier count
    // too. It returns at the first moment the number is reached and says nothing of later ones; a
    // test that expects no more has to wait on and compare the list. After ten seconds it gives
    // false.
    bool waitForOutcome(int count = 1) { return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 10000); }

    // Declared before the service because the constructor passes its address while it initialises
    // the service. As the parent it also deletes the service, so nothing else may.
    QObject owner;
    OAuthSignIn *service;
    QStringList outcomes;
    QString failure;
    // Only a failed refresh sets this; -1 means that none has been reported, and a failed sign-in
    // leaves it alone.
    int httpStatus = -1;
    QString email;
    QString name;
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
};

// Returns a list and not a map, so that the order of the fields and any duplicates stay visible to
// the tests. It splits before it decodes, so an encoded "&" or "=" inside a value survives:
// "code=c%2F1" becomes the pair "code" and "c/1". A "+" is not turned into a space.
QList<QPair<QString, QString>> formFields(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return fields;
}

// Keeps order and duplicates, so comparing the result with a list also catches a parameter that
// moved or was sent twice.
QStringList names(const QList<QPair<QString, QString>> &items)
{
    QStringList result;
    for (const auto &item : items)
        result << item.first;
    return result;
}

} // namespace

// The macro specialises a Qt template and so has to stand at global scope, outside the unnamed
// namespace. The test data columns of this type need the registration.
Q_DECLARE_METATYPE(Provider)

class TestSignIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<BrowserRecorder> m_browser;

    OAuthClient client(Provider provider) const
    {
        // Only Google gets a client secret; refreshReplies() relies on this difference when it
        // looks for the field in the request. Both addresses point at the current test's server,
        // so a client must not be kept from one test to the next.
        return OAuthClient{QStringLiteral("client-1"),
                           provider == Provider::Google ? QStringLiteral("secret-1") : QString(),
                           m_server->url(QStringLiteral("/authorize")), m_server->url(QStringLiteral("/token"))};
    }

    // The redirect URI and state of the sign-in the browser was sent to.
    QUrlQuery openedQuery() const
    {
        // The latest address counts if the browser was opened more than once. Before the first
        // opening the query is empty, and so is state().
        return m_browser->opened.isEmpty() ? QUrlQuery() : QUrlQuery(m_browser->opened.last());
    }
    quint16 listenerPort() const
    {
        return quint16(QUrl(openedQuery().queryItemValue("redirect_uri", QUrl::FullyDecoded)).port());
    }
    QString state() const { return openedQuery().queryItemValue("state", QUrl::FullyDecoded); }

private slots:
    // Qt Test runs this before each data row too, so the recorded requests and opened addresses
    // start empty every time. The tests that expect exactly one opening, or no request at all,
    // depend on that.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen());
        m_browser = std::make_unique<BrowserRecorder>();
    }
    void cleanup()
    {
        m_browser.reset();
        m_server.reset();
    }

    void withoutClientNothingStarts_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("signInText");
        QTest::addColumn<QString>("refreshText");
        QTest::newRow("google") << Provider::Google
                                << "Google OAuth credentials are not configured in this build. See .env.example."
                                << "Google OAuth credentials are not configured.";
        QTest::newRow("microsoft") << Provider::Microsoft
                                   << "Microsoft OAuth credentials are not configured in this build. See .env.example."
                                   << "Microsoft OAuth credentials are not configured.";
    }
    void withoutClientNothingStarts()
    {
        QFETCH(Provider, provider);
        QFETCH(QString, signInText);
        QFETCH(QString, refreshText);
        OAuthClient unconfigured = client(provider);
        // Only the client id is emptied. The addresses and Google's secret stay, so the missing id
        // alone has to stop both operations.
        unconfigured.clientId.clear();
        Flow flow(provider, unconfigured);
        flow.start();
        // There is no wait before this check: the failure has to be reported before startSignIn()
        // returns. The refresh below is held to the same.
        QCOMPARE(flow.outcomes, QStringList{"failed"});
        QCOMPARE(flow.failure, signInText);
        QVERIFY(m_browser->opened.isEmpty());
        flow.refresh("rt");
        QCOMPARE(flow.failure, refreshText);
        QCOMPARE(m_server->requests().size(), 0);
        flow.cancel(); // after the outcome: nothing more
        QCOMPARE(flow.outcomes, (QStringList{"failed", "refreshFailed"}));
    }

    // Only the addresses are compared and nothing is sent. The variables are set and removed
    // within one run, and the last check expects the built-in address again, so the environment
    // has to be read on each call and not kept from the first.
    void buildClientsFollowTheEnvironment()
    {
        qputenv("GOOGLE_OAUTH_URL", "http://127.0.0.1:9/oauth");
        qputenv("MICROSOFT_LOGIN_URL", "http://example.com/login"); // not https, not loopback: ignored
        QCOMPARE(Google::oauthClient().tokenUrl, QUrl("http://127.0.0.1:9/oauth/token"));
        QCOMPARE(Google::oauthClient().authorizationUrl, QUrl("http://127.0.0.1:9/oauth/o/oauth2/v2/auth"));
        QCOMPARE(Microsoft::oauthClient().tokenUrl, QUrl("https://login.microsoftonline.com/common/oauth2/v2.0/token"));
        qunsetenv("GOOGLE_OAUTH_URL");
        qunsetenv("MICROSOFT_LOGIN_URL");
        QCOMPARE(Google::oauthClient().tokenUrl, QUrl("https://oauth2.googleapis.com/token"));
    }

    // The name lists are compared whole, so adding, dropping or reordering a parameter in a
    // service means changing its row here. The claims differ as well: the address comes from
    // "email" for Google and from "preferred_username" for Microsoft.
    void signInCompletesThroughTheBrowser_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QStringList>("queryItems");
        QTest::addColumn<QStringList>("formFields");
        QTest::addColumn<QJsonObject>("claims");
        QTest::addColumn<QString>("email");
        QTest::newRow("google") << Provider::Google
                                << QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                               "code_challenge_method", "state", "access_type", "prompt"}
                                << QStringList{"client_id", "client_secret", "code", "code_verifier", "redirect_uri",
                                               "grant_type"}
                                << QJsonObject{{"email", "ann@example.com"}, {"name", "Ann"}} << "ann@example.com";
        QTest::newRow("microsoft") << Provider::Microsoft
                                   << QStringList{"client_id", "response_type", "redirect_uri", "scope",
                                                  "code_challenge", "code_challenge_method", "state", "response_mode",
                                                  "prompt"}
                                   << QStringList{"client_id", "scope", "code", "redirect_uri", "grant_type",
                                                  "code_verifier"}
                                   << QJsonObject{{"preferred_username", "bo@example.com"}, {"name", "Bo"}}
                                   << "bo@example.com";
    }
    void signInCompletesThroughTheBrowser()
    {
        QFETCH(Provider, provider);
        QFETCH(QStringList, queryItems);
        QFETCH(QStringList, formFields);
        QFETCH(QJsonObject, claims);
        QFETCH(QString, email);
        m_server->addResponse("POST", "/token", Response{200, tokenBody(claims, true, false), {}, 0, false});
        Flow flow(provider, client(provider));
        // Taken before the sign-in starts, so it is a lower bound for the moment the expiry is
        // counted from. The check below allows ten seconds on top of the hour for the run itself.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        flow.start();
        QCOMPARE(m_browser->opened.size(), 1);
        const QUrlQuery query = openedQuery();
        QCOMPARE(names(query.queryItems()), queryItems);
        const QString verifierChallenge = query.queryItemValue("code_challenge");
        // A PKCE challenge is a SHA-256 digest of 32 bytes, 256 bits. Unpadded base64url carries 6
        // bits per character, which makes 43 characters.
        QCOMPARE(verifierChallenge.size(), 43);
        // By the same count, 22 characters are 16 bytes: 128 bits at 6 per character, rounded up.
        QCOMPARE(state().size(), 22);
        QVERIFY(QUrl(query.queryItemValue("redirect_uri", QUrl::FullyDecoded)).toString().startsWith("http://127.0.0.1:"));
        if (provider == Provider::Google) {
            QCOMPARE(query.queryItemValue("scope", QUrl::FullyDecoded),
                     "openid email profile https://www.googleapis.com/auth/calendar "
                     "https://www.googleapis.com/auth/calendar.events");
        }

        // The redirect arrives in three pieces: the listener reads up to the end of its head.
        const QByteArray request = redirectRequest("code=c%2F1&state=" + state());
        const QByteArray answer = sendToListener(listenerPort(), {request.left(9), request.mid(9, 20), request.mid(29)});
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
        QVERIFY(answer.contains("Sign-in complete"));
        QVERIFY(flow.waitForOutcome());
        QCOMPARE(flow.outcomes, QStringList{"succeeded"});
        QCOMPARE(flow.email, email);
        QCOMPARE(flow.accessToken, "at-1");
        QCOMPARE(flow.refreshToken, "rt-1");
        // No "expires_in": an hour.
        QVERIFY(flow.expiresAt >= before.addSecs(3600) && flow.expiresAt <= before.addSecs(3610));

        // The global scope is needed because the fetched column of the same name hides the
        // function here.
        const auto fields = ::formFields(m_server->requests().constLast().body);
        QCOMPARE(names(fields), formFields);
        // The redirect carried "c%2F1". Seeing "c/1" after one decoding shows that the service
        // decoded the code from the query and encoded it once for the form; passing it on and
        // encoding it again would leave "c%2F1" here.
        QCOMPARE(fields.at(formFields.indexOf("code")).second, "c/1");
        QCOMPARE(m_server->requests().constLast().headers.value("content-type"), "application/x-www-form-urlencoded");
        // The challenge belongs to the verifier sent with the code.
        QCOMPARE(pkceChallenge(fields.at(formFields.indexOf("code_verifier")).second), verifierChallenge);

        flow.cancel(); // after the outcome: nothing
        QCOMPARE(flow.outcomes.size(), 1);
        // The listener has stopped.
        QVERIFY(sendToListener(listenerPort(), {request}).isEmpty());
    }

    // Each query carries the real state in place of %1, so the redirect belongs to the open
    // sign-in and is allowed to end it. An error beats a code in the same query. Microsoft's
    // description is preferred to the bare error, and an empty description falls back to it.
    void badRedirectsFail_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reason");
        QTest::newRow("google error wins") << Provider::Google << "error=access_denied&code=c&state=%1"
                                           << "Google denied the sign-in: access_denied";
        QTest::newRow("google no code") << Provider::Google << "state=%1" << "Google did not return an authorization code.";
        QTest::newRow("microsoft description") << Provider::Microsoft
                                               << "error=e1&error_description=Consent%20needed&state=%1"
                                               << "Microsoft denied the sign-in: Consent needed";
        QTest::newRow("microsoft error only") << Provider::Microsoft << "error=e1&error_description=&state=%1"
                                              << "Microsoft denied the sign-in: e1";
        QTest::newRow("microsoft no code") << Provider::Microsoft << "state=%1"
                                           << "Microsoft did not return an authorization code.";
    }
    void badRedirectsFail()
    {
        QFETCH(Provider, provider);
        QFETCH(QString, query);
        QFETCH(QString, reason);
        Flow flow(provider, client(provider));
        flow.start();
        // arg() replaces only the lowest numbered marker. In the row with "Consent%20needed" the
        // state therefore goes to %1, and %20, which also reads as a marker, stays an encoded
        // space. A second arg() call would overwrite it.
        const QByteArray answer = sendToListener(listenerPort(), {redirectRequest(query.arg(state()))});
        QVERIFY(answer.startsWith("HTTP/1.1 400 Bad Request\r\n"));
        QVERIFY(answer.contains("Return to Velmora Calendar for details."));
        QVERIFY(flow.waitForOutcome());
        QCOMPARE(flow.outcomes, QStringList{"failed"});
        QCOMPARE(flow.failure, reason);
        QCOMPARE(m_server->requests().size(), 0); // no code exchange
    }

    // Requests that reach a sign-in listener, in order: only the redirect of the sign-in that was
    // opened decides it, a redirect without a state signs in only with the user's yes, and the
    // browser reaches no other program's socket. "%state" is the sign-in's state, "%ann" and
    // "%bob" the token pairs the account service issued to them.
    void listenerRequests_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<bool>("holdIpv6Port"); // another socket holds ::1 on the preferred port
        QTest::addColumn<bool>("userSaysYes");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("outcome");
        using Requests = QList<QByteArray>;
        using Statuses = QList<int>;
        // Google and Microsoft must answer alike, so they share these rows. The redirect without a
        // path and the 404 for everything that is not the redirect set them apart from the account
        // service's rows further down.
        for (const Provider provider : {Provider::Google, Provider::Microsoft}) {
            const QByteArray name = provider == Provider::Google ? "google " : "microsoft ";
            const QByteArray redirect = "GET /?code=c&state=%state";
            QTest::newRow(name + "preconnected favicon after the redirect")
                << provider << Requests{redirect, "GET /favicon.ico"} << false << false << Statuses{200, 404}
                << "succeeded";
            // The POST carries the right code and state and is still turned away, so the method
            // counts as well as the query.
            QTest::newRow(name + "stray GET and POST before the redirect")
                << provider << Requests{"GET /", "POST /?code=c&state=%state", redirect} << false << false
                << Statuses{404, 404, 200} << "succeeded";
            QTest::newRow(name + "error without state")
                << provider << Requests{"GET /?error=access_denied", redirect} << false << false << Statuses{404, 200}
                << "succeeded";
            // The second request has the real state with an "x" in front, so a match on part of
            // the state would let it in. Its code is "other", and the test later checks that "c"
            // was the code exchanged.
            QTest::newRow(name + "cross-site page without state")
                << provider << Requests{"GET /?code=other", "GET /?code=other&state=x%state", redirect} << false
                << false << Statuses{404, 404, 200} << "succeeded";
            // This error carries the right state but comes after the redirect was accepted. It
            // must neither be taken as a redirect nor undo the sign-in while the token request is
            // running.
            QTest::newRow(name + "second redirect during the exchange")
                << provider << Requests{redirect, "GET /?error=access_denied&state=%state"} << false << false
                << Statuses{200, 404} << "succeeded";
        }
        const QByteArray redirect = "GET /callback?%ann&state=%state";
        QTest::newRow("velmora preconnected favicon after the redirect")
            << Provider::Velmora << Requests{redirect, "GET /favicon.ico"} << false << false << Statuses{200, 0}
            << "signed in as ann"; // the listener is gone with its connections
        QTest::newRow("velmora stray GET and POST before the redirect")
            << Provider::Velmora << Requests{"GET /", "POST /callback?%ann&state=%state", redirect} << false << false
            << Statuses{404, 404, 200} << "signed in as ann";
        // Here the answer is 400 where the other two providers give 404, but the rule is the same:
        // an error without the state leaves the sign-in open, and the redirect after it succeeds.
        QTest::newRow("velmora error without state")
            << Provider::Velmora << Requests{"GET /callback?error=access_denied", redirect} << false << false
            << Statuses{400, 200} << "signed in as ann";
        // The no leaves the sign-in open for its own redirect: nothing fails.
        QTest::newRow("velmora cross-site page without state, user says no")
            << Provider::Velmora << Requests{"GET /callback?%bob"} << false << false << Statuses{200}
            << "asked bob@example.org; ";
        // The page is answered with 200 whether the user says yes or no, so the statuses cannot
        // tell the two rows without a state apart. The outcome text does.
        QTest::newRow("velmora redirect without state, user says yes")
            << Provider::Velmora << Requests{"GET /callback?%ann"} << false << true << Statuses{200}
            << "asked ann@example.org; signed in as ann";
        // The request goes to the IPv6 address on the port the listener finally chose, so the
        // listener has to answer there as well as on 127.0.0.1.
        QTest::newRow("velmora ::1 held by another socket")
            << Provider::Velmora << Requests{"[::1] " + redirect} << true << false << Statuses{200}
            << "signed in as ann";
    }
    // Runs one row against either kind of listener and boils the result down to one text: whom the
    // user was asked about, how the sign-in ended and whose tokens were stored.
    void listenerRequests()
    {
        QFETCH(Provider, provider);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(bool, holdIpv6Port);
        QFETCH(bool, userSaysYes);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, outcome);

        FakeAccountService service;
        QVERIFY(service.listen());
        service.addUser({"u1", "ann@example.org", "Ann"});
        service.addUser({"u2", "bob@example.org", "Bob"});
        const auto ann = service.issuePair("u1");
        const auto bob = service.issuePair("u2");
        const auto pairQuery = [](const FakeAccountService::TokenPair &pair) {
            return "access_token=" + QUrl::toPercentEncoding(pair.accessToken)
                + "&refresh_token=" + QUrl::toPercentEncoding(pair.refreshToken);
        };
        // Lives until the end of the test so that the port stays taken while the listener looks
        // for one.
        QTcpServer squatter;
        if (holdIpv6Port) {
            if (!squatter.listen(QHostAddress::LocalHostIPv6, 0))
                QSKIP("no IPv6 loopback here");
            // The system picked a free port for the other socket, and this makes that same port
            // the preferred one, which forces the clash. It has to be set before the sign-in
            // starts.
            qputenv("CALENDAR_AUTH_CALLBACK_PORT", QByteArray::number(squatter.serverPort()));
        }

        std::unique_ptr<Flow> flow;
        std::unique_ptr<AccountStack> stack;
        QString asked;
        QStringList velmoraOutcomes;
        if (provider == Provider::Velmora) {
            stack = std::make_unique<AccountStack>(service);
            // Answers within the call, without a dialog. The address is noted first; an empty one
            // later means that the question was never put.
            stack->auth.setSignInQuestion([&](const QString &email, std::function<void(bool)> answer) {
                asked = email;
                answer(userSaysYes);
            });
            connect(&stack->auth, &VelAccount::AuthClient::loginSucceeded, this, [&] { velmoraOutcomes << "in"; });
            connect(&stack->auth, &VelAccount::AuthClient::loginFailed, this, [&] { velmoraOutcomes << "failed"; });
            stack->auth.login();
        } else {
            m_server->addResponse("POST", "/token", Response{200, tokenBody({}), {}, 0, false});
            flow = std::make_unique<Flow>(provider, client(provider));
            flow->start();
        }
        // The listener has its port by now. Left set, the variable would make the following rows
        // prefer this one too.
        qunsetenv("CALENDAR_AUTH_CALLBACK_PORT");
        const quint16 port = listenerPort();
        QVERIFY(port != 0);
        // The other socket holds only the IPv6 address, yet the listener must give up the port
        // altogether; otherwise a browser that tries ::1 first would reach the other program.
        if (holdIpv6Port)
            QVERIFY(port != squatter.serverPort());

        // The placeholders can be filled only now, because the state exists once the browser has
        // been opened. This changes the test's own copy of the row.
        for (QByteArray &request : requests) {
            request.replace("%state", state().toLatin1());
            request.replace("%ann", pairQuery(ann));
            request.replace("%bob", pairQuery(bob));
        }
        QCOMPARE(playRequests(port, requests), statuses);

        QString actual;
        // The row where the user says no produces no outcome, so the wait runs its full three
        // seconds there and its result is ignored on purpose.
        if (provider == Provider::Velmora) {
            (void)QTest::qWaitFor([&] { return !velmoraOutcomes.isEmpty(); }, 3000);
            const QString stored = stack->stored("velmora_access_token");
            actual = asked.isEmpty() ? QString() : "asked " + asked + "; ";
            if (velmoraOutcomes == QStringList{"in"})
                actual += stored == ann.accessToken ? "signed in as ann" : stored == bob.accessToken ? "signed in as bob" : "?";
            else
                actual += velmoraOutcomes.join(", ") + (stored == "<none>" ? "" : " with tokens stored");
        } else {
            flow->waitForOutcome();
            QTest::qWait(50); // nothing more follows the outcome
            actual = flow->outcomes.join(", ");
            // The code sent to the token endpoint must be the one from the sign-in's own redirect,
            // even when another request offered a different one first.
            QCOMPARE(formFields(m_server->requests().constLast().body).contains(QPair<QString, QString>("code", "c")),
                     true);
        }
        QCOMPARE(actual, outcome);
    }

    void unreadableRequestKeepsListening()
    {
        Flow flow(Provider::Google, client(Provider::Google));
        m_server->addResponse("POST", "/token", Response{200, tokenBody({}), {}, 0, false});
        flow.start();
        // No request target, then a head larger than 8 KB: failure pages, no outcome.
        QVERIFY(sendToListener(listenerPort(), {"GARBAGE\r\n\r\n"}).startsWith("HTTP/1.1 400"));
        // The 9000 bytes contain no end of the head, so the listener has to give up by size and
        // not wait for the rest.
        QVERIFY(sendToListener(listenerPort(), {"GET /?" + QByteArray(9000, 'a')}).startsWith("HTTP/1.1 400"));
        // Gives an outcome reported late the time to show up before the list is checked for being
        // empty.
        QTest::qWait(50);
        QVERIFY(flow.outcomes.isEmpty());
        QVERIFY(sendToListener(listenerPort(), {redirectRequest("code=c&state=" + state())}).startsWith("HTTP/1.1 200"));
        QVERIFY(flow.waitForOutcome());
        // An id token that is not readable leaves the name and address empty; the sign-in holds.
        QCOMPARE(flow.outcomes, QStringList{"succeeded"});
        QCOMPARE(flow.email, QString());
    }

    // A sign-in needs both tokens: a 200 reply that lacks either one fails with its own text. For
    // an HTTP error the reason quotes the status and the reply's body unchanged.
    void tokenRepliesThatFail_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("google 400") << Provider::Google << 400 << QByteArray(R"({"error":"invalid_grant"})")
                                    << R"(Token exchange failed (HTTP 400): {"error":"invalid_grant"})";
        QTest::newRow("google no access") << Provider::Google << 200 << QByteArray(R"({"refresh_token":"r"})")
                                          << "Google did not return an access token.";
        QTest::newRow("google no refresh") << Provider::Google << 200 << tokenBody({}, false)
                                           << "Google did not return a refresh token. Try removing the app from your "
                                              "Google Account permissions and signing in again.";
        QTest::newRow("microsoft no refresh") << Provider::Microsoft << 200 << tokenBody({}, false)
                                              << "Microsoft did not return a refresh token. Verify offline_access is "
                                                 "in the scopes configured for this app.";
    }
    void tokenRepliesThatFail()
    {
        QFETCH(Provider, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        m_server->addResponse("POST", "/token", Response{status, body, {}, 0, false});
        Flow flow(provider, client(provider));
        flow.start();
        // The redirect is a good one with the right state, so only the token reply can make this
        // sign-in fail.
        sendToListener(listenerPort(), {redirectRequest("code=c&state=" + state())});
        QVERIFY(flow.waitForOutcome());
        QCOMPARE(flow.outcomes, QStringList{"failed"});
        QCOMPARE(flow.failure, reason);
    }

    void cancelledSignInStaysCancelled()
    {
        m_server->addResponse("POST", "/token", Response{200, tokenBody({}), {}, 300, false});
        Flow flow(Provider::Microsoft, client(Provider::Microsoft));
        flow.start();
        sendToListener(listenerPort(), {redirectRequest("code=c&state=" + state())});
        flow.cancel(); // while the code exchange runs
        // The second call finds nothing left to cancel and must not report again. The failure is
        // expected at once, without a wait, as the next check shows.
        flow.cancel();
        QCOMPARE(flow.outcomes, QStringList{"failed"});
        QCOMPARE(flow.failure, "Sign-in cancelled.");
        // Makes sure that the code exchange really reached the server. Without it the test could
        // pass with no reply there to be dropped.
        QTRY_COMPARE(m_server->requests().size(), 1);
        QTest::qWait(500); // the token reply arrives and is dropped
        QCOMPARE(flow.outcomes, QStringList{"failed"});
    }

    // A 200 reply without an access token is a failed refresh too and reports status 200, so the
    // status alone does not tell success from failure. A refusal whose body is not JSON is still
    // quoted in the reason.
    void refreshReplies_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("detail"); // the rotated token or the reason
        QTest::newRow("google rotated") << Provider::Google << 200
                                        << QByteArray(R"({"access_token":"a2","refresh_token":"r2","expires_in":60})")
                                        << "refreshed" << "r2";
        QTest::newRow("microsoft not rotated") << Provider::Microsoft << 200 << QByteArray(R"({"access_token":"a2"})")
                                               << "refreshed" << "";
        QTest::newRow("google refused") << Provider::Google << 400 << QByteArray("no")
                                        << "refreshFailed" << "Token refresh failed (HTTP 400): no";
        QTest::newRow("microsoft no token") << Provider::Microsoft << 200 << QByteArray("{}")
                                            << "refreshFailed" << "Microsoft's response had no access_token.";
    }
    void refreshReplies()
    {
        QFETCH(Provider, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, detail);
        m_server->addResponse("POST", "/token", Response{status, body, {}, 0, false});
        Flow flow(provider, client(provider));
        // A refresh needs no sign-in before it: the service is new and only gets the stored token.
        flow.refresh("rt-0");
        QVERIFY(flow.waitForOutcome());
        QCOMPARE(flow.outcomes, QStringList{outcome});
        // The detail column has two meanings: the new refresh token after a success, empty if the
        // reply had none, and the reason after a failure.
        QCOMPARE(outcome == "refreshed" ? flow.refreshToken : flow.failure, detail);
        if (outcome == "refreshFailed")
            QCOMPARE(flow.httpStatus, status);
        const auto fields = formFields(m_server->requests().constLast().body);
        // The grant type is expected as the last field for both providers, so a field added after
        // it in a service breaks this check.
        QCOMPARE(fields.at(fields.size() - 1), (QPair<QString, QString>("grant_type", "refresh_token")));
        QVERIFY(fields.contains(QPair<QString, QString>("refresh_token", "rt-0")));
        // Microsoft's refresh request repeats the scopes and Google's does not; the client secret
        // is the other way round.
        QCOMPARE(names(fields).contains("scope"), provider == Provider::Microsoft);
        QCOMPARE(names(fields).contains("client_secret"), provider == Provider::Google);
    }

    void claimsAndRandomTokens()
    {
        // A token without three parts, or with a middle part that is not base64url, gives an empty
        // object and no error. Callers then see empty claims.
        QCOMPARE(decodeIdTokenClaims("only-one-part"), QJsonObject());
        QCOMPARE(decodeIdTokenClaims("a.%%%.c"), QJsonObject());
        QCOMPARE(decodeIdTokenClaims(QString::fromLatin1(idToken({{"email", "x@y"}}))).value("email").toString(), "x@y");
        // The argument counts bytes, not characters: 64 bytes are 512 bits, and at 6 bits per
        // character that takes 86 characters without padding.
        QCOMPARE(randomUrlSafeToken(64).size(), 86);
        QVERIFY(randomUrlSafeToken(16) != randomUrlSafeToken(16));
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for it has to be
// included at the end, where the class is already complete.
CALENDAR_TEST_MAIN(TestSignIn)
#include "tst_signin.moc"
