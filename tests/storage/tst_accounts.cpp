#include "storage/accountrepository.h"
#include "storage/database.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

Account makeAccount(const QString &id, AccountKind type, const QString &username, const QString &serverUrl,
                    const QDateTime &createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC))
{
    Account account;
    account.id = id;
    account.name = id;
    account.type = type;
    account.username = username;
    account.serverUrl = serverUrl;
    account.createdAt = createdAt;
    account.updatedAt = createdAt;
    return account;
}

QStringList idsOf(const QList<Account> &accounts)
{
    QStringList ids;
    for (const Account &account : accounts)
        ids << account.id;
    return ids;
}

} // namespace

class AccountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTripsEveryField();
    void unknownTypeIsKept();
    void stateSharesTheErrorColumn_data();
    void stateSharesTheErrorColumn();
    void insertWithoutTimesTakesNow();
    void listsInUserOrder();
    void reorderNumbersAndSkipsUnknownIds();
    void reorderIsAtomic();
    void getByIdentity_data();
    void getByIdentity();
    void tombstonesAreHiddenFromLookups();
    void removeCascadesAndReapDropsTombstone();
    void removeIsAtomic();
    void mergeKeepsOldestAndMovesCalendars();
    void mergeLeavesOthersAlone();
    void mergeIsAtomic();

private:
    void addCalendar(const QString &id, const QString &accountId, const QString &url);
    void addEventWithChildren(const QString &id, const QString &calendarId);
    int count(const QString &table);

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AccountRepository> m_accounts;
};

void AccountsTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    m_accounts = std::make_unique<AccountRepository>(m_db->database());
}

void AccountsTest::cleanup()
{
    m_accounts.reset();
    m_db.reset();
}

void AccountsTest::addCalendar(const QString &id, const QString &accountId, const QString &url)
{
    QVERIFY(m_db->exec("INSERT INTO calendars (id, account_id, url, name) VALUES (?, ?, ?, ?)", {id, accountId, url, id}));
}

void AccountsTest::addEventWithChildren(const QString &id, const QString &calendarId)
{
    QVERIFY(m_db->exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) "
                       "VALUES (?, ?, ?, 'T', '2026-01-01T10:00:00Z', '')", {id, calendarId, id}));
    QVERIFY(m_db->exec("INSERT INTO attendees (id, event_id, email) VALUES (?, ?, 'a@b')", {id + "-att", id}));
    QVERIFY(m_db->exec("INSERT INTO attachments (id, event_id, filename) VALUES (?, ?, 'f')", {id + "-file", id}));
    QVERIFY(m_db->exec("INSERT INTO reminders (id, event_id, minutes_before) VALUES (?, ?, 5)", {id + "-rem", id}));
    QVERIFY(m_db->exec("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) VALUES (?, ?, ?, 'T', '')",
                       {id + "-task", calendarId, id + "-task"}));
    QVERIFY(m_db->exec("INSERT INTO task_reminders (id, task_id, minutes_before) VALUES (?, ?, 5)",
                       {id + "-trem", id + "-task"}));
}

int AccountsTest::count(const QString &table)
{
    return m_db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

void AccountsTest::roundTripsEveryField()
{
    Account account = makeAccount("a1", AccountKind::CalDav, "me", "https://dav.example.com/");
    account.name = QStringLiteral("Work's \"server\"");
    account.calendarHomeSet = QStringLiteral("https://dav.example.com/home/");
    account.principalUrl = QStringLiteral("https://dav.example.com/p/");
    account.syncIntervalMinutes = 30;
    account.lastSyncTime = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    account.lastSyncError = QStringLiteral("timeout");
    account.enabled = false;
    account.color = QStringLiteral("#123456");
    account.excludeFromSync = true;
    account.trustedCertSha256 = QStringLiteral("ab:cd");
    account.pendingCertSha256 = QStringLiteral("ef");
    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QVERIFY(m_accounts->insert(account));
    QCOMPARE(changed.count(), 1);

    const std::optional<Account> read = m_accounts->getById("a1");
    QVERIFY(read);
    QCOMPARE(read->name, account.name);
    QCOMPARE(read->type, AccountKind::CalDav);
    QCOMPARE(m_db->scalar("SELECT type FROM accounts WHERE id = 'a1'").toString(), QStringLiteral("caldav"));
    QCOMPARE(read->calendarHomeSet, account.calendarHomeSet);
    QCOMPARE(read->principalUrl, account.principalUrl);
    QCOMPARE(read->syncIntervalMinutes, 30);
    QCOMPARE(read->lastSyncTime, account.lastSyncTime);
    QCOMPARE(read->lastSyncError, account.lastSyncError);
    QCOMPARE(read->enabled, false);
    QCOMPARE(read->color, account.color);
    QCOMPARE(read->excludeFromSync, true);
    QCOMPARE(read->trustedCertSha256, account.trustedCertSha256);
    QCOMPARE(read->pendingCertSha256, account.pendingCertSha256);
    QCOMPARE(read->createdAt, account.createdAt);
    QCOMPARE(read->updatedAt, account.updatedAt);
    QVERIFY(!read->deletedAt);

    Account changedAccount = *read;
    changedAccount.lastSyncTime.reset();
    changedAccount.name = QStringLiteral("Renamed");
    QVERIFY(m_accounts->update(changedAccount));
    const std::optional<Account> updated = m_accounts->getById("a1");
    QVERIFY(updated);
    QCOMPARE(updated->name, QStringLiteral("Renamed"));
    QVERIFY(!updated->lastSyncTime);
    QCOMPARE(updated->createdAt, account.createdAt);
    QVERIFY(updated->updatedAt > account.updatedAt);
    QCOMPARE(m_db->scalar("SELECT last_sync_time IS NULL FROM accounts").toInt(), 1);
}

// A type written by another version reads as unknown and is written back as it was.
void AccountsTest::unknownTypeIsKept()
{
    QVERIFY(m_accounts->insert(makeAccount("a1", AccountKind::CalDav, "me", "https://dav.example.com/")));
    QVERIFY(m_db->exec("UPDATE accounts SET type = 'exchange' WHERE id = 'a1'"));
    std::optional<Account> read = m_accounts->getById("a1");
    QVERIFY(read);
    QCOMPARE(read->type, AccountKind::Unknown);
    read->name = QStringLiteral("Renamed");
    QVERIFY(m_accounts->update(*read));
    QCOMPARE(m_db->scalar("SELECT type FROM accounts WHERE id = 'a1'").toString(), QStringLiteral("exchange"));
    QCOMPARE(m_accounts->getById("a1")->name, QStringLiteral("Renamed"));
}

// A state is stored as its English text in the column of the last sync's failure message, as
// earlier versions and other devices wrote it; any other text stays a failure message.
void AccountsTest::stateSharesTheErrorColumn_data()
{
    QTest::addColumn<AccountState>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("password missing") << AccountState::PasswordMissing << "" << "Password missing";
    QTest::newRow("sign in required") << AccountState::SignInRequired << "" << "Sign in required";
    QTest::newRow("confirm connection") << AccountState::ConfirmConnection << "" << "Confirm connection";
    QTest::newRow("removed on another device")
        << AccountState::RemovedOnOtherDevice << "" << "Removed on another device";
    QTest::newRow("failure message") << AccountState::None << "Server refused (HTTP 403)" << "Server refused (HTTP 403)";
    QTest::newRow("state text in other letter case") << AccountState::None << "password missing" << "password missing";
    QTest::newRow("nothing") << AccountState::None << "" << "";
}

void AccountsTest::stateSharesTheErrorColumn()
{
    QFETCH(AccountState, state);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Account account = makeAccount("a1", AccountKind::CalDav, "me", "https://dav.example.com/");
    account.state = state;
    account.lastSyncError = message;
    QVERIFY(m_accounts->insert(account));
    QCOMPARE(m_db->scalar("SELECT last_sync_error FROM accounts").toString(), stored);
    std::optional<Account> read = m_accounts->getById("a1");
    QVERIFY(read);
    QCOMPARE(read->state, state);
    QCOMPARE(read->lastSyncError, message);

    QVERIFY(m_db->exec("UPDATE accounts SET last_sync_error = 'Timed out'"));
    read->name = QStringLiteral("Renamed");
    QVERIFY(m_accounts->update(*read));
    QCOMPARE(m_db->scalar("SELECT last_sync_error FROM accounts").toString(), stored);
}

void AccountsTest::insertWithoutTimesTakesNow()
{
    Account account = makeAccount("a1", AccountKind::CalDav, "me", "https://x/");
    account.createdAt = QDateTime();
    account.updatedAt = QDateTime();
    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(m_accounts->insert(account));
    QCOMPARE(changed.count(), 1);
    const std::optional<Account> stored = m_accounts->getById("a1");
    QVERIFY(stored);
    QVERIFY(stored->createdAt >= before && stored->createdAt <= QDateTime::currentDateTimeUtc());
    QVERIFY(stored->updatedAt >= before);
}

void AccountsTest::listsInUserOrder()
{
    for (const char *id : {"b", "a", "C", "new"})
        QVERIFY(m_accounts->insert(makeAccount(id, AccountKind::CalDav, "", "")));
    QVERIFY(m_db->exec("UPDATE accounts SET sort_order = 10 WHERE id IN ('b', 'a', 'C')"));
    // A new account (0) comes first; equal orders by name in byte order (upper case first).
    QCOMPARE(idsOf(m_accounts->getAll()), QStringList({"new", "C", "a", "b"}));
}

void AccountsTest::reorderNumbersAndSkipsUnknownIds()
{
    QVERIFY(m_accounts->insert(makeAccount("A", AccountKind::CalDav, "", "")));
    QVERIFY(m_accounts->insert(makeAccount("B", AccountKind::CalDav, "", "")));
    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QVERIFY(m_accounts->reorder({}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_accounts->reorder({"A", "missing", "B"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_db->scalar("SELECT group_concat(id || '=' || sort_order) FROM (SELECT * FROM accounts ORDER BY id)").toString(),
             QStringLiteral("A=10,B=30"));
}

void AccountsTest::reorderIsAtomic()
{
    QVERIFY(m_accounts->insert(makeAccount("A", AccountKind::CalDav, "", "")));
    QVERIFY(m_accounts->insert(makeAccount("B", AccountKind::CalDav, "", "")));
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON accounts WHEN NEW.id = 'B' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QVERIFY(!m_accounts->reorder({"A", "B"}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_db->scalar("SELECT sort_order FROM accounts WHERE id = 'A'").toInt(), 0);
}

void AccountsTest::getByIdentity_data()
{
    QTest::addColumn<QString>("storedServer");
    QTest::addColumn<QString>("storedHomeSet");
    QTest::addColumn<QString>("queryServer");
    QTest::addColumn<QString>("queryHomeSet");
    QTest::addColumn<bool>("found");
    QTest::newRow("host case, slash and default port")
        << "https://DAV.Example.com:443/dav/" << "" << "https://dav.example.com/dav" << "" << true;
    QTest::newRow("http default port") << "http://example.com:80/x" << "" << "http://example.com/x/" << "" << true;
    QTest::newRow("other port, same host by step 4") << "https://example.com:8443/x" << "" << "https://example.com/y" << "" << true;
    QTest::newRow("same host, other paths") << "https://example.com/a" << "" << "https://example.com/b" << "" << true;
    QTest::newRow("other host") << "https://a.example.com/" << "" << "https://b.example.com/" << "" << false;
    QTest::newRow("no scheme, same text") << "example.com/dav/" << "" << "example.com/dav" << "" << true;
    QTest::newRow("no scheme, other path") << "example.com/a" << "" << "example.com/b" << "" << false;
    QTest::newRow("home set decides") << "" << "https://h.example.com/home/" << "" << "https://H.example.com/home" << true;
    QTest::newRow("path case differs") << "" << "https://h.example.com/Home" << "" << "https://h.example.com/home" << false;
}

void AccountsTest::getByIdentity()
{
    QFETCH(QString, storedServer);
    QFETCH(QString, storedHomeSet);
    QFETCH(QString, queryServer);
    QFETCH(QString, queryHomeSet);
    QFETCH(bool, found);
    Account account = makeAccount("a1", AccountKind::CalDav, "me", storedServer);
    account.calendarHomeSet = storedHomeSet;
    QVERIFY(m_accounts->insert(account));
    QCOMPARE(m_accounts->getByIdentity(AccountKind::CalDav, "me", queryServer, queryHomeSet, QString()).has_value(), found);
    QVERIFY(!m_accounts->getByIdentity(AccountKind::ICloud, "me", queryServer, queryHomeSet, QString()));
}

void AccountsTest::tombstonesAreHiddenFromLookups()
{
    QVERIFY(m_accounts->insert(makeAccount("a1", AccountKind::CalDav, "me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("blank", AccountKind::CalDav, "", "https://x.example.com/")));
    QVERIFY(!m_accounts->getByIdentity(AccountKind::CalDav, "", "https://x.example.com/", "", ""));
    QVERIFY(m_accounts->remove("a1"));
    QVERIFY(!m_accounts->getById("a1"));
    QVERIFY(!m_accounts->getByIdentity(AccountKind::CalDav, "me", "https://x.example.com/", "", ""));
    QCOMPARE(idsOf(m_accounts->getAll()), QStringList({"blank"}));
    QCOMPARE(idsOf(m_accounts->getAllIncludingDeleted()), QStringList({"a1", "blank"}));

    // An update of a tombstone changes it but keeps it a tombstone.
    Account tombstone = m_accounts->getAllIncludingDeleted().first();
    QVERIFY(tombstone.deletedAt);
    tombstone.name = QStringLiteral("Still gone");
    QVERIFY(m_accounts->update(tombstone));
    QCOMPARE(m_accounts->getAllIncludingDeleted().first().name, QStringLiteral("Still gone"));
    QVERIFY(m_accounts->getAllIncludingDeleted().first().deletedAt);
}

void AccountsTest::removeCascadesAndReapDropsTombstone()
{
    QVERIFY(m_accounts->insert(makeAccount("gone", AccountKind::CalDav, "me", "https://x/")));
    QVERIFY(m_accounts->insert(makeAccount("kept", AccountKind::CalDav, "you", "https://y/")));
    addCalendar("c1", "gone", "https://x/c1");
    addCalendar("c2", "gone", "https://x/c2");
    addCalendar("c3", "kept", "https://y/c3");
    QVERIFY(m_db->exec("UPDATE calendars SET deleted_at = '2026-01-01T00:00:00Z' WHERE id = 'c2'"));
    addEventWithChildren("e1", "c1");
    addEventWithChildren("e2", "c2");
    addEventWithChildren("e3", "c3");

    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QVERIFY(m_accounts->remove("gone"));
    QCOMPARE(changed.count(), 1);
    for (const char *table : {"calendars", "events", "attendees", "attachments", "reminders", "tasks", "task_reminders"})
        QCOMPARE(count(QLatin1String(table)), 1);
    QCOMPARE(m_db->scalar("SELECT deleted_at = updated_at FROM accounts WHERE id = 'gone'").toInt(), 1);

    QVERIFY(m_accounts->reapTombstone("kept"));
    QVERIFY(m_accounts->reapTombstone("gone"));
    QCOMPARE(idsOf(m_accounts->getAllIncludingDeleted()), QStringList({"kept"}));
    QCOMPARE(changed.count(), 1);
}

void AccountsTest::removeIsAtomic()
{
    QVERIFY(m_accounts->insert(makeAccount("acc", AccountKind::CalDav, "me", "https://x/")));
    addCalendar("c1", "acc", "https://x/c1");
    addEventWithChildren("e1", "c1");
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON tasks BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AccountRepository::cascadeDeleteCalendars failed:"));
    QVERIFY(!m_accounts->remove("acc"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_accounts->getById("acc"));
    for (const char *table : {"calendars", "events", "attendees", "attachments", "reminders", "tasks", "task_reminders"})
        QCOMPARE(count(QLatin1String(table)), 1);
}

void AccountsTest::mergeKeepsOldestAndMovesCalendars()
{
    const QDateTime older(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime newer(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(m_accounts->insert(makeAccount("newer", AccountKind::CalDav, "me", "https://dav.example.com/x", newer)));
    QVERIFY(m_accounts->insert(makeAccount("older", AccountKind::CalDav, "me", "https://DAV.example.com/y", older)));
    addCalendar("old-home", "older", "https://dav.example.com/cal/home/");
    addCalendar("dup-home", "newer", "https://dav.example.com/cal/home");
    addCalendar("new-work", "newer", "https://dav.example.com/cal/office/");
    addCalendar("new-work-again", "newer", "https://dav.example.com/cal/office");
    addEventWithChildren("e-dup", "dup-home");
    addEventWithChildren("e-work", "new-work");

    QSignalSpy changed(m_accounts.get(), &AccountRepository::accountsChanged);
    QCOMPARE(m_accounts->mergeDuplicateAccounts(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(idsOf(m_accounts->getAll()), QStringList({"older"}));
    QCOMPARE(m_db->scalar("SELECT group_concat(id) FROM (SELECT id FROM calendars WHERE account_id = 'older' ORDER BY id)").toString(),
             QStringLiteral("new-work,old-home"));
    QCOMPARE(m_db->scalar("SELECT group_concat(id) FROM events").toString(), QStringLiteral("e-work"));
    QCOMPARE(count("tasks"), 1);
    QCOMPARE(count("calendars"), 2);
    QCOMPARE(m_accounts->mergeDuplicateAccounts(), 0);
}

void AccountsTest::mergeLeavesOthersAlone()
{
    QVERIFY(m_accounts->insert(makeAccount("dav", AccountKind::CalDav, "me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("cloud", AccountKind::ICloud, "me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("caps", AccountKind::CalDav, "Me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("g1", AccountKind::Google, "me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("g2", AccountKind::Google, "me", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("w1", AccountKind::Webcal, "", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("w2", AccountKind::CalDav, "", "https://x.example.com/")));
    QVERIFY(m_accounts->insert(makeAccount("dead", AccountKind::CalDav, "me", "https://x.example.com/")));
    QVERIFY(m_db->exec("UPDATE accounts SET deleted_at = '2020-01-01T00:00:00Z', created_at = '2000-01-01T00:00:00Z' WHERE id = 'dead'"));
    QCOMPARE(m_accounts->mergeDuplicateAccounts(), 0);
    QCOMPARE(m_accounts->getAll().size(), 7);
}

void AccountsTest::mergeIsAtomic()
{
    QVERIFY(m_accounts->insert(makeAccount("older", AccountKind::CalDav, "me", "https://x/", QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC))));
    QVERIFY(m_accounts->insert(makeAccount("newer", AccountKind::CalDav, "me", "https://x/", QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC))));
    addCalendar("keep", "older", "https://x/home");
    addCalendar("move", "newer", "https://x/other");
    addCalendar("dup", "newer", "https://x/home");
    addEventWithChildren("e-dup", "dup");
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON events BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CalendarRepository::deleteDeep failed:"));
    QCOMPARE(m_accounts->mergeDuplicateAccounts(), 0);
    QCOMPARE(idsOf(m_accounts->getAll()), QStringList({"newer", "older"}));
    QCOMPARE(m_db->scalar("SELECT account_id FROM calendars WHERE id = 'move'").toString(), QStringLiteral("newer"));
    QCOMPARE(count("attendees"), 1);
}

CALENDAR_TEST_MAIN(AccountsTest)
#include "tst_accounts.moc"
