/*
 * Plays a Google or a Graph calendar service for tests, answering HTTP requests from events held
 * in memory as JSON. A request passes through handle(), which deals with sign-in, the calendar
 * list and scripted failures, and then goes to the handler of the chosen API. Writes go through
 * stamp() or deleteEvent(), which raise one change counter; its value makes both the ETags and the
 * sync tokens, so changedSince() finds what is newer than a token by comparing numbers. A series
 * is stored as its master alone, its occurrences are worked out from the recurrence rule, and one
 * gets a record of its own when it is changed or cancelled.
 */
#include "support/providerfake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrlQuery>

#include <algorithm>

using Request = LocalHttpServer::Request;
using Response = LocalHttpServer::Response;

namespace {

Response json(int status, const QJsonObject &body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    {{"Content-Type", "application/json"}}, 0, false};
}

Response empty(int status)
{
    return Response{status, {}, {}, 0, false};
}

// The instant a wall time names in a zone, as the services read one: a time the clock skips
// with the offset in force before the change (02:30 on the day New York skips it is 03:30 EDT).
QDateTime wallInZone(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    // Callers pass the date and time as written, so this is where a wall time becomes an instant.
    // The result is in UTC on both paths.
    const QDateTime named(date, time, zone);
    if (named.isValid())
        return named.toUTC();
    // Reads the skipped wall time as if it were UTC and takes off the zone's offset a day earlier,
    // before the change. For New York, 02:30 minus an offset of -5 h gives 07:30 UTC, which the
    // clock there shows as 03:30.
    const QDateTime asUtc(date, time, Qt::UTC);
    return asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1)));
}

// The wall time a start or end states in its zone when it is written without an offset.
bool isWallText(const QString &text)
{
    // A closing digit rules out "Z", no plus sign rules out eastern offsets, and exactly two
    // hyphens, those of the date, rule out western ones. "2024-03-10T02:30:00" passes, while
    // "2024-03-10T02:30:00-05:00" has three hyphens and does not.
    return !text.isEmpty() && text.back().isDigit() && text.lastIndexOf(u'+') < 0 && text.count(u'-') == 2;
}

// Gives the start as a UTC instant, whichever form it was written in. An offset or "Z" in the text
// wins over the timeZone field; that field counts only for a text without an offset.
QDateTime startOf(const QJsonObject &event)
{
    const QJsonObject start = event.value("start").toObject();
    // An all-day event counts from midnight UTC, whatever zone the calendar has, so its day does
    // not shift with the zone of the test machine.
    if (start.contains("date"))
        return QDateTime(QDate::fromString(start.value("date").toString(), Qt::ISODate), QTime(0, 0), Qt::UTC);
    QString text = start.value("dateTime").toString();
    const QString zoneName = start.value("timeZone").toString();
    // Graph names the zone apart from the time: "UTC" is read as such, without a look-up of the
    // local zone for every event of every listing.
    if (zoneName == u"UTC" && !text.isEmpty() && text.back().isDigit())
        text += u'Z';
    const QDateTime read = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Qt gives a text without an offset the local time spec. Only its date and time fields are
    // used here, and the named zone decides the instant.
    if (read.timeSpec() == Qt::LocalTime && !zoneName.isEmpty() && zoneName != u"UTC") {
        // A wall-clock time in a named zone (a Windows name or an IANA id).
        QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(zoneName.toUtf8());
        // The look-up yields nothing for a name that is not a Windows one, so the name is then
        // taken as an IANA id, such as Europe/Paris.
        if (iana.isEmpty())
            iana = zoneName.toUtf8();
        return wallInZone(read.date(), read.time(), QTimeZone(iana));
    }
    if (!read.isValid() && isWallText(text) && zoneName.isEmpty()) {
        // A local wall time the test machine's clock skips.
        const QDateTime asUtc = QDateTime::fromString(text + u'Z', Qt::ISODateWithMs);
        // UTC skips no hour, so the text read with a "Z" keeps the date and time as written, ready
        // to be placed in the system's zone.
        return wallInZone(asUtc.date(), asUtc.time(), QTimeZone::systemTimeZone());
    }
    return read.toUTC();
}

// Puts the end where startOf() looks for a start, so that both ends follow the same rules for
// all-day dates, zones and skipped times. The caller's event is untouched, as the change is made
// on a copy.
QDateTime endOf(const QJsonObject &event)
{
    QJsonObject asStart = event;
    asStart.insert("start", event.value("end"));
    return startOf(asStart);
}

// Accepts Windows names and IANA ids as startOf() does, but falls back to UTC for an empty or
// unknown name, so the returned zone is always valid.
QTimeZone zoneNamed(const QString &name)
{
    if (name.isEmpty() || name == u"UTC")
        return QTimeZone::utc();
    QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name.toUtf8());
    if (iana.isEmpty())
        iana = name.toUtf8();
    const QTimeZone zone(iana);
    return zone.isValid() ? zone : QTimeZone::utc();
}

// The seven decimals are literal zeros, so milliseconds are dropped. The text has no "Z";
// presented() names the zone in a timeZone field beside it.
QString graphUtcText(const QDateTime &time)
{
    return time.toUTC().toString("yyyy-MM-ddTHH:mm:ss.0000000");
}

// The days of a series in its zone: a daily or weekly pattern with an interval, up to a count,
// an end date or (without either) a few years.
QList<QDate> seriesDays(const QDate &first, bool weekly, int interval, QList<int> weekdays, int count, const QDate &until)
{
    // Without listed weekdays a weekly series repeats on the weekday of its first day. Weekdays
    // count from Monday as 1, as in QDate.
    if (weekdays.isEmpty())
        weekdays = {first.dayOfWeek()};
    // Sorted because the limit cuts the list as it is filled: "FR,MO" with a count of 1 must keep
    // the earlier day of a week, and the result has to come out in date order.
    std::sort(weekdays.begin(), weekdays.end());
    QList<QDate> days;
    // The last day is itself included. Without an end date the six years also bound a series that
    // has a count, so whichever limit comes first ends it.
    const QDate last = until.isValid() ? until : first.addYears(6);
    const int limit = count > 0 ? count : 2000;
    for (int period = 0; days.size() < limit; ++period) {
        if (!weekly) {
            const QDate day = first.addDays(qint64(period) * interval);
            if (day > last)
                break;
            days.append(day);
            continue;
        }
        // Steps from the Monday of the first day's week. For a first day of Wednesday 1 May 2024
        // and an interval of 2 this gives 29 April, 13 May and 27 May; with Monday and Wednesday
        // chosen the days are 1, 13, 15 and 27 May and so on.
        const QDate monday = first.addDays(1 - first.dayOfWeek()).addDays(qint64(period) * 7 * interval);
        if (monday > last)
            break;
        for (const int weekday : std::as_const(weekdays)) {
            const QDate day = monday.addDays(weekday - 1);
            // Days of the first week before the start are passed over without using up the count.
            if (day < first || day > last || days.size() >= limit)
                continue;
            days.append(day);
        }
    }
    return days;
}

// `patch` merged into `object` as a PATCH merges: objects key by key, null removes a key.
QJsonObject merged(QJsonObject object, const QJsonObject &patch)
{
    // Works on its own copy of the object. Arrays and plain values are replaced whole. For
    // example, {"start": {"date": null, "dateTime": "X"}} turns an all-day start into a timed one
    // and keeps the start's other keys.
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it->isNull())
            object.remove(it.key());
        else if (it->isObject() && object.value(it.key()).isObject())
            object.insert(it.key(), merged(object.value(it.key()).toObject(), it->toObject()));
        else
            object.insert(it.key(), *it);
    }
    return object;
}

// Graph's "Prefer: odata.maxpagesize=N": pages hold at most N events; 0 when not asked.
int preferredPageSize(const Request &request)
{
    // The header may carry several preferences separated by commas. The 18 characters cut off
    // below are "odata.maxpagesize=", and a number that cannot be read, or a negative one, counts
    // as 0.
    for (const QByteArray &preference : request.headers.value("prefer").split(',')) {
        const QByteArray trimmed = preference.trimmed();
        if (trimmed.startsWith("odata.maxpagesize="))
            return std::max(0, trimmed.mid(18).toInt());
    }
    return 0;
}

// Forms the part of an occurrence's id after the underscore: 09:00 UTC on 1 May 2024 gives
// "20240501T090000Z". The PATCH and DELETE branches parse it back with the same pattern, so the
// two must change together. Ids are split at the first underscore, so a master's id must not
// contain one.
QString keyOf(const QDateTime &start)
{
    return start.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
}

} // namespace

ProviderFake::ProviderFake(Api api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
    // The handler is in place before the server listens, and it always returns a value, so the
    // server's canned responses are not reached.
    m_server.setRequestHandler([this](const Request &request) { return handle(request); });
    m_server.listen();
}

ProviderFake::~ProviderFake() = default;

// Matches the method exactly and the decoded path by substring, so an empty part fits all paths.
// Requests come back in the order in which the server recorded them.
QList<Request> ProviderFake::requestsOf(const QByteArray &method, const QString &pathPart) const
{
    QList<Request> found;
    for (const Request &request : m_server.requests()) {
        if (request.method == method && request.path.contains(pathPart))
            found.append(request);
    }
    return found;
}

// Names the state after the latest change, such as "t7" after seven. Listing twice with no change
// in between gives the same token.
QString ProviderFake::currentToken() const
{
    return QStringLiteral("t%1").arg(m_changes);
}

// Stores an event as a new version under its id, which the event must already carry, and returns
// it with its fresh ETag. The counter rises first, so the ETag and the recorded change share a
// number: change 5 gives "e5" for Google and "ck5" for Graph.
QJsonObject ProviderFake::stamp(QJsonObject event)
{
    ++m_changes;
    const QString id = event.value("id").toString();
    m_changedAt.insert(id, m_changes);
    if (m_api == Api::Google)
        event.insert("etag", QStringLiteral("\"e%1\"").arg(m_changes));
    else {
        event.insert("changeKey", QStringLiteral("ck%1").arg(m_changes));
        event.insert("@odata.etag", QStringLiteral("W/\"ck%1\"").arg(m_changes));
    }
    m_events.insert(id, event);
    // Storing an event under a deleted id brings it back. Code that wants a stamped event to count
    // as deleted must therefore mark it after this call.
    m_deleted.remove(id);
    return event;
}

QJsonObject ProviderFake::putEvent(QJsonObject event)
{
    return stamp(std::move(event));
}

// Marks the event as deleted but keeps its record, because changedSince() walks the stored events
// and has to report the removal. An id with no record is only noted as changed and deleted.
void ProviderFake::deleteEvent(const QString &id)
{
    ++m_changes;
    m_changedAt.insert(id, m_changes);
    m_deleted.insert(id);
    // A series takes its changed and cancelled occurrences with it; they are not listed as
    // changes of their own.
    const QString masterKey = m_api == Api::Google ? QStringLiteral("recurringEventId") : QStringLiteral("seriesMasterId");
    // The occurrences lose their change numbers along with their records; otherwise Graph's
    // listing would still count them as changes of the series. erase() returns the next position,
    // so the loop advances by itself only when nothing was removed.
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->value(masterKey).toString() == id) {
            m_changedAt.remove(it.key());
            m_deleted.remove(it.key());
            it = m_events.erase(it);
        } else {
            ++it;
        }
    }
}

// Failures wait in the order added, and handle() uses the first that fits. An empty id fits any id
// in the request's path.
void ProviderFake::failNext(const QByteArray &method, const QString &id, int status, int times)
{
    m_failures.append(Failure{method, id, status, times});
}

// Replaces an earlier setting rather than adding to it. The count falls with each listing request
// answered 410, and the flag extends this to listings that carry no token.
void ProviderFake::expireTokens(int times, bool evenWithoutToken)
{
    m_expire = times;
    m_expireFull = evenWithoutToken;
}

QList<QJsonObject> ProviderFake::changedSince(const QString &token) const
{
    // "t12" becomes 12, and changes numbered above 12 are reported. A token without a readable
    // number counts as 0 and so brings back all changes.
    const int since = token.mid(1).toInt();
    QList<QJsonObject> changed;
    // Graph's delta of a calendar's events holds single events and series masters; an occurrence
    // moved, cancelled or deleted is a change of its series, listed as its master.
    QSet<QString> changedSeries;
    if (m_api == Api::Graph) {
        for (auto it = m_changedAt.cbegin(); it != m_changedAt.cend(); ++it) {
            // An occurrence deleted by its organiser is known by its id alone.
            const QString masterId = m_events.contains(it.key())
                ? m_events.value(it.key()).value("seriesMasterId").toString()
                : it.key().section(QLatin1Char('_'), 0, 0, QString::SectionSkipEmpty);
            // An id without an underscore yields itself as its master, so the last test keeps a
            // deleted single event from being taken for a series.
            if (it.value() > since && !masterId.isEmpty() && masterId != it.key())
                changedSeries.insert(masterId);
        }
    }
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        if (m_api == Api::Graph && !it->value("seriesMasterId").toString().isEmpty())
            continue;
        // Lists a master whose own record is older than the token when one of its occurrences is
        // newer. A deleted master is left to its own change number.
        const bool seriesChanged = changedSeries.contains(it.key()) && !m_deleted.contains(it.key());
        if (m_changedAt.value(it.key()) <= since && !seriesChanged)
            continue;
        if (!m_deleted.contains(it.key())) {
            changed.append(*it);
        } else if (m_api == Api::Google) {
            changed.append(QJsonObject{{"id", it.key()}, {"status", "cancelled"}});
        } else {
            changed.append(QJsonObject{{"id", it.key()}, {"@removed", QJsonObject{{"reason", "deleted"}}}});
        }
    }
    return changed;
}

// Cuts one page out of the full listing and says how to go on. Nothing is kept between pages: the
// caller rebuilds the listing for each request and the offset comes from the link or page token.
// With five items and pages of two, the offsets are 0, 2 and 4, and only the last page carries the
// sync token.
Response ProviderFake::listPage(const QList<QJsonObject> &items, int offset, const QString &pageLinkBase,
                                const QString &token, int maxPageSize)
{
    // The client may ask for smaller pages than the fake's own size, not for larger ones.
    const int pageSize = maxPageSize > 0 ? std::min(this->pageSize, maxPageSize) : this->pageSize;
    QJsonArray page;
    for (int i = offset; i < items.size() && i < offset + pageSize; ++i)
        page.append(presented(items.at(i)));
    QJsonObject body;
    const bool more = offset + pageSize < items.size();
    if (m_api == Api::Google) {
        body.insert("items", page);
        if (more)
            body.insert("nextPageToken", QStringLiteral("p%1").arg(offset + pageSize));
        else
            body.insert("nextSyncToken", token);
    } else {
        // The base of the next link must already end in "?" or "&", as "skip=N" is appended to it.
        // An empty token means a plain listing, whose last page has no delta link.
        body.insert("value", page);
        if (more)
            body.insert("@odata.nextLink", pageLinkBase + QStringLiteral("skip=%1").arg(offset + pageSize));
        else if (!token.isEmpty())
            body.insert("@odata.deltaLink", url(QStringLiteral("/me/calendars/%1/events/delta").arg(calendarId)).toString()
                                                + QStringLiteral("?$deltatoken=") + token);
    }
    return json(200, body);
}

// Returns the stored record of an occurrence that was changed, else builds one from the master
// without storing it. Built ones share a fixed ETag, which is what an If-Match on an untouched
// occurrence is compared with.
QJsonObject ProviderFake::instanceOf(const QString &masterId, const QDateTime &originalStart)
{
    const QString id = masterId + QLatin1Char('_') + keyOf(originalStart);
    if (m_events.contains(id))
        return m_events.value(id);
    const QJsonObject master = m_events.value(masterId);
    // The length is elapsed time between the master's start and end, so each built occurrence
    // lasts equally long even across a clock change.
    const qint64 length = startOf(master).secsTo(endOf(master));
    const QString startText = originalStart.toUTC().toString(Qt::ISODateWithMs);
    const QString endText = originalStart.addSecs(length).toUTC().toString(Qt::ISODateWithMs);
    QJsonObject instance;
    if (m_api == Api::Google) {
        instance = QJsonObject{{"id", id},
                               {"etag", "\"i1\""},
                               {"status", "confirmed"},
                               {"summary", master.value("summary")},
                               {"recurringEventId", masterId},
                               {"originalStartTime", QJsonObject{{"dateTime", startText}}},
                               {"start", QJsonObject{{"dateTime", startText}}},
                               {"end", QJsonObject{{"dateTime", endText}}}};
    } else {
        instance = QJsonObject{{"id", id},
                               {"changeKey", "ci1"},
                               {"@odata.etag", "W/\"ci1\""},
                               {"type", "occurrence"},
                               {"subject", master.value("subject")},
                               {"seriesMasterId", masterId},
                               {"originalStart", startText},
                               {"start", QJsonObject{{"dateTime", startText}, {"timeZone", "UTC"}}},
                               {"end", QJsonObject{{"dateTime", endText}, {"timeZone", "UTC"}}}};
    }
    return instance;
}

// Gives the original starts of a series in UTC, ignoring moved, cancelled and deleted occurrences,
// which callers apply by id. The rule yields days and each day gets the series' wall time in its
// zone, so 09:00 in New York is 14:00 UTC in winter and 13:00 UTC in summer.
QList<QDateTime> ProviderFake::seriesStarts(const QJsonObject &master) const
{
    static const QStringList weekdayNames{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    static const QStringList weekdayCodes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QJsonObject start = master.value("start").toObject();
    const QTimeZone zone = zoneNamed(start.value("timeZone").toString());
    // A series repeats at the wall time its start states: the one written, when it is written
    // without an offset (also one the clock skips on the first day), else the start's in its zone.
    const QString startText = start.value("dateTime").toString();
    QDateTime wall = startOf(master).toTimeZone(zone);
    if (isWallText(startText) && zone != QTimeZone::utc()) {
        const QDateTime stated = QDateTime::fromString(startText + u'Z', Qt::ISODateWithMs);
        if (stated.isValid())
            wall = QDateTime(stated.date(), stated.time(), Qt::UTC);
    }
    bool weekly = false;
    int interval = 1;
    int count = 0;
    QDate until;
    QList<int> weekdays;
    if (m_api == Api::Graph) {
        const QJsonObject recurrence = master.value("recurrence").toObject();
        const QJsonObject pattern = recurrence.value("pattern").toObject();
        const QJsonObject range = recurrence.value("range").toObject();
        const QString type = pattern.value("type").toString();
        // Other patterns, such as monthly ones, are not expanded and give no occurrences.
        if (type != u"daily" && type != u"weekly")
            return {};
        weekly = type == u"weekly";
        // An interval of 0 would make seriesDays() stay on the same day or week, so it is raised
        // to 1.
        interval = std::max(1, pattern.value("interval").toInt(1));
        for (const QJsonValue &day : pattern.value("daysOfWeek").toArray())
            weekdays.append(int(weekdayNames.indexOf(day.toString())) + 1);
        // A range of another type leaves both the count and the end date unset, and seriesDays()
        // then applies its own limits.
        if (range.value("type").toString() == u"numbered")
            count = range.value("numberOfOccurrences").toInt();
        else if (range.value("type").toString() == u"endDate")
            until = QDate::fromString(range.value("endDate").toString(), Qt::ISODate);
    } else {
        // Of the recurrence lines only the RRULE is read, without its prefix; a later one replaces
        // an earlier one. "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE" gives a weekly series, interval 2,
        // weekdays 1 and 3.
        QString rule;
        for (const QJsonValue &line : master.value("recurrence").toArray()) {
            if (line.toString().startsWith("RRULE:"))
                rule = line.toString().mid(6);
        }
        if (rule.isEmpty())
            return {};
        for (const QString &part : rule.split(';')) {
            const QString name = part.section('=', 0, 0);
            const QString value = part.section('=', 1);
            if (name == u"FREQ") {
                if (value != u"DAILY" && value != u"WEEKLY")
                    return {};
                weekly = value == u"WEEKLY";
            } else if (name == u"INTERVAL") {
                interval = std::max(1, value.toInt());
            } else if (name == u"COUNT") {
                count = value.toInt();
            } else if (name == u"UNTIL") {
                // Only the date of UNTIL counts: "20240531T215959Z" ends the series with 31 May,
                // that day included.
                until = QDate::fromString(value.left(8), "yyyyMMdd");
            } else if (name == u"BYDAY") {
                for (const QString &code : value.split(','))
                    weekdays.append(int(weekdayCodes.indexOf(code)) + 1);
            }
        }
    }
    // The first occurrence is at the start itself where that names its instant (with an offset,
    // or in UTC); a wall time the clock shows twice names the later pass.
    const bool firstAtStart = !isWallText(startText) || zone == QTimeZone::utc();
    QList<QDateTime> starts;
    // The exact start is used only if the rule's first day is the start's own day. A series
    // starting on a Wednesday but repeating on Fridays takes the wall time from its first
    // occurrence on.
    for (const QDate &day : seriesDays(wall.date(), weekly, interval, weekdays, count, until))
        starts.append(firstAtStart && starts.isEmpty() && day == wall.date() ? startOf(master) : wallInZone(day, wall.time(), zone));
    return starts;
}

// Gives the starts a client should end up with: untouched occurrences at their original time,
// moved ones where they are now, cancelled and deleted ones left out.
QList<QDateTime> ProviderFake::occurrenceStarts(const QString &masterId) const
{
    QList<QDateTime> starts;
    if (!hasEvent(masterId))
        return starts;
    for (const QDateTime &original : seriesStarts(m_events.value(masterId))) {
        const QString id = masterId + QLatin1Char('_') + keyOf(original);
        if (m_deleted.contains(id))
            continue;
        if (!m_events.contains(id)) {
            starts.append(original);
            continue;
        }
        const QJsonObject instance = m_events.value(id);
        if (instance.value("isCancelled").toBool() || instance.value("status").toString() == u"cancelled")
            continue;
        starts.append(startOf(instance));
    }
    // A moved occurrence may have passed its neighbours, so the order of the rule no longer holds.
    std::sort(starts.begin(), starts.end());
    return starts;
}

// Turns a stored event into the form the service sends. Stored events keep the wall time and zone
// they were written with, which seriesStarts() needs, so the conversion is done on a copy on the
// way out.
QJsonObject ProviderFake::presented(QJsonObject event) const
{
    if (m_api != Api::Graph) {
        // Google answers a start or end given as a wall time in a zone with the instant it names
        // and that instant's offset there; the series still repeats at the wall time given.
        for (const char *key : {"start", "end"}) {
            QJsonObject time = event.value(key).toObject();
            const QString zone = time.value("timeZone").toString();
            if (!isWallText(time.value("dateTime").toString()) || zone.isEmpty() || zone == u"UTC")
                continue;
            QJsonObject asStart = event;
            asStart.insert("start", time);
            // "2024-07-01T09:00:00" in America/New_York goes out as "2024-07-01T09:00:00-04:00".
            // The start or end was put in the start's place above because startOf() reads only
            // that.
            time.insert("dateTime", startOf(asStart).toTimeZone(zoneNamed(zone)).toString(Qt::ISODate));
            event.insert(key, time);
        }
        return event;
    }
    // Graph answers in UTC unless asked otherwise; the zone an event was made in stays named.
    const QString zone = event.value("start").toObject().value("timeZone").toString();
    if (zone.isEmpty() || zone == u"UTC")
        return event;
    if (!event.contains("originalStartTimeZone"))
        event.insert("originalStartTimeZone", zone);
    // The zone names are taken before start and end are rewritten in UTC below, since afterwards
    // the event no longer holds them.
    if (!event.contains("originalEndTimeZone"))
        event.insert("originalEndTimeZone", event.value("end").toObject().value("timeZone").toString());
    QJsonObject recurrence = event.value("recurrence").toObject();
    if (!recurrence.isEmpty()) {
        QJsonObject range = recurrence.value("range").toObject();
        if (!range.contains("recurrenceTimeZone"))
            range.insert("recurrenceTimeZone", zone);
        recurrence.insert("range", range);
        event.insert("recurrence", recurrence);
    }
    event.insert("start", QJsonObject{{"dateTime", graphUtcText(startOf(event))}, {"timeZone", "UTC"}});
    event.insert("end", QJsonObject{{"dateTime", graphUtcText(endOf(event))}, {"timeZone", "UTC"}});
    return event;
}

// The order of the checks matters: token requests are answered before the bearer token is looked
// at, and a refused token wins over scripted failures, which apply only to paths below the
// calendar's events.
std::optional<Response> ProviderFake::handle(const Request &request)
{
    // Runs before anything is looked up, so events it changes already show in this answer.
    if (beforeAnswer)
        beforeAnswer(request);
    if (request.path == u"/token") {
        if (tokenReplies.isEmpty())
            return json(200, QJsonObject{{"access_token", "at-fake"}, {"expires_in", 3600}});
        // Replies are used in order and the last one repeats: two replies are served as first,
        // second, second and so on.
        const int index = std::min<int>(m_tokenReplyIndex++, int(tokenReplies.size()) - 1);
        return tokenReplies.at(index);
    }
    // Drops the seven characters of "Bearer " in front of the token.
    const QString bearer = QString::fromUtf8(request.headers.value("authorization")).mid(7);
    if (refusedTokens.contains(bearer))
        return json(401, QJsonObject{{"error", QJsonObject{{"code", "InvalidAuthenticationToken"}}}});
    if (request.path == u"/calendar/v3/users/me/calendarList" || request.path == u"/me/calendars") {
        // Paged as the services page it.
        const QUrlQuery query(request.query);
        // Google's page token is the offset behind a "p", such as "p2", while Graph's link carries
        // the bare number as skip.
        const int offset = (m_api == Api::Google ? query.queryItemValue("pageToken").mid(1) : query.queryItemValue("skip")).toInt();
        QJsonArray page;
        for (int i = offset; i < calendarList.size() && i < offset + pageSize; ++i)
            page.append(calendarList.at(i));
        QJsonObject body{{m_api == Api::Google ? "items" : "value", page}};
        if (offset + pageSize < calendarList.size()) {
            if (m_api == Api::Google)
                body.insert("nextPageToken", QStringLiteral("p%1").arg(offset + pageSize));
            else
                body.insert("@odata.nextLink", url("/me/calendars").toString() + QStringLiteral("?skip=%1").arg(offset + pageSize));
        }
        Response listed = json(200, body);
        listed.delayMs = calendarListDelayMs;
        return listed;
    }
    const QString prefix = m_api == Api::Google ? QStringLiteral("/calendar/v3/calendars/%1/events").arg(calendarId)
                                                : QStringLiteral("/me/calendars/%1/events").arg(calendarId);
    if (!request.path.startsWith(prefix))
        return empty(404);
    const QString rest = request.path.mid(prefix.size());
    // The rest is empty for the events collection itself, otherwise "/ID" or "/ID/instances". The
    // text before the first slash is field 0, so the id is field 1.
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    for (qsizetype i = 0; i < m_failures.size(); ++i) {
        Failure &failure = m_failures[i];
        if (failure.method == request.method && (failure.id.isEmpty() || failure.id == id) && !id.isEmpty()) {
            // The status is copied first because removing the entry ends the life of the
            // referenced failure. Requests on the bare collection, such as creating an event, have
            // no id and use up no failure.
            const int status = failure.status;
            if (--failure.times <= 0)
                m_failures.removeAt(i);
            return json(status, QJsonObject{{"error", QJsonObject{{"message", "scripted failure"}}}});
        }
    }
    return m_api == Api::Google ? handleGoogle(request, rest) : handleGraph(request, rest);
}

std::optional<Response> ProviderFake::handleGoogle(const Request &request, const QString &rest)
{
    const QUrlQuery query(request.query);
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    if (request.method == "GET" && rest.isEmpty()) {
        const QString syncToken = query.queryItemValue("syncToken", QUrl::FullyDecoded);
        // A request with a sync token expires whenever expiries are left, one without only if that
        // was asked for. Each page fetched counts as a request.
        if (m_expire > 0 && (!syncToken.isEmpty() || m_expireFull)) {
            --m_expire;
            return json(410, QJsonObject{{"error", "gone"}});
        }
        QList<QJsonObject> items;
        // A full listing leaves deleted events out, while an incremental one reports them as
        // cancelled. Changed occurrences appear in both as items of their own.
        if (syncToken.isEmpty()) {
            for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
                if (!m_deleted.contains(it.key()))
                    items.append(*it);
            }
        } else {
            items = changedSince(syncToken);
        }
        const int offset = query.queryItemValue("pageToken").mid(1).toInt();
        return listPage(items, offset, QString(), currentToken());
    }
    if (request.method == "GET" && rest.endsWith(u"/instances")) {
        const QDateTime original =
            QDateTime::fromString(query.queryItemValue("originalStart", QUrl::FullyDecoded), Qt::ISODateWithMs);
        if (!m_events.contains(id))
            return empty(404);
        return json(200, QJsonObject{{"items", QJsonArray{instanceOf(id, original)}}});
    }
    if (request.method == "POST" && rest.isEmpty()) {
        QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // The client chooses the id. A deleted event keeps its record, so its id stays taken and
        // is answered with 409 too.
        if (m_events.contains(body.value("id").toString()))
            return json(409, QJsonObject{{"error", "duplicate"}});
        body.insert("status", "confirmed");
        return json(200, presented(stamp(body)));
    }
    // An occurrence nobody has changed has no record and so is not known; its underscore shows
    // that it can still be built from its master.
    const bool known = m_events.contains(id) && !m_deleted.contains(id);
    const bool instance = id.contains(QLatin1Char('_'));
    if (request.method == "GET") {
        return known ? json(200, presented(m_events.value(id))) : empty(404);
    }
    if (request.method == "PATCH") {
        QJsonObject current = known ? m_events.value(id) : QJsonObject();
        if (!known && instance) {
            const QString masterId = id.section(QLatin1Char('_'), 0, 0);
            const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
            // "abc_20240501T090000Z" names the occurrence of "abc" at 09:00 UTC. The quoted Z in
            // the pattern is plain text to the parser and sets no zone, so the fields read are
            // marked as UTC here.
            current = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
        } else if (!known) {
            return empty(404);
        }
        // Without an If-Match header the change goes through over any version. With one it must
        // equal the present ETag, quotes included.
        const QByteArray ifMatch = request.headers.value("if-match");
        if (!ifMatch.isEmpty() && ifMatch != current.value("etag").toString().toUtf8())
            return json(412, QJsonObject{{"error", "conditionNotMet"}});
        // Patch semantics: nested objects merge, null clears.
        current = merged(current, QJsonDocument::fromJson(request.body).object());
        // Checked after merging, because the clash comes from what was stored: a dateTime patched
        // onto an all-day start leaves both keys unless the patch also sets date to null. The
        // refusal comes before stamp(), so the stored event stays as it was.
        for (const char *key : {"start", "end"}) {
            const QJsonObject time = current.value(key).toObject();
            if (time.contains("date") && time.contains("dateTime"))
                return json(400, QJsonObject{{"error", QJsonObject{{"message", "Invalid start or end time."}}}});
        }
        return json(200, presented(stamp(current)));
    }
    if (request.method == "DELETE") {
        const QByteArray ifMatch = request.headers.value("if-match");
        if (!known && instance) {
            const QString masterId = id.section(QLatin1Char('_'), 0, 0);
            const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
            QJsonObject cancelled = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
            if (!ifMatch.isEmpty() && ifMatch != cancelled.value("etag").toString().toUtf8())
                return json(412, QJsonObject{{"error", "conditionNotMet"}});
            // Cancelling an untouched occurrence stores a record for it, so that later incremental
            // listings report it and occurrenceStarts() skips it.
            cancelled.insert("status", "cancelled");
            stamp(cancelled);
            return empty(204);
        }
        if (!known)
            return empty(404);
        // As a PATCH: a delete with an ETag goes through only over that version.
        if (!ifMatch.isEmpty() && ifMatch != m_events.value(id).value("etag").toString().toUtf8())
            return json(412, QJsonObject{{"error", "conditionNotMet"}});
        deleteEvent(id);
        return empty(204);
    }
    return empty(405);
}

std::optional<Response> ProviderFake::handleGraph(const Request &request, const QString &rest)
{
    const QUrlQuery query(request.query);
    const QString id = rest.section(QLatin1Char('/'), 1, 1);
    const QString eventsUrl = url(QStringLiteral("/me/calendars/%1/events").arg(calendarId)).toString();
    if (request.method == "GET" && rest == u"/delta") {
        const QString token = query.queryItemValue("$deltatoken", QUrl::FullyDecoded);
        if (token.isEmpty()) {
            if (m_expire > 0 && m_expireFull) {
                --m_expire;
                return json(410, QJsonObject{{"error", QJsonObject{{"code", "SyncStateNotFound"}}}});
            }
            // A round without a token lists every single event and series master, page after
            // page (occurrences are read per series); its delta link comes after the last page.
            QList<QJsonObject> all;
            for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
                if (!m_deleted.contains(it.key()) && it->value("seriesMasterId").toString().isEmpty())
                    all.append(*it);
            }
            return listPage(all, query.queryItemValue("skip").toInt(), eventsUrl + "/delta?", currentToken(),
                            preferredPageSize(request));
        }
        // A delta request with a token uses up an expiry on each page, whether or not full
        // listings expire as well.
        if (m_expire > 0) {
            --m_expire;
            return json(410, QJsonObject{{"error", QJsonObject{{"code", "SyncStateNotFound"}}}});
        }
        const int offset = query.queryItemValue("skip").toInt();
        // The next link repeats the token asked with, so all pages list changes since the same
        // point; only the final delta link carries the new one.
        return listPage(changedSince(token), offset, eventsUrl + "/delta?$deltatoken=" + token + "&", currentToken(),
                        preferredPageSize(request));
    }
    if (request.method == "GET" && rest.isEmpty()) {
        if (m_expire > 0 && m_expireFull) {
            --m_expire;
            return json(410, QJsonObject{{"error", "gone"}});
        }
        // The window of the $filter: "(start/dateTime ge 'A' and end/dateTime le 'B') or ...".
        const QString filter = query.queryItemValue("$filter", QUrl::FullyDecoded);
        // Splitting at the single quotes puts A in field 1 and B in field 3, so only the first
        // window of the filter is read.
        const QDateTime from = QDateTime::fromString(filter.section('\'', 1, 1), Qt::ISODateWithMs);
        const QDateTime to = QDateTime::fromString(filter.section('\'', 3, 3), Qt::ISODateWithMs);
        QList<QJsonObject> items;
        for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
            if (m_deleted.contains(it.key()) || it->value("type").toString() == u"exception")
                continue;
            const QDateTime start = startOf(*it);
            const QDateTime end = endOf(*it);
            // Series masters are listed whatever the window, since their occurrences may fall in
            // it. A single event must lie wholly inside, and without a readable window all of them
            // are listed.
            if (it->value("type").toString() == u"seriesMaster" || !from.isValid() || (start >= from && end <= to))
                items.append(*it);
        }
        const int offset = query.queryItemValue("skip").toInt();
        return listPage(items, offset, eventsUrl + "?", QString());
    }
    if (request.method == "GET" && rest.endsWith(u"/instances")) {
        if (!m_events.contains(id))
            return empty(404);
        const QDateTime from = QDateTime::fromString(query.queryItemValue("startDateTime", QUrl::FullyDecoded), Qt::ISODateWithMs);
        const QDateTime to = QDateTime::fromString(query.queryItemValue("endDateTime", QUrl::FullyDecoded), Qt::ISODateWithMs);
        // Every occurrence in the range, moved ones as they are now; deleted ones are not
        // listed, and one the organiser cancelled is, with isCancelled (as an attendee sees it).
        QJsonArray values;
        for (const QDateTime &original : seriesStarts(m_events.value(id))) {
            const QString instanceId = id + QLatin1Char('_') + keyOf(original);
            QJsonObject instance = instanceOf(id, original);
            if (m_deleted.contains(instanceId))
                continue;
            const QDateTime start = startOf(instance);
            // Both bounds are inclusive and are compared with the present start, so an occurrence
            // moved out of the range is missing and one moved into it is found.
            if (start >= from && start <= to)
                values.append(presented(instance));
        }
        // A range of exactly one day is taken as asking for the occurrence whose original start is
        // the range's beginning, and replaces the list gathered above. A moved occurrence is thus
        // found by its original start even if it now lies outside that day.
        if (query.queryItemValue("endDateTime", QUrl::FullyDecoded)
            == from.addDays(1).toString(Qt::ISODateWithMs)) {
            // A look-up of one occurrence; a deleted one is not listed.
            const QJsonObject instance = instanceOf(id, from);
            const QString instanceId = instance.value("id").toString();
            values = m_deleted.contains(instanceId) ? QJsonArray() : QJsonArray{instance};
        }
        return json(200, QJsonObject{{"value", values}});
    }
    if (request.method == "POST" && rest.isEmpty()) {
        QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString transaction = body.value("transactionId").toString();
        for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
            // A repeated transactionId gets the event already made, so a client that retries a
            // create does not produce a second one. A deleted event no longer counts.
            if (!transaction.isEmpty() && it->value("transactionId").toString() == transaction && !m_deleted.contains(it.key()))
                return json(201, presented(*it));
        }
        // The id takes the number that stamp() is about to assign, so the event made by change 5
        // is "g5". An id sent by the client is overwritten.
        body.insert("id", QStringLiteral("g%1").arg(m_changes + 1));
        return json(201, presented(stamp(body)));
    }
    // Two slashes mean an action on an event, "/ID/action". It is accepted for a stored event and
    // changes nothing.
    if (request.method == "POST" && rest.count(QLatin1Char('/')) == 2) {
        return m_events.contains(id) ? empty(202) : empty(404);
    }
    const bool known = m_events.contains(id) && !m_deleted.contains(id);
    const bool instance = id.contains(QLatin1Char('_'));
    if (request.method == "GET")
        return known ? json(200, presented(m_events.value(id))) : empty(404);
    QJsonObject current = m_events.value(id);
    if (!known && instance) {
        const QString masterId = id.section(QLatin1Char('_'), 0, 0);
        const QDateTime original = QDateTime::fromString(id.section(QLatin1Char('_'), 1), "yyyyMMdd'T'HHmmss'Z'");
        current = instanceOf(masterId, QDateTime(original.date(), original.time(), Qt::UTC));
        // The type keeps the stored occurrence out of the filtered listing, where its series
        // stands for it.
        current.insert("type", "exception");
    } else if (!known) {
        return empty(404);
    }
    const QByteArray ifMatch = request.headers.value("if-match");
    // One check serves both PATCH and DELETE. An untouched occurrence is compared with the fixed
    // ETag that instanceOf() gives it.
    if (!ifMatch.isEmpty() && ifMatch != current.value("@odata.etag").toString().toUtf8())
        return json(412, QJsonObject{{"error", QJsonObject{{"code", "ErrorIrresolvableConflict"}}}});
    if (request.method == "PATCH") {
        const QJsonObject patch = QJsonDocument::fromJson(request.body).object();
        // Only the top level is merged here, unlike for Google: a patched start replaces the whole
        // start, so it has to bring its timeZone along, and a null is stored as null.
        for (auto it = patch.begin(); it != patch.end(); ++it)
            current.insert(it.key(), it.value());
        return json(200, presented(stamp(current)));
    }
    if (request.method == "DELETE") {
        if (instance && !known) {
            // An occurrence its organiser deletes is gone from the series' occurrences.
            current.insert("isCancelled", true);
            stamp(current);
            // Must follow stamp(), which clears the mark. The stored record still names the
            // series, so the delta listing reports its master as changed.
            m_deleted.insert(id);
        } else {
            deleteEvent(id);
        }
        return empty(204);
    }
    return empty(405);
}
