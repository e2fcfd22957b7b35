/*
 * Builds the XML bodies of CalDAV requests and reads the multistatus replies to them. The builders
 * join indented lines and escape the text that callers pass in. The parsers go forward once
 * through a shared reader that limits nesting; flags such as being inside a response say which
 * element a value belongs to, and a list entry is stored when its response element closes. The
 * list parsers return what they found even when the body breaks later, so a caller that needs a
 * complete answer must pass a status and look at it.
 */
#include "caldav/caldavparse.h"

#include <QXmlStreamReader>

namespace CalDavParse {

namespace {

// Elements are matched by namespace and not by prefix, because each server picks its own prefixes.
constexpr QStringView DavNs = u"DAV:";
constexpr QStringView CalDavNs = u"urn:ietf:params:xml:ns:caldav";
constexpr QStringView CalendarServerNs = u"http://calendarserver.org/ns/";
constexpr QStringView AppleIcalNs = u"http://apple.com/ns/ical/";

const QByteArray XmlDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");

// Works one character at a time, so the ampersand of an entity it has just written is not escaped
// again. Quotes are covered too, which lets the result stand inside an attribute, as the component
// name does in calendarQueryBody.
QByteArray xmlEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': escaped += u"&quot;"; break;
        case u'&': escaped += u"&amp;"; break;
        case u'\'': escaped += u"&apos;"; break;
        case u'<': escaped += u"&lt;"; break;
        case u'>': escaped += u"&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped.toUtf8();
}

// Servers get the colour with an alpha pair: #3366cc becomes #3366CCFF, while eight digits keep
// their own alpha. Text of another length is passed on in upper case without a check, hence the
// escaping. parseCalendars cuts the alpha off again.
QByteArray toCalDavColor(const QString &color)
{
    if (color.isEmpty())
        return {};
    QString text = color.toUpper();
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    if (text.size() == 6)
        text += u"FF";
    return xmlEscape(u'#' + text);
}

QByteArray toCalDavTimestamp(const QDateTime &dateTime)
{
    // T and Z are quoted in the pattern so that they are printed as they stand. A time of 14:30:05
    // two hours ahead of UTC ends in T123005Z.
    return dateTime.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// A decoded path as the percent-encoded form a server expects in an href.
QByteArray encodedHref(const QString &path)
{
    QUrl url;
    // Decoded mode takes a percent sign literally, so the name "50% a.ics" comes out as
    // "50%25%20a.ics", which objectPath turns back.
    url.setPath(path, QUrl::DecodedMode);
    return url.path(QUrl::FullyEncoded).toUtf8();
}

QByteArray line(int indent, const QByteArray &text)
{
    return QByteArray(indent, ' ') + text + '\n';
}

bool isElement(const QXmlStreamReader &reader, QStringView ns, QStringView name)
{
    return reader.name() == name && reader.namespaceUri() == ns;
}

// One forward pass over a body that counts how deep its elements nest, ends the pass at an
// element deeper than MaximumDepth, and notes what the root element is.
class BodyReader
{
public:
    explicit BodyReader(const QByteArray &body)
        : m_xml(body)
    {
    }

    // Reads the next token; false once the body has ended or broken.
    bool next()
    {
        // After the first failure every further call returns false too, so a loop can rely on this
        // alone to end.
        if (m_xml.atEnd() || m_xml.hasError())
            return false;
        m_xml.readNext();
        if (m_xml.isStartElement()) {
            if (++m_depth > MaximumDepth) {
                // raiseError also makes hasError true, so this flag is what lets `report` tell a
                // body nested too deep from a malformed one.
                m_tooDeep = true;
                m_xml.raiseError(QStringLiteral("Elements nested too deep."));
                return false;
            }
            // Only the root stands at depth 1, so a multistatus element further in does not count.
            if (m_depth == 1)
                m_isMultistatus = isElement(m_xml, DavNs, u"multistatus");
        } else if (m_xml.isEndElement()) {
            --m_depth;
        }
        // A token that breaks the body is not handed out, so callers do not act on it.
        return !m_xml.hasError();
    }

    // The text of the element just started, which it reads to its end; markup inside breaks it.
    QString text()
    {
        // The reader must stand on a start element. This also consumes the matching end element,
        // which `next` will therefore not see.
        QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // Makes up for the end element that `next` misses. Without it the depth would grow by one
        // with each property read, and a long but flat reply would be rejected as nested too deep.
        --m_depth;
        return text;
    }

    // Reads on to the end, when the caller asked how the whole body reads, and tells it.
    void finish(ReadStatus *status)
    {
        // Without a status nobody needs the rest of the body, so a parser can stop at its first
        // find.
        if (!status)
            return;
        // The value is already found; the rest is read only so that damage after it still shows in
        // the status.
        while (next()) {
        }
        report(status);
    }

    void report(ReadStatus *status) const
    {
        if (!status)
            return;
        // The order matters: a body nested too deep also has an error set, and the root is judged
        // only when the body read without one.
        if (m_tooDeep)
            status->problem = ReadStatus::Problem::TooDeep;
        else if (m_xml.hasError())
            status->problem = ReadStatus::Problem::Malformed;
        else if (!m_isMultistatus)
            status->problem = ReadStatus::Problem::NotMultistatus;
        else
            status->problem = ReadStatus::Problem::None;
    }

    const QXmlStreamReader &xml() const { return m_xml; }
    bool hasError() const { return m_xml.hasError(); }
    bool isStartElement() const { return m_xml.isStartElement(); }
    bool isEndElement() const { return m_xml.isEndElement(); }
    bool is(QStringView ns, QStringView name) const { return isElement(m_xml, ns, name); }

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_isMultistatus = false;
};

// The decoded path of an object's href, or empty when it names another scheme, host or port.
QString objectPath(const QUrl &baseUrl, const QString &href)
{
    // A relative href takes its scheme, host and port from the base and so passes the check below.
    // Callers skip the entry when the result is empty.
    const QUrl url = baseUrl.resolved(QUrl(href, QUrl::TolerantMode));
    if (url.scheme() != baseUrl.scheme() || url.host().compare(baseUrl.host(), Qt::CaseInsensitive) != 0
        || url.port() != baseUrl.port()) {
        return QString();
    }
    // Decoding gives "/cal/a%20b.ics" and "/cal/a b.ics" the same path, so an object has one name
    // however the server writes it.
    return url.path(QUrl::FullyDecoded);
}

QUrl resolvedWithoutUserInfo(const QUrl &baseUrl, const QString &href)
{
    // Unlike objectPath, this keeps a link to another host; the caller decides whether it may be
    // followed. User information is dropped so that none from a reply gets into later requests.
    QUrl url = baseUrl.resolved(QUrl(href, QUrl::TolerantMode));
    url.setUserInfo(QString());
    return url;
}

// Takes the first href inside the named property, at whatever depth below it, and resolves it
// against the base. An href elsewhere in the response, such as the one naming the resource, is
// passed over.
std::optional<QUrl> parseHrefProperty(const QByteArray &body, const QUrl &baseUrl, QStringView ns,
                                      QStringView property, ReadStatus *status)
{
    BodyReader reader(body);
    bool inProperty = false;
    while (reader.next()) {
        if (reader.isStartElement()) {
            if (!inProperty) {
                inProperty = reader.is(ns, property);
            } else if (reader.is(DavNs, u"href")) {
                const QString text = reader.text();
                // Markup inside the href or a cut-off body makes the text unusable; the report
                // after the loop then names the problem.
                if (reader.hasError())
                    break;
                // Called before the test for empty text, so that the status covers the whole body
                // in both outcomes.
                reader.finish(status);
                if (text.isEmpty())
                    return std::nullopt;
                return resolvedWithoutUserInfo(baseUrl, text);
            }
        } else if (reader.isEndElement() && inProperty && reader.is(ns, property)) {
            // A property that closes without an href is left again; otherwise the href of the next
            // response would be taken for its value.
            inProperty = false;
        }
    }
    reader.report(status);
    return std::nullopt;
}

QString unquotedEtag(QString etag)
{
    // Turns a quoted tag into its bare text. A weak tag begins with W/ and so keeps its quotes,
    // and the size test leaves a lone quote as it is.
    if (etag.size() > 1 && etag.startsWith(u'"') && etag.endsWith(u'"'))
        etag = etag.mid(1, etag.size() - 2);
    return etag;
}

} // namespace

QByteArray principalPropfindBody()
{
    return XmlDeclaration
        + line(0, "<d:propfind xmlns:d=\"DAV:\">")
        + line(2, "<d:prop>")
        + line(4, "<d:current-user-principal/>")
        + line(2, "</d:prop>")
        + line(0, "</d:propfind>");
}

QByteArray homeSetPropfindBody()
{
    return XmlDeclaration
        + line(0, "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">")
        + line(2, "<d:prop>")
        + line(4, "<c:calendar-home-set/>")
        + line(4, "<d:displayname/>")
        + line(2, "</d:prop>")
        + line(0, "</d:propfind>");
}

// resourcetype must stay in this list, because parseCalendars drops each entry that it does not
// show to be a calendar.
QByteArray calendarsPropfindBody()
{
    return XmlDeclaration
        + line(0, "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                  "xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:ic=\"http://apple.com/ns/ical/\">")
        + line(2, "<d:prop>")
        + line(4, "<d:resourcetype/>")
        + line(4, "<d:displayname/>")
        + line(4, "<c:calendar-description/>")
        + line(4, "<c:supported-calendar-component-set/>")
        + line(4, "<c:calendar-timezone/>")
        + line(4, "<ic:calendar-color/>")
        + line(4, "<cs:getctag/>")
        + line(4, "<d:sync-token/>")
        + line(4, "<d:current-user-privilege-set/>")
        + line(2, "</d:prop>")
        + line(0, "</d:propfind>");
}

// An invalid date leaves its end of the range open, and two invalid dates ask for every object of
// the component.
QByteArray calendarQueryBody(const QDateTime &rangeStart, const QDateTime &rangeEnd, const QString &component)
{
    QByteArray body = XmlDeclaration
        + line(0, "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">")
        + line(2, "<d:prop>")
        + line(4, "<d:getetag/>")
        + line(4, "<c:calendar-data/>")
        + line(2, "</d:prop>")
        + line(2, "<c:filter>")
        + line(4, "<c:comp-filter name=\"VCALENDAR\">")
        + line(6, "<c:comp-filter name=\"" + xmlEscape(component) + "\">");
    // A time-range needs at least one bound to be valid, so the element is left out when there is
    // none.
    if (rangeStart.isValid() || rangeEnd.isValid()) {
        QByteArray range = "<c:time-range";
        if (rangeStart.isValid())
            range += " start=\"" + toCalDavTimestamp(rangeStart) + '"';
        if (rangeEnd.isValid())
            range += " end=\"" + toCalDavTimestamp(rangeEnd) + '"';
        body += line(8, range + "/>");
    }
    body += line(6, "</c:comp-filter>")
        + line(4, "</c:comp-filter>")
        + line(2, "</c:filter>")
        + line(0, "</c:calendar-query>");
    return body;
}

// `hrefs` are decoded paths, the form in which parseSyncCollection and parseCalendarObjects return
// them.
QByteArray calendarMultigetBody(const QStringList &hrefs)
{
    QByteArray body = XmlDeclaration
        + line(0, "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">")
        + line(2, "<d:prop>")
        + line(4, "<d:getetag/>")
        + line(4, "<c:calendar-data/>")
        + line(2, "</d:prop>");
    // Two encodings, in this order: percent-encoding makes the path a proper href but leaves an
    // ampersand as it is, which the XML escaping then covers.
    for (const QString &href : hrefs)
        body += line(2, "<d:href>" + xmlEscape(QString::fromUtf8(encodedHref(href))) + "</d:href>");
    body += line(0, "</c:calendar-multiget>");
    return body;
}

// An empty token gives an empty element, which asks the server for a first, full listing. Level 1
// limits the answer to direct members. Only ETags are requested, so the objects themselves have to
// be fetched separately, for example with calendarMultigetBody.
QByteArray syncCollectionBody(const QString &syncToken)
{
    return XmlDeclaration
        + line(0, "<d:sync-collection xmlns:d=\"DAV:\">")
        + line(2, "<d:sync-token>" + xmlEscape(syncToken) + "</d:sync-token>")
        + line(2, "<d:sync-level>1</d:sync-level>")
        + line(2, "<d:prop>")
        + line(4, "<d:getetag/>")
        + line(2, "</d:prop>")
        + line(0, "</d:sync-collection>");
}

// An empty argument leaves its property out of the update, so this cannot clear a name, colour or
// description. Three empty arguments give an update that names no property.
QByteArray proppatchBody(const QString &displayName, const QString &color, const QString &description)
{
    QByteArray body = XmlDeclaration
        + line(0, "<d:propertyupdate xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                  "xmlns:ic=\"http://apple.com/ns/ical/\">")
        + line(2, "<d:set>")
        + line(4, "<d:prop>");
    if (!displayName.isEmpty())
        body += line(6, "<d:displayname>" + xmlEscape(displayName) + "</d:displayname>");
    if (!color.isEmpty())
        body += line(6, "<ic:calendar-color>" + toCalDavColor(color) + "</ic:calendar-color>");
    if (!description.isEmpty())
        body += line(6, "<c:calendar-description>" + xmlEscape(description) + "</c:calendar-description>");
    body += line(4, "</d:prop>")
        + line(2, "</d:set>")
        + line(0, "</d:propertyupdate>");
    return body;
}

// The name is written even when it is empty, unlike in proppatchBody; an empty colour or
// description is left out.
QByteArray mkcalendarBody(const QString &displayName, const QString &color, const QString &description)
{
    QByteArray body = XmlDeclaration
        + line(0, "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                  "xmlns:ic=\"http://apple.com/ns/ical/\">")
        + line(2, "<d:set>")
        + line(4, "<d:prop>")
        + line(6, "<d:displayname>" + xmlEscape(displayName) + "</d:displayname>");
    if (!description.isEmpty())
        body += line(6, "<c:calendar-description>" + xmlEscape(description) + "</c:calendar-description>");
    // Both components are named so that the new calendar is asked to take events as well as tasks.
    body += line(6, "<c:supported-calendar-component-set>")
        + line(8, "<c:comp name=\"VEVENT\"/>")
        + line(8, "<c:comp name=\"VTODO\"/>")
        + line(6, "</c:supported-calendar-component-set>");
    if (!color.isEmpty())
        body += line(6, "<ic:calendar-color>" + toCalDavColor(color) + "</ic:calendar-color>");
    body += line(4, "</d:prop>")
        + line(2, "</d:set>")
        + line(0, "</c:mkcalendar>");
    return body;
}

std::optional<QUrl> parseCurrentUserPrincipal(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status)
{
    return parseHrefProperty(body, baseUrl, DavNs, u"current-user-principal", status);
}

std::optional<QUrl> parseCalendarHomeSet(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status)
{
    return parseHrefProperty(body, baseUrl, CalDavNs, u"calendar-home-set", status);
}

// Reads both change markers in one pass. The first element of each kind decides, even when it is
// empty: its flag is set before the text is looked at, so a later one cannot replace it.
CollectionTags parseCollectionTags(const QByteArray &body, ReadStatus *status)
{
    CollectionTags tags;
    bool ctagSeen = false;
    bool syncTokenSeen = false;
    BodyReader reader(body);
    while (reader.next()) {
        if (!reader.isStartElement())
            continue;
        if (!ctagSeen && reader.is(CalendarServerNs, u"getctag")) {
            ctagSeen = true;
            const QString text = reader.text();
            // After an error the text may be incomplete, so it is not stored; the following call
            // of `next` ends the loop.
            if (!reader.hasError() && !text.isEmpty())
                tags.ctag = text;
        } else if (!syncTokenSeen && reader.is(DavNs, u"sync-token")) {
            syncTokenSeen = true;
            const QString text = reader.text().trimmed();
            if (!reader.hasError() && !text.isEmpty())
                tags.syncToken = text;
        }
    }
    reader.report(status);
    return tags;
}

// Stops at the first getctag, and an empty one means no value. When a status is asked for, the
// rest of the body is still read to check it.
std::optional<QString> parseCtag(const QByteArray &body, ReadStatus *status)
{
    BodyReader reader(body);
    while (reader.next()) {
        if (reader.isStartElement() && reader.is(CalendarServerNs, u"getctag")) {
            const QString text = reader.text();
            if (reader.hasError())
                break;
            reader.finish(status);
            if (text.isEmpty())
                return std::nullopt;
            return text;
        }
    }
    reader.report(status);
    return std::nullopt;
}

std::optional<QString> parseSyncToken(const QByteArray &body, ReadStatus *status)
{
    BodyReader reader(body);
    while (reader.next()) {
        if (reader.isStartElement() && reader.is(DavNs, u"sync-token")) {
            // Trimmed because line breaks around an indented token would otherwise be sent back to
            // the server as part of it.
            const QString text = reader.text().trimmed();
            if (reader.hasError())
                break;
            reader.finish(status);
            if (text.isEmpty())
                return std::nullopt;
            return text;
        }
    }
    reader.report(status);
    return std::nullopt;
}

// Sorts objects by the status that stands directly in their response. With "HTTP/1.1 404 Not
// Found" there, /cal/a.ics goes to `removed`; the same status inside a propstat only speaks of a
// property, and the object goes to `changed`. `propstatDepth` tells the two places apart.
SyncCollectionChanges parseSyncCollection(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status)
{
    SyncCollectionChanges changes;
    BodyReader reader(body);
    CalendarObject current;
    QString rawHref;
    QString responseStatus;
    bool inResponse = false;
    int propstatDepth = 0;

    while (reader.next()) {
        if (reader.isStartElement()) {
            if (reader.is(DavNs, u"response")) {
                // What is kept per response is reset here, so that an entry without an ETag or
                // status does not inherit the previous one's.
                current = CalendarObject();
                rawHref.clear();
                responseStatus.clear();
                inResponse = true;
                propstatDepth = 0;
            } else if (!inResponse) {
                // The collection's new token stands beside the responses, so it is taken only
                // outside them.
                if (reader.is(DavNs, u"sync-token"))
                    changes.syncToken = reader.text().trimmed();
            } else if (reader.is(DavNs, u"propstat")) {
                ++propstatDepth;
            } else if (reader.is(DavNs, u"href")) {
                // The first href names the object; later ones in the same response are ignored.
                if (rawHref.isEmpty())
                    rawHref = reader.text();
            } else if (reader.is(DavNs, u"status")) {
                const QString text = reader.text();
                if (propstatDepth == 0)
                    responseStatus = text;
            } else if (reader.is(DavNs, u"getetag")) {
                current.etag = unquotedEtag(reader.text());
            }
        } else if (reader.isEndElement() && inResponse) {
            if (reader.is(DavNs, u"propstat")) {
                --propstatDepth;
            } else if (reader.is(DavNs, u"response")) {
                if (!rawHref.isEmpty()) {
                    const QString path = objectPath(baseUrl, rawHref);
                    // A path that ends in a slash is a collection, such as the calendar itself,
                    // and not an object. An empty one belongs to another server.
                    if (!path.isEmpty() && !path.endsWith(u'/')) {
                        // The leading space ties the match to the code in the status line. A
                        // response without a status of its own leaves this text empty and counts
                        // as changed.
                        if (responseStatus.contains(QLatin1StringView(" 404"))) {
                            changes.removed.append(path);
                        } else {
                            current.href = path;
                            changes.changed.append(current);
                        }
                    }
                }
                // Must be cleared here, or a sync token that follows the last response would not
                // be recognised.
                inResponse = false;
            }
        }
    }
    reader.report(status);
    return changes;
}

// Collects one entry for each response whose resourcetype names a calendar. Other responses, such
// as that of a plain home set, are dropped when they close.
QList<DiscoveredCalendar> parseCalendars(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status)
{
    QList<DiscoveredCalendar> calendars;
    BodyReader reader(body);
    DiscoveredCalendar current;
    QString rawHref;
    bool inResponse = false;
    bool inResourceType = false;
    bool inComponentSet = false;
    bool isCalendar = false;

    while (reader.next()) {
        if (reader.isStartElement()) {
            if (reader.is(DavNs, u"response")) {
                current = DiscoveredCalendar();
                rawHref.clear();
                isCalendar = false;
                inResourceType = false;
                inComponentSet = false;
                inResponse = true;
                continue;
            }
            if (!inResponse)
                continue;
            // Inside the component set only the comp names are read, until the set's end tag
            // clears the flag.
            if (inComponentSet) {
                if (reader.is(CalDavNs, u"comp")) {
                    const QString name = reader.xml().attributes().value(QLatin1String("name")).toString();
                    if (!name.isEmpty())
                        current.components.append(name);
                }
            } else if (reader.is(DavNs, u"href")) {
                if (rawHref.isEmpty())
                    rawHref = reader.text();
            } else if (reader.is(DavNs, u"resourcetype")) {
                inResourceType = true;
            } else if (inResourceType && reader.is(CalDavNs, u"calendar")) {
                // Counts only within resourcetype, where the element states the kind of the
                // collection.
                isCalendar = true;
            } else if (reader.is(DavNs, u"displayname")) {
                current.displayName = reader.text();
            } else if (reader.is(CalDavNs, u"calendar-description")) {
                current.description = reader.text();
            } else if (reader.is(AppleIcalNs, u"calendar-color")) {
                const QString color = reader.text().trimmed();
                // #3366CCFF becomes #3366CC, without the alpha pair; a text shorter than seven
                // characters leaves the colour unset.
                if (color.size() >= 7)
                    current.color = color.left(7);
            } else if (reader.is(CalendarServerNs, u"getctag")) {
                current.ctag = reader.text();
            } else if (reader.is(DavNs, u"sync-token")) {
                current.syncToken = reader.text();
            } else if (reader.is(CalDavNs, u"supported-calendar-component-set")) {
                inComponentSet = true;
            }
        } else if (reader.isEndElement()) {
            // Tested before the skip below. Otherwise the flag would stay set, the response's own
            // end tag would be skipped as well, and the calendar would be lost.
            if (reader.is(CalDavNs, u"supported-calendar-component-set")) {
                inComponentSet = false;
            } else if (inComponentSet) {
                continue;
            } else if (reader.is(DavNs, u"resourcetype")) {
                inResourceType = false;
            } else if (inResponse && reader.is(DavNs, u"response")) {
                if (isCalendar && !rawHref.isEmpty()) {
                    const QUrl url = resolvedWithoutUserInfo(baseUrl, rawHref);
                    // A full, encoded address and not a bare path as for objects, because a
                    // calendar may lie on another host.
                    current.href = url.toString(QUrl::FullyEncoded);
                    // A calendar that lists no components is taken to hold events only.
                    if (current.components.isEmpty())
                        current.components = QStringList{QStringLiteral("VEVENT")};
                    // A calendar without a name shows its decoded path instead, for example
                    // /cal/work/.
                    if (current.displayName.isEmpty())
                        current.displayName = url.path(QUrl::FullyDecoded);
                    calendars.append(current);
                }
                inResponse = false;
            }
        }
    }
    reader.report(status);
    return calendars;
}

// Reads the replies to a calendar-query or a multiget. Statuses are not looked at, so a response
// with an href but no calendar-data still yields an object, with empty data; callers have to
// expect that.
QList<CalendarObject> parseCalendarObjects(const QByteArray &body, const QUrl &baseUrl, ReadStatus *status)
{
    QList<CalendarObject> objects;
    BodyReader reader(body);
    CalendarObject current;
    QString rawHref;
    bool inResponse = false;

    while (reader.next()) {
        if (reader.isStartElement()) {
            if (reader.is(DavNs, u"response")) {
                current = CalendarObject();
                rawHref.clear();
                inResponse = true;
            } else if (!inResponse) {
                continue;
            } else if (reader.is(DavNs, u"href")) {
                if (rawHref.isEmpty())
                    rawHref = reader.text();
            } else if (reader.is(DavNs, u"getetag")) {
                current.etag = unquotedEtag(reader.text());
            } else if (reader.is(CalDavNs, u"calendar-data")) {
                current.calendarData = reader.text();
            }
        } else if (reader.isEndElement() && inResponse && reader.is(DavNs, u"response")) {
            if (!rawHref.isEmpty()) {
                const QString path = objectPath(baseUrl, rawHref);
                // Leaves out links to another server, for which objectPath returns nothing, and
                // collections, which end in a slash.
                if (!path.isEmpty() && !path.endsWith(u'/')) {
                    current.href = path;
                    objects.append(current);
                }
            }
            inResponse = false;
        }
    }
    reader.report(status);
    return objects;
}

} // namespace CalDavParse
