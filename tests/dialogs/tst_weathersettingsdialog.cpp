/*
 * Drives the weather settings dialog against a local HTTP server and a real preferences store. The
 * tests put their starting values into the preferences, build the dialog through openDialog(),
 * which points its geocoding client at the server, press OK and read the result back with pref().
 * The server has to listen before its URL is handed out, so it starts once in initTestCase(),
 * while init() clears the weather keys and canned replies between tests. Search replies arrive
 * asynchronously, so the tests wait for the list to fill before they look at it.
 */
#include "app/appstate.h"
#include "dialogs/weathersettingsdialog.h"
#include "storage/preferencesrepository.h"
#include "support/localhttpserver.h"
#include "support/testmain.h"
#include "weather/geocodingclient.h"
#include "weather/weatherservice.h"
#include "../app/statefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString searchPath = QStringLiteral("/v1/search");
// Both places share one name, so only region and country tell them apart. The second has eight
// decimals in its coordinates, which makes the rounding on save visible.
const QByteArray twoPlaces = R"({"results":[
    {"name":"Berlin","admin1":"Land Berlin","country_code":"DE","latitude":52.52437,"longitude":13.41053},
    {"name":"Berlin","admin1":"New Hampshire","country_code":"US","latitude":44.46867372,"longitude":-71.18507911}]})";

} // namespace

class TestWeatherSettingsDialog : public QObject
{
    Q_OBJECT

    StateFixture fixture;
    AppState *state = nullptr;
    LocalHttpServer server;

    // The dialog reads its settings while it is built, so stored values must be in place before
    // this call. The base URL is changed before a search can start.
    std::unique_ptr<WeatherSettingsDialog> openDialog()
    {
        auto dialog = std::make_unique<WeatherSettingsDialog>(state->preferences, state->weather, nullptr);
        dialog->findChild<Weather::GeocodingClient *>()->setBaseUrl(server.url());
        return dialog;
    }

    // The fallback text tells a key that was not written from one stored with an empty value.
    QString pref(const char *key) const { return state->preferences->get(QString::fromLatin1(key), QStringLiteral("<none>")); }

private slots:
    void initTestCase() { QVERIFY(server.listen()); }

    void init()
    {
        state = fixture.open();
        QVERIFY(fixture.initialized);
        for (const char *key : {"weather/enabled", "weather/location_name", "weather/location_lat",
                                "weather/location_lng", "weather/unit"})
            state->preferences->remove(QString::fromLatin1(key));
        server.clearResponses();
    }

    void cleanupTestCase() { fixture.state.reset(); }

    void opensFromStoredSettings_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("unitIndex");
        QTest::addColumn<QString>("label");
        // A null string means the key is not stored at all. Without a unit the combo stands on
        // index 1, the entry saved as "F"; index 0 is saved as "C".
        QTest::newRow("nothing stored") << QString() << QString() << 1 << "No location set.";
        QTest::newRow("celsius") << "C" << "Paris, Île-de-France, FR" << 0 << "Current location: Paris, Île-de-France, FR";
        // A stored value that is neither unit reads as Celsius, unlike a missing one.
        QTest::newRow("other value is celsius") << "kelvin" << QString() << 0 << "No location set.";
    }

    void opensFromStoredSettings()
    {
        QFETCH(QString, unit);
        QFETCH(QString, name);
        QFETCH(int, unitIndex);
        QFETCH(QString, label);
        // Tests for null, not for empty, because a null column stands for a key left out of the
        // store.
        if (!unit.isNull())
            state->preferences->set(QStringLiteral("weather/unit"), unit);
        if (!name.isNull())
            state->preferences->set(QStringLiteral("weather/location_name"), name);
        auto dialog = openDialog();
        QVERIFY(!dialog->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(dialog->findChild<QComboBox *>()->currentIndex(), unitIndex);
        const auto labels = dialog->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == label; }));
    }

    void searchChooseAndSave()
    {
        server.setResponse(searchPath, 200, twoPlaces);
        // A leftover latitude, which the save below must replace.
        state->preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("1"));
        QVERIFY(state->weather);
        // The weather service has its own base URL, apart from the dialog's geocoding client, and
        // the forecast request at the end goes through it.
        state->weather->setBaseUrl(server.url());

        auto dialog = openDialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *city = dialog->findChild<QLineEdit *>();
        city->setFocus();
        // Leading spaces and the part from the comma on are dropped: the server is asked for
        // "Berlin".
        city->setText(QStringLiteral("  Berlin, Germany"));
        QTest::keyClick(city, Qt::Key_Return);
        QVERIFY(dialog->isVisible()); // Return searched, it did not save
        auto *list = dialog->findChild<QListWidget *>();
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(QUrlQuery(server.requests().last().query).queryItemValue(QStringLiteral("name")), QStringLiteral("Berlin"));
        QCOMPARE(list->currentRow(), 0);
        // The first match is selected by itself; choosing the second proves that the save follows
        // the selection.
        list->setCurrentRow(1);

        dialog->findChild<QCheckBox *>()->setChecked(true);
        dialog->findChild<QComboBox *>()->setCurrentIndex(0);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(pref("weather/enabled"), QStringLiteral("1"));
        QCOMPARE(pref("weather/unit"), QStringLiteral("C"));
        QCOMPARE(pref("weather/location_name"), QStringLiteral("Berlin, New Hampshire, US"));
        // Coordinates are stored with six decimals: 44.46867372 becomes 44.468674 and -71.18507911
        // becomes -71.185079.
        QCOMPARE(pref("weather/location_lat"), QStringLiteral("44.468674"));
        QCOMPARE(pref("weather/location_lng"), QStringLiteral("-71.185079"));

        // The forecast cache was emptied: the next query fetches anew.
        state->weather->forecastFor(QDate::currentDate());
        QTRY_VERIFY(server.requestedPaths().contains(QStringLiteral("/v1/forecast")));
    }

    void failedOrEmptySearchKeepsLocation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("row");
        QTest::newRow("nothing found") << 200 << QByteArray("{}") << "No matches found.";
        QTest::newRow("failed") << 500 << QByteArray("down") << "Search failed: ";
        // Status 0 skips the search, so OK is pressed on a dialog whose location was not touched.
        QTest::newRow("no search") << 0 << QByteArray() << QString();
    }

    void failedOrEmptySearchKeepsLocation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, row);
        state->preferences->set(QStringLiteral("weather/location_name"), QStringLiteral("Home"));
        state->preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("10.5"));
        auto dialog = openDialog();
        auto *list = dialog->findChild<QListWidget *>();
        if (status) {
            server.setResponse(searchPath, status, body);
            // Cutting at this comma would leave an empty name, so the whole text is sent.
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral(",Springfield"));
            auto *search = dialog->findChildren<QPushButton *>().first();
            QCOMPARE(search->text(), QStringLiteral("Search"));
            search->click();
            // The text changes within the click itself, before the reply is in.
            QCOMPARE(search->text(), QStringLiteral("Searching…"));
            QTRY_COMPARE(list->count(), 1);
            QVERIFY(search->isEnabled());
            QVERIFY(list->item(0)->text().startsWith(row));
            QCOMPARE(QUrlQuery(server.requests().last().query).queryItemValue(QStringLiteral("name")),
                     QStringLiteral(",Springfield"));
            // The one row is a message and not a place. Selecting it must not change the stored
            // location.
            list->setCurrentRow(0);
        }
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(pref("weather/location_name"), QStringLiteral("Home"));
        QCOMPARE(pref("weather/location_lat"), QStringLiteral("10.5"));
        // OK writes the switch and the unit even when untouched, here as their defaults.
        QCOMPARE(pref("weather/enabled"), QStringLiteral("0"));
        QCOMPARE(pref("weather/unit"), QStringLiteral("F"));
    }
};

CALENDAR_TEST_MAIN(TestWeatherSettingsDialog)
#include "tst_weathersettingsdialog.moc"
