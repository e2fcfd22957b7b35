#include "account/accountrecords.h"
#include "support/fakeaccountservice.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace VelAccount;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class AccountRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void memberReading_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDateTime>("createdAt");
        QTest::addColumn<bool>("isCurrent");

        const QDateTime instant(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
        QTest::newRow("all well") << R"({"id":"s1","created_at":"2026-03-04T05:06:07Z","is_current":true})" << "s1"
                                  << instant << true;
        QTest::newRow("offset honoured") << R"({"id":"s1","created_at":"2026-03-04T07:06:07+02:00"})" << "s1" << instant
                                         << false;
        QTest::newRow("number id, string boolean") << R"({"id":7,"is_current":"true"})" << "" << QDateTime() << false;
        QTest::newRow("unparsable time, null id") << R"({"id":null,"created_at":"yesterday"})" << "" << QDateTime()
                                                  << false;
    }

    void memberReading()
    {
        QFETCH(QString, answer);
        QFETCH(QString, id);
        QFETCH(QDateTime, createdAt);
        QFETCH(bool, isCurrent);
        const Session session = sessionFromJson(QJsonDocument::fromJson(answer.toUtf8()).object());
        QCOMPARE(session.id, id);
        QCOMPARE(session.createdAt.isValid(), createdAt.isValid());
        if (createdAt.isValid())
            QCOMPARE(session.createdAt.toUTC(), createdAt);
        QCOMPARE(session.isCurrent, isCurrent);
        QCOMPARE(userFromJson(QJsonDocument::fromJson(answer.toUtf8()).object()).id, id);
    }

    void integersAreWhole32BitNumbers()
    {
        QCOMPARE(profileGroupFromJson(json(R"({"member_count":3})")).memberCount, 3);
        QCOMPARE(profileGroupFromJson(json(R"({"member_count":3.5})")).memberCount, 0);
        QCOMPARE(groupFromJson(json(R"({"max_seats":"5"})")).maxSeats, 0);
        QCOMPARE(groupFromJson(json(R"({"max_seats":4294967296})")).maxSeats, 0);
        QCOMPARE(groupFromJson(json(R"({"max_seats":-2})")).maxSeats, -2);
    }

    void profileGroupPresence()
    {
        QVERIFY(!profileFromJson(json(R"({"id":"u"})")).group);
        const Profile nullGroup = profileFromJson(json(R"({"id":"u","group":null})"));
        QVERIFY(nullGroup.group);
        QCOMPARE(nullGroup.group->id, QString());
        QCOMPARE(nullGroup.group->memberCount, 0);
        const Profile withGroup = profileFromJson(json(R"({"group":{"id":"g","name":"N","role":"owner","member_count":2}})"));
        QCOMPARE(withGroup.group->name, QString("N"));
        QCOMPARE(withGroup.group->memberCount, 2);
    }

    void listsKeepNonObjectElementsAsEmptyRecords()
    {
        const Group group = groupFromJson(json(
            R"({"id":"g","members":["x",{"account_id":"a1","email":"a@x"}],"pending_invitations":{"id":"not a list"}})"));
        QCOMPARE(group.members.size(), 2);
        QCOMPARE(group.members.at(0).accountId, QString());
        QCOMPARE(group.members.at(1).email, QString("a@x"));
        QVERIFY(group.pendingInvitations.isEmpty());

        const Group empty = groupFromJson({});
        QVERIFY(empty.id.isEmpty() && empty.name.isEmpty() && empty.maxSeats == 0 && empty.members.isEmpty());
    }

    void claimsFromToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("role");
        QTest::newRow("claims") << FakeAccountService::makeToken(
            {{"custom", QJsonObject{{"vlm", QJsonObject{{"group_id", "g1"}, {"role", "owner"}}}}}}) << "g1" << "owner";
        QTest::newRow("no custom") << FakeAccountService::makeToken({{"sub", "u"}}) << "" << "";
        QTest::newRow("vlm not an object") << FakeAccountService::makeToken({{"custom", QJsonObject{{"vlm", 3}}}}) << ""
                                           << "";
        QTest::newRow("not a JWT") << "opaque" << "" << "";
        QTest::newRow("payload not JSON") << "a.bm90IGpzb24.c" << "" << "";
    }

    void claimsFromToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, groupId);
        QFETCH(QString, role);
        const VlmClaims claims = VelAccount::claimsFromToken(token);
        QCOMPARE(claims.groupId, groupId);
        QCOMPARE(claims.role, role);
    }
};

CALENDAR_TEST_MAIN(AccountRecordsTest)
#include "tst_accountrecords.moc"
