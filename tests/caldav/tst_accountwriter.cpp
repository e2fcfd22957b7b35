/*
 * Tests how AccountWriter changes, moves and removes a CalDAV account together with what hangs on
 * it: calendars, preferences and passwords. A change carries the account as its caller read it
 * plus a patch, and the writer weighs both against the stored row before it saves or reports a
 * conflict. Database writes show at once, while passwords go through secret writes that run on
 * their own, into a keyring the tests can hold back. init builds everything anew for each test,
 * and cleanup lets held keyring calls finish before it takes the parts down.
 */
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "caldav/accountwriter.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavorigins.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"
#include "support/slowkeyring.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QTest>

namespace {

// The writer's keyring and secret() must use the same service id and vault, or a test would look
// in a different place from the one written to.
const QString serviceId = QStringLiteral("app.velmora.test");

// Sets the field named `field` ("name", "server", "user") of `account` to `value`.
void setField(Account &account, const QString &field, const QString &value)
{
    // A name other than these three changes nothing and gives no error, so a typo in a data row
    // shows up only as a failed comparison.
    if (field == u"name")
        account.name = value;
    else if (field == u"server")
        account.serverUrl = value;
    else if (field == u"user")
        account.username = value;
}

// Sets one field and leaves the others unset; an unset field is one the caller does not change, so
// the stored value stays.
void setField(AccountPatch &patch, const QString &field, const QString &value)
{
    if (field == u"name")
        patch.name = value;
    else if (field == u"server")
        patch.serverUrl = value;
    else if (field == u"user")
        patch.username = value;
}

} // namespace

class TestAccountWriter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<PreferencesRepository> preferences;
    // Holds the secrets themselves; store objects come and go over it, so a secret outlives the
    // store that saved it.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    // Shared with each keyring the writer opens, so a test can silence them and let them answer
    // from outside.
    std::shared_ptr<SlowKeyring::Hold> hold;
    std::unique_ptr<AccountWriter> writer;

    Account addAccount()
    {
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Work");
        account.type = AccountKind::CalDav;
        account.serverUrl = QStringLiteral("https://a.test/dav/");
        account.username = QStringLiteral("ann");
        // A minute in the past, so a change made during the test is later than the row it goes
        // over.
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        // A failed insert just warns: QVERIFY returns from the function it stands in, which here
        // is a helper with a return value. The test's own checks then fail.
        if (!accounts->insert(account))
            qWarning("account insert failed");
        return account;
    }

    void addCalendar(const QString &id, const QString &url)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = url;
        calendar.name = id;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!calendars->insert(calendar))
            qWarning("calendar insert failed");
    }

    std::optional<QString> secret(const QString &key) const
    {
        // Reads through a plain in-memory store, not the slow keyring, so a held keyring can't
        // block the check.
        return VelAccount::InMemoryTokenStore(serviceId, vault).load(key);
    }

private slots:
    void init()
    {
        db = std::make_unique<TempDatabase>();
        QVERIFY(db->isValid());
        accounts = std::make_unique<AccountRepository>(db->database());
        calendars = std::make_unique<CalendarRepository>(db->database());
        preferences = std::make_unique<PreferencesRepository>(db->database());
        vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        hold = std::make_shared<SlowKeyring::Hold>();
        AccountWriterParts parts;
        parts.accounts = accounts.get();
        parts.calendars = calendars.get();
        parts.preferences = preferences.get();
        // Picks up vault and hold from the members when it is called, so both are set before the
        // writer exists. Each call gives a new keyring over the same two.
        parts.openCredentialStore = [this] { return std::make_unique<SlowKeyring>(serviceId, vault, hold); };
        writer = std::make_unique<AccountWriter>(parts, nullptr);
    }

    void cleanup()
    {
        // A test that failed halfway may leave the keyring silent. It has to answer before the
        // pending writes are waited for, or that wait would have nothing to end it.
        hold->answer();
        VelAccount::finishSecretWrites();
        // The writer holds raw pointers to the repositories, and these work on the database, so
        // they go in the reverse of the order they were built in.
        writer.reset();
        preferences.reset();
        calendars.reset();
        accounts.reset();
        db.reset();
    }

    // A change made over the account as a caller read it, after another change landed on the
    // stored row (a record from another device, a sync): what the caller changes goes over the
    // stored row; a field both changed to different values, or the address a move starts from,
    // is told back with nothing written, unless the caller chose to overwrite.
    void changeOverAChangeMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("theirField");
        QTest::addColumn<QString>("theirValue");
        QTest::addColumn<QStringList>("mine");  // field, value, field, value...
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QList<AccountField>>("conflicts");
        QTest::addColumn<QStringList>("stored");  // name, server, user afterwards

        const QStringList theirs{"Work", "https://a.test/dav/", "ann2"};
        // The patch names just the name, so their new user survives: the result is Mine with ann2,
        // although the caller still had ann on screen.
        QTest::newRow("name over their user") << "user" << "ann2" << QStringList{"name", "Mine"} << false
                                              << QList<AccountField>{}
                                              << QStringList{"Mine", "https://a.test/dav/", "ann2"};
        QTest::newRow("name on both sides") << "name" << "Theirs" << QStringList{"name", "Mine"} << false
                                            << QList<AccountField>{AccountField::Name}
                                            << QStringList{"Theirs", "https://a.test/dav/", "ann"};
        // Both sides arrived at the same value, so there is nothing to choose between and the
        // change counts as saved.
        QTest::newRow("same name on both sides") << "name" << "Mine" << QStringList{"name", "Mine"} << false
                                                 << QList<AccountField>{}
                                                 << QStringList{"Mine", "https://a.test/dav/", "ann"};
        // With overwrite set, conflicts() lists nothing and the caller's value replaces theirs.
        QTest::newRow("name on both sides, overwritten") << "name" << "Theirs" << QStringList{"name", "Mine"} << true
                                                         << QList<AccountField>{}
                                                         << QStringList{"Mine", "https://a.test/dav/", "ann"};
        // The patch repeats the user as shown, ann, but the stored one is now ann2. For a move
        // that is a conflict, since the address it starts from is no longer the one the caller
        // saw; the new server is not written either.
        QTest::newRow("move from a user changed meanwhile")
            << "user" << "ann2" << QStringList{"server", "https://c.test/", "user", "ann"} << false
            << QList<AccountField>{AccountField::Username} << theirs;
        QTest::newRow("move from a server changed meanwhile")
            << "server" << "https://a.test/other/" << QStringList{"server", "https://c.test/", "user", "ann"} << false
            << QList<AccountField>{AccountField::ServerUrl}
            << QStringList{"Work", "https://a.test/other/", "ann"};
    }

    void changeOverAChangeMadeMeanwhile()
    {
        QFETCH(QString, theirField);
        QFETCH(QString, theirValue);
        QFETCH(QStringList, mine);
        QFETCH(bool, overwrite);
        const Account shown = addAccount();
        Account theirs = shown;
        setField(theirs, theirField, theirValue);
        // Plays the change from elsewhere. It goes through the writer as well, and overwrite makes
        // it land whatever the row holds.
        AccountChange record{shown, {}};
        setField(record.patch, theirField, theirValue);
        record.changeTime = ChangeTime::Recorded;
        record.overwrite = true;
        QCOMPARE(writer->change(record).outcome, AccountWrite::Outcome::Saved);

        // Built on the row from before the other change. That stale copy is how the writer can
        // tell what changed meanwhile; a fresh read here would hide every conflict.
        AccountChange change{shown, {}};
        for (qsizetype i = 0; i + 1 < mine.size(); i += 2)
            setField(change.patch, mine.at(i), mine.at(i + 1));
        change.overwrite = overwrite;
        QFETCH(QList<AccountField>, conflicts);
        // Asked before change(), and must give the same list without writing anything, so a caller
        // can find out first.
        QCOMPARE(writer->conflicts(change), conflicts);
        const AccountWrite write = writer->change(change);
        QCOMPARE(write.outcome, conflicts.isEmpty() ? AccountWrite::Outcome::Saved : AccountWrite::Outcome::Conflict);
        QCOMPARE(write.conflicts, conflicts);
        // Read from the database, not from the returned write, to prove that a conflict left the
        // row alone.
        const Account after = *accounts->getById("acc");
        QTEST((QStringList{after.name, after.serverUrl, after.username}), "stored");
    }

    // A move of a connected account leaves behind the hosts confirmed for the old address, the
    // calendars its password no longer reaches, the home set found there and the yes to plain
    // http; the hosts agreed to for the new address take their place. A change that keeps the
    // address, or an account that never connected, keeps them.
    void moveLeavesWhatBelongsToTheOldAddress()
    {
        Account account = addAccount();
        account.calendarHomeSet = QStringLiteral("https://b.test/ann/");
        QVERIFY(accounts->update(account));
        // The account now spans two hosts: its own server a.test and the confirmed b.test, with
        // one calendar on each.
        CalDavOrigins::confirm(preferences.get(), account.id, {QUrl("https://b.test/ann/")});
        preferences->setBool(CalDavOrigins::plainHttpKey(account.id), true);
        addCalendar(QStringLiteral("on-a"), QStringLiteral("https://a.test/dav/work/"));
        addCalendar(QStringLiteral("on-b"), QStringLiteral("https://b.test/ann/home/"));

        AccountChange rename{account, {}};
        rename.patch.name = QStringLiteral("Renamed");
        AccountWrite write = writer->change(rename);
        QVERIFY(!write.moved);
        // Two origins: the server's own, which needs no confirming, and the confirmed b.test.
        QCOMPARE(CalDavOrigins::ofAccount(preferences.get(), write.account).size(), 2);
        QCOMPARE(calendars->getForAccount(account.id).size(), 2);
        QVERIFY(preferences->getBool(CalDavOrigins::plainHttpKey(account.id), false));

        // Starts from the account the rename gave back, so the move is measured against the
        // current row.
        AccountChange move{write.account, {}};
        move.patch.serverUrl = QStringLiteral("https://a.test/dav/");
        // The server stays the same; a different user on it is enough to make this a move.
        move.patch.username = QStringLiteral("bob");
        move.confirmedOrigins = {QUrl("https://d.test/bob/")};
        write = writer->change(move);
        QVERIFY(write.moved);
        // Only on-b goes: b.test is not among the hosts agreed to for bob, while on-a lies on the
        // server he still uses.
        QCOMPARE(write.calendarsRemoved, 1);
        const Account moved = *accounts->getById("acc");
        QCOMPARE(moved.calendarHomeSet, QString());
        const QList<QUrl> origins = CalDavOrigins::ofAccount(preferences.get(), moved);
        QVERIFY(CalDavClient::isOnOrigins(origins, QUrl("https://d.test/bob/")));
        QVERIFY(!CalDavClient::isOnOrigins(origins, QUrl("https://b.test/ann/")));
        QVERIFY(calendars->getById(QStringLiteral("on-a")));
        QVERIFY(!calendars->getById(QStringLiteral("on-b")));
        // Same server origin: the yes to plain http stays.
        QVERIFY(preferences->getBool(CalDavOrigins::plainHttpKey(account.id), false));

        // One that waits for its first yes has no address of its own yet: nothing goes.
        AccountChange waiting{moved, {}};
        waiting.patch.state = AccountState::ConfirmConnection;
        QVERIFY(writer->change(waiting).written);
        addCalendar(QStringLiteral("placeholder"), QStringLiteral("https://e.test/x/"));
        // Read again so the change starts from the waiting state just written.
        AccountChange record{*accounts->getById("acc"), {}};
        record.patch.serverUrl = QStringLiteral("https://f.test/");
        record.changeTime = ChangeTime::Recorded;
        write = writer->change(record);
        // The server changes from a.test to f.test, yet this is no move, and the calendar stays
        // although e.test matches neither.
        QVERIFY(!write.moved);
        QVERIFY(calendars->getById(QStringLiteral("placeholder")));
    }

    // The account is removed while its password, and the password of a held move, are on
    // their way into a keyring that does not answer yet: the removal waits behind them, so
    // once the keyring answers neither is left, and the account's other traces went at once.
    void removalTakesBackPasswordsBeingWritten()
    {
        const Account account = addAccount();
        CalDavOrigins::confirm(preferences.get(), account.id, {QUrl("https://b.test/")});
        preferences->setBool(CalDavOrigins::plainHttpKey(account.id), true);
        preferences->set(AccountWriter::heldMoveKey(account.id), QStringLiteral("{}"));
        // Set before the passwords are handed over, so neither can reach the vault until the
        // keyring answers.
        hold->silent = true;
        std::optional<VelAccount::TokenStore::SaveFailure> stored;
        writer->storePassword(this, account, QStringLiteral("pw"),
                              [&stored](VelAccount::TokenStore::SaveFailure failure) { stored = failure; });
        writer->holdMovePassword(account, QStringLiteral("pw-held"));
        // Waits until a write really is stuck in the keyring; removing earlier could miss the case
        // where a write has already begun.
        QTRY_VERIFY(hold->holdsACall());

        QSignalSpy removed(writer.get(), &AccountWriter::accountRemoved);
        // Returns while the keyring is still silent, so the row and the three preferences below
        // must be gone without waiting for it.
        QVERIFY(writer->remove(account.id));
        QCOMPARE(removed.size(), 1);
        QVERIFY(!accounts->getById(account.id));
        QVERIFY(!preferences->get(CalDavOrigins::confirmedKey(account.id)));
        QVERIFY(!preferences->get(CalDavOrigins::plainHttpKey(account.id)));
        QVERIFY(!preferences->get(AccountWriter::heldMoveKey(account.id)));

        hold->answer();
        QTRY_VERIFY(!VelAccount::secretWritesRunning());
        // The save itself went through, with no failure reported. That the secret is missing all
        // the same shows the removal ran after it, not in its place.
        QCOMPARE(stored, std::optional(VelAccount::TokenStore::SaveFailure::None));
        QCOMPARE(secret(AccountWriter::passwordKey(account.id)), std::nullopt);
        QCOMPARE(secret(AccountWriter::heldPasswordKey(account.id)), std::nullopt);
        // A change for the removed account writes nothing.
        AccountChange late{account, {}};
        late.patch.name = QStringLiteral("Late");
        // The caller still holds a copy of the account, but the stored row decides: with none
        // left, the change reports Removed and does not bring the account back.
        QCOMPARE(writer->change(late).outcome, AccountWrite::Outcome::Removed);
    }
};

CALENDAR_TEST_MAIN(TestAccountWriter)
#include "tst_accountwriter.moc"
