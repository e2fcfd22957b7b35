#include "storage/textmatch.h"

#include "storage/eventrowreader.h"

#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr std::array<unsigned char, 256> asciiLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = (i >= 'A' && i <= 'Z') ? (unsigned char)(i + 'a' - 'A') : (unsigned char)i;
    return table;
}

constexpr std::array<unsigned char, 256> asciiLower = asciiLowerTable();

// A folded needle ready to be looked for: its Knuth-Morris-Pratt fallbacks worked out once, so
// that a statement over many rows works them out once, not per text.
class Needle
{
public:
    explicit Needle(std::string_view folded);
    // Whether the needle occurs in `haystack` with its letters folded (see TextMatch::contains).
    bool foundIn(std::string_view haystack) const;

private:
    // Whether the needle occurs with the haystack's ASCII letters folded as they are read;
    // `hasNonAscii`, when given, tells whether the haystack holds a byte beyond ASCII.
    bool foundAsciiFolded(std::string_view haystack, bool *hasNonAscii) const;

    std::string m_folded;
    std::vector<size_t> m_fallback;
};

thread_local const std::function<bool()> *currentCancel = nullptr;

// text_contains(haystack, needle): the needle comes folded (foldedNeedle) from the caller.
void textContains(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    if (currentCancel && (*currentCancel)()) {
        sqlite3_result_error(context, "search cancelled", -1);
        return;
    }
    const auto *haystack = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int haystackSize = sqlite3_value_bytes(argv[0]);
    // The needle is the same for every row of a statement: prepared once and kept with it.
    auto *needle = static_cast<Needle *>(sqlite3_get_auxdata(context, 1));
    Needle *made = nullptr;
    if (!needle) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int size = sqlite3_value_bytes(argv[1]);
        made = new Needle(std::string_view(text ? text : "", size_t(size)));
        needle = made;
    }
    const bool found = needle->foundIn(std::string_view(haystack ? haystack : "", size_t(haystackSize)));
    if (made)
        sqlite3_set_auxdata(context, 1, made, [](void *data) { delete static_cast<Needle *>(data); });
    sqlite3_result_int(context, found ? 1 : 0);
}

constexpr const char *installedProperty = "textMatchInstalled";

} // namespace

namespace TextMatch {

QByteArray foldedNeedle(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8).toCaseFolded().toUtf8();
}

bool contains(std::string_view haystack, std::string_view folded)
{
    return Needle(folded).foundIn(haystack);
}

} // namespace TextMatch

namespace {

Needle::Needle(std::string_view folded)
    : m_folded(folded)
    , m_fallback(folded.size(), 0)
{
    for (size_t i = 1, k = 0; i < m_folded.size(); ++i) {
        while (k > 0 && m_folded[i] != m_folded[k])
            k = m_fallback[k - 1];
        if (m_folded[i] == m_folded[k])
            ++k;
        m_fallback[i] = k;
    }
}

bool Needle::foundIn(std::string_view haystack) const
{
    bool hasNonAscii = false;
    if (foundAsciiFolded(haystack, &hasNonAscii))
        return true;
    if (!hasNonAscii)
        return false;
    // Beyond ASCII a letter's case takes other bytes (É is C3 89, é C3 A9): the text is folded
    // whole, which costs a copy, only for the texts that hold such letters.
    const QByteArray text =
        QString::fromUtf8(haystack.data(), qsizetype(haystack.size())).toCaseFolded().toUtf8();
    return foundAsciiFolded(std::string_view(text.constData(), size_t(text.size())), nullptr);
}

bool Needle::foundAsciiFolded(std::string_view haystack, bool *hasNonAscii) const
{
    const size_t m = m_folded.size();
    if (m == 0)
        return true;
    const char *bytes = haystack.data();
    const size_t n = haystack.size();
    if (n < m) {
        if (hasNonAscii)
            *hasNonAscii = std::any_of(bytes, bytes + n, [](char b) { return (unsigned char)b >= 0x80; });
        return false;
    }
    // Knuth-Morris-Pratt: each byte of the haystack is looked at once, whatever the needle.
    const char first = m_folded[0];
    size_t k = 0;
    // The needle is folded, so its first byte in upper case is the only other that starts it.
    const char firstUpper = (first >= 'a' && first <= 'z') ? char(first - 'a' + 'A') : first;
    unsigned char seen = 0;
    for (size_t i = 0; i < n; ++i) {
        const char b = bytes[i];
        seen |= (unsigned char)b;
        if (k == 0) {
            // Most bytes do not start a match; they cost two compares and no folding.
            if (b != first && b != firstUpper)
                continue;
            k = 1;
        } else {
            const char c = char(asciiLower[(unsigned char)b]);
            while (k > 0 && c != m_folded[k])
                k = m_fallback[k - 1];
            if (c == m_folded[k])
                ++k;
        }
        if (k == m)
            return true;
    }
    if (hasNonAscii)
        *hasNonAscii = (seen & 0x80) != 0;
    return false;
}

} // namespace

namespace TextMatch {

bool install(const QSqlDatabase &connection)
{
    sqlite3 *handle = EventRowReader::sqliteHandleOf(connection);
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function(handle, "text_contains", 2, flags, nullptr, textContains, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    connection.driver()->setProperty(installedProperty, true);
    return true;
}

bool installed(const QSqlDatabase &connection)
{
    const QSqlDriver *driver = connection.driver();
    return driver && connection.isOpen() && driver->property(installedProperty).toBool();
}

CancelScope::CancelScope(std::function<bool()> cancelled)
    : m_previous(currentCancel)
    , m_cancelled(std::move(cancelled))
{
    currentCancel = &m_cancelled;
}

CancelScope::~CancelScope()
{
    currentCancel = m_previous;
}

} // namespace TextMatch
