// Import of discovered CalDAV calendars: the merge rules on a real database, and a run from a
// real CalDAV server (Radicale on loopback) into it.
#include "app/caldavimport.h"
#include "app/appstate.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "cloudsync/calendaridentity.h"
#include "statefixture.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "support/radicaleserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>

namespace {

CalDavParse::DiscoveredCalendar discovered(const QString &href, const QString &name, const QString &color = QString(),
                                           const QStringList &components = {QStringLiteral("VEVENT")})
{
    CalDavParse::DiscoveredCalendar calendar;
    calendar.href = href;
    calendar.displayName = name;
    calendar.color = color;
    calendar.components = components;
    return calendar;
}

// A database with one CalDAV account and its repositories.
struct Store
{
    TempDatabase database;
    AccountRepository accounts{database.database()};
    CalendarRepository calendars{database.database()};
    QString accountId = QStringLiteral("acc-1");

    Store()
    {
        Account account;
        account.id = accountId;
        account.name = QStringLiteral("Dav");
        account.type = AccountKind::CalDav;
        account.serverUrl = QStringLiteral("https://dav.example.org/");
        account.username = QStringLiteral("alice");
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        accounts.insert(account);
    }

    int import(const QList<CalDavParse::DiscoveredCalendar> &list)
    {
        return importDiscoveredCalendars(&calendars, &accounts, accountId, list, canonicalCalendarKey);
    }

    Calendar calendarAt(const QString &url) const
    {
        const QList<Calendar> all = calendars.getForAccount(accountId);
        for (const Calendar &calendar : all) {
            if (calendar.url == url)
                return calendar;
        }
        return Calendar();
    }
};

} // namespace

class TestCalDavImport : public QObject
{
    Q_OBJECT

private slots:
    void newCalendars();
    void existingRows();
    void emptyAccountIdTouchesNothing();
    void manyCalendarsAreOneChange();
    void throughAppState();
    void fromRadicale();
    void newCalendarsTakeAColourOfTheirOwn();
};

void TestCalDavImport::newCalendars()
{
    Store store;
    QVERIFY(store.database.isValid());
    const QString a = QStringLiteral("https://dav.example.org/cal/a/");
    QCOMPARE(store.import({discovered(a, QStringLiteral("A"), QStringLiteral("#aabbcc")),
                           discovered(QStringLiteral("https://dav.example.org/cal/b/"), QStringLiteral("B"), QString(),
                                      {QStringLiteral("VEVENT"), QStringLiteral("VTODO")}),
                           discovered(QStringLiteral("https://dav.example.org/cal/b"), QStringLiteral("B2")),
                           discovered(QStringLiteral("https://dav.example.org/cal/b"), QStringLiteral("B3"))}),
             4);
    const QList<Calendar> rows = store.calendars.getForAccount(store.accountId);
    QCOMPARE(rows.size(), 4); // the same URL with and without "/" are two calendars; a repeat too
    int defaults = 0;
    for (const Calendar &row : rows) {
        defaults += row.isDefault ? 1 : 0;
        QVERIFY(row.syncEnabled);
        QVERIFY(!row.isReadOnly);
        QCOMPARE(row.canonicalKey, canonicalCalendarKey(AccountKind::CalDav, row.url).value());
        QCOMPARE(row.timezone, QStringLiteral("UTC"));
    }
    QCOMPARE(defaults, 1);
    QVERIFY(store.calendarAt(a).isDefault);
    QCOMPARE(store.calendarAt(a).color.toLower(), QStringLiteral("#aabbcc"));
    const Calendar b = store.calendarAt(QStringLiteral("https://dav.example.org/cal/b/"));
    QCOMPARE(b.color.toUpper(), QStringLiteral("#4285F4"));
    QCOMPARE(b.supportedComponents, QStringLiteral("[\"VEVENT\",\"VTODO\"]"));
}

void TestCalDavImport::existingRows()
{
    Store store;
    const QString synced = QStringLiteral("https://dav.example.org/cal/synced/");
    const QString placeholder = QStringLiteral("https://dav.example.org/cal/placeholder/");
    const QString keyless = QStringLiteral("https://dav.example.org/cal/keyless/");
    const QString deleted = QStringLiteral("https://dav.example.org/cal/deleted/");
    QCOMPARE(store.import({discovered(synced, QStringLiteral("Old name"), QStringLiteral("#111111")),
                           discovered(deleted, QStringLiteral("Gone"))}),
             2);
    const QString deletedId = store.calendarAt(deleted).id;
    QVERIFY(store.calendars.softDelete(deletedId));

    const auto addStub = [&store](const QString &url, const QString &key) {
        Calendar stub;
        stub.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        stub.accountId = store.accountId;
        stub.url = url;
        stub.name = QStringLiteral("Announced");
        stub.color = QStringLiteral("#222222");
        stub.isReadOnly = true;
        stub.syncEnabled = false;
        stub.canonicalKey = key;
        stub.createdAt = stub.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(store.calendars.insert(stub));
    };
    addStub(placeholder, QStringLiteral("key-from-elsewhere"));
    addStub(keyless, QString());
    const QString placeholderId = store.calendarAt(placeholder).id;

    CalDavParse::DiscoveredCalendar taken = discovered(placeholder, QStringLiteral("Shared"), QString(),
                                                       {QStringLiteral("VTODO")});
    QCOMPARE(store.import({discovered(synced, QStringLiteral("New name"), QStringLiteral("#333333")), taken,
                           discovered(keyless, QStringLiteral("Keyless")), discovered(deleted, QStringLiteral("Back"))}),
             1);

    QCOMPARE(store.calendarAt(synced).name, QStringLiteral("Old name"));
    QCOMPARE(store.calendarAt(synced).color, QStringLiteral("#111111"));
    const Calendar tookOver = store.calendarAt(placeholder);
    QCOMPARE(tookOver.id, placeholderId);
    QCOMPARE(tookOver.name, QStringLiteral("Shared"));
    QCOMPARE(tookOver.color, QStringLiteral("#222222")); // no colour discovered: kept
    QCOMPARE(tookOver.supportedComponents, QStringLiteral("[\"VTODO\"]"));
    QVERIFY(tookOver.syncEnabled);
    QVERIFY(!tookOver.isReadOnly);
    QCOMPARE(tookOver.canonicalKey, QStringLiteral("key-from-elsewhere"));
    QVERIFY(store.calendarAt(keyless).isReadOnly);
    QCOMPARE(store.calendarAt(keyless).name, QStringLiteral("Announced"));
    QVERIFY(store.calendarAt(deleted).id != deletedId);
    QCOMPARE(store.calendarAt(deleted).name, QStringLiteral("Back"));
}

// A server that lists many calendars: one transaction and one change notice, however many
// there are, and one default among them.
void TestCalDavImport::manyCalendarsAreOneChange()
{
    Store store;
    QList<CalDavParse::DiscoveredCalendar> list;
    for (int i = 0; i < 300; ++i)
        list.append(discovered(QStringLiteral("https://dav.example.org/cal/%1/").arg(i), QStringLiteral("C%1").arg(i)));
    QSignalSpy changed(&store.calendars, &CalendarRepository::calendarsChanged);
    QCOMPARE(store.import(list), 300);
    QCOMPARE(changed.size(), 1);
    const QList<Calendar> rows = store.calendars.getForAccount(store.accountId);
    QCOMPARE(rows.size(), 300);
    QCOMPARE(std::count_if(rows.cbegin(), rows.cend(), [](const Calendar &row) { return row.isDefault; }), 1);
}

void TestCalDavImport::emptyAccountIdTouchesNothing()
{
    Store store;
    QSignalSpy changed(&store.calendars, &CalendarRepository::calendarsChanged);
    QCOMPARE(importDiscoveredCalendars(&store.calendars, &store.accounts, QString(),
                                       {discovered(QStringLiteral("https://x.example/c/"), QStringLiteral("C"))},
                                       canonicalCalendarKey),
             0);
    QCOMPARE(store.calendars.getAll().size(), 0);
    QCOMPARE(changed.size(), 0);
}

void TestCalDavImport::throughAppState()
{
    StateFixture fixture;
    AppState *state = fixture.open();
    QVERIFY(fixture.initialized);
    Account account;
    account.id = QStringLiteral("dav-account");
    account.name = QStringLiteral("Dav");
    account.type = AccountKind::ICloud;
    account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
    QVERIFY(state->accounts->insert(account));
    const QString url = QStringLiteral("https://p01.example.com/123/calendars/home/");
    QCOMPARE(importDiscoveredCalendars(state->calendars, state->accounts, account.id,
                                       {discovered(url, QStringLiteral("Home"))}),
             1);
    const QList<Calendar> rows = state->calendars->getForAccount(account.id);
    QCOMPARE(rows.size(), 1);
    QVERIFY(!rows.first().isDefault); // the local Personal calendar exists already
    QCOMPARE(rows.first().canonicalKey, canonicalCalendarKey(AccountKind::CalDav, url).value());
}

void TestCalDavImport::fromRadicale()
{
    if (!RadicaleServer::isAvailable())
        QSKIP("radicale or openssl is not installed (scripts/setup.sh installs them)");
    RadicaleServer server;
    server.addUser(QStringLiteral("bob"), QStringLiteral("s3cret"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#00AA00FF"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("plain"), QString());
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("todo"), QStringLiteral("To do"), QString(), {QStringLiteral("VTODO")});
    server.useTls();
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    CalDavClient client;
    client.setCredentials(QStringLiteral("bob"), QStringLiteral("s3cret"));
    client.setPinnedFingerprint(server.certificateSha256());
    CalDavDiscovery discovery(&client);
    QSignalSpy completed(&discovery, &CalDavDiscovery::completed);
    QUrl typed = server.baseUrl();
    typed.setUserInfo(QStringLiteral("bob:s3cret"));
    discovery.discover(typed);
    QVERIFY(completed.wait(20000));
    const auto calendars = completed.first().first().value<QList<CalDavParse::DiscoveredCalendar>>();
    QCOMPARE(calendars.size(), 3);

    Store store;
    QCOMPARE(store.import(calendars), 3);
    const QList<Calendar> rows = store.calendars.getForAccount(store.accountId);
    QCOMPARE(rows.size(), 3);
    int defaults = 0;
    for (const Calendar &row : rows) {
        defaults += row.isDefault ? 1 : 0;
        QVERIFY2(!row.url.contains(u"s3cret") && !row.url.contains(u"bob@"), qPrintable(row.url));
        QVERIFY(!row.canonicalKey.isEmpty());
    }
    QCOMPARE(defaults, 1);
    QVERIFY(store.calendarAt(calendars.first().href).isDefault);
    QCOMPARE(store.calendarAt(server.collectionUrl(QStringLiteral("bob"), QStringLiteral("home")).toString()).color.toUpper(),
             QStringLiteral("#00AA00"));
    QCOMPARE(store.calendarAt(server.collectionUrl(QStringLiteral("bob"), QStringLiteral("todo")).toString()).supportedComponents,
             QStringLiteral("[\"VTODO\"]"));
    QCOMPARE(store.import(calendars), 0);
    QCOMPARE(store.calendars.getForAccount(store.accountId).size(), 3);
}

// Beside a visible Personal calendar, Radicale's collections without "calendar-color" each take
// a palette colour that no visible calendar has; a colour the server names is kept, also when it
// is the Personal calendar's.
void TestCalDavImport::newCalendarsTakeAColourOfTheirOwn()
{
    if (!RadicaleServer::isAvailable())
        QSKIP("radicale or openssl is not installed (scripts/setup.sh installs them)");
    RadicaleServer server;
    server.addUser(QStringLiteral("bob"), QStringLiteral("s3cret"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#00AA00FF"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("blue"), QStringLiteral("Blue"), QStringLiteral("#4285F4FF"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("plain"), QStringLiteral("Plain"));
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("todo"), QStringLiteral("To do"), QString(), {QStringLiteral("VTODO")});
    server.addCalendar(QStringLiteral("bob"), QStringLiteral("more"), QString());
    server.useTls();
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    CalDavClient client;
    client.setCredentials(QStringLiteral("bob"), QStringLiteral("s3cret"));
    client.setPinnedFingerprint(server.certificateSha256());
    CalDavDiscovery discovery(&client);
    QSignalSpy completed(&discovery, &CalDavDiscovery::completed);
    QUrl typed = server.baseUrl();
    typed.setUserInfo(QStringLiteral("bob:s3cret"));
    discovery.discover(typed);
    QVERIFY(completed.wait(20000));
    const auto calendars = completed.first().first().value<QList<CalDavParse::DiscoveredCalendar>>();
    QCOMPARE(calendars.size(), 5);

    Store store;
    Account local;
    local.id = QStringLiteral("personal-local-account");
    local.name = QStringLiteral("Local");
    local.type = AccountKind::Velmora;
    QVERIFY(store.accounts.insert(local));
    Calendar personal;
    personal.id = QStringLiteral("personal");
    personal.accountId = local.id;
    personal.url = QStringLiteral("local://calendar/personal");
    personal.name = QStringLiteral("Personal");
    personal.isDefault = true;
    QVERIFY(store.calendars.insert(personal));
    QCOMPARE(store.calendars.getById(personal.id)->color, QStringLiteral("#4285F4"));

    QCOMPARE(store.import(calendars), 5);
    const auto colorOf = [&](const char *collection) {
        return store.calendarAt(server.collectionUrl(QStringLiteral("bob"), QString::fromLatin1(collection)).toString())
            .color.toUpper();
    };
    QCOMPARE(colorOf("home"), QStringLiteral("#00AA00"));
    QCOMPARE(colorOf("blue"), QStringLiteral("#4285F4"));
    const QStringList own{colorOf("plain"), colorOf("todo"), colorOf("more")};
    QSet<QString> seen{QStringLiteral("#4285F4"), QStringLiteral("#00AA00")};
    for (const QString &color : own) {
        QVERIFY2(!seen.contains(color), qPrintable(own.join(u' ')));
        seen.insert(color);
    }
    // A second import adds nothing and recolours nothing.
    QCOMPARE(store.import(calendars), 0);
    QCOMPARE((QStringList{colorOf("plain"), colorOf("todo"), colorOf("more")}), own);
}

CALENDAR_TEST_MAIN(TestCalDavImport)
#include "tst_caldavimport.moc"
