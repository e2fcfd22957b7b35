/*
 * Checks both directions of the CalDAV XML code without any network: the request bodies it writes,
 * and what its readers make of a server's replies. The helpers below wrap small fragments into
 * complete replies, which the tests pass to the readers together with a base URL. A reader can
 * return usable results even when the body breaks off, so the tests look at the returned values
 * and at ReadStatus side by side. The later tests feed in very deep, very large or broken input,
 * where the limits and an orderly return matter more than the values.
 */
#include "caldav/caldavparse.h"
#include "support/testmain.h"

#include <QDir>
#include <QTimeZone>
#include <QXmlStreamReader>

using namespace CalDavParse;

namespace {

// Declares the prefixes d, c, cs and ic for the fragments inside. A fragment that uses another
// one, such as card, must declare it itself. The argument is pasted in unescaped, so it has to be
// finished markup.
QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:ic=\"http://apple.com/ns/ical/\">"
        + responses + "</d:multistatus>";
}

// The c:calendar element inside resourcetype is what makes this response count as a calendar.
// props lands beside it in the same prop, and href must already be percent-encoded.
QByteArray calendarResponse(const QByteArray &href, const QByteArray &props)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>"
           "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>" + props
        + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// Builds a response for a calendar object. The etag is inserted as given, so callers include the
// quotes that belong to it.
QByteArray objectResponse(const QByteArray &href, const QByteArray &etag, const QByteArray &data)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag
        + "</d:getetag><c:calendar-data>" + data + "</c:calendar-data></d:prop></d:propstat></d:response>";
}

// An error also makes atEnd() true, so the loop ends on broken input and hasError() tells the two
// cases apart. The reader handles namespaces, so a prefix that was never declared counts as an
// error too.
bool isWellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

const QUrl Base(QStringLiteral("https://dav.example.org"));

} // namespace

class TestCalDavParse : public QObject
{
    Q_OBJECT

private slots:
    void exactBodies_data();
    void exactBodies();
    void bodiesStayWellFormed();
    void calendars_data();
    void calendars();
    void calendarsSkipNonCalendarsAndTruncation();
    void principalAndHomeSet_data();
    void principalAndHomeSet();
    void ctag_data();
    void ctag();
    void calendarObjects();
    void deepNestingIsRefused_data();
    void deepNestingIsRefused();
    void hostileBodies_data();
    void hostileBodies();
    void fuzzFindings();
};

// The bodies are compared byte for byte, so a change to indentation or line ends in a builder
// fails here as much as a changed element does.
void TestCalDavParse::exactBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

    QTest::newRow("principal") << principalPropfindBody()
                               << decl + "<d:propfind xmlns:d=\"DAV:\">\n  <d:prop>\n    <d:current-user-principal/>\n"
                                         "  </d:prop>\n</d:propfind>\n";
    QTest::newRow("home set") << homeSetPropfindBody()
                              << decl + "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">\n"
                                        "  <d:prop>\n    <c:calendar-home-set/>\n    <d:displayname/>\n  </d:prop>\n"
                                        "</d:propfind>\n";
    QTest::newRow("calendars")
        << calendarsPropfindBody()
        << decl + "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                  "xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:ic=\"http://apple.com/ns/ical/\">\n"
                  "  <d:prop>\n    <d:resourcetype/>\n    <d:displayname/>\n    <c:calendar-description/>\n"
                  "    <c:supported-calendar-component-set/>\n    <c:calendar-timezone/>\n    <ic:calendar-color/>\n"
                  "    <cs:getctag/>\n    <d:sync-token/>\n    <d:current-user-privilege-set/>\n  </d:prop>\n"
                  "</d:propfind>\n";

    // Head and tail surround the one part in which the query rows differ. The head leaves the
    // VCALENDAR filter open and the tail closes two filters, so each row must open exactly one
    // more between them.
    const QByteArray queryHead = decl + "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">\n"
                                        "  <d:prop>\n    <d:getetag/>\n    <c:calendar-data/>\n  </d:prop>\n  <c:filter>\n"
                                        "    <c:comp-filter name=\"VCALENDAR\">\n";
    const QByteArray queryTail = "      </c:comp-filter>\n    </c:comp-filter>\n  </c:filter>\n</c:calendar-query>\n";
    // With two unset times the time-range element is left out altogether, not written with empty
    // attributes.
    QTest::newRow("query without range") << calendarQueryBody({}, {}, QStringLiteral("VTODO"))
                                         << queryHead + "      <c:comp-filter name=\"VTODO\">\n" + queryTail;
    // 15:00 at an offset of 3600 seconds is 14:00 UTC, hence "20260105T140000Z" below. A start
    // without an end drops only the end attribute.
    const QDateTime start(QDate(2026, 1, 5), QTime(15, 0), QTimeZone(3600));
    QTest::newRow("query with start only")
        << calendarQueryBody(start, {}, QStringLiteral("VEVENT"))
        << queryHead + "      <c:comp-filter name=\"VEVENT\">\n        <c:time-range start=\"20260105T140000Z\"/>\n"
               + queryTail;
    QTest::newRow("query with both")
        << calendarQueryBody(start, start.addDays(1), QStringLiteral("VEVENT"))
        << queryHead + "      <c:comp-filter name=\"VEVENT\">\n"
                       "        <c:time-range start=\"20260105T140000Z\" end=\"20260106T140000Z\"/>\n" + queryTail;

    QTest::newRow("multiget")
        << calendarMultigetBody({QStringLiteral("/cal/a.ics"), QStringLiteral("/cal/b.ics")})
        << decl + "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">\n"
                  "  <d:prop>\n    <d:getetag/>\n    <c:calendar-data/>\n  </d:prop>\n"
                  "  <d:href>/cal/a.ics</d:href>\n  <d:href>/cal/b.ics</d:href>\n</c:calendar-multiget>\n";

    const QByteArray patchHead = decl + "<d:propertyupdate xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                                        "xmlns:ic=\"http://apple.com/ns/ical/\">\n  <d:set>\n    <d:prop>\n";
    const QByteArray patchTail = "    </d:prop>\n  </d:set>\n</d:propertyupdate>\n";
    // A six-digit colour is put in upper case and given the alpha FF: "#00aa00" becomes
    // "#00AA00FF". The unset name and description produce no element, so they are not changed on
    // the server.
    QTest::newRow("proppatch colour only") << proppatchBody({}, QStringLiteral("#00aa00"), {})
                                           << patchHead + "      <ic:calendar-color>#00AA00FF</ic:calendar-color>\n"
                                                  + patchTail;
    // A colour that already has eight digits keeps its own alpha, here 80. The texts between them
    // contain all five characters that XML escapes.
    QTest::newRow("proppatch all, escaped")
        << proppatchBody(QStringLiteral("R&D <team>"), QStringLiteral("#4285F480"), QStringLiteral("\"it's\""))
        << patchHead + "      <d:displayname>R&amp;D &lt;team&gt;</d:displayname>\n"
                       "      <ic:calendar-color>#4285F480</ic:calendar-color>\n"
                       "      <c:calendar-description>&quot;it&apos;s&quot;</c:calendar-description>\n" + patchTail;
    // With nothing to set, the body is still complete XML around an empty prop.
    QTest::newRow("proppatch nothing") << proppatchBody({}, {}, {}) << patchHead + patchTail;

    const QByteArray mkHead = decl + "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                                     "xmlns:ic=\"http://apple.com/ns/ical/\">\n  <d:set>\n    <d:prop>\n";
    // Written in both mkcalendar rows, although no argument asks for it: a new calendar is created
    // for events and tasks.
    const QByteArray components = "      <c:supported-calendar-component-set>\n        <c:comp name=\"VEVENT\"/>\n"
                                  "        <c:comp name=\"VTODO\"/>\n      </c:supported-calendar-component-set>\n";
    const QByteArray mkTail = "    </d:prop>\n  </d:set>\n</c:mkcalendar>\n";
    // Unlike a proppatch, mkcalendar writes displayname even when the name is unset. Colour and
    // description are still left out.
    QTest::newRow("mkcalendar empty") << mkcalendarBody({}, {}, {})
                                      << mkHead + "      <d:displayname></d:displayname>\n" + components + mkTail;
    // The colour may come without its "#": "4285f4" becomes "#4285F4FF".
    QTest::newRow("mkcalendar full")
        << mkcalendarBody(QStringLiteral("Work"), QStringLiteral("4285f4"), QStringLiteral("Team"))
        << mkHead + "      <d:displayname>Work</d:displayname>\n"
                    "      <c:calendar-description>Team</c:calendar-description>\n" + components
               + "      <ic:calendar-color>#4285F4FF</ic:calendar-color>\n" + mkTail;
}

void TestCalDavParse::exactBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QCOMPARE(body, expected);
    // The expected text is typed by hand, so equality alone would accept a mistake made in both
    // places. This catches one that breaks the markup.
    QVERIFY(isWellFormed(body));
}

void TestCalDavParse::bodiesStayWellFormed()
{
    // Values that would break the markup if pasted in as they are.
    const QString nasty = QStringLiteral("a\"b<c>&d'e </d:href>");
    // The hrefs need two kinds of treatment: the space is percent-encoded and the ampersand is
    // escaped for XML, giving "R&amp;D%20meeting.ics".
    const QByteArray multiget = calendarMultigetBody({QStringLiteral("/cal/R&D meeting.ics"), nasty});
    QVERIFY(isWellFormed(multiget));
    QVERIFY(multiget.contains("<d:href>/cal/R&amp;D%20meeting.ics</d:href>"));
    // Here the value ends up inside a quoted attribute, where the double quote matters as well.
    QVERIFY(isWellFormed(calendarQueryBody({}, {}, nasty)));
    // The same text is also passed as the colour, so a value that is no colour at all must not
    // break the body either.
    QVERIFY(isWellFormed(proppatchBody(nasty, nasty, nasty)));
    QVERIFY(isWellFormed(mkcalendarBody(nasty, nasty, nasty)));
}

void TestCalDavParse::calendars_data()
{
    QTest::addColumn<QByteArray>("props");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QStringList>("components");

    // The alpha digits are cut off when reading: "#FF0000FF" becomes "#FF0000". This reply names
    // no components, and VEVENT is then assumed.
    QTest::newRow("named, colour with alpha")
        << QByteArray("<d:displayname>Work</d:displayname><ic:calendar-color>#FF0000FF</ic:calendar-color>")
        << "Work" << "#FF0000" << QStringList{"VEVENT"};
    // Without a displayname the path of the href is used, percent-decoded: "my%20work" becomes "my
    // work".
    QTest::newRow("no name: decoded path") << QByteArray("") << "/calendars/user1/my work/" << "" << QStringList{"VEVENT"};
    // The three-digit form is not expanded; the colour comes out empty, as if none had been sent.
    QTest::newRow("short colour dropped") << QByteArray("<ic:calendar-color>#F00</ic:calendar-color>") << "/calendars/user1/my work/"
                                          << "" << QStringList{"VEVENT"};
    // Reading keeps the case of the digits, while the builders above write them in upper case.
    QTest::newRow("colour trimmed, case kept")
        << QByteArray("<d:displayname>W</d:displayname><ic:calendar-color>  #aabbcc </ic:calendar-color>") << "W"
        << "#aabbcc" << QStringList{"VEVENT"};
    // A component set that was sent replaces the assumed VEVENT; it is not added to it.
    QTest::newRow("only tasks")
        << QByteArray("<d:displayname>T</d:displayname><c:supported-calendar-component-set><c:comp name=\"VTODO\"/>"
                      "</c:supported-calendar-component-set>")
        << "T" << "" << QStringList{"VTODO"};
    // A comp without a name is passed over, and the others keep their order in the reply.
    QTest::newRow("events and tasks, empty name skipped")
        << QByteArray("<d:displayname>B</d:displayname><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
                      "<c:comp name=\"\"/><c:comp name=\"VTODO\"/></c:supported-calendar-component-set>")
        << "B" << "" << QStringList{"VEVENT", "VTODO"};
}

void TestCalDavParse::calendars()
{
    QFETCH(QByteArray, props);
    QFETCH(QString, displayName);
    QFETCH(QString, color);
    QFETCH(QStringList, components);

    ReadStatus read;
    // The ctag and sync token are added to every row here, so each row also shows that they are
    // read next to its own properties.
    const QList<DiscoveredCalendar> list = parseCalendars(
        multistatus(calendarResponse("/calendars/user1/my%20work/", props + "<cs:getctag>c1</cs:getctag>"
                                                                           "<d:sync-token>s1</d:sync-token>")),
        Base, &read);
    QVERIFY(read.isReadable());
    QCOMPARE(list.size(), 1);
    // The href is made absolute but keeps its encoding, so it can be requested as it is. Only the
    // fallback name is decoded.
    QCOMPARE(list.first().href, QStringLiteral("https://dav.example.org/calendars/user1/my%20work/"));
    QCOMPARE(list.first().displayName, displayName);
    QCOMPARE(list.first().color, color);
    QCOMPARE(list.first().components, components);
    QCOMPARE(list.first().ctag, QStringLiteral("c1"));
    QCOMPARE(list.first().syncToken, QStringLiteral("s1"));
}

void TestCalDavParse::calendarsSkipNonCalendarsAndTruncation()
{
    // A listing at depth 1 also contains the home set itself, which is a plain collection and must
    // not be taken for a calendar.
    const QByteArray home = "<d:response><d:href>/calendars/user1/</d:href><d:propstat><d:prop><d:resourcetype>"
                            "<d:collection/></d:resourcetype></d:prop></d:propstat></d:response>";
    const QByteArray book = "<d:response><d:href>/calendars/user1/contacts/</d:href><d:propstat><d:prop>"
                            "<d:resourcetype><d:collection/><card:addressbook xmlns:card=\"urn:ietf:params:xml:ns:carddav\"/>"
                            "</d:resourcetype></d:prop></d:propstat></d:response>";
    // A calendar element outside resourcetype does not make a calendar.
    const QByteArray inbox = "<d:response><d:href>/calendars/user1/inbox/</d:href><d:propstat><d:prop>"
                             "<d:resourcetype><d:collection/></d:resourcetype><c:calendar/></d:prop></d:propstat></d:response>";
    const QByteArray work = calendarResponse("/calendars/user1/work/", "<d:displayname>Work</d:displayname>");
    ReadStatus read;
    // The real calendar stands between the others, so skipping a response must neither lose the
    // next one nor carry anything over into it.
    QList<DiscoveredCalendar> list = parseCalendars(multistatus(home + work + book + inbox), Base, &read);
    QVERIFY(read.isReadable());
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().displayName, QStringLiteral("Work"));

    const QByteArray three = multistatus(calendarResponse("/a/", "") + calendarResponse("/b/", "")
                                         + calendarResponse("/c/", "<d:displayname>C</d:displayname>"));
    // The cut falls inside the third response, after its resourcetype. It has been recognised as a
    // calendar by then but is not complete, so it must not be returned.
    const QByteArray cut = three.left(three.indexOf("<d:displayname>C"));
    list = parseCalendars(cut, Base, &read);
    // A broken body is reported, yet the two finished calendars are still handed out. Callers have
    // to check the status before they treat a list as the whole answer.
    QCOMPARE(read.problem, ReadStatus::Problem::Malformed);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).href, QStringLiteral("https://dav.example.org/b/"));

    // A property that holds markup where text belongs ends the pass with what was complete.
    list = parseCalendars(multistatus(calendarResponse("/a/", "") + calendarResponse("/b/", "<d:displayname><x/></d:displayname>")),
                          Base, &read);
    QCOMPARE(read.problem, ReadStatus::Problem::Malformed);
    QCOMPARE(list.size(), 1);

    // User information never comes out of a reader.
    list = parseCalendars(multistatus(calendarResponse("https://eve:pw@dav.example.org/x/", "")), Base);
    QCOMPARE(list.first().href, QStringLiteral("https://dav.example.org/x/"));
}

// Each body goes through both readers, so a row also checks that the one whose property is missing
// or empty finds nothing.
void TestCalDavParse::principalAndHomeSet_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("homeSet");

    QTest::newRow("absolute path")
        << multistatus("<d:response><d:href>/</d:href><d:propstat><d:prop><d:current-user-principal><d:href>"
                       "/principals/user1/</d:href></d:current-user-principal></d:prop></d:propstat></d:response>")
        << "https://dav.example.org/principals/user1/" << "";
    // If a property holds several hrefs, the first one is used; "/other/" is ignored.
    QTest::newRow("relative href resolves from the root")
        << multistatus("<d:response><d:prop><c:calendar-home-set><d:href>calendars/user1/</d:href>"
                       "<d:href>/other/</d:href></c:calendar-home-set></d:prop></d:response>")
        << "" << "https://dav.example.org/calendars/user1/";
    // A property without any href does not end the search, so the principal in the second response
    // is found.
    QTest::newRow("empty property, later one counts")
        << multistatus("<d:response><d:prop><d:current-user-principal/><c:calendar-home-set/></d:prop></d:response>"
                       "<d:response><d:prop><d:current-user-principal><d:href>/p/</d:href></d:current-user-principal>"
                       "</d:prop></d:response>")
        << "https://dav.example.org/p/" << "";
    // An empty href is different from an empty property: it counts as the first href and ends the
    // search, so "/p/" after it is not used.
    QTest::newRow("empty href") << multistatus("<d:response><d:prop><d:current-user-principal><d:href></d:href>"
                                               "<d:href>/p/</d:href></d:current-user-principal></d:prop></d:response>")
                                << "" << "";
    QTest::newRow("unauthenticated") << multistatus("<d:response><d:prop><d:current-user-principal><d:unauthenticated/>"
                                                    "</d:current-user-principal></d:prop></d:response>")
                                     << "" << "";
    // The element names are right but have no namespace, so they must not match.
    QTest::newRow("wrong namespace") << QByteArray("<multistatus><current-user-principal><href>/p/</href>"
                                                   "</current-user-principal></multistatus>")
                                     << "" << "";
    QTest::newRow("not XML") << QByteArray("<html>Not found") << "" << "";
}

void TestCalDavParse::principalAndHomeSet()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, principal);
    QFETCH(QString, homeSet);
    // value_or() turns a missing result into an empty URL, so an empty column stands for "nothing
    // found".
    QCOMPARE(parseCurrentUserPrincipal(body, Base).value_or(QUrl()).toString(), principal);
    QCOMPARE(parseCalendarHomeSet(body, Base).value_or(QUrl()).toString(), homeSet);
}

void TestCalDavParse::ctag_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("ctag");
    QTest::addColumn<bool>("wellFormed");
    // The quotes belong to the ctag and are kept, while calendarObjects() expects them to be
    // removed from a strong etag.
    QTest::newRow("present") << multistatus("<d:response><cs:getctag>\"42\"</cs:getctag></d:response>") << "\"42\"" << true;
    // An empty ctag and a missing one look the same in this table, and neither makes the reply
    // unreadable.
    QTest::newRow("empty") << multistatus("<d:response><cs:getctag/></d:response>") << "" << true;
    QTest::newRow("missing") << multistatus("<d:response/>") << "" << true;
    // The mismatched tags come after the ctag, so 7 is still returned while the status reports the
    // error. A value alone does not prove that the body was sound.
    QTest::newRow("broken after it") << QByteArray("<d:multistatus xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">"
                                                   "<cs:getctag>7</cs:getctag><d:x></d:y>")
                                     << "7" << false;
    QTest::newRow("empty body") << QByteArray() << "" << false;
}

void TestCalDavParse::ctag()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, ctag);
    QFETCH(bool, wellFormed);
    ReadStatus read;
    // The same body goes through parseCtag() and parseCollectionTags(), which must agree on the
    // ctag and on whether the body was readable.
    QCOMPARE(parseCtag(body, &read).value_or(QString()), ctag);
    QCOMPARE(read.isReadable(), wellFormed);
    // Starts again with a fresh status, so the second check cannot pass on what the first reader
    // left behind.
    read = ReadStatus();
    QCOMPARE(parseCollectionTags(body, &read).ctag.value_or(QString()), ctag);
    QCOMPARE(read.isReadable(), wellFormed);
}

void TestCalDavParse::calendarObjects()
{
    // Five responses go in and three objects are expected, as the collection "/cal/" is not an
    // object either. The carriage return is written as &#13; because an XML parser turns a literal
    // CR LF into a single LF.
    const QByteArray body = multistatus(
        objectResponse("/cal/", "\"c\"", "") + objectResponse("/cal/a%20b.ics", "\"123\"", "BEGIN:VCALENDAR&#13;\nEND:VCALENDAR")
        + objectResponse("/cal/weak.ics", "W/\"123\"", "X") + objectResponse("https://other.example/cal/c.ics", "\"", "")
        + "<d:response><d:href>/cal/nodata.ics</d:href><d:propstat><d:prop><d:getetag>\"e\"</d:getetag></d:prop>"
          "<d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>");
    ReadStatus read;
    const QList<CalendarObject> objects = parseCalendarObjects(body, Base, &read);
    QVERIFY(read.isReadable());
    QCOMPARE(objects.size(), 3);  // the object on another host is left out
    // Object hrefs come out as a decoded path without the host, unlike the absolute, encoded hrefs
    // of calendars.
    QCOMPARE(objects.at(0).href, QStringLiteral("/cal/a b.ics"));
    // The quotes are removed from a strong etag, but a weak one is kept whole, as W/"123" below.
    // The two entries share the same inner text and must stay distinguishable.
    QCOMPARE(objects.at(0).etag, QStringLiteral("123"));
    QCOMPARE(objects.at(0).calendarData, QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR"));
    QCOMPARE(objects.at(1).etag, QStringLiteral("W/\"123\""));
    // An object without calendar-data is still returned with empty data, even though its propstat
    // says 404, so callers must expect that.
    QCOMPARE(objects.at(2).href, QStringLiteral("/cal/nodata.ics"));
    QVERIFY(objects.at(2).calendarData.isEmpty());

    // The cut falls inside the href of the weak entry. "/cal/" is skipped as before, which leaves
    // one complete object.
    const QByteArray cut = body.left(body.indexOf("/cal/weak.ics"));
    QCOMPARE(parseCalendarObjects(cut, Base, &read).size(), 1);
    QCOMPARE(read.problem, ReadStatus::Problem::Malformed);
}

void TestCalDavParse::hostileBodies_data()
{
    QTest::addColumn<QByteArray>("body");

    // A fixed pattern, so that each run sees the same bytes. As 131 is odd, i * 131 modulo 256
    // passes through all 256 byte values before it repeats: 0, 131, 6 and so on, 16 rounds in 4096
    // bytes.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131) % 256);
    QTest::newRow("binary") << binary;
    // Elements that hold elements, so every reader walks down them.
    QTest::newRow("deep nesting") << QByteArray("<d:multistatus xmlns:d=\"DAV:\"><d:response>")
                                         + QByteArray("<d:prop>").repeated(200000);
    // Each entity holds ten of the one before. From 10 characters in a, h would grow to 100
    // million, and ten of those to a billion, out of a body of about a kilobyte.
    QTest::newRow("billion laughs")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
                      "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
                      "<d:href>/c/x.ics</d:href><c:calendar-data>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</c:calendar-data>"
                      "</d:response></d:multistatus>");
    // If the entity were resolved, the text of a local file would appear as calendar data. The
    // "root:" check in hostileBodies() looks for that.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
                      "<d:href>/c/x.ics</d:href><c:calendar-data>&x;</c:calendar-data></d:response></d:multistatus>");
    // 50 MB of one calendar-data text.
    QTest::newRow("50 MB") << multistatus("<d:response><d:href>/c/big.ics</d:href><c:calendar-data>"
                                          + QByteArray(50 * 1024 * 1024, 'x') + "</c:calendar-data></d:response>");
}

void TestCalDavParse::hostileBodies()
{
    QFETCH(QByteArray, body);
    // No status is requested, because the rows do not agree on one. What counts is that the reader
    // returns and that its output keeps to the bounds below.
    const QList<CalendarObject> objects = parseCalendarObjects(body, Base);
    for (const CalendarObject &object : objects) {
        // Text taken from a body cannot be longer than the body itself, unless entities were
        // expanded.
        QVERIFY(object.calendarData.size() <= body.size());
        QVERIFY(!object.calendarData.contains(u"root:"));
    }
    // Only the 50 MB row is above this limit. It is valid XML, so here the result is checked
    // exactly: one object with all 52,428,800 characters.
    if (body.size() > 10 * 1024 * 1024) {
        // One large text is read whole; the other readers pass over it the same way.
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first().calendarData.size(), 50 * 1024 * 1024);
        return;
    }
    // The results are not looked at: these calls only have to come back without a crash or a hang.
    parseCalendars(body, Base);
    parseCurrentUserPrincipal(body, Base);
    parseCalendarHomeSet(body, Base);
    parseCtag(body);
}

void TestCalDavParse::deepNestingIsRefused_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    // The limit itself is still allowed; the first refused depth is MaximumDepth + 1.
    QTest::newRow("at the limit") << MaximumDepth << true;
    QTest::newRow("one deeper") << MaximumDepth + 1 << false;
    QTest::newRow("far deeper") << 200000 << false;
}

void TestCalDavParse::deepNestingIsRefused()
{
    QFETCH(int, depth);
    QFETCH(bool, readable);
    // multistatus, response and prop make three levels; the rest nest inside prop.
    const int inner = depth - 3;
    // The nested elements are unknown to the readers, so depth has to be counted in skipped markup
    // too. The second response shows whether a reader gets past the nested part and carries on.
    const QByteArray body = multistatus("<d:response><d:href>/c/a.ics</d:href><d:prop>"
                                        + QByteArray("<x:n xmlns:x=\"urn:x\">").repeated(inner)
                                        + QByteArray("</x:n>").repeated(inner) + "</d:prop></d:response>"
                                        "<d:response><d:href>/c/b.ics</d:href></d:response>");
    const ReadStatus::Problem expected = readable ? ReadStatus::Problem::None : ReadStatus::Problem::TooDeep;
    ReadStatus read;
    const QList<CalendarObject> objects = parseCalendarObjects(body, Base, &read);
    QCOMPARE(read.problem, expected);
    // At the limit both objects are read. One level deeper the pass stops inside the first
    // response, so neither object is returned.
    QCOMPARE(objects.size(), readable ? 2 : 0);
    // The remaining readers get the same body, so that the limit holds for each of them and not
    // only for objects.
    parseCalendars(body, Base, &read);
    QCOMPARE(read.problem, expected);
    parseSyncCollection(body, Base, &read);
    QCOMPARE(read.problem, expected);
    parseCollectionTags(body, &read);
    QCOMPARE(read.problem, expected);
    parseCtag(body, &read);
    QCOMPARE(read.problem, expected);
    parseCurrentUserPrincipal(body, Base, &read);
    QCOMPARE(read.problem, expected);
}

void TestCalDavParse::fuzzFindings()
{
    // Inputs the fuzzer kept; each must read without a crash under the sanitizers.
    const QDir dir(qEnvironmentVariable("CALENDAR_SOURCE_DIR") + QStringLiteral("/fuzz/corpus-caldav"));
    const QStringList files = dir.entryList(QDir::Files);
    // Without the environment variable the path would lead to no corpus, and the loop would pass
    // without reading anything. This turns such a setup into a failure.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        // Each input goes through five readers, whichever of them it was first kept for. Nothing
        // is asserted about the results, since most such input has no meaningful one.
        parseCalendarObjects(body, Base);
        parseCalendars(body, Base);
        parseCurrentUserPrincipal(body, Base);
        parseCalendarHomeSet(body, Base);
        parseCtag(body);
    }
}

// As in the discovery tests, the .moc include has to follow because the Q_OBJECT class is defined
// here.
CALENDAR_TEST_MAIN(TestCalDavParse)
#include "tst_caldavparse.moc"
