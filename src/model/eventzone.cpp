#include "model/eventzone.h"

#include "model/icalsyntax.h"
#include "model/walltime.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>

namespace {

// Where Qt reads the zone database from.
constexpr QLatin1StringView ZoneDatabaseFolders[] = {QLatin1StringView("/usr/share/zoneinfo/"),
                                                     QLatin1StringView("/usr/lib/zoneinfo/")};
// Answers remembered for the process are dropped when they grow past this many.
constexpr qsizetype MaxRemembered = 256;

// Whether the folders hold a compiled zone file of that name.
bool hasZoneFile(QStringView id)
{
    for (const QLatin1StringView folder : ZoneDatabaseFolders) {
        QFile file(folder + id.toString());
        if (file.open(QIODevice::ReadOnly))
            return file.read(4) == "TZif";
    }
    return false;
}

// The id a symbolic link of the zone database points to ("US/Eastern": "America/New_York"),
// when that is a zone Qt lists; empty otherwise.
QByteArray linkTarget(QStringView id)
{
    for (const QLatin1StringView folder : ZoneDatabaseFolders) {
        const QFileInfo link(folder + id.toString());
        if (!link.exists())
            continue;
        const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
        const QString target = link.canonicalFilePath();
        if (root.size() > 1 && target.startsWith(root)) {
            const QByteArray candidate = target.sliced(root.size()).toUtf8();
            if (QTimeZone::isTimeZoneIdAvailable(candidate))
                return candidate;
        }
        return {};
    }
    return {};
}

// Whether `zone` is UTC under another name: no offset now and no change of it since 1970.
bool isUtcAlone(const QTimeZone &zone)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return zone.offsetFromUtc(now) == 0
        && zone.transitions(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), now.addYears(10)).isEmpty();
}

// Whether the two zones have the same UTC offset at every moment of [from, to).
bool sameOffsets(const QTimeZone &a, const QTimeZone &b, const QDateTime &from, const QDateTime &to)
{
    QList<QDateTime> changes{from};
    for (const QTimeZone &zone : {a, b}) {
        for (const QTimeZone::OffsetData &transition : zone.transitions(from, to))
            changes.append(transition.atUtc);
    }
    return std::all_of(changes.cbegin(), changes.cend(),
                       [&](const QDateTime &at) { return a.offsetFromUtc(at) == b.offsetFromUtc(at); });
}

// The IANA zone whose offsets equal those of `zone` from the start of last year to the end of
// the third year ahead, the span present and coming events fall in; empty when none. Zones that
// stand for a Windows zone name come first, as the ones other programs know best.
QByteArray zoneWithSameOffsets(const QTimeZone &zone)
{
    const int thisYear = QDate::currentDate().year();
    const QDateTime from(QDate(thisYear - 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(thisYear + 3, 1, 1), QTime(0, 0), Qt::UTC);
    QList<QByteArray> candidates = QTimeZone::availableTimeZoneIds(zone.standardTimeOffset(from));
    std::stable_partition(candidates.begin(), candidates.end(), [](const QByteArray &id) {
        return QTimeZone::windowsIdToDefaultIanaId(QTimeZone::ianaIdToWindowsId(id)) == id;
    });
    for (const QByteArray &id : std::as_const(candidates)) {
        if (sameOffsets(zone, QTimeZone(id), from, to))
            return id;
    }
    return {};
}

// Whether `id` can be a POSIX rule with daylight-saving changes: what such rules are made of,
// with a comma before the changes, and nothing that could name a path.
bool looksLikeFullPosixRule(QStringView id)
{
    if (id.isEmpty() || id.size() > 64 || !id.contains(QLatin1Char(',')) || id.front() == QLatin1Char('/')
        || id.contains(QLatin1StringView("..")))
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '+' || u == '-'
            || u == ',' || u == '.' || u == ':' || u == '/' || u == '<' || u == '>';
    });
}

QString systemZoneIdFor(const QByteArray &id)
{
    const QString utc = QStringLiteral("UTC");
    if (id.isEmpty())
        return utc;
    const QString text = QString::fromUtf8(id);
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return text;
    if (isZoneDatabaseId(text)) {
        const QTimeZone zone(id);
        if (!zone.isValid() || isUtcAlone(zone))
            return utc;
        const QByteArray target = linkTarget(text);
        return target.isEmpty() ? text : QString::fromUtf8(target);
    }
    // A POSIX rule, as a TZ variable may give.
    const QTimeZone zone(id);
    if (!zone.isValid() || isUtcAlone(zone))
        return utc;
    const QByteArray same = zoneWithSameOffsets(zone);
    if (!same.isEmpty())
        return QString::fromUtf8(same);
    return namedZone(text).isValid() ? text : utc;
}

} // namespace

QString systemZoneId()
{
    static QMutex mutex;
    static QHash<QByteArray, QString> known;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(id);
        if (found != known.constEnd())
            return *found;
    }
    const QString result = systemZoneIdFor(id);
    const QMutexLocker lock(&mutex);
    if (known.size() >= MaxRemembered)
        known.clear();
    known.insert(id, result);
    return result;
}

bool isZoneDatabaseId(QStringView id)
{
    if (!IcsSyntax::isSafeZoneId(id))
        return false;
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString key = id.toString();
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }
    const bool result = QTimeZone::isTimeZoneIdAvailable(id.toUtf8()) || hasZoneFile(id);
    const QMutexLocker lock(&mutex);
    if (known.size() >= MaxRemembered)
        known.clear();
    known.insert(key, result);
    return result;
}

QTimeZone namedZone(const QString &id)
{
    if (isZoneDatabaseId(id))
        return QTimeZone(id.toUtf8());
    if (looksLikeFullPosixRule(id)) {
        const QTimeZone zone(id.toUtf8());
        if (zone.isValid() && zone.hasTransitions())
            return zone;
    }
    return {};
}

QTimeZone eventTimeZone(const Event &event)
{
    if (event.timezone.isEmpty() || event.timezone == QLatin1String("UTC"))
        return {};
    const QTimeZone named = namedZone(event.timezone);
    if (named.isValid())
        return named;
    // A Windows name, or a name only the event's own text defines: its VTIMEZONEs stand before
    // its VEVENT.
    const qsizetype body = event.rawIcalendar.indexOf(QLatin1StringView("BEGIN:VEVENT"), 0, Qt::CaseInsensitive);
    const QStringView definitions = QStringView(event.rawIcalendar).first(body < 0 ? event.rawIcalendar.size() : body);
    const bool hasDefinitions = definitions.contains(QLatin1StringView("BEGIN:VTIMEZONE"), Qt::CaseInsensitive);
    static QMutex mutex;
    static QHash<QString, QTimeZone> known;
    const QString key = hasDefinitions ? event.timezone + QLatin1Char('\n') + definitions.toString() : event.timezone;
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }
    IcsSyntax::ZoneCache zones = hasDefinitions ? IcsSyntax::ZoneCache(definitions) : IcsSyntax::ZoneCache();
    const QTimeZone *zone = zones.find(event.timezone);
    const QTimeZone result = zone ? *zone : QTimeZone();
    const QMutexLocker lock(&mutex);
    if (known.size() >= MaxRemembered)
        known.clear();
    known.insert(key, result);
    return result;
}

bool keepStatedSkippedStart(Event &read, const Event &stated)
{
    if (read.isAllDay || stated.isAllDay || read.skippedStartTime.isValid() || !stated.skippedStartTime.isValid()
        || !read.startTime.isValid() || read.startTime.toMSecsSinceEpoch() != stated.startTime.toMSecsSinceEpoch())
        return false;
    const QTimeZone zone = eventTimeZone(read);
    if (!zone.isValid() || zone != eventTimeZone(stated)
        || !skippedWallDate(read.startTime, stated.skippedStartTime, zone).isValid())
        return false;
    read.startTime = read.startTime.toTimeZone(zone);
    read.skippedStartTime = stated.skippedStartTime;
    return true;
}

QDateTime onEventClock(const Event &event, const QDateTime &at)
{
    if (event.isAllDay || !at.isValid())
        return at;
    const QTimeZone zone = eventTimeZone(event);
    if (zone.isValid())
        return at.toTimeZone(zone);
    if (!event.startTime.isValid())
        return at.toUTC();
    switch (event.startTime.timeSpec()) {
    case Qt::TimeZone:
        return at.toTimeZone(event.startTime.timeZone());
    case Qt::OffsetFromUTC:
        return at.toOffsetFromUtc(event.startTime.offsetFromUtc());
    case Qt::LocalTime:
        return at.toLocalTime();
    case Qt::UTC:
        break;
    }
    return at.toUTC();
}

bool hasFloatingTimes(const Event &event)
{
    return !event.isAllDay && event.startTime.isValid() && event.startTime.timeSpec() == Qt::LocalTime
        && (event.timezone.isEmpty() || event.timezone == QLatin1String("UTC"));
}
