#include "model/icalsyntax.h"

#include "model/eventzone.h"
#include "model/modellogging.h"
#include "model/walltime.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>
#include <limits>
#include <optional>

namespace IcsSyntax {

namespace {

// Bound on the lines of one VTIMEZONE component; a longer one defines nothing. Every component
// of a text is found, however many it holds: each is only located until a value names it.
constexpr qsizetype MaxDefinitionLines = 8000;
// A definition longer than this is kept by each record only in the part its times need.
constexpr qsizetype MaxWholeDefinition = 4096;

// The IANA zone whose UTC offsets equal those of the rules from the start of last year to the
// end of the third year ahead, the span present and coming events fall in; invalid when none.
// The names the component itself hints at come first (its X-LIC-LOCATION, an IANA id at the end
// of a prefixed name), then the user's own zone, then the zones of the same standard offset,
// those that stand for a Windows zone name first.
QTimeZone matchingZone(const IcsZoneRules &rules, const QString &name)
{
    const int thisYear = QDate::currentDate().year();
    const QDateTime from(QDate(thisYear - 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(thisYear + 3, 1, 1), QTime(0, 0), Qt::UTC);
    QList<QByteArray> tried;
    const auto matching = [&](const QByteArray &id) {
        if (id.isEmpty() || tried.contains(id))
            return false;
        tried.append(id);
        return rules.matches(QTimeZone(id), from, to);
    };
    QList<QByteArray> hints;
    if (isSafeZoneId(rules.location()))
        hints.append(rules.location().toUtf8());
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString suffix = parts.mid(i).join(QLatin1Char('/'));
        if (isSafeZoneId(suffix))
            hints.append(suffix.toUtf8());
    }
    hints.append(QTimeZone::systemTimeZoneId());
    for (const QByteArray &id : std::as_const(hints)) {
        if (matching(id))
            return QTimeZone(id);
    }
    QList<QByteArray> sameOffset = QTimeZone::availableTimeZoneIds(rules.standardOffset());
    std::stable_partition(sameOffset.begin(), sameOffset.end(), [](const QByteArray &id) {
        return QTimeZone::windowsIdToDefaultIanaId(QTimeZone::ianaIdToWindowsId(id)) == id;
    });
    for (const QByteArray &id : std::as_const(sameOffset)) {
        if (matching(id))
            return QTimeZone(id);
    }
    return QTimeZone();
}

// A zone that keeps the latest of the rules, spelt as a POSIX rule, when it has their offsets
// over the span matchingZone compares (from their first onset, when that is later); invalid when
// none does. Series in a zone that no IANA zone matches repeat on its clock through it.
QTimeZone zoneFollowing(const IcsZoneRules &rules)
{
    const QString rule = rules.posixRule();
    if (rule.isEmpty())
        return QTimeZone();
    const QTimeZone zone(rule.toUtf8());
    const int thisYear = QDate::currentDate().year();
    const QDateTime from = std::max(QDateTime(QDate(thisYear - 1, 1, 1), QTime(0, 0), Qt::UTC), rules.firstOnset());
    const QDateTime to(QDate(thisYear + 3, 1, 1), QTime(0, 0), Qt::UTC);
    return zone.isValid() && from < to && rules.matches(zone, from, to) ? zone : QTimeZone();
}

// matchingZone, remembered for the process: a file read in chunks, or read again at each sync,
// defines the same zones each time, and a search over the zone database takes a while.
QTimeZone rememberedMatchingZone(const IcsZoneRules &rules, const QString &name, const QString &definition)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> known;
    const QString key = QString::number(QDate::currentDate().year()) + QLatin1Char('\n')
        + QString::fromUtf8(QTimeZone::systemTimeZoneId()) + QLatin1Char('\n') + name + QLatin1Char('\n')
        + QString::fromLatin1(QCryptographicHash::hash(definition.toUtf8(), QCryptographicHash::Sha256).toHex());
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return found->isEmpty() ? QTimeZone() : QTimeZone(*found);
    }
    const QTimeZone zone = matchingZone(rules, name);
    const QMutexLocker lock(&mutex);
    if (known.size() >= 256)
        known.clear();
    known.insert(key, zone.isValid() ? zone.id() : QByteArray());
    return zone;
}

// Durations beyond this many seconds (about three million years) are held at it, so that
// adding them to a date-time can never overflow.
constexpr qint64 MaxDurationSeconds = Q_INT64_C(100000000000000);

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads `count` digits at `at`; -1 when any of them is not a digit.
int digits(QStringView text, qsizetype at, int count)
{
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (!isDigit(c))
            return -1;
        result = result * 10 + (c.unicode() - '0');
    }
    return result;
}

void appendDigits(QString &out, int value, int width)
{
    char buffer[12];
    int length = 0;
    const bool negative = value < 0;
    unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
    do {
        buffer[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && length < 11);
    if (negative)
        out.append(QLatin1Char('-'));
    for (int i = length; i < width; ++i)
        out.append(QLatin1Char('0'));
    while (length > 0)
        out.append(QLatin1Char(buffer[--length]));
}

// The first index of `c` at or after `from`, or -1. QStringView::indexOf(QChar) goes through
// the general substring search in this Qt version, whose set-up costs more than the scan itself
// on short lines; qustrchr is the vectorised scan underneath it.
qsizetype findChar(QStringView text, char16_t c, qsizetype from = 0)
{
    if (from < 0 || from >= text.size())
        return -1;
    const QStringView rest = text.sliced(from);
    const char16_t *const found = QtPrivate::qustrchr(rest, c);
    return found == rest.utf16() + rest.size() ? -1 : from + (found - rest.utf16());
}

// Lower-cases ASCII letters; -1 for anything outside ASCII.
int asciiLower(char16_t c)
{
    if (c > 0x7f)
        return -1;
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    // Case folding maps one UTF-16 unit to one, so texts of different lengths never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const int x = asciiLower(a[i].unicode());
        const int y = asciiLower(b[i].unicode());
        if (x < 0 || y < 0)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x != y)
            return false;
    }
    return true;
}

bool equalsIgnoringCase(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const int x = asciiLower(a[i].unicode());
        const int y = asciiLower(char16_t(uchar(b[i].toLatin1())));
        if (x < 0 || y < 0)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x != y)
            return false;
    }
    return true;
}

QStringView LineView::param(QStringView key, bool *found) const
{
    for (qsizetype i = params.size() - 1; i >= 0; --i) {
        if (equalsIgnoringCase(params[i].name, key)) {
            if (found)
                *found = true;
            return params[i].value;
        }
    }
    if (found)
        *found = false;
    return {};
}

static void addParam(QStringView piece, LineView &out)
{
    const qsizetype equals = findChar(piece, u'=');
    if (equals <= 0)
        return;
    out.params.append({ piece.first(equals), piece.sliced(equals + 1) });
}

void splitContentLine(QStringView line, LineView &out)
{
    out.params.clear();
    qsizetype colon = findChar(line, u':');
    bool quoteAware = false;
    if (colon > 0 && findChar(line.first(colon), u'"') >= 0) {
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ':' && !quoted) {
                colon = i;
                quoteAware = true;
                break;
            }
        }
    }
    if (colon < 0) {
        out.name = line;
        out.value = QStringView();
        return;
    }
    out.value = line.sliced(colon + 1);
    const QStringView head = line.first(colon);
    if (!quoteAware) {
        qsizetype semicolon = findChar(head, u';');
        out.name = semicolon < 0 ? head : head.first(semicolon);
        while (semicolon >= 0) {
            const qsizetype next = findChar(head, u';', semicolon + 1);
            addParam(head.sliced(semicolon + 1, (next < 0 ? head.size() : next) - semicolon - 1), out);
            semicolon = next;
        }
        return;
    }
    qsizetype pieceStart = 0;
    bool first = true;
    bool quoted = false;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        const char16_t c = i < head.size() ? head[i].unicode() : u';';
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c != ';' || (quoted && i < head.size()))
            continue;
        const QStringView piece = head.sliced(pieceStart, i - pieceStart);
        if (first) {
            out.name = piece;
            first = false;
        } else {
            addParam(piece, out);
        }
        pieceStart = i + 1;
    }
}

QStringView LineReader::piece(qsizetype from, qsizetype *nextFrom) const
{
    const qsizetype newline = findChar(m_text, u'\n', from);
    qsizetype end = newline < 0 ? m_text.size() : newline;
    *nextFrom = newline < 0 ? -1 : newline + 1;
    if (newline >= 0 && end > from && m_text[end - 1] == QLatin1Char('\r'))
        --end;
    return m_text.sliced(from, end - from);
}

bool LineReader::next(QStringView &line)
{
    if (m_atEnd)
        return false;
    qsizetype following = 0;
    QStringView first = piece(m_pos, &following);
    m_lineStart = m_pos;
    m_lineEnd = m_pos + first.size();
    bool copied = false;
    while (following >= 0) {
        qsizetype afterNext = 0;
        const QStringView continuation = piece(following, &afterNext);
        if (continuation.isEmpty()
            || (continuation.front() != QLatin1Char(' ') && continuation.front() != QLatin1Char('\t')))
            break;
        if (!copied) {
            m_buffer.resize(0);
            m_buffer.append(first);
            copied = true;
        }
        m_buffer.append(continuation.sliced(1));
        m_lineEnd = following + continuation.size();
        following = afterNext;
    }
    if (following < 0) {
        m_atEnd = true;
    } else {
        m_pos = following;
    }
    line = copied ? QStringView(m_buffer) : first;
    return true;
}

QStringView unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        return value.sliced(1, value.size() - 2);
    return value;
}

bool isSafeZoneId(QStringView id)
{
    if (id.isEmpty() || id.size() > 64 || id.front() == QLatin1Char('/') || id.back() == QLatin1Char('/'))
        return false;
    qsizetype sectionStart = 0;
    for (qsizetype i = 0; i <= id.size(); ++i) {
        if (i < id.size() && id[i] != QLatin1Char('/')) {
            const char16_t c = id[i].unicode();
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == '+' || c == '.' || c == ':';
            if (!allowed)
                return false;
            continue;
        }
        const QStringView section = id.sliced(sectionStart, i - sectionStart);
        if (section.isEmpty() || section.front() == QLatin1Char('.'))
            return false;
        sectionStart = i + 1;
    }
    return true;
}

const ZoneCache::Entry *ZoneCache::entry(QStringView id)
{
    id = unquoted(id);
    if (id.isEmpty())
        return nullptr;
    if (m_last && m_last->id == id)
        return m_last;
    const QString key = id.toString();
    std::shared_ptr<const Entry> &found = m_zones[key];
    if (!found)
        found = std::make_shared<const Entry>(resolve(key));
    m_last = found.get();
    return m_last;
}

ZoneCache::Entry ZoneCache::resolve(const QString &id)
{
    Entry entry{id, QTimeZone(), id, nullptr, QString(), nullptr};
    // Only a name the database holds: Qt would read any other word as a POSIX rule of its own.
    if (isZoneDatabaseId(id)) {
        entry.zone = QTimeZone(id.toUtf8());
        if (entry.zone.isValid())
            return entry;
    }
    // From here on the name is not one the database knows: the text's definition travels with
    // every record that names it.
    readDefinitions();
    const auto located = m_definitionsById.constFind(id);
    std::optional<QStringList> defined;
    if (located != m_definitionsById.constEnd())
        defined = definitionLines(*located);
    if (defined)
        entry.definition = defined->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (entry.definition.size() > MaxWholeDefinition)
        entry.excerpt = std::make_shared<const IcsZoneExcerpt>(IcsZoneExcerpt::fromComponent(*defined));
    const QByteArray windowsZone = QTimeZone::windowsIdToDefaultIanaId(id.toUtf8());
    if (!windowsZone.isEmpty())
        entry.zone = QTimeZone(windowsZone);
    if (!entry.zone.isValid() && defined) {
        const IcsZoneRules rules = IcsZoneRules::fromComponent(*defined);
        if (rules.isValid()) {
            entry.zone = rememberedMatchingZone(rules, id, entry.definition);
            if (!entry.zone.isValid()) {
                qCInfo(lcModel) << "The time zone" << id.left(64)
                                << "matches no known zone; its times are read by its own rules";
                entry.rules = std::make_shared<const IcsZoneRules>(rules);
                entry.zone = zoneFollowing(rules);
            }
        }
    }
    if (!entry.zone.isValid() && !defined)
        entry.zone = namedZone(id);
    if (entry.rules)
        entry.zoneId = id;
    else if (entry.zone.isValid())
        entry.zoneId = QString::fromUtf8(entry.zone.id());
    else if (!m_definitions.isNull())
        qCWarning(lcModel) << "Unknown time zone" << id.left(64) << "without a definition; read as local time";
    return entry;
}

void ZoneCache::readDefinitions()
{
    if (m_definitionsRead)
        return;
    m_definitionsRead = true;
    if (m_definitions.isEmpty())
        return;
    LineReader lines(m_definitions);
    QStringView line;
    LineView view;
    std::optional<Definition> current;
    QString currentId;
    qsizetype lineCount = 0;
    int depth = 0;
    while (lines.next(line)) {
        splitContentLine(line, view);
        if (!current) {
            if (view.isName(u"BEGIN") && equalsIgnoringCase(view.value, QLatin1StringView("VTIMEZONE"))) {
                current = Definition{lines.lineStart(), 0};
                currentId.clear();
                lineCount = 1;
                depth = 0;
            }
            continue;
        }
        ++lineCount;
        if (view.isName(u"BEGIN")) {
            ++depth;
        } else if (view.isName(u"END")) {
            if (depth > 0) {
                --depth;
                continue;
            }
            current->end = lines.lineEnd();
            if (!currentId.isEmpty() && !m_definitionsById.contains(currentId) && lineCount <= MaxDefinitionLines)
                m_definitionsById.insert(currentId, *current);
            current.reset();
        } else if (depth == 0 && view.isName(u"TZID")) {
            currentId = unquoted(view.value.trimmed()).toString();
        }
    }
}

std::optional<QStringList> ZoneCache::definitionLines(const Definition &definition) const
{
    if (definition.end <= definition.begin)
        return std::nullopt;
    QStringList out;
    LineReader lines(m_definitions.sliced(definition.begin, definition.end - definition.begin));
    QStringView line;
    while (lines.next(line))
        out.append(line.toString());
    return out;
}

const QTimeZone *ZoneCache::find(QStringView id)
{
    const Entry *found = entry(id);
    return found && found->zone.isValid() ? &found->zone : nullptr;
}

const IcsZoneRules *ZoneCache::rulesOf(QStringView id)
{
    const Entry *found = entry(id);
    return found ? found->rules.get() : nullptr;
}

QString ZoneCache::idText(QStringView id)
{
    const Entry *found = entry(id);
    return found ? found->id : unquoted(id).toString();
}

QString ZoneCache::zoneIdOf(QStringView id)
{
    const Entry *found = entry(id);
    return found ? found->zoneId : unquoted(id).toString();
}

QString ZoneCache::definitionOf(QStringView id)
{
    const Entry *found = entry(id);
    return found ? found->definition : QString();
}

QString ZoneCache::definitionOf(QStringView id, const QDateTime &from, const QDateTime &to)
{
    const Entry *found = entry(id);
    if (!found)
        return QString();
    return found->excerpt ? found->excerpt->excerpt(from, to) : found->definition;
}

namespace {

// The fields of a DATE or DATE-TIME value; false when the value is neither or names no real day
// or time of day.
bool readDateTimeFields(QStringView value, QDate &date, QTime &time, bool &isUtc, bool &dateOnly)
{
    isUtc = false;
    dateOnly = false;
    if (value.size() == 8 && !value.contains(QLatin1Char('T'))) {
        dateOnly = true;
        const int year = digits(value, 0, 4);
        const int month = digits(value, 4, 2);
        const int day = digits(value, 6, 2);
        if (year < 0 || month < 0 || day < 0)
            return false;
        date = QDate(year, month, day);
        time = QTime(0, 0);
        return date.isValid();
    }
    isUtc = value.endsWith(QLatin1Char('Z'));
    if (isUtc)
        value.chop(1);
    if (value.size() != 15 || value[8] != QLatin1Char('T'))
        return false;
    const int year = digits(value, 0, 4);
    const int month = digits(value, 4, 2);
    const int day = digits(value, 6, 2);
    const int hour = digits(value, 9, 2);
    const int minute = digits(value, 11, 2);
    const int second = digits(value, 13, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    date = QDate(year, month, day);
    time = QTime(hour, minute, second);
    return date.isValid() && time.isValid();
}

} // namespace

bool isDateTimeValue(QStringView value)
{
    QDate date;
    QTime time;
    bool isUtc = false;
    bool dateOnly = false;
    return readDateTimeFields(value, date, time, isUtc, dateOnly);
}

QDateTime parseDateTime(QStringView value, QStringView tzid, ZoneCache &zones, bool *isDateOnly)
{
    QDate date;
    QTime time;
    bool isUtc = false;
    bool dateOnly = false;
    const bool readable = readDateTimeFields(value, date, time, isUtc, dateOnly);
    if (isDateOnly)
        *isDateOnly = dateOnly;
    if (!readable)
        return {};
    if (dateOnly)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (isUtc)
        return QDateTime(date, time, Qt::UTC);
    // A zone that only the text's rules define is read by them, and kept on the zone that
    // follows them when there is one.
    if (const IcsZoneRules *rules = zones.rulesOf(tzid)) {
        const QDateTime instant = rules->instantOf(date, time);
        const QTimeZone *zone = zones.find(tzid);
        return zone ? instant.toTimeZone(*zone) : instant;
    }
    if (const QTimeZone *zone = zones.find(tzid))
        return zonedWallTime(date, time, *zone);
    return localWallTime(date, time);
}

qint64 parseDuration(QStringView value)
{
    if (value.isEmpty() || value.front() != QLatin1Char('P'))
        return 0;
    qint64 total = 0;
    qint64 number = 0;
    bool inTime = false;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('T')) {
            inTime = true;
            continue;
        }
        if (isDigit(c)) {
            number = std::min(number * 10 + (c.unicode() - '0'), MaxDurationSeconds);
            continue;
        }
        qint64 unit = 0;
        switch (c.unicode()) {
        case 'W':
            unit = 604800;
            break;
        case 'D':
            unit = 86400;
            break;
        case 'H':
            unit = inTime ? 3600 : 0;
            break;
        case 'M':
            unit = inTime ? 60 : 2592000;
            break;
        case 'S':
            unit = inTime ? 1 : 0;
            break;
        default:
            break;
        }
        if (unit > 0)
            total = number > (MaxDurationSeconds - total) / unit ? MaxDurationSeconds : total + number * unit;
        number = 0;
    }
    return total;
}

QString unescapeText(QStringView text)
{
    qsizetype backslash = findChar(text, u'\\');
    if (backslash < 0)
        return text.toString();
    // Written through a raw pointer: appending one character at a time costs a capacity
    // check and often a call per character, which dominated reading long descriptions.
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    QChar *const begin = out;
    qsizetype copied = 0;
    while (backslash >= 0) {
        std::copy(text.begin() + copied, text.begin() + backslash, out);
        out += backslash - copied;
        copied = backslash + 1;
        const char16_t next = backslash + 1 < text.size() ? text[backslash + 1].unicode() : u'\0';
        if (next == ',' || next == ';' || next == '\\') {
            *out++ = QChar(next);
            ++copied;
        } else if (next == 'n' || next == 'N') {
            *out++ = QLatin1Char('\n');
            ++copied;
        } else {
            *out++ = QLatin1Char('\\');
        }
        backslash = findChar(text, u'\\', copied);
    }
    std::copy(text.begin() + copied, text.end(), out);
    out += text.size() - copied;
    result.truncate(out - begin);
    return result;
}

int decimal(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

QString formatWallTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    out.reserve(16);
    appendDigits(out, date.year(), 4);
    appendDigits(out, date.month(), 2);
    appendDigits(out, date.day(), 2);
    out.append(QLatin1Char('T'));
    appendDigits(out, time.hour(), 2);
    appendDigits(out, time.minute(), 2);
    appendDigits(out, time.second(), 2);
    return out;
}

QString formatUtc(const QDateTime &dateTime)
{
    QString out = formatWallTime(dateTime.toUTC());
    out.append(QLatin1Char('Z'));
    return out;
}

QString formatDate(const QDate &date)
{
    QString out;
    out.reserve(8);
    appendDigits(out, date.year(), 4);
    appendDigits(out, date.month(), 2);
    appendDigits(out, date.day(), 2);
    return out;
}

} // namespace IcsSyntax
