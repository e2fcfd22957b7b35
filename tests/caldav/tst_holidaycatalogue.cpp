/*
 * Checks the holiday feed list from three sides: which regions and countries it holds and in what
 * order, how a region filters it, and how a feed address is built from a country key and a host.
 * The expected totals are tied together, so adding or removing a feed means changing several of
 * them. The base address is set through a free function and outlasts a single test, so the test
 * that changes it also puts it back.
 */
#include "caldav/holidaycatalogue.h"
#include "support/testmain.h"

#include <QSet>
#include <QTest>

class TestHolidayCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void regionsInCatalogueOrder()
    {
        QCOMPARE(holidayRegions(), QStringList({QStringLiteral("Americas"), QStringLiteral("Europe"),
                                                QStringLiteral("Asia Pacific"), QStringLiteral("Middle East & Africa")}));
        const QList<HolidayFeed> first = holidayCatalogue();
        QCOMPARE(first.size(), 21);
        QCOMPARE(holidayCatalogue(), first);
        QCOMPARE(first.first().country, QStringLiteral("United States"));
        QCOMPARE(first.last().country, QStringLiteral("South Africa"));
    }

    void feedsInRegion_data()
    {
        // The four real regions add up to the whole catalogue: 5 + 8 + 6 + 2 = 21.
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("count");
        QTest::newRow("Americas") << "Americas" << 5;
        QTest::newRow("Europe") << "Europe" << 8;
        QTest::newRow("Asia Pacific") << "Asia Pacific" << 6;
        QTest::newRow("Middle East & Africa") << "Middle East & Africa" << 2;
        // Matching is case-sensitive, and a name that matches nothing gives an empty list, so the
        // loop over the feeds then has nothing to compare.
        QTest::newRow("lower case") << "europe" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unknown") << "Antarctica" << 0;
    }

    void feedsInRegion()
    {
        QFETCH(QString, region);
        QFETCH(int, count);
        const QList<HolidayFeed> feeds = holidayFeedsInRegion(region);
        QCOMPARE(feeds.size(), count);
        for (const HolidayFeed &feed : feeds)
            QCOMPARE(feed.region, region);
    }

    void feedAddresses()
    {
        const QList<HolidayFeed> europe = holidayFeedsInRegion(QStringLiteral("Europe"));
        const HolidayFeed uk = europe.first();
        QCOMPARE(uk.country, QStringLiteral("United Kingdom"));
        QCOMPARE(uk.url, holidayFeedUrl(QStringLiteral("uk")));
        QVERIFY(uk.url.startsWith(QStringLiteral("https://")));
        QVERIFY(uk.url.endsWith(QStringLiteral("/public/basic.ics")));
        const QString start = QStringLiteral("/calendar/ical/en.");
        const QString end = QStringLiteral("%23holiday%40group.v.");
        // The key is what lies between the two markers: "en.uk%23holiday" yields "uk".
        const qsizetype keyAt = uk.url.indexOf(start) + start.size();
        QCOMPARE(uk.url.mid(keyAt, uk.url.indexOf(end) - keyAt), QStringLiteral("uk"));

        const QString host = QUrl(uk.url).host();
        QVERIFY(!host.isEmpty());
        // The host occurs once as the server name and once inside the calendar's identifier, after
        // "group.v.".
        QCOMPARE(uk.url.count(host), 2);
        QCOMPARE(uk.url.mid(uk.url.indexOf(end) + end.size()), host + QStringLiteral("/public/basic.ics"));

        // Keys go in unchanged, and every country has an address of its own.
        QVERIFY(holidayFeedUrl(QStringLiteral("new_zealand")).contains(QStringLiteral("/en.new_zealand%23")));
        QSet<QString> urls;
        for (const HolidayFeed &feed : holidayCatalogue())
            urls.insert(feed.url);
        // A set drops duplicates, so two countries sharing an address would leave fewer than 21.
        QCOMPARE(urls.size(), 21);
    }

    void feedHostCanBePointedElsewhere()
    {
        // The port belongs only to the server part; the identifier repeats the bare host.
        setHolidayFeedBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:8443")));
        QCOMPARE(holidayCatalogue().first().url,
                 QStringLiteral("https://127.0.0.1:8443/calendar/ical/en.usa%23holiday%40group.v.127.0.0.1/public/basic.ics"));
        // An empty URL brings the default host back.
        setHolidayFeedBaseUrl(QUrl());
        QVERIFY(!holidayCatalogue().first().url.contains(QStringLiteral("127.0.0.1")));
    }
};

CALENDAR_TEST_MAIN(TestHolidayCatalogue)
#include "tst_holidaycatalogue.moc"
