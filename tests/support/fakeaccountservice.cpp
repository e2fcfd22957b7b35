/*
 * Plays the sign-in page, the account API and the sync API of an account server on a loopback
 * port, with its users, tokens and group held in memory. Requests enter through handle(), where a
 * queued answer wins over the built-in ones; otherwise the path prefix picks the API and userOf()
 * turns the bearer token into a user id. issuePair() makes and registers the tokens, both for the
 * sign-in page and for a refresh. Call listen() before asking for addresses or a config, since
 * these contain the port. SignInBrowser takes the browser's part and delivers the redirect to the
 * application.
 */
#include "support/fakeaccountservice.h"

#include "account/clientconfig.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

using Response = LocalHttpServer::Response;

// Splits the path before decoding it, so an escaped slash stays inside its segment:
// "/users/a%2Fb?x=1" loses its query and gives "users" and "a/b".
QStringList decodedSegments(const QByteArray &target)
{
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    QStringList segments;
    const QList<QByteArray> raw = path.split('/');
    // Starts at 1 because the slash at the front makes the first piece empty.
    for (qsizetype i = 1; i < raw.size(); ++i)
        segments.append(QUrl::fromPercentEncoding(raw.at(i)));
    return segments;
}

Response unauthorized()
{
    return jsonResponse(401, {{"error", "unauthorized"}});
}

} // namespace

LocalHttpServer::Response jsonResponse(int status, const QJsonObject &body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), {{"Content-Type", "application/json"}}};
}

FakeAccountService::FakeAccountService(QObject *parent)
    : QObject(parent)
{
    m_server.setRequestHandler([this](const LocalHttpServer::Request &request) { return handle(request); });
}

bool FakeAccountService::listen()
{
    return m_server.listen();
}

QString FakeAccountService::authBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

QString FakeAccountService::accountApiUrl() const
{
    return authBaseUrl() + QLatin1String(accountApiPath);
}

QUrl FakeAccountService::syncApiUrl() const
{
    return QUrl(authBaseUrl() + QLatin1String(FakeSyncService::apiPath));
}

ClientConfig FakeAccountService::config(const QString &applicationId) const
{
    ClientConfig config;
    config.authBaseUrl = authBaseUrl();
    config.realmSlug = QLatin1String(realm);
    config.accountApiUrl = accountApiUrl();
    config.clientId = QLatin1String(clientId);
    config.applicationId = applicationId;
    config.appDisplayName = QStringLiteral("Velmora Calendar");
    config.appVersion = QStringLiteral("1.2.3");
    return config;
}

// The first user added becomes the one who signs in, unless one was chosen before. Adding the same
// id again replaces the user.
void FakeAccountService::addUser(const User &user)
{
    m_users.insert(user.id, user);
    if (m_signInUser.isEmpty())
        m_signInUser = user.id;
}

void FakeAccountService::setSignInUser(const QString &userId)
{
    m_signInUser = userId;
}

// Builds an unsigned token of the form header.payload. with nothing after the last dot. The
// payload is therefore the second section, which is where userOf() looks for it.
QString FakeAccountService::makeToken(const QJsonObject &payload)
{
    const auto part = [](const QJsonObject &json) {
        return QString::fromLatin1(QJsonDocument(json).toJson(QJsonDocument::Compact).toBase64(
            QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part({{"alg", "none"}, {"typ", "JWT"}}) + u'.' + part(payload) + u'.';
}

QString FakeAccountService::tokenExpiringAt(qint64 exp, const QJsonObject &more)
{
    QJsonObject payload = more;
    // Set last, so it replaces an "exp" that came in with the other claims.
    payload.insert("exp", exp);
    return makeToken(payload);
}

FakeAccountService::TokenPair FakeAccountService::issuePair(const QString &userId)
{
    // The serial goes into both tokens, so two pairs issued to one user in the same second still
    // differ. At serial 7 the user u1 gets "refresh-u1-7".
    ++m_serial;
    // The group id and role are copied in at this moment; a later change of the group does not
    // reach tokens already issued.
    const QJsonObject claims{{"sub", userId},
                             {"jti", QString::number(m_serial)},
                             {"custom", QJsonObject{{"vlm", QJsonObject{{"group_id", group.value("id")},
                                                                        {"role", tokenRole}}}}}};
    TokenPair pair{tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + m_accessLifetime, claims),
                   QStringLiteral("refresh-%1-%2").arg(userId).arg(m_serial)};
    // Registering is what makes the tokens count: userOf() and the refresh look them up here, and
    // an unregistered one belongs to nobody.
    m_accessTokens.insert(pair.accessToken, userId);
    m_refreshTokens.insert(pair.refreshToken, userId);
    return pair;
}

// Returns the address the sign-in page sends the browser to, with a fresh token pair for the
// current sign-in user. A wrong client id, a missing redirect address or another page path gives
// an empty address, and no tokens are issued.
QUrl FakeAccountService::signInRedirect(const QUrl &pageUrl)
{
    const QUrlQuery query(pageUrl);
    const QString redirect = query.queryItemValue("redirect_uri", QUrl::FullyDecoded);
    if (query.queryItemValue("client_id") != QLatin1String(clientId) || redirect.isEmpty()
        || pageUrl.path() != QStringLiteral("/%1/account/login").arg(QLatin1String(realm)))
        return {};
    const TokenPair pair = issuePair(m_signInUser);
    QUrl target(redirect);
    QUrlQuery answer;
    // QUrlQuery expects values that are already percent-encoded, so the tokens are escaped before
    // they are added.
    answer.addQueryItem("access_token", QString::fromLatin1(QUrl::toPercentEncoding(pair.accessToken)));
    answer.addQueryItem("refresh_token", QString::fromLatin1(QUrl::toPercentEncoding(pair.refreshToken)));
    // The state goes back just as it came, and is left out if the page address had none, so a
    // client can match the redirect to its request.
    if (query.hasQueryItem("state"))
        answer.addQueryItem("state", query.queryItemValue("state"));
    // Replaces a query the redirect address already had.
    target.setQuery(answer);
    return target;
}

// Queues a one-time answer for this method and path. Several for the same pair are used up in the
// order they were added, after which the built-in behaviour returns.
void FakeAccountService::answerNext(const QByteArray &method, const QString &path, const Response &response)
{
    m_next[qMakePair(method, path)].append(response);
}

QList<LocalHttpServer::Request> FakeAccountService::requestsTo(const QString &path) const
{
    QList<LocalHttpServer::Request> found;
    for (const LocalHttpServer::Request &request : m_server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// Gives the user behind the bearer token, or an empty string if the header is missing, the token
// is not registered or it has expired. Callers treat the empty string as not signed in.
QString FakeAccountService::userOf(const LocalHttpServer::Request &request) const
{
    const QByteArray header = request.headers.value("authorization");
    if (!header.startsWith("Bearer "))
        return {};
    // Skips the seven characters of "Bearer " including the space.
    const QString token = QString::fromUtf8(header.mid(7));
    const QString userId = m_accessTokens.value(token);
    if (userId.isEmpty())
        return {};
    const QByteArray payload = QByteArray::fromBase64(token.section(u'.', 1, 1).toLatin1(),
                                                      QByteArray::Base64UrlEncoding);
    // The expiry is read from the token itself. A token without one reads as 0 and counts as
    // expired, as does one whose expiry is the current second.
    const qint64 exp = qint64(QJsonDocument::fromJson(payload).object().value("exp").toDouble());
    return exp > QDateTime::currentSecsSinceEpoch() ? userId : QString();
}

// An id without a user gives empty fields rather than an error. The username is the part of the
// email before the @.
QJsonObject FakeAccountService::userJson(const QString &userId) const
{
    const User user = m_users.value(userId);
    return {{"id", user.id},
            {"email", user.email},
            {"display_name", user.displayName},
            {"username", user.email.section(u'@', 0, 0)},
            {"created_at", "2026-01-02T03:04:05Z"}};
}

std::optional<LocalHttpServer::Response> FakeAccountService::handle(const LocalHttpServer::Request &request)
{
    // Looked up before anything else, so a queued answer also replaces token checks and leaves the
    // stored data as it was.
    auto next = m_next.find(qMakePair(request.method, request.path));
    if (next != m_next.end() && !next->isEmpty())
        return next->takeFirst();

    const QStringList segments = decodedSegments(request.target);
    const QString page = QStringLiteral("/%1/account/login").arg(QLatin1String(realm));
    if (request.method == "GET" && request.path == page) {
        // The request target has only path and query, so the base address is put in front to make
        // a full URL that signInRedirect() can check.
        const QUrl redirect = signInRedirect(QUrl(authBaseUrl() + QString::fromLatin1(request.target)));
        if (!redirect.isValid())
            return Response{400, "sign-in refused", {}};
        return Response::redirect(302, redirect.toEncoded());
    }
    // Dropping the first piece, which is empty because of the leading slash, makes the list
    // comparable with the decoded segments: "/x/y" becomes "x" and "y".
    const QStringList authBase = QString::fromLatin1(authApiPath).split(u'/').mid(1);
    const QStringList accountBase = QString::fromLatin1(accountApiPath).split(u'/').mid(1);
    // The handlers get just the segments after the prefix, so their comparisons do not depend on
    // where the API is mounted.
    if (segments.mid(0, authBase.size()) == authBase)
        return handleAuthApi(request, segments.mid(authBase.size()), userOf(request));
    if (segments.mid(0, accountBase.size()) == accountBase)
        return handleAccountApi(request, segments.mid(accountBase.size()), userOf(request));
    const QStringList syncBase = QString::fromLatin1(FakeSyncService::apiPath).split(u'/').mid(1);
    if (segments.mid(0, syncBase.size()) == syncBase)
        return sync.handle(request, segments.mid(syncBase.size()), userOf(request));
    // No built-in answer fits; the server decides what to send.
    return std::nullopt;
}

std::optional<LocalHttpServer::Response> FakeAccountService::handleAuthApi(const LocalHttpServer::Request &request,
                                                                           const QStringList &segments,
                                                                           const QString &userId)
{
    const QByteArray &method = request.method;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Stands before the sign-in check because a client refreshes when its access token has
    // expired, and userId is empty then.
    if (method == "POST" && segments == QStringList{"auth", "token", "refresh"}) {
        const QString refreshToken = body.value("refresh_token").toString();
        // Taking the token out makes it good for one refresh; using it a second time finds no
        // owner and gets a 401.
        const QString owner = m_refreshTokens.take(refreshToken);
        if (owner.isEmpty())
            return jsonResponse(401, {{"error", "invalid_grant"}});
        const TokenPair pair = issuePair(owner);
        return jsonResponse(200, {{"access_token", pair.accessToken}, {"refresh_token", pair.refreshToken}});
    }
    if (userId.isEmpty())
        return unauthorized();
    if (method == "POST" && segments == QStringList{"auth", "logout"}) {
        const QByteArray header = request.headers.value("authorization");
        // A user id was found, so the header is known to start with "Bearer " and the token
        // follows it. Access and refresh token are both forgotten, so neither works after the
        // logout.
        m_accessTokens.remove(QString::fromUtf8(header.mid(7)));
        m_refreshTokens.remove(body.value("refresh_token").toString());
        return Response{204, {}, {}};
    }
    if (segments == QStringList{"users", "me"}) {
        // Changes the name first so that the answer below already shows it. Other methods fall
        // through to the final 404.
        if (method == "PATCH")
            m_users[userId].displayName = body.value("display_name").toString();
        if (method == "GET" || method == "PATCH")
            return jsonResponse(200, userJson(userId));
    }
    if (method == "POST" && segments == QStringList{"users", "me", "password"})
        return body.value("current_password").toString() == u"secret" ? Response{204, {}, {}}
                                                                     : jsonResponse(400, {{"error", "wrong password"}});
    if (method == "GET" && segments == QStringList{"users", "me", "sessions"})
        return jsonResponse(200, {{"sessions", sessions}});
    if (method == "DELETE" && segments.size() == 4 && segments.mid(0, 3) == QStringList{"users", "me", "sessions"}) {
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            if (sessions.at(i).toObject().value("id").toString() == segments.at(3)) {
                // Returns right after the removal, so the shifted indexes are not used again.
                sessions.removeAt(i);
                return Response{204, {}, {}};
            }
        }
        return jsonResponse(404, {{"error", "no such session"}});
    }
    return jsonResponse(404, {{"error", "not found"}});
}

// Answers for the profile, the devices and the group, all of which need a signed-in user. There is
// a single group for the whole service, whoever asks; an empty object means there is none.
std::optional<LocalHttpServer::Response> FakeAccountService::handleAccountApi(const LocalHttpServer::Request &request,
                                                                              const QStringList &segments,
                                                                              const QString &userId)
{
    if (userId.isEmpty())
        return unauthorized();
    const QByteArray &method = request.method;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Removes the first entry whose member has this id from the array it is given, and reports
    // whether there was one. Callers turn false into a 404.
    const auto removeById = [](QJsonArray &array, const char *member, const QString &id) {
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (array.at(i).toObject().value(QLatin1String(member)).toString() == id) {
                array.removeAt(i);
                return true;
            }
        }
        return false;
    };

    if (segments == QStringList{"profile"}) {
        if (method == "DELETE") {
            m_users.remove(userId);
            return Response{204, {}, {}};
        }
        // Every method except DELETE gets the profile, and a request body changes nothing in it.
        QJsonObject profile = userJson(userId);
        profile.insert("language", "en");
        profile.insert("timezone", "UTC");
        profile.insert("status", "active");
        // Without a group the member is left out altogether. The count is taken from the member
        // list, so it follows removals.
        if (!group.isEmpty())
            profile.insert("group", QJsonObject{{"id", group.value("id")}, {"name", group.value("name")},
                                                {"role", "owner"},
                                                {"member_count", group.value("members").toArray().size()}});
        return jsonResponse(200, profile);
    }
    if (method == "GET" && segments == QStringList{"devices"})
        return jsonResponse(200, {{"devices", devices}});
    // The removal happens while the condition is evaluated, so the answer tells whether the device
    // was there.
    if (method == "DELETE" && segments.size() == 2 && segments.at(0) == u"devices")
        return removeById(devices, "id", segments.at(1)) ? Response{204, {}, {}}
                                                         : jsonResponse(404, {{"error", "no such device"}});
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    // Everything below can rely on the first segment being "group".
    if (segments.value(0) != u"group")
        return jsonResponse(404, {{"error", "not found"}});

    if (method == "GET" && segments.size() == 1)
        return group.isEmpty() ? jsonResponse(404, {{"error", "no group"}}) : jsonResponse(200, group);
    if (method == "POST" && segments == QStringList{"group", "invite"}) {
        // Shares the serial with issuePair(), so numbers can skip: if the last token pair had 3,
        // the invitation is "inv-4" with the code "CODE-4".
        ++m_serial;
        QJsonObject invitation{{"id", QStringLiteral("inv-%1").arg(m_serial)},
                               {"invite_code", QStringLiteral("CODE-%1").arg(m_serial)},
                               {"status", "pending"},
                               {"expires_at", "2030-01-01T00:00:00Z"}};
        if (body.contains("email"))
            invitation.insert("invited_email", body.value("email"));
        // Reading the array gives a copy, so the extended list has to be put back into the group.
        // A group without the list starts with an empty one.
        QJsonArray pending = group.value("pending_invitations").toArray();
        pending.append(invitation);
        group.insert("pending_invitations", pending);
        return jsonResponse(201, invitation);
    }
    if (method == "POST" && segments.size() == 3 && segments.at(1) == u"join") {
        if (segments.at(2) != joinCode)
            return jsonResponse(404, {{"error", "unknown code"}});
        // Replaces whatever group there was; the joining user is its one member.
        group = {{"id", "grp-joined"}, {"name", "Joined"}, {"max_seats", 5},
                 {"members", QJsonArray{QJsonObject{{"account_id", userId}, {"role", "member"}}}}};
        return Response{204, {}, {}};
    }
    if (method == "POST" && segments == QStringList{"group", "leave"}) {
        // Leaves an empty object, so the next request for the group gets a 404.
        group = {};
        return Response{204, {}, {}};
    }
    if (method == "DELETE" && segments.size() == 3 && (segments.at(1) == u"members" || segments.at(1) == u"invitations")) {
        // Members and invitations differ just in the list they live in and the name of the id:
        // members are found by "account_id", invitations by "id".
        const bool members = segments.at(1) == u"members";
        QJsonArray list = group.value(members ? "members" : "pending_invitations").toArray();
        // Works on a copy, so on a miss the group stays untouched; on a hit the shortened list is
        // written back below.
        if (!removeById(list, members ? "account_id" : "id", segments.at(2)))
            return jsonResponse(404, {{"error", "not found"}});
        group.insert(members ? "members" : "pending_invitations", list);
        return Response{204, {}, {}};
    }
    return jsonResponse(404, {{"error", "not found"}});
}

// Records the page and delivers the redirect to the application's listener. The request is sent
// from socket signals, so it goes out once the caller is back in the event loop.
void SignInBrowser::open(const QUrl &page)
{
    opened.append(page);
    QUrl redirect = service->signInRedirect(page);
    // Imitates a redirect that arrives without tokens; the state, if there is one, stays in the
    // query.
    if (dropTokens) {
        QUrlQuery query(redirect);
        query.removeAllQueryItems("access_token");
        query.removeAllQueryItems("refresh_token");
        redirect.setQuery(query);
    }
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, socket, [socket, redirect] {
        // A request line takes the path and query alone, so scheme and host are cut off.
        socket->write("GET " + redirect.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                      + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    });
    // The socket deletes itself once the listener closes the connection; until then this object
    // owns it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->connectToHost(QHostAddress::LocalHost, redirect.port());
}
