#include "storage/preferencesrepository.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "theme/calendarproxystyle.h"
#include "theme/colorschemesource.h"
#include "theme/theme.h"
#include "theme/thememanager.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestThemeManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadAppliesStoredChoicesWithoutWriting();
    void applyInstallsStylePaletteAndSheet();
    void setModeWritesOnlyOnChange();
    void systemModeFollowsThePlatformScheme();
    void accentColorIsStoredAndEmptyRemovesIt_data();
    void accentColorIsStoredAndEmptyRemovesIt();
    void storedFontScaleIsClampedOrDefaulted_data();
    void storedFontScaleIsClampedOrDefaulted();
    void fontScaleRescalesFontsAndStyleSheet();
    void persistedFontScaleIsClamped();

private:
    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<PreferencesRepository> preferences;
    std::unique_ptr<ThemeManager> manager;
    QVariant stored(const QString &key) { return database->scalar("SELECT value FROM settings WHERE key = ?", {key}); }
};

void TestThemeManager::init()
{
    database = std::make_unique<TempDatabase>();
    QVERIFY(database->isValid());
    preferences = std::make_unique<PreferencesRepository>(database->database());
    Theme::setAccentOverride(QString());
    Theme::setFontScale(100);
    ColorSchemeSource::instance()->setDark(false);
    QApplication::setFont(QFont(Theme::uiFontFamily(), Theme::fontBody()));
    manager = std::make_unique<ThemeManager>(preferences.get());
}

void TestThemeManager::cleanup()
{
    manager.reset();
    preferences.reset();
    database.reset();
}

void TestThemeManager::loadAppliesStoredChoicesWithoutWriting()
{
    QVERIFY(database->exec("INSERT INTO settings (key, value) VALUES ('ui/theme', 'dark'), ('ui/accentColor', '#ff0000')"));
    QSignalSpy written(preferences.get(), &PreferencesRepository::changed);
    QSignalSpy modeChanged(manager.get(), &ThemeManager::modeChanged);
    QSignalSpy accentChanged(manager.get(), &ThemeManager::accentChanged);

    manager->loadTheme();
    QCOMPARE(manager->mode(), QString("dark"));
    QVERIFY(Theme::isDark());
    QCOMPARE(Theme::accentOverride(), QString("#ff0000"));
    QVERIFY(qApp->styleSheet().contains("border-color: #ff0000;"));
    QCOMPARE(written.count(), 0);
    QCOMPARE(modeChanged.count(), 0);
    QCOMPARE(accentChanged.count(), 0);
}

void TestThemeManager::applyInstallsStylePaletteAndSheet()
{
    manager->applyTheme("light");
    manager->applyTheme("dark");
    QCOMPARE(qApp->findChildren<CalendarProxyStyle *>().size(), 1); // installed once, owned by the application
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth), 18);

    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Active, QPalette::Window).name(), QString("#14161b"));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base).name(), QString("#1b1e24"));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight).name(), QString("#6ba1f7"));
    // White on the dark accent is 2.6:1; the text on it is picked by contrast.
    QCOMPARE(palette.color(QPalette::Active, QPalette::HighlightedText).name(), QString("#000000"));
    QCOMPARE(palette.color(QPalette::Active, QPalette::ToolTipBase).name(), QString("#e7e9ee"));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text).name(), QString("#5c626d"));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Text).name(), QString("#e7e9ee"));
    QCOMPARE(qApp->styleSheet(), Theme::stylesheet());
    QVERIFY(qApp->styleSheet().contains("background: #14161b;"));

    manager->applyTheme("sepia"); // unknown modes are light
    QVERIFY(!Theme::isDark());
}

void TestThemeManager::setModeWritesOnlyOnChange()
{
    QSignalSpy modeChanged(manager.get(), &ThemeManager::modeChanged);
    QSignalSpy written(preferences.get(), &PreferencesRepository::changed);

    manager->setMode("system");
    QCOMPARE(modeChanged.count(), 0);
    QCOMPARE(written.count(), 0);
    QVERIFY(!stored("ui/theme").isValid());

    manager->setMode("dark");
    QCOMPARE(modeChanged.count(), 1);
    QCOMPARE(modeChanged.at(0).at(0).toString(), QString("dark"));
    QCOMPARE(stored("ui/theme").toString(), QString("dark"));
    QVERIFY(Theme::isDark());

    manager->setMode("dark");
    QCOMPARE(modeChanged.count(), 1);
    QCOMPARE(written.count(), 1);
}

void TestThemeManager::systemModeFollowsThePlatformScheme()
{
    ColorSchemeSource *scheme = ColorSchemeSource::instance();
    scheme->setDark(true);
    manager->loadTheme(); // nothing stored: "system"
    QVERIFY(Theme::isDark());
    QCOMPARE(QApplication::palette().color(QPalette::Window).name(), QString("#14161b"));

    scheme->setDark(false);
    QVERIFY(!Theme::isDark());
    QCOMPARE(QApplication::palette().color(QPalette::Window).name(), QString("#f6f7f9"));

    manager->setMode("dark");
    scheme->setDark(true);
    scheme->setDark(false);
    QVERIFY(Theme::isDark()); // a fixed mode ignores the platform
}

void TestThemeManager::accentColorIsStoredAndEmptyRemovesIt_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("defaultAccent");
    QTest::newRow("light") << "light" << "#4285f4";
    QTest::newRow("dark") << "dark" << "#6ba1f7";
}

void TestThemeManager::accentColorIsStoredAndEmptyRemovesIt()
{
    QFETCH(QString, mode);
    QFETCH(QString, defaultAccent);
    manager->setMode(mode);
    QSignalSpy accentChanged(manager.get(), &ThemeManager::accentChanged);

    manager->setAccentColor("#00aa00");
    QCOMPARE(stored("ui/accentColor").toString(), QString("#00aa00"));
    QCOMPARE(accentChanged.last().at(0).value<QColor>().name(), QString("#00aa00"));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight).name(), QString("#00aa00"));

    manager->setAccentColor("not a colour"); // stored as given, the mode's accent applies
    QCOMPARE(stored("ui/accentColor").toString(), QString("not a colour"));
    QCOMPARE(accentChanged.last().at(0).value<QColor>().name(), defaultAccent);

    manager->setAccentColor("");
    QVERIFY(!stored("ui/accentColor").isValid());
    QCOMPARE(Theme::accentOverride(), QString());
    QCOMPARE(accentChanged.count(), 3);
    QCOMPARE(accentChanged.last().at(0).value<QColor>().name(), defaultAccent);
    QVERIFY(qApp->styleSheet().contains("border-color: " + defaultAccent + ";"));
}

void TestThemeManager::storedFontScaleIsClampedOrDefaulted_data()
{
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<int>("applied");
    QTest::newRow("absent") << QString() << 100;
    QTest::newRow("125") << "125" << 125;
    QTest::newRow("too large") << "250" << 200;
    QTest::newRow("too small") << "10" << 70;
    QTest::newRow("letters") << "abc" << 100;
    QTest::newRow("fraction") << "1.5" << 100;
}

void TestThemeManager::storedFontScaleIsClampedOrDefaulted()
{
    QFETCH(QString, storedText);
    QFETCH(int, applied);
    if (!storedText.isNull())
        QVERIFY(database->exec("INSERT INTO settings (key, value) VALUES ('ui/fontScale', ?)", {storedText}));
    QSignalSpy scaleChanged(manager.get(), &ThemeManager::fontScaleChanged);
    manager->loadFontScale();
    QCOMPARE(manager->fontScale(), applied);
    QCOMPARE(scaleChanged.count(), 1);
    QCOMPARE(stored("ui/fontScale").toString(), storedText); // never corrected on load
}

void TestThemeManager::fontScaleRescalesFontsAndStyleSheet()
{
    manager->loadTheme();
    QWidget window;
    QLabel ownFont("own", &window);
    QFont fourteen = ownFont.font();
    fourteen.setPointSize(14);
    ownFont.setFont(fourteen);
    QLabel pixelFont("pixels", &window);
    QFont pixels = pixelFont.font();
    pixels.setPixelSize(20);
    pixelFont.setFont(pixels);
    QCheckBox plain("plain", &window);

    manager->setFontScale(150, false);
    QCOMPARE(QApplication::font().pointSize(), 16);
    QCOMPARE(ownFont.font().pointSize(), 21);
    QCOMPARE(pixelFont.font().pixelSize(), 20);
    QVERIFY(!plain.testAttribute(Qt::WA_SetFont));
    // The style sheet follows the scale at once, not only after the next theme change.
    QVERIFY(qApp->styleSheet().contains("font-size: 16pt;"));
    QVERIFY(!qApp->styleSheet().contains("font-size: 11pt;"));
    QVERIFY(!stored("ui/fontScale").isValid());

    manager->setMode("dark"); // a new style sheet keeps the scaled fonts
    QCOMPARE(ownFont.font().pointSize(), 21);

    manager->setFontScale(100, false);
    QCOMPARE(QApplication::font().pointSize(), 11);
    QCOMPARE(ownFont.font().pointSize(), 14);
    QVERIFY(qApp->styleSheet().contains("font-size: 11pt;"));
}

void TestThemeManager::persistedFontScaleIsClamped()
{
    manager->setFontScale(60, true);
    QCOMPARE(manager->fontScale(), 70);
    QCOMPARE(stored("ui/fontScale").toString(), QString("70"));
    QCOMPARE(Theme::fontBody(), 7);
}

CALENDAR_TEST_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
