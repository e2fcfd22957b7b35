#include "model/icalsyntax.h"

#include <limits>

namespace IcsSyntax {

namespace {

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

} // namespace

QStringView LineView::param(QStringView key, bool *found) const
{
    for (qsizetype i = params.size() - 1; i >= 0; --i) {
        if (params[i].name.compare(key, Qt::CaseInsensitive) == 0) {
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
    const qsizetype equals = piece.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    out.params.append({ piece.first(equals), piece.sliced(equals + 1) });
}

void splitContentLine(QStringView line, LineView &out)
{
    out.params.clear();
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    const bool quoteAware = colon >= 0;
    if (colon < 0)
        colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        out.name = line;
        out.value = QStringView();
        return;
    }
    out.value = line.sliced(colon + 1);
    const QStringView head = line.first(colon);
    qsizetype pieceStart = 0;
    bool first = true;
    quoted = false;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        const char16_t c = i < head.size() ? head[i].unicode() : u';';
        if (quoteAware && c == '"') {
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
    const qsizetype newline = m_text.indexOf(QLatin1Char('\n'), from);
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

const QTimeZone *ZoneCache::find(QStringView id)
{
    id = unquoted(id);
    if (id.isEmpty())
        return nullptr;
    auto it = m_zones.constFind(id.toString());
    if (it == m_zones.constEnd()) {
        QTimeZone zone;
        if (isSafeZoneId(id))
            zone = QTimeZone(id.toUtf8());
        it = m_zones.insert(id.toString(), zone);
    }
    return it->isValid() ? &*it : nullptr;
}

QDateTime parseDateTime(QStringView value, QStringView tzid, ZoneCache &zones, bool *isDateOnly)
{
    if (isDateOnly)
        *isDateOnly = false;
    if (value.size() == 8 && !value.contains(QLatin1Char('T'))) {
        if (isDateOnly)
            *isDateOnly = true;
        const int year = digits(value, 0, 4);
        const int month = digits(value, 4, 2);
        const int day = digits(value, 6, 2);
        if (year < 0 || month < 0 || day < 0)
            return {};
        const QDate date(year, month, day);
        return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
    }
    const bool isUtc = value.endsWith(QLatin1Char('Z'));
    if (isUtc)
        value.chop(1);
    if (value.size() != 15 || value[8] != QLatin1Char('T'))
        return {};
    const int year = digits(value, 0, 4);
    const int month = digits(value, 4, 2);
    const int day = digits(value, 6, 2);
    const int hour = digits(value, 9, 2);
    const int minute = digits(value, 11, 2);
    const int second = digits(value, 13, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    if (isUtc)
        return QDateTime(date, time, Qt::UTC);
    if (const QTimeZone *zone = zones.find(tzid))
        return QDateTime(date, time, *zone);
    return QDateTime(date, time, Qt::LocalTime);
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
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            if (next == ',' || next == ';' || next == '\\') {
                result.append(QChar(next));
                ++i;
                continue;
            }
            if (next == 'n' || next == 'N') {
                result.append(QLatin1Char('\n'));
                ++i;
                continue;
            }
        }
        result.append(c);
    }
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
