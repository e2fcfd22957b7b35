// libFuzzer target for the Google and Graph event mappings: any bytes, read as a provider's event
// resource and as an RRULE value, must give a record and a body without a crash, a hang or
// runaway memory. A rule that Graph can express must come back the same after one more trip.
#include "google/eventmapping.h"
#include "microsoft/eventmapping.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

QJsonValue graphRecurrence(const QString &rule)
{
    Event event;
    event.startTime = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    event.recurrenceRule = rule;
    return Microsoft::eventToJson(event).value(QLatin1String("recurrence"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonObject resource = QJsonDocument::fromJson(bytes).object();

    Event google = Google::eventFromJson(resource, QStringLiteral("cal"));
    Google::eventToJson(google);
    Google::eventPatchJson(google);
    Google::cancelledOccurrenceFromJson(resource);
    google.title += QStringLiteral(" 2");
    Google::eventPatchJson(google);

    Event graph = Microsoft::eventFromJson(resource, QStringLiteral("cal"), QStringLiteral("me@example.org"));
    Microsoft::eventToJson(graph);
    Microsoft::eventPatchJson(graph);
    Microsoft::cancelledOccurrenceFromJson(resource);
    graph.recurrenceRule.clear();
    Microsoft::eventPatchJson(graph);

    const QJsonValue written = graphRecurrence(QString::fromUtf8(bytes));
    if (written.isObject()) {
        const QJsonObject carrying{{QStringLiteral("id"), QStringLiteral("x")}, {QStringLiteral("recurrence"), written}};
        const QString rule = Microsoft::eventFromJson(carrying, QString(), QString()).recurrenceRule;
        if (graphRecurrence(rule) != written)
            __builtin_trap(); // a pattern we wrote must read back to itself
    }
    return 0;
}
