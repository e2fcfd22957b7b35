#include "storage/textmatch.h"

#include "storage/eventrowreader.h"

#include <QSqlDriver>
#include <QVariant>

#include <array>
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
    const auto *needle = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int needleSize = sqlite3_value_bytes(argv[1]);
    const bool found = TextMatch::contains(std::string_view(haystack ? haystack : "", size_t(haystackSize)),
                                           std::string_view(needle ? needle : "", size_t(needleSize)));
    sqlite3_result_int(context, found ? 1 : 0);
}

constexpr const char *installedProperty = "textMatchInstalled";

} // namespace

namespace TextMatch {

QByteArray foldedNeedle(const QByteArray &utf8)
{
    QByteArray folded = utf8;
    for (char &c : folded)
        c = char(asciiLower[(unsigned char)c]);
    return folded;
}

bool contains(std::string_view haystack, std::string_view folded)
{
    const size_t m = folded.size();
    if (m == 0)
        return true;
    if (haystack.size() < m)
        return false;
    // Knuth-Morris-Pratt: each byte of the haystack is looked at once, whatever the needle.
    std::vector<size_t> fallback(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && folded[i] != folded[k])
            k = fallback[k - 1];
        if (folded[i] == folded[k])
            ++k;
        fallback[i] = k;
    }
    const char first = folded[0];
    size_t k = 0;
    const size_t n = haystack.size();
    // The needle is folded, so its first byte in upper case is the only other that starts it.
    const char firstUpper = (first >= 'a' && first <= 'z') ? char(first - 'a' + 'A') : first;
    const char *bytes = haystack.data();
    for (size_t i = 0; i < n; ++i) {
        if (k == 0) {
            // Most bytes do not start a match; they cost two compares and no folding.
            const char b = bytes[i];
            if (b != first && b != firstUpper)
                continue;
            k = 1;
        } else {
            const char c = char(asciiLower[(unsigned char)bytes[i]]);
            while (k > 0 && c != folded[k])
                k = fallback[k - 1];
            if (c == folded[k])
                ++k;
        }
        if (k == m)
            return true;
    }
    return false;
}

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
