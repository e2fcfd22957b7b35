/*
 * Checks how preferences are read with defaults, written as text, announced and removed, and how
 * writing behaves while another connection holds the write lock. Each test function and data row
 * gets its own temporary database and repository from init, so keys can be reused between rows.
 * The read tests plant rows by raw SQL to control the exact stored text, and the write tests look
 * at the table the same way to see what the setters left there. Signal counts add up within a
 * test, so a write inserted in between shifts the later ones.
 */
#include "storage/database.h"
#include "storage/preferencesrepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "support/writelockholder.h"

#include <QSignalSpy>

class PreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void getBool_data();
    void getBool();
    void getInt_data();
    void getInt();
    void setWritesTextAndAnnounces();
    void removeIsQuiet();
    void setKeepsTypeWrittenByOthers();
    void setWithoutWaitingGivesUpUnderALock();

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PreferencesRepository> m_preferences;
};

void PreferencesTest::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    m_preferences = std::make_unique<PreferencesRepository>(m_db->database());
}

void PreferencesTest::cleanup()
{
    // Released before the database it works on.
    m_preferences.reset();
    m_db.reset();
}

// The default counts only when there is no row. Stored text is true for exactly "1" or "true";
// other text is false even with a default of true, as "TRUE" and "yes" show.
void PreferencesTest::getBool_data()
{
    QTest::addColumn<QVariant>("stored");  // invalid: no row
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::newRow("missing, default true") << QVariant() << true << true;
    QTest::newRow("missing, default false") << QVariant() << false << false;
    QTest::newRow("1") << QVariant("1") << false << true;
    QTest::newRow("true") << QVariant("true") << false << true;
    QTest::newRow("TRUE") << QVariant("TRUE") << true << false;
    QTest::newRow("yes") << QVariant("yes") << true << false;
    QTest::newRow("empty") << QVariant("") << true << false;
    QTest::newRow("0") << QVariant("0") << true << false;
}

void PreferencesTest::getBool()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    // An invalid variant means no row at all, which is a different case from a row with empty
    // text.
    if (stored.isValid())
        QVERIFY(m_db->exec("INSERT INTO settings (key, value) VALUES ('ui/flag', ?)", {stored}));
    QCOMPARE(m_preferences->getBool("ui/flag", defaultValue), expected);
}

// Unlike getBool, getInt also falls back to the default when a row exists but its text is no whole
// number: "1.5" gives 99, not 1.
void PreferencesTest::getInt_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QVariant() << 99;
    QTest::newRow("42") << QVariant("42") << 42;
    QTest::newRow("-7") << QVariant("-7") << -7;
    QTest::newRow("fraction") << QVariant("1.5") << 99;
    QTest::newRow("letters") << QVariant("abc") << 99;
    QTest::newRow("empty") << QVariant("") << 99;
}

void PreferencesTest::getInt()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    if (stored.isValid())
        QVERIFY(m_db->exec("INSERT INTO settings (key, value) VALUES ('ui/number', ?)", {stored}));
    QCOMPARE(m_preferences->getInt("ui/number", 99), expected);
}

void PreferencesTest::setWritesTextAndAnnounces()
{
    QSignalSpy changed(m_preferences.get(), &PreferencesRepository::changed);
    // A missing key gives nullopt, or the caller's default when one is passed.
    QCOMPARE(m_preferences->get("ui/theme"), std::nullopt);
    QCOMPARE(m_preferences->get("ui/theme", "light"), QStringLiteral("light"));

    QVERIFY(m_preferences->set("ui/theme", "dark"));
    // The same value again still signals, hence the count of 2; setWithoutWaiting stays silent in
    // that case.
    QVERIFY(m_preferences->set("ui/theme", "dark"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("ui/theme"));
    QCOMPARE(m_preferences->get("ui/theme", "light"), QStringLiteral("dark"));

    m_preferences->setInt("ui/hourHeight", -3);
    m_preferences->setBool("ui/startMinimized", false);
    m_preferences->setBool("ui/closeToTray", true);
    // Read by raw SQL to pin the stored form: numbers as decimal text, false as "0".
    QCOMPARE(m_db->scalar("SELECT value FROM settings WHERE key = 'ui/hourHeight'").toString(), QStringLiteral("-3"));
    QCOMPARE(m_db->scalar("SELECT value FROM settings WHERE key = 'ui/startMinimized'").toString(), QStringLiteral("0"));
    QCOMPARE(m_preferences->getBool("ui/closeToTray", false), true);
    // A key that set creates gets the type "string".
    QCOMPARE(m_db->scalar("SELECT type FROM settings WHERE key = 'ui/theme'").toString(), QStringLiteral("string"));
    // Two from the repeated "dark" and three from setInt and the two setBool calls, which announce
    // as well.
    QCOMPARE(changed.count(), 5);

    // Outside text is bound, never spliced into the statement.
    const QString hostile = QStringLiteral("x'); DROP TABLE settings; --");
    QVERIFY(m_preferences->set(hostile, hostile));
    QCOMPARE(m_preferences->get(hostile), hostile);
}

// Removing a key that has no row succeeds, and remove never signals here: the single announcement
// comes from the set in between.
void PreferencesTest::removeIsQuiet()
{
    QSignalSpy changed(m_preferences.get(), &PreferencesRepository::changed);
    QVERIFY(m_preferences->remove("nothing/here"));
    QVERIFY(m_preferences->set("weather/unit", "c"));
    QVERIFY(m_preferences->remove("weather/unit"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_preferences->get("weather/unit", "f"), QStringLiteral("f"));
}

// On an existing row set replaces the value and leaves the type alone, so "int" survives instead
// of becoming "string".
void PreferencesTest::setKeepsTypeWrittenByOthers()
{
    QVERIFY(m_db->exec("INSERT INTO settings (key, value, type) VALUES ('sync/count', '1', 'int')"));
    QVERIFY(m_preferences->set("sync/count", "2"));
    QCOMPARE(m_db->scalar("SELECT type || ':' || value FROM settings WHERE key = 'sync/count'").toString(),
             QStringLiteral("int:2"));
}

// While another connection holds the write lock, a value already stored needs no write and a
// new one is given up at once; the connection's own busy wait is kept for the writes after it.
void PreferencesTest::setWithoutWaitingGivesUpUnderALock()
{
    // Stored before the lock is taken, so that the first call under it finds its value already
    // there. The spy is created afterwards and does not count this write.
    QVERIFY(m_preferences->set("ui/lastUsedEventCalendarId", "home"));
    QSignalSpy changed(m_preferences.get(), &PreferencesRepository::changed);
    {
        WriteLockHolder other(m_db->path(), 1000);
        QVERIFY(other.isHolding());
        QVERIFY(m_preferences->setWithoutWaiting("ui/lastUsedEventCalendarId", "home"));
        QVERIFY(!m_preferences->setWithoutWaiting("ui/lastUsedEventCalendarId", "work"));
        QCOMPARE(changed.count(), 0);
        // A plain set succeeds although the holder is still in scope, because it waits for the
        // lock; it would fail here if setWithoutWaiting had left the connection without its busy
        // wait.
        QVERIFY(m_preferences->set("ui/lastUsedTaskCalendarId", "chores"));
    }
    // The write given up under the lock left the old value in place.
    QCOMPARE(m_preferences->get("ui/lastUsedEventCalendarId", QString()), QStringLiteral("home"));
    QVERIFY(m_preferences->setWithoutWaiting("ui/lastUsedEventCalendarId", "work"));
    QCOMPARE(m_preferences->get("ui/lastUsedEventCalendarId", QString()), QStringLiteral("work"));
    // One for "chores" and one for the final "work"; neither the unchanged value nor the one given
    // up was announced.
    QCOMPARE(changed.count(), 2);
}

// The moc output must follow the class it describes, since that class is declared in this .cpp.
CALENDAR_TEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
