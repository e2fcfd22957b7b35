// libFuzzer target for the CalDAV multistatus readers: any reply body must give what was
// complete or nothing, without a crash, a hang or runaway memory; and what a reader returns
// must hold together (object paths are decoded paths, never collections).
#include "caldav/caldavparse.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QUrl base(QStringLiteral("https://dav.example.org/calendars/user1/"));

    CalDavParse::ReadStatus read;
    for (const CalDavParse::CalendarObject &object : CalDavParse::parseCalendarObjects(body, base, &read)) {
        if (object.href.isEmpty() || object.href.endsWith(u'/'))
            __builtin_trap();
    }
    for (const CalDavParse::DiscoveredCalendar &calendar : CalDavParse::parseCalendars(body, base, &read)) {
        if (calendar.components.isEmpty() || calendar.href.isEmpty())
            __builtin_trap();
        if (!calendar.color.isEmpty() && calendar.color.size() != 7)
            __builtin_trap();
    }
    CalDavParse::parseCurrentUserPrincipal(body, base, &read);
    CalDavParse::parseCalendarHomeSet(body, base, &read);
    CalDavParse::parseCtag(body, &read);
    CalDavParse::parseCollectionTags(body, &read);
    CalDavParse::parseSyncCollection(body, base, &read);
    return 0;
}
