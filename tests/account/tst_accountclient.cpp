#include "account/accountclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "accountfixture.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace VelAccount;

class AccountClientTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeAccountService> m_service;
    std::shared_ptr<InMemoryTokenStore::Vault> m_vault;

    std::unique_ptr<Client> makeClient(ClientConfig config)
    {
        return std::make_unique<Client>(config, nullptr);
    }

    std::unique_ptr<Client> signedInClient()
    {
        auto client = makeClient(m_service->config());
        confirmedSignIn(client->authClient(), m_service->issuePair("u1"));
        return client;
    }

private slots:
    void initTestCase()
    {
        CredentialManagerTokenStore::setFactoryForTesting([this](const QString &serviceId) {
            return std::make_unique<InMemoryTokenStore>(serviceId, m_vault);
        });
    }
    void cleanupTestCase() { CredentialManagerTokenStore::setFactoryForTesting({}); }

    void init()
    {
        m_vault = std::make_shared<InMemoryTokenStore::Vault>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_service->group = {{"id", "g1"}, {"name", "Family"}, {"max_seats", 5},
                            {"members", QJsonArray{QJsonObject{{"account_id", "m/1"}, {"email", "bob@example.org"}}}}};
        m_service->devices = QJsonArray{QJsonObject{{"id", "../profile"}, {"device_name", "Odd"}},
                                        QJsonObject{{"id", "d2"}, {"platform", "linux"}}};
    }

    void clientBuildsItsPartsFromTheConfiguration()
    {
        ClientConfig config = m_service->config();
        config.authBaseUrl += "/"; // stays, giving a double slash
        auto client = makeClient(config);
        QCOMPARE(client->authApi()->baseUrl().toString(), m_service->authBaseUrl() + "//api/v1/realms/velmora");
        QCOMPARE(client->accountApi()->baseUrl().toString(), m_service->accountApiUrl());
        QVERIFY(client->syncApi()->baseUrl().isEmpty());
#ifdef Q_OS_LINUX
        QCOMPARE(platformName({}), QString("linux"));
#endif
        QCOMPARE(platformName("beos"), QString("beos"));

        client->initialize();
        QVERIFY(!client->isAuthenticated());
        Outcome outcome;
        client->tokenManager()->setTokens(FakeAccountService::tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 600),
                                          "r");
        client->accountApi()->get("/devices", outcome.callback());
        QTRY_COMPARE(outcome.calls, 1);
        const auto request = m_service->requestsTo("/account/v1/devices").value(0);
        QCOMPARE(request.headers.value("x-app-id"), QByteArray("app.velmora.test"));
        QCOMPARE(request.headers.value("x-app-version"), QByteArray("1.2.3"));
        QCOMPARE(request.headers.value("x-platform"), QByteArray("linux"));

        config.platform = "windows";
        auto overridden = makeClient(config);
        bool loaded = false;
        overridden->tokenManager()->load([&loaded] { loaded = true; });
        QTRY_VERIFY(loaded);
        Outcome second;
        overridden->accountApi()->get("/devices", second.callback());
        QTRY_COMPARE(second.calls, 1);
        QCOMPARE(m_service->requestsTo("/account/v1/devices").value(1).headers.value("x-platform"), QByteArray("windows"));
    }

    void stateChangesAndClaimsAreRelayed()
    {
        auto client = makeClient(m_service->config());
        QSignalSpy states(client.get(), &Client::authStateChanged);
        QSignalSpy claims(client.get(), &Client::claimsUpdated);
        client->initialize();
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).value<AuthState>(), AuthState::SignedOut);
        QCOMPARE(claims.size(), 0);
        QCOMPARE(client->claims().groupId, QString());

        m_service->group = {{"id", "g-claims"}};
        QVERIFY(confirmedSignIn(client->authClient(), m_service->issuePair("u1")));
        QCOMPARE(states.size(), 2);
        QVERIFY(client->isAuthenticated());
        QCOMPARE(claims.size(), 1);
        QCOMPARE(claims.at(0).at(0).value<VlmClaims>().groupId, QString("g-claims"));
        QCOMPARE(client->claims().role, QString("owner"));

        // A token within 30 s of its expiry gives no claims, even with a refresh token held.
        client->tokenManager()->setTokens(FakeAccountService::tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 20,
                                                                              {{"custom", QJsonObject{{"vlm", QJsonObject{{"group_id", "g"}}}}}}),
                                          "r");
        QCOMPARE(client->claims().groupId, QString());

        client->authClient()->logout();
        QCOMPARE(states.size(), 3);
        QCOMPARE(claims.size(), 1);
    }

    void profileDevicesAndGroup()
    {
        auto client = signedInClient();
        AccountClient *account = client->accountClient();
        std::optional<Profile> profile;
        account->getProfile([&](bool ok, const Profile &p) { profile = ok ? p : Profile(); });
        std::optional<QList<Device>> devices;
        bool devicesOk = false;
        account->getDevices([&](bool ok, const QList<Device> &list) {
            devicesOk = ok;
            devices = list;
        });
        std::optional<Group> group;
        bool groupOk = false;
        account->getGroup([&](bool ok, const Group &g) {
            groupOk = ok;
            group = g;
        });
        QTRY_VERIFY(profile && devices && group);
        QVERIFY(devicesOk && groupOk);
        QCOMPARE(profile->email, QString("ann@example.org"));
        QCOMPARE(profile->group->name, QString("Family"));
        QCOMPARE(devices->size(), 2);
        QCOMPARE(devices->at(1).platform, QString("linux"));
        QCOMPARE(group->members.value(0).accountId, QString("m/1"));

        // Failures and odd answers give empty values.
        m_service->answerNext("GET", "/account/v1/group", jsonResponse(500, {{"id", "x"}}));
        m_service->answerNext("GET", "/account/v1/devices", jsonResponse(200, {{"other", 1}}));
        group.reset();
        devices.reset();
        account->getGroup([&](bool ok, const Group &g) {
            groupOk = ok;
            group = g;
        });
        account->getDevices([&](bool ok, const QList<Device> &list) {
            devicesOk = ok;
            devices = list;
        });
        QTRY_VERIFY(group && devices);
        QVERIFY(!groupOk);
        QVERIFY(group->id.isEmpty() && group->name.isEmpty() && group->maxSeats == 0 && group->members.isEmpty());
        QVERIFY(devicesOk);
        QVERIFY(devices->isEmpty());

        // Without a group the service answers 404: a load that worked, with no group.
        m_service->group = {};
        group.reset();
        account->getGroup([&](bool ok, const Group &g) {
            groupOk = ok;
            group = g;
        });
        QTRY_VERIFY(group);
        QVERIFY(groupOk);
        QVERIFY(group->id.isEmpty());
    }

    // An identifier can never change which resource a request names.
    void identifiersStayInTheirSegment()
    {
        auto client = signedInClient();
        AccountClient *account = client->accountClient();
        QSignalSpy changed(account, &AccountClient::groupChanged);
        QList<bool> answers;
        const auto record = [&](bool ok) { answers.append(ok); };
        account->removeDevice("../profile", record);
        account->removeMember("m/1", record);
        account->revokeInvitation("..", record);
        QTRY_COMPARE(changed.size(), 1);
        QTRY_COMPARE(answers.size(), 3);
        QCOMPARE(answers.count(true), 2); // ".." is refused before it is sent
        QTRY_COMPARE(m_service->devices.size(), 1);
        QCOMPARE(m_service->devices.at(0).toObject().value("id").toString(), QString("d2"));
        QVERIFY(m_service->group.value("members").toArray().isEmpty());
        for (const auto &request : m_service->requests()) {
            QVERIFY2(!request.target.endsWith("/profile"), request.target.constData());
            QVERIFY(!request.target.contains("invitations"));
        }
    }

    void invitationsJoiningAndLeaving()
    {
        auto client = signedInClient();
        AccountClient *account = client->accountClient();
        std::optional<GroupInvitation> code, byMail;
        account->generateInviteCode([&](const GroupInvitation &i) { code = i; });
        QTRY_VERIFY(code);
        account->inviteByEmail("cy@example.org", [&](const GroupInvitation &i) { byMail = i; });
        QTRY_VERIFY(byMail);
        QVERIFY(!code->inviteCode.isEmpty());
        QCOMPARE(byMail->invitedEmail, QString("cy@example.org"));
        const auto posts = m_service->requestsTo("/account/v1/group/invite");
        QCOMPARE(posts.at(0).body, QByteArray());
        QCOMPARE(posts.at(0).headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(posts.at(1).body, QByteArray(R"({"email":"cy@example.org"})"));

        QSignalSpy changed(account, &AccountClient::groupChanged);
        const QString refreshPath = "/api/v1/realms/velmora/auth/token/refresh";
        QList<QString> order;
        connect(account, &AccountClient::groupChanged, this, [&] { order.append("changed"); });
        std::optional<bool> joined;
        account->joinGroup("WRONG", [&](bool ok) { joined = ok; });
        QTRY_VERIFY(joined);
        QVERIFY(!*joined);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(m_service->requestsTo(refreshPath).size(), 0);

        joined.reset();
        account->joinGroup(m_service->joinCode, [&](bool ok) {
            order.append("callback");
            joined = ok;
        });
        QTRY_VERIFY(joined);
        QVERIFY(*joined);
        QCOMPARE(order, (QList<QString>{"changed", "callback"}));
        QTRY_COMPARE(m_service->requestsTo(refreshPath).size(), 1);
        QTRY_COMPARE(client->claims().groupId, QString("grp-joined"));

        m_service->answerNext("POST", "/account/v1/group/leave", jsonResponse(403, {}));
        std::optional<bool> left;
        account->leaveGroup([&](bool ok) { left = ok; });
        QTRY_VERIFY(left);
        QVERIFY(!*left);
        QCOMPARE(changed.size(), 1);
        left.reset();
        account->leaveGroup([&](bool ok) { left = ok; });
        QTRY_VERIFY(left);
        QVERIFY(*left);
        QCOMPARE(changed.size(), 2);
        QTRY_COMPARE(m_service->requestsTo(refreshPath).size(), 2);

        m_service->answerNext("DELETE", "/account/v1/group/members/x", jsonResponse(403, {}));
        std::optional<bool> removed;
        account->removeMember("x", [&](bool ok) { removed = ok; });
        QTRY_VERIFY(removed);
        QVERIFY(!*removed);
        QTest::qWait(50);
        QCOMPARE(changed.size(), 2);
    }

    void deleteAccountLeavesSignInToTheCaller()
    {
        auto client = signedInClient();
        std::optional<bool> deleted;
        client->accountClient()->deleteAccount([&](bool ok) { deleted = ok; });
        QTRY_VERIFY(deleted);
        QVERIFY(*deleted);
        QVERIFY(client->isAuthenticated());
    }
};

CALENDAR_TEST_MAIN(AccountClientTest)
#include "tst_accountclient.moc"
