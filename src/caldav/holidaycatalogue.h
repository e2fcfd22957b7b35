#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One public-holiday calendar offered to the user: a country, the region it is listed under
// (both in English, not translated) and the address of its iCalendar feed.
struct HolidayFeed
{
    QString country;
    QString region;
    QString url;
};

inline bool operator==(const HolidayFeed &a, const HolidayFeed &b)
{
    return a.country == b.country && a.region == b.region && a.url == b.url;
}

// The built-in catalogue of 21 holiday feeds, grouped by region in a fixed order. Built once
// per feed host and shared; safe to call from any thread.
QList<HolidayFeed> holidayCatalogue();
// The distinct regions in catalogue order: "Americas", "Europe", "Asia Pacific",
// "Middle East & Africa".
QStringList holidayRegions();
// The entries of one region (exact, case-sensitive match), in catalogue order.
QList<HolidayFeed> holidayFeedsInRegion(const QString &region);
// The feed address of a provider calendar key such as "uk": the key goes in unchanged.
QString holidayFeedUrl(const QString &key);

// Where the holiday feeds are served from (scheme, host and port; the path is ignored). The
// default is the provider's public host over https. Tests point it at a loopback server; the
// catalogue is rebuilt for the new host.
QUrl holidayFeedBaseUrl();
void setHolidayFeedBaseUrl(const QUrl &base);
