/*
 * Builds holiday feed addresses from a fixed table and a configurable base URL. The list is made
 * on the first request and kept in one shared store, whose mutex guards both the base and the
 * list; changing the base empties the list, so the next request builds it again. The region
 * queries work on copies of that list and hold no lock while they filter it.
 */
#include "caldav/holidaycatalogue.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

const QUrl defaultBaseUrl(QStringLiteral("https://calendar.google.com"));

struct CatalogueEntry
{
    const char *country;
    const char *region;
    const char *key;
};

// Row order is what callers see, and the first row of a region sets that region's place in
// holidayRegions(). Keys go into the address as written, so they must already be fit for a URL.
constexpr CatalogueEntry entries[] = {
    {"United States", "Americas", "usa"},
    {"Canada", "Americas", "canadian"},
    {"Mexico", "Americas", "mexican"},
    {"Brazil", "Americas", "brazilian"},
    {"Argentina", "Americas", "ar"},
    {"United Kingdom", "Europe", "uk"},
    {"Germany", "Europe", "german"},
    {"France", "Europe", "french"},
    {"Spain", "Europe", "spain"},
    {"Italy", "Europe", "italian"},
    {"Netherlands", "Europe", "dutch"},
    {"Sweden", "Europe", "swedish"},
    {"Poland", "Europe", "polish"},
    {"Japan", "Asia Pacific", "japanese"},
    {"Australia", "Asia Pacific", "australian"},
    {"India", "Asia Pacific", "indian"},
    {"South Korea", "Asia Pacific", "south_korea"},
    {"China", "Asia Pacific", "china"},
    {"New Zealand", "Asia Pacific", "new_zealand"},
    {"Israel", "Middle East & Africa", "jewish"},
    {"South Africa", "Middle East & Africa", "sa"},
};

struct CatalogueStore
{
    QMutex mutex;
    QUrl base = defaultBaseUrl;
    QList<HolidayFeed> feeds; // empty until first asked for, and again after a host change
};

CatalogueStore &store()
{
    // A local static is constructed once, even when several threads make the first call together.
    static CatalogueStore instance;
    return instance;
}

QString feedUrl(const QUrl &base, const QString &key)
{
    // The calendar id is already percent-encoded and must reach the server as written, so the
    // address is put together as text rather than through QUrl's path setters.
    const QString authority = base.authority(QUrl::FullyEncoded);
    // The authority carries a port, but the host repeated inside the calendar id does not: with a
    // base on localhost:8080 and the key "uk", the id reads en.uk%23holiday%40group.v.localhost.
    return base.scheme() + QStringLiteral("://") + authority + QStringLiteral("/calendar/ical/en.") + key
        + QStringLiteral("%23holiday%40group.v.") + base.host(QUrl::FullyEncoded)
        + QStringLiteral("/public/basic.ics");
}

} // namespace

QList<HolidayFeed> holidayCatalogue()
{
    CatalogueStore &catalogue = store();
    QMutexLocker lock(&catalogue.mutex);
    if (catalogue.feeds.isEmpty()) {
        QList<HolidayFeed> feeds;
        feeds.reserve(std::size(entries));
        for (const CatalogueEntry &entry : entries)
            feeds.append(HolidayFeed{QString::fromLatin1(entry.country), QString::fromLatin1(entry.region),
                                     feedUrl(catalogue.base, QString::fromLatin1(entry.key))});
        catalogue.feeds = feeds;
    }
    return catalogue.feeds;
}

QStringList holidayRegions()
{
    QStringList regions;
    // The set only detects repeats; the list keeps the catalogue order, which a QSet would lose.
    QSet<QString> seen;
    for (const HolidayFeed &feed : holidayCatalogue()) {
        if (seen.contains(feed.region))
            continue;
        seen.insert(feed.region);
        regions.append(feed.region);
    }
    return regions;
}

QList<HolidayFeed> holidayFeedsInRegion(const QString &region)
{
    QList<HolidayFeed> feeds;
    for (const HolidayFeed &feed : holidayCatalogue()) {
        if (feed.region == region)
            feeds.append(feed);
    }
    return feeds;
}

QString holidayFeedUrl(const QString &key)
{
    // The base is fetched through the locking getter, which releases the mutex before the address
    // is built. Taking the lock here as well would deadlock, as the mutex is not recursive.
    return feedUrl(holidayFeedBaseUrl(), key);
}

QUrl holidayFeedBaseUrl()
{
    CatalogueStore &catalogue = store();
    QMutexLocker lock(&catalogue.mutex);
    return catalogue.base;
}

void setHolidayFeedBaseUrl(const QUrl &base)
{
    CatalogueStore &catalogue = store();
    QMutexLocker lock(&catalogue.mutex);
    // An invalid or hostless URL, such as a default-constructed QUrl, brings back the default
    // base.
    catalogue.base = base.isValid() && !base.host().isEmpty() ? base : defaultBaseUrl;
    catalogue.feeds.clear();
}
