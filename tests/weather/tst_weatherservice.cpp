/*
 * Runs the forecast service and the place search against local servers, so replies, delays and
 * failures are under the test's control. Before a test, init builds a temporary database,
 * preferences, a plain HTTP server and a service whose base URL and clock are replaced. A typical
 * test stores a place, calls forecastFor to start a fetch, waits for the refreshed or failed
 * signal, then checks the cache and the server's request count. Moving m_now ages the cache or
 * ends a retry pause without waiting in real time, while network timeouts still run on real time.
 */
#include "storage/preferencesrepository.h"
#include "support/localhttpserver.h"
#include "support/scriptedsocketserver.h"
#include "support/streamingserver.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"
#include "weather/geocodingclient.h"
#include "weather/weatherformat.h"
#include "weather/weatherservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Responses are registered and requests counted under these paths, so they have to match what the
// service and the search client append to their base URL.
const QString forecastPath = QStringLiteral("/v1/forecast");
const QString searchPath = QStringLiteral("/v1/search");

// A forecast reply for consecutive days from `first`, with `codes` weather codes.
QByteArray forecastJson(const QDate &first, int days, int codes)
{
    // Day i gets a high of 20 + i and a low of 10 + i, so a test can tell from the values which
    // day it was given: the third day reads 22 and 12.
    QJsonArray times, highs, lows, weatherCodes;
    for (int i = 0; i < days; ++i) {
        times.append(first.addDays(i).toString(Qt::ISODate));
        highs.append(20.0 + i);
        lows.append(10.0 + i);
        // The code array may be shorter than the others when `codes` is below `days`.
        if (i < codes)
            weatherCodes.append(61);
    }
    const QJsonObject daily{{QStringLiteral("time"), times},
                            {QStringLiteral("temperature_2m_max"), highs},
                            {QStringLiteral("temperature_2m_min"), lows},
                            {QStringLiteral("weather_code"), weatherCodes}};
    return QJsonDocument(QJsonObject{{QStringLiteral("daily"), daily}}).toJson(QJsonDocument::Compact);
}

// Some replies below spell this date out as 2026-03-02 in their JSON, so a change here has to be
// made there too.
const QDate firstDay(2026, 3, 2);

// Endless keeps sending large blocks, Dripping sends single bytes often enough to keep the
// transfer timeout from firing, and Silent takes the request without replying. They lead to three
// different ends: the size limit, the deadline and the transfer timeout.
enum class Hostile { Endless, Dripping, Silent };

// Chunked encoding announces no total length, so a client cannot refuse the reply from its header
// and has to count what arrives.
const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";

// Frames one HTTP chunk: the size in hexadecimal, a line break, the data, a line break. 64 * 1024
// bytes are announced as 10000. No chunk of size zero follows, which is what would mark the end of
// the body.
QByteArray chunk(qsizetype size, char fill)
{
    return QByteArray::number(size, 16) + "\r\n" + QByteArray(size, fill) + "\r\n";
}

const QByteArray placesJson = R"({"results":[{"name":"Springfield","latitude":39.8,"longitude":-89.64}]})";

} // namespace

// Lets Hostile be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first use as a column.
Q_DECLARE_METATYPE(Hostile)

class TestWeatherService : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the preferences use the database and the service keeps
    // working with the preferences, so init creates them in this order and cleanup releases them
    // in reverse.
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<PreferencesRepository> m_preferences;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<Weather::Service> m_service;
    // The service reads this as its current time through the clock set in init. Assigning to it is
    // how a test lets an hour or a retry pause go by.
    QDateTime m_now;

    // Stores the switch and a place with more decimals than the service sends, so the request also
    // shows the rounding. Tests that tell places apart by latitude rely on these coordinates.
    void enableWeather()
    {
        m_preferences->setBool(QStringLiteral("weather/enabled"), true);
        m_preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("52.520008"));
        m_preferences->set(QStringLiteral("weather/location_lng"), QStringLiteral("-13.404954"));
    }

    // One forecastFor that starts a fetch, answered by the fake.
    bool fetchOnce()
    {
        // The spy has to exist before the call, or a signal sent early would be missed. The result
        // is false when the fetch fails or takes more than five seconds.
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        m_service->forecastFor(firstDay);
        return refreshed.wait(5000);
    }

private slots:
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        m_preferences = std::make_unique<PreferencesRepository>(m_database->database());
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen());
        // The default answer covers firstDay and the 13 days after it. Tests that need another one
        // register it over this.
        m_server->setResponse(forecastPath, 200, forecastJson(firstDay, 14, 14));
        m_service = std::make_unique<Weather::Service>(m_preferences.get());
        // Set before a test can start a fetch, so requests go to the local server instead of the
        // public service.
        m_service->setBaseUrl(m_server->url());
        m_now = QDateTime(firstDay, QTime(8, 0), Qt::UTC);
        // The lambda captures this and reads m_now when called, so later assignments to m_now take
        // effect without setting the clock again.
        m_service->setClock([this] { return m_now; });
    }

    void cleanup()
    {
        m_service.reset();
        m_server.reset();
        m_preferences.reset();
        m_database.reset();
    }

    // Follows the settings through one service object, with no restart or reload between the
    // steps. While weather is off or has no place, forecastFor returns nothing and sends nothing.
    void settingsAreFollowedAtOnce()
    {
        // With no preference stored, weather is off and the unit is Fahrenheit.
        QVERIFY(!m_service->isEnabled());
        QCOMPARE(m_service->unit(), QStringLiteral("F"));

        m_preferences->setBool(QStringLiteral("weather/enabled"), true);
        QVERIFY(!m_service->isEnabled()); // no place chosen yet
        QVERIFY(!m_service->forecastFor(firstDay));

        m_preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("not a number"));
        // isEnabled goes by a latitude text being stored, not by whether it reads as a number.
        // forecastFor is not called in this state, which the request count of 0 at the end depends
        // on.
        QVERIFY(m_service->isEnabled());
        m_preferences->set(QStringLiteral("weather/unit"), QStringLiteral("C"));
        QCOMPARE(m_service->unit(), QStringLiteral("C"));

        m_preferences->setBool(QStringLiteral("weather/enabled"), false);
        QVERIFY(!m_service->isEnabled());
        QVERIFY(!m_service->forecastFor(firstDay));
        // Runs the event loop briefly, so a request started by mistake would reach the server
        // before the count is read.
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(forecastPath), 0);
    }

    // forecastFor answers from the cache at once and reports new days by signal. Two calls before
    // the first reply must share one request, otherwise drawing several days would send one for
    // each.
    void firstCallFetchesOnceAndLaterCallsReadTheCache()
    {
        enableWeather();
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        QVERIFY(!m_service->forecastFor(firstDay));
        QVERIFY(!m_service->forecastFor(firstDay)); // the fetch is still running
        QVERIFY(refreshed.wait(5000));
        QCOMPARE(m_server->requestCount(forecastPath), 1);

        // The signal carries the dates that were filled in, in the order of the reply.
        const QList<QDate> dates = refreshed.first().value(0).value<QList<QDate>>();
        QCOMPARE(dates.size(), 14);
        QCOMPARE(dates.first(), firstDay);
        const std::optional<DayForecast> third = m_service->forecastFor(firstDay.addDays(2));
        QVERIFY(third);
        QCOMPARE(third->maxC, std::optional<double>(22.0));
        QCOMPARE(third->minC, std::optional<double>(12.0));
        QCOMPARE(third->weatherCode, std::optional<int>(61));
        // The reply covers offsets 0 to 13, so offset 14 has no forecast. A day missing from a
        // fresh cache is no reason to fetch again, as the unchanged count below shows.
        QVERIFY(!m_service->forecastFor(firstDay.addDays(14)));
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(forecastPath), 1);

        const QUrlQuery query(m_server->requests().first().query);
        // Compares lists, so the order of the parameters counts as well. Coordinates are sent with
        // at most four decimals and without trailing zeros: 52.520008 becomes 52.52 and -13.404954
        // becomes -13.405.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{
                     {QStringLiteral("latitude"), QStringLiteral("52.52")},
                     {QStringLiteral("longitude"), QStringLiteral("-13.405")},
                     {QStringLiteral("daily"), QStringLiteral("temperature_2m_max,temperature_2m_min,weather_code")},
                     {QStringLiteral("timezone"), QStringLiteral("auto")},
                     {QStringLiteral("forecast_days"), QStringLiteral("14")}}));
    }

    // The limit is inclusive: at exactly 3600 seconds the cache is still fresh, at 3601 a call
    // starts a new fetch.
    void cacheIsFreshForAnHour()
    {
        enableWeather();
        QVERIFY(fetchOnce());
        // fetchOnce does not move the clock, so this is the time the service recorded for the
        // fetch.
        const QDateTime fetched = m_now;

        m_now = fetched.addSecs(3600);
        QVERIFY(m_service->forecastFor(firstDay));
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(forecastPath), 1);

        m_now = fetched.addSecs(3601);
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        QVERIFY(m_service->forecastFor(firstDay)); // the stale day still answers
        QVERIFY(refreshed.wait(5000));
        QCOMPARE(m_server->requestCount(forecastPath), 2);
    }

    // Clearing also forgets when the last fetch was made. The clock stands still here, so a kept
    // fetch time would count as fresh and hold back the second request.
    void clearCacheFetchesAgain()
    {
        enableWeather();
        QVERIFY(fetchOnce());
        m_service->clearCache();
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        QVERIFY(!m_service->forecastFor(firstDay));
        // A reply on its way when the cache is cleared still fills it.
        m_service->clearCache();
        QVERIFY(refreshed.wait(5000));
        // One request from fetchOnce and one after the first clearing. The second clearing neither
        // ended the running request nor led to another.
        QCOMPARE(m_server->requestCount(forecastPath), 2);
        QVERIFY(m_service->forecastFor(firstDay));
    }

    // The service sends null for days its models do not reach: such a value is missing, never 0
    // (0 °C, 32 °F) or a clear sky, and a day without any value has no forecast.
    void missingValuesStayMissing_data()
    {
        // The values are columns of raw JSON text, so null, a number or a quoted string can be put
        // into the reply as it stands.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QByteArray>("high");
        QTest::addColumn<QByteArray>("low");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("label");  // empty: no forecast for the day
        // The missing high becomes a dash while the low is still converted: 12.3 °C is 54.14 °F,
        // shown as 54.
        QTest::newRow("null high, Fahrenheit") << "F" << QByteArray("null") << QByteArray("12.3") << QByteArray("2")
                                               << QStringLiteral(u"\u26C5 \u2013/54\u00B0");
        QTest::newRow("null low, Celsius") << "C" << QByteArray("25.1") << QByteArray("null") << QByteArray("2")
                                           << QStringLiteral(u"\u26C5 25\u00B0/\u2013");
        // Without a code the label starts with the temperatures, with no glyph and no leading
        // space.
        QTest::newRow("null code") << "C" << QByteArray("25.1") << QByteArray("12") << QByteArray("null")
                                   << QStringLiteral(u"25\u00B0/12\u00B0");
        // With both temperatures missing, the label is the glyph alone, without dashes.
        QTest::newRow("only a code") << "F" << QByteArray("null") << QByteArray("null") << QByteArray("0")
                                     << QStringLiteral(u"\u2600\uFE0F");
        // A quoted value counts as missing even when its text looks like a number, so "61" gives
        // no glyph.
        QTest::newRow("text for a number") << "C" << QByteArray("\"hot\"") << QByteArray("12") << QByteArray("\"61\"")
                                           << QStringLiteral(u"\u2013/12\u00B0");
        QTest::newRow("all null") << "F" << QByteArray("null") << QByteArray("null") << QByteArray("null") << QString();
        // Guards against treating zero as missing. -0.2 rounds to 0 and must be shown without a
        // minus sign.
        QTest::newRow("control: zero is a value") << "C" << QByteArray("0") << QByteArray("-0.2") << QByteArray("0")
                                                  << QStringLiteral(u"\u2600\uFE0F 0\u00B0/0\u00B0");
    }

    void missingValuesStayMissing()
    {
        QFETCH(QString, unit);
        QFETCH(QByteArray, high);
        QFETCH(QByteArray, low);
        QFETCH(QByteArray, code);
        QFETCH(QString, label);
        // The day asked about, between two whole days; the last day's arrays are cut short.
        const QByteArray reply = R"({"daily":{"time":["2026-03-02","2026-03-03","2026-03-04","2026-03-05"],)"
                                 R"("temperature_2m_max":[20,)" + high + R"(,22],"temperature_2m_min":[10,)" + low
                                 + R"(,12],"weather_code":[61,)" + code + R"(,61]}})";
        m_server->setResponse(forecastPath, 200, reply);
        m_preferences->set(QStringLiteral("weather/unit"), unit);
        enableWeather();
        QVERIFY(fetchOnce());

        const std::optional<DayForecast> day = m_service->forecastFor(firstDay.addDays(1));
        // A day without a forecast is compared as an empty label, which lets the "all null" row
        // share this check with the others.
        QCOMPARE(day ? Weather::forecastLabel(*day, m_service->unit()) : QString(), label);
        // A missing value must not shift or drop its neighbours: the days before and after it keep
        // their own values.
        QVERIFY(m_service->forecastFor(firstDay));
        QCOMPARE(Weather::forecastLabel(*m_service->forecastFor(firstDay.addDays(2)), unit).isEmpty(), false);
        // The reply lists four dates but three values in each array, so the last date has nothing
        // to read.
        QVERIFY(!m_service->forecastFor(firstDay.addDays(3)));  // a date without values
    }

    // Berlin's forecast is slow to come; the user picks Santiago meanwhile (as the weather
    // settings save it, then empty the cache). Berlin's reply is dropped, Santiago's is shown.
    void replyForAnotherPlaceIsDropped_data()
    {
        // The two rows reach the same end by different routes. Without the clearing, the service
        // has to notice the changed place by itself.
        QTest::addColumn<bool>("clearsCache");
        QTest::newRow("saved in the weather settings") << true;
        QTest::newRow("changed by a settings sync") << false;
    }

    void replyForAnotherPlaceIsDropped()
    {
        QFETCH(bool, clearsCache);
        // Builds a one-day reply, so the two places can be told apart by their values.
        const auto reply = [](double high, double low, int code) {
            return QByteArray(R"({"daily":{"time":["2026-03-02"],"temperature_2m_max":[)") + QByteArray::number(high)
                + R"(],"temperature_2m_min":[)" + QByteArray::number(low) + R"(],"weather_code":[)"
                + QByteArray::number(code) + "]}}";
        };
        m_server->setRequestHandler([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            // Compares with the rounded latitude as sent, not with the stored 52.520008.
            const bool berlin = QUrlQuery(request.query).queryItemValue(QStringLiteral("latitude")) == u"52.52";
            LocalHttpServer::Response response{200, berlin ? reply(31, 21, 0) : reply(14, 6, 61), {}};
            // The first place's reply is held back long enough for the second one's to arrive
            // before it. This order is what the test is about: a late reply must not overwrite a
            // newer one.
            response.delayMs = berlin ? 1500 : 0;
            return response;
        });
        m_preferences->set(QStringLiteral("weather/unit"), QStringLiteral("C"));
        enableWeather();  // Berlin
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        QVERIFY(!m_service->forecastFor(firstDay));
        // Waits until the first request has reached the server. Changing the place earlier could
        // leave no old reply on its way to be dropped.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(forecastPath), 1, 5000);

        // Latitude, longitude and name are saved in one call, as parts of one change of place.
        QVERIFY(m_preferences->setValues({{QStringLiteral("weather/location_lat"), QStringLiteral("-33.45694")},
                                          {QStringLiteral("weather/location_lng"), QStringLiteral("-70.64827")},
                                          {QStringLiteral("weather/location_name"), QStringLiteral("Santiago, CL")}}));
        if (clearsCache)
            m_service->clearCache();
        // A running fetch normally holds back a second one, but the one running here is for
        // another place, so this call has to start its own.
        QVERIFY(!m_service->forecastFor(firstDay));

        QVERIFY(refreshed.wait(5000));
        QCOMPARE(refreshed.size(), 1);
        // One request for each place: dropping the old reply caused no repeat.
        QCOMPARE(m_server->requestCount(forecastPath), 2);
        const std::optional<DayForecast> day = m_service->forecastFor(firstDay);
        QVERIFY(day);
        QCOMPARE(Weather::forecastLabel(*day, m_service->unit()), QStringLiteral(u"\U0001F327\uFE0F 14\u00B0/6\u00B0"));
        // Santiago's forecast is the fresh one: no fetch for an hour, and Berlin's never lands.
        QVERIFY(!refreshed.wait(2000));
        // 3000 seconds is within the hour, so the cache must answer without a third request.
        m_now = m_now.addSecs(3000);
        QCOMPARE(Weather::forecastLabel(*m_service->forecastFor(firstDay), m_service->unit()),
                 QStringLiteral(u"\U0001F327\uFE0F 14\u00B0/6\u00B0"));
        QCOMPARE(m_server->requestCount(forecastPath), 2);
    }

    // A forecast kept for one place is not shown once another is chosen.
    void changeOfPlaceEmptiesTheCache()
    {
        enableWeather();
        QVERIFY(fetchOnce());
        QVERIFY(m_service->forecastFor(firstDay));
        // Changing the latitude alone is enough to make it another place. The clock has not moved,
        // so the fetch below comes from the change and not from age.
        m_preferences->set(QStringLiteral("weather/location_lat"), QStringLiteral("-33.45694"));
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        QVERIFY(!m_service->forecastFor(firstDay));
        QVERIFY(refreshed.wait(5000));
        QCOMPARE(m_server->requestCount(forecastPath), 2);
        // -33.45694 is sent as -33.4569, which shows that the request used the new place.
        QCOMPARE(QUrlQuery(m_server->requests().last().query).queryItemValue(QStringLiteral("latitude")),
                 QStringLiteral("-33.4569"));
        // The unit is applied when drawn: changing it keeps the days.
        m_preferences->set(QStringLiteral("weather/unit"), QStringLiteral("C"));
        QVERIFY(m_service->forecastFor(firstDay));
        QCOMPARE(m_server->requestCount(forecastPath), 2);
    }

    // A failed fetch keeps what was cached and holds the next one back for the pause.
    void failedFetchKeepsCacheAndPauses_data()
    {
        // The rows cover a bad status, a body that is not JSON, and valid JSON in which "daily" is
        // an array instead of an object. The last two share one reason text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("HTTP 500") << 500 << QByteArray("oops") << "Open-Meteo returned HTTP 500";
        QTest::newRow("HTML page") << 200 << QByteArray("<html>maintenance</html>")
                                   << "Open-Meteo returned an unreadable forecast.";
        QTest::newRow("no daily object") << 200 << QByteArray(R"({"daily":[1,2]})")
                                         << "Open-Meteo returned an unreadable forecast.";
    }

    void failedFetchKeepsCacheAndPauses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        enableWeather();
        QVERIFY(fetchOnce());

        m_server->setResponse(forecastPath, status, body);
        // One second past the hour, so the next call tries to fetch while the first reply's days
        // are still cached.
        m_now = m_now.addSecs(3601);
        QSignalSpy failed(m_service.get(), &Weather::Service::forecastFailed);
        QVERIFY(m_service->forecastFor(firstDay));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().value(0).toString(), reason);
        // Offset 13 is the last day of the first reply; finding it shows that the failed fetch did
        // not cut the cache short.
        QVERIFY(m_service->forecastFor(firstDay.addDays(13)));

        // The pause is 300 seconds from the failure and applies though the cache is stale. At 299
        // seconds the count has to stay at 2: the first fetch and the failed one.
        m_now = m_now.addSecs(299);
        m_service->forecastFor(firstDay);
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(forecastPath), 2);

        // This reply starts one day later, so it can be seen whether new days replace the old ones
        // or are added to them.
        m_server->setResponse(forecastPath, 200, forecastJson(firstDay.addDays(1), 14, 14));
        // Completes the 300 seconds; at exactly this point a fetch is allowed again.
        m_now = m_now.addSecs(1);
        QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
        m_service->forecastFor(firstDay);
        QVERIFY(refreshed.wait(5000));
        QCOMPARE(m_server->requestCount(forecastPath), 3);
        QVERIFY(!m_service->forecastFor(firstDay)); // the old days are replaced
    }

    // A request without an answer must not leave the service waiting for good, since a running
    // fetch holds back later ones. The timeout has to end it as a failure, after which the normal
    // pause applies.
    void serverThatNeverAnswersDoesNotStopTheWeather()
    {
        ScriptedSocketServer silent;
        QVERIFY(silent.listen());
        silent.answerNever();
        m_service->setBaseUrl(silent.url());
        // Both values are in milliseconds, but they follow different clocks: the 300 ms run in
        // real time, while the pause of one minute is measured on m_now.
        m_service->setTransferTimeout(300);
        m_service->setRetryPause(60 * 1000);
        enableWeather();

        QSignalSpy failed(m_service.get(), &Weather::Service::forecastFailed);
        QVERIFY(!m_service->forecastFor(firstDay));
        QVERIFY(failed.wait(5000));
        // No status line was received, so the status is reported as 0.
        QCOMPARE(failed.first().value(0).toString(), QStringLiteral("Open-Meteo returned HTTP 0"));
        QCOMPARE(silent.requestCount(), 1);

        m_service->forecastFor(firstDay);
        QTest::qWait(50);
        QCOMPARE(silent.requestCount(), 1);

        // Moves the clock by the whole pause without waiting for it. The second request then shows
        // that the first is no longer counted as running.
        m_now = m_now.addSecs(60);
        QSignalSpy sent(&silent, &ScriptedSocketServer::requestReceived);
        m_service->forecastFor(firstDay);
        QVERIFY(sent.wait(5000));
        QCOMPARE(silent.requestCount(), 2);
    }

    // Each request ends, with its reason: a reply that never stops at 1 MB, a dripping one at
    // the deadline, a silent one at the transfer timeout.
    void hostileServersEndEachRequest_data()
    {
        // The column chooses between the forecast service and the search client. A silent server
        // for the forecast has no row here because the test before this one covers it.
        QTest::addColumn<bool>("forecast");
        QTest::addColumn<Hostile>("server");
        QTest::addColumn<QString>("reason");
        QTest::newRow("forecast, endless") << true << Hostile::Endless
                                           << "Open-Meteo sent a forecast larger than 1 MB.";
        // The deadline is set to 800 ms below, and the message gives it as 1 seconds.
        QTest::newRow("forecast, dripping") << true << Hostile::Dripping
                                            << "Open-Meteo did not finish its forecast within 1 seconds.";
        QTest::newRow("geocoding, endless") << false << Hostile::Endless << "Geocoding sent a reply larger than 1 MB.";
        QTest::newRow("geocoding, dripping") << false << Hostile::Dripping
                                             << "Geocoding did not finish its reply within 1 seconds.";
        QTest::newRow("geocoding, silent") << false << Hostile::Silent << "Geocoding returned HTTP 0";
    }

    void hostileServersEndEachRequest()
    {
        QFETCH(bool, forecast);
        QFETCH(Hostile, server);
        QFETCH(QString, reason);
        // Created in the branch that needs it, because its arguments depend on the kind of server.
        // It stays empty for the silent case, so it may be used just for the other two.
        std::unique_ptr<StreamingServer> streaming;
        ScriptedSocketServer silent;
        QUrl base;
        if (server == Hostile::Silent) {
            QVERIFY(silent.listen());
            silent.answerNever();
            base = silent.url();
        } else {
            // The endless server is given 256 MiB to send, far above the 1 MB limit, so that the
            // data cannot run out before the client stops reading. The body is spaces, which JSON
            // permits before a value, so the content alone gives no early reason to reject it.
            streaming = server == Hostile::Endless
                ? std::make_unique<StreamingServer>(chunkedHead, chunk(64 * 1024, ' '), 0, qint64(256) << 20)
                : std::make_unique<StreamingServer>(chunkedHead, chunk(1, ' '), 100);
            QVERIFY(streaming->listen());
            base = streaming->url();
        }

        // An endless reply is ended by its size alone: its time limits are wide, so that a stall of
        // this thread on a busy machine (the reply's timers fire before the bytes that came in the
        // meantime are read) cannot end it first.
        const int transferTimeout = server == Hostile::Endless ? 3000 : 300;
        // For the dripping server the deadline of 800 ms lies above the transfer timeout of 300
        // ms. Bytes keep arriving within the timeout, so the deadline is what ends the reply.
        const int deadline = server == Hostile::Endless ? 8000 : 800;
        QString failure;
        if (forecast) {
            m_service->setBaseUrl(base);
            m_service->setTransferTimeout(transferTimeout);
            m_service->setDeadline(deadline);
            enableWeather();
            QSignalSpy failed(m_service.get(), &Weather::Service::forecastFailed);
            m_service->forecastFor(firstDay);
            // The wait is longer than the widest deadline of 8 seconds, so a request ended by its
            // deadline would still be seen, with its reason.
            QVERIFY(failed.wait(10000));
            failure = failed.first().value(0).toString();
        } else {
            Weather::GeocodingClient client;
            client.setBaseUrl(base);
            client.setTransferTimeout(transferTimeout);
            client.setDeadline(deadline);
            // The spy is connected before search is called, and the client lives until the end of
            // this block, past the wait.
            QSignalSpy failed(&client, &Weather::GeocodingClient::failed);
            client.search(QStringLiteral("Springfield"), 6);
            QVERIFY(failed.wait(10000));
            failure = failed.first().value(0).toString();
        }
        QCOMPARE(failure, reason);
        // The server may have sent more than 1 MB by the time the client closes, because data also
        // sits in socket buffers. Staying below 32 of the 256 MiB shows that the transfer was
        // broken off.
        if (server == Hostile::Endless)
            QVERIFY(streaming->bytesSent() < qint64(32) << 20);
    }

    // Redirects are followed up to five in a row, never from https to plain http.
    void redirects_data()
    {
        QTest::addColumn<bool>("forecast");
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("followed");
        QTest::newRow("forecast, five") << true << 5 << true;
        QTest::newRow("forecast, six") << true << 6 << false;
        QTest::newRow("geocoding, five") << false << 5 << true;
        QTest::newRow("geocoding, six") << false << 6 << false;
    }

    void redirects()
    {
        QFETCH(bool, forecast);
        QFETCH(int, hops);
        QFETCH(bool, followed);
        const QString first = forecast ? forecastPath : searchPath;
        // Builds a chain that starts at the real path. With five hops, that path and /hop1 to
        // /hop4 redirect, and /hop5 answers.
        for (int hop = 0; hop < hops; ++hop) {
            const QString from = hop == 0 ? first : QStringLiteral("/hop%1").arg(hop);
            // A body on each redirect, as servers send, must not reach the reader.
            m_server->setResponse(from, 302, "<html>Moved</html>", {{"Location", "/hop" + QByteArray::number(hop + 1)}});
        }
        // The end of the chain holds a valid reply, so whether the request completes depends on
        // the number of hops and not on the content.
        const QString last = QStringLiteral("/hop%1").arg(hops);
        m_server->setResponse(last, 200, forecast ? forecastJson(firstDay, 14, 14) : placesJson);

        bool completed = false;
        if (forecast) {
            enableWeather();
            QSignalSpy refreshed(m_service.get(), &Weather::Service::forecastRefreshed);
            QSignalSpy failed(m_service.get(), &Weather::Service::forecastFailed);
            m_service->forecastFor(firstDay);
            // Waits for either signal, since a refused chain ends in failure; waiting for success
            // alone would use up the full time in those rows.
            QVERIFY(QTest::qWaitFor([&] { return refreshed.size() + failed.size() > 0; }, 5000));
            completed = !refreshed.isEmpty();
        } else {
            Weather::GeocodingClient client;
            client.setBaseUrl(m_server->url());
            QSignalSpy done(&client, &Weather::GeocodingClient::completed);
            QSignalSpy failed(&client, &Weather::GeocodingClient::failed);
            client.search(QStringLiteral("Springfield"), 6);
            QVERIFY(QTest::qWaitFor([&] { return done.size() + failed.size() > 0; }, 5000));
            completed = !done.isEmpty();
        }
        QCOMPARE(completed, followed);
        // Success alone does not prove where the chain stopped. With six hops the last address
        // must not be requested at all, so the limit acts before the sixth redirect is followed.
        QCOMPARE(m_server->requestCount(last), followed ? 1 : 0);
    }

    void noRedirectFromHttpsToHttp_data()
    {
        QTest::addColumn<bool>("forecast");
        QTest::newRow("forecast") << true;
        QTest::newRow("geocoding") << false;
    }

    void noRedirectFromHttpsToHttp()
    {
        QFETCH(bool, forecast);
        // The certificate has to be accepted before the first request. Otherwise the TLS handshake
        // would fail, and the test would see a failure that has nothing to do with the redirect.
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer secure;
        secure.useTls();
        QVERIFY(secure.listen());
        const QString path = forecast ? forecastPath : searchPath;
        // An absolute address is needed here, because a relative one would stay on the https
        // server.
        secure.setResponse(path, 302, QByteArray(), {{"Location", m_server->url(QStringLiteral("/plain")).toEncoded()}});
        // The plain address would give a usable reply, so a client that followed the redirect
        // would succeed and be noticed.
        m_server->setResponse(QStringLiteral("/plain"), 200, forecast ? forecastJson(firstDay, 14, 14) : placesJson);
        bool failedOnce = false;
        if (forecast) {
            m_service->setBaseUrl(secure.url());
            enableWeather();
            QSignalSpy failed(m_service.get(), &Weather::Service::forecastFailed);
            m_service->forecastFor(firstDay);
            failedOnce = failed.wait(5000);
        } else {
            Weather::GeocodingClient client;
            client.setBaseUrl(secure.url());
            QSignalSpy failed(&client, &Weather::GeocodingClient::failed);
            client.search(QStringLiteral("Springfield"), 6);
            failedOnce = failed.wait(5000);
        }
        QVERIFY(failedOnce);
        // The count of 1 shows that the https request itself got through, and the 0 below that the
        // redirect was refused before anything went to the plain server.
        QCOMPARE(secure.requestCount(path), 1);
        QCOMPARE(m_server->requestCount(QStringLiteral("/plain")), 0);
    }

    // One client is used for three searches in a row: blank text, a match with incomplete entries,
    // and a server error. The spies are emptied between them where an earlier signal would disturb
    // a later check.
    void geocodingSearch()
    {
        const QByteArray places = R"({"results":[
            {"name":"Springfield","admin1":"Illinois","country_code":"US","latitude":39.8,"longitude":-89.64},
            {"name":"Lonely","latitude":1.5},
            {"name":"","admin1":"Nowhere","country_code":""}]})";
        m_server->setResponse(searchPath, 200, places);
        Weather::GeocodingClient client;
        client.setBaseUrl(m_server->url());
        QSignalSpy completed(&client, &Weather::GeocodingClient::completed);
        QSignalSpy failed(&client, &Weather::GeocodingClient::failed);

        client.search(QStringLiteral("  \t "), 6);
        QCOMPARE(completed.size(), 1); // answered inside the call
        // takeFirst also removes the signal from the spy, so first() below reads the answer of the
        // next search.
        QVERIFY(completed.takeFirst().value(0).value<QList<Weather::GeocodingResult>>().isEmpty());

        client.search(QStringLiteral(" Springfield "), 6);
        QVERIFY(completed.wait(5000));
        const auto matches = completed.first().value(0).value<QList<Weather::GeocodingResult>>();
        QCOMPARE(matches.size(), 3);
        // The label joins name, region and country code with commas, leaving out fields that are
        // absent.
        QCOMPARE(matches.at(0).label, QStringLiteral("Springfield, Illinois, US"));
        QCOMPARE(matches.at(0).latitude, 39.8);
        QCOMPARE(matches.at(0).longitude, -89.64);
        QCOMPARE(matches.at(1).label, QStringLiteral("Lonely"));
        // An absent longitude is read as 0.0 and the entry is kept.
        QCOMPARE(matches.at(1).longitude, 0.0);
        // An empty name still leaves its separator, while the empty country code adds nothing.
        QCOMPARE(matches.at(2).label, QStringLiteral(", Nowhere"));
        const QUrlQuery query(m_server->requests().last().query);
        // The text is sent with its outer spaces; blank text is recognised without changing what
        // is sent.
        QCOMPARE(query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral(" Springfield "));
        QCOMPARE(query.queryItemValue(QStringLiteral("count")), QStringLiteral("6"));
        QCOMPARE(query.queryItemValue(QStringLiteral("language")), QStringLiteral("en"));
        QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("json"));

        m_server->setResponse(searchPath, 500, "down");
        // Removes the earlier success, so the final check speaks about the failed search alone: an
        // error is reported through failed, without an empty result list beside it.
        completed.clear();
        client.search(QStringLiteral("Paris"), 6);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().value(0).toString(), QStringLiteral("Geocoding returned HTTP 500"));
        QVERIFY(completed.isEmpty());
    }
};

CALENDAR_TEST_MAIN(TestWeatherService)
#include "tst_weatherservice.moc"
