#pragma once

#include "model/icszoneexcerpt.h"
#include "model/icszonerules.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>
#include <QVarLengthArray>

#include <memory>
#include <optional>

// Low-level pieces shared by the iCalendar reader and writers: unfolding without copying,
// content lines as views into the text, date-time values and a per-call time-zone cache.
// Every view points into text the caller keeps alive.
namespace IcsSyntax {

// Case-insensitive equality as QStringView::compare gives it, with a quick answer for the
// ASCII text that iCalendar names and keywords nearly always are.
bool equalsIgnoringCase(QStringView a, QStringView b);
bool equalsIgnoringCase(QStringView a, QLatin1StringView b);

struct ParamView
{
    QStringView name;
    QStringView value; // as written, double quotes included
};

struct LineView
{
    QStringView name;
    QVarLengthArray<ParamView, 4> params;
    QStringView value;

    bool isName(QStringView other) const { return equalsIgnoringCase(name, other); }
    // The value of the last parameter called `key` (any case); `found` tells whether there was one.
    QStringView param(QStringView key, bool *found = nullptr) const;
};

// Splits one unfolded line into name, parameters and value. A colon or semicolon inside a
// double-quoted parameter value does not split; when the quotes never close, the first colon
// ends the name part as if nothing were quoted.
void splitContentLine(QStringView line, LineView &out);

// Walks the logical (unfolded) lines of a text: line ends are LF or CR LF, and a following
// piece that begins with one blank or tab continues the line without that character.
class LineReader
{
public:
    explicit LineReader(QStringView text) : m_text(text) { }
    // The next logical line, valid until the following call; false at the end of the text.
    bool next(QStringView &line);
    // Offsets of the last line returned: where it starts and where its last piece ends
    // (before the line end).
    qsizetype lineStart() const { return m_lineStart; }
    qsizetype lineEnd() const { return m_lineEnd; }

private:
    QStringView piece(qsizetype from, qsizetype *nextFrom) const;

    QStringView m_text;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    qsizetype m_lineEnd = 0;
    bool m_atEnd = false;
    QString m_buffer;
};

// Time zones looked up by TZID during one read or write. Ids that could name a path outside
// the zone database ("..", absolute, odd characters) are never handed to the platform. A name the
// database does not know (any but an IANA id or one of its links, whatever Qt would make of it
// as a POSIX rule) is read as the IANA zone Windows gives that name, else through the VTIMEZONE
// of that TZID in the text the cache was made for: as the IANA zone whose offsets match it now
// and in the next years, else by the component's own rules, kept on a zone that follows them (a
// POSIX rule) when they can be spelt so. A POSIX rule with its changes spelt out and no
// VTIMEZONE is read as that rule. A name with none of these is unknown (read as local time by
// its callers, and logged once).
class ZoneCache
{
public:
    ZoneCache() = default;
    // `definitions`: the text whose VTIMEZONE components define names, kept alive by the caller.
    // Only a cache made for a text logs the names it cannot resolve.
    explicit ZoneCache(QStringView definitions) : m_definitions(definitions) { }

    // The zone for `id` with surrounding double quotes removed, or nullptr when unknown.
    const QTimeZone *find(QStringView id);
    // The rules of the VTIMEZONE that defines `id` when no IANA zone matches them, else nullptr;
    // find() then gives the zone that follows them, when there is one.
    const IcsZoneRules *rulesOf(QStringView id);
    // `id` without surrounding double quotes, as text shared by every value naming that zone.
    QString idText(QStringView id);
    // The zone id a record keeps for `id`: the IANA id of the zone it names, else `idText` (also
    // for a zone its own rules define).
    QString zoneIdOf(QStringView id);
    // The VTIMEZONE component (unfolded, CR LF line ends) that the text gives for `id` when the
    // database does not know that name itself; empty otherwise.
    QString definitionOf(QStringView id);
    // The same cut to what times in [from, to] need (an invalid `to` has no end), when the
    // definition is long: a record keeps and sends a few kilobytes whatever the file defines.
    QString definitionOf(QStringView id, const QDateTime &from, const QDateTime &to);

private:
    struct Entry
    {
        QString id;
        QTimeZone zone;
        QString zoneId;
        std::shared_ptr<const IcsZoneRules> rules;
        QString definition;
        std::shared_ptr<const IcsZoneExcerpt> excerpt; // for a long definition
    };
    // Where a VTIMEZONE component stands in the text: from its BEGIN line to the end of its END line.
    struct Definition
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    const Entry *entry(QStringView id);
    Entry resolve(const QString &id);
    void readDefinitions();
    // The unfolded lines of a component.
    std::optional<QStringList> definitionLines(const Definition &definition) const;

    // Entries live on the heap so that pointers handed out stay valid while the cache grows.
    QHash<QString, std::shared_ptr<const Entry>> m_zones;
    const Entry *m_last = nullptr; // most values in a text name the same zone as the one before
    QStringView m_definitions;
    bool m_definitionsRead = false;
    QHash<QString, Definition> m_definitionsById;
};

QStringView unquoted(QStringView value);
bool isSafeZoneId(QStringView id);

// A DATE ("yyyyMMdd", 00:00 UTC) or DATE-TIME ("yyyyMMddTHHmmss" with an optional "Z") value.
// Without "Z" the wall time is read in the zone `tzid` names when known, else by the rules of its
// VTIMEZONE, else in local time, as zonedWallTime reads a wall time the clock skips or repeats.
QDateTime parseDateTime(QStringView value, QStringView tzid, ZoneCache &zones, bool *isDateOnly);
// Whether parseDateTime reads the value as a day or a time of day (whatever its zone).
bool isDateTimeValue(QStringView value);
qint64 parseDuration(QStringView value);
QString unescapeText(QStringView text);
int decimal(QStringView text); // 0 when not a number

QString formatUtc(const QDateTime &dateTime);      // "yyyyMMddTHHmmssZ"
QString formatWallTime(const QDateTime &dateTime); // "yyyyMMddTHHmmss" in the value's own zone
QString formatDate(const QDate &date);             // "yyyyMMdd"

} // namespace IcsSyntax
