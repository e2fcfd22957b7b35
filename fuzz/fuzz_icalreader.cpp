// libFuzzer target for the iCalendar reader: any bytes must give records or nothing, without a
// crash, a hang or runaway memory. The writers are run over what was read, since the raw text
// they patch comes from the same outside source, and every event is expanded over one month as
// a view would, since its rule comes from there too.
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<Event> events = parseIcsEvents(text);
    const QList<Task> tasks = parseIcsTasks(text);
    unfoldIcsLines(text);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    expandRecurrences(events, from, from.addMonths(1));

    for (const Event &event : events) {
        const QString written = eventToIcs(event);
        if (parseIcsEvents(written).size() != 1)
            __builtin_trap(); // a record we wrote must read back
        Event edited = event;
        edited.title += QStringLiteral(" (edited)");
        edited.attendees.append(Attendee { {}, {}, QStringLiteral("new@example.org"), QStringLiteral("New"),
                                           QStringLiteral("optional"), QStringLiteral("accepted"), {}, true });
        updateIcsEvent(text, edited);
        updateIcsEvent(event.rawIcalendar, edited);
        if (event.startTime.isValid())
            rewriteIcsEventTimes(event.rawIcalendar, event.startTime.addSecs(3600),
                                 event.endTime.value_or(event.startTime).addSecs(3600));
    }
    for (const Task &task : tasks) {
        if (parseIcsTasks(taskToIcs(task)).size() != 1)
            __builtin_trap();
    }
    return 0;
}
