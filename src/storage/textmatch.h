#pragma once

#include <QByteArray>
#include <QSqlDatabase>

#include <functional>
#include <string_view>

// Finding a text inside stored texts in time linear in their length: the SQL function
// text_contains(haystack, needle) on the program's connections, true when `needle` occurs in
// `haystack` with every letter compared without regard to case (Unicode case folding). Unlike
// LIKE '%…%', whose time grows with the needle's length times the haystack's, a long needle
// over megabytes of description costs one pass.
namespace TextMatch {

// The needle as text_contains compares it: case folded, as UTF-8.
QByteArray foldedNeedle(const QByteArray &utf8);

// True when `folded` (from foldedNeedle) occurs in `haystack` case folded. ASCII letters are
// folded as they are read; a haystack with other letters is folded whole when that pass finds
// nothing. An empty needle occurs everywhere.
bool contains(std::string_view haystack, std::string_view folded);

// Registers text_contains on the connection; false when its driver does not run on this
// program's SQLite (the caller then matches with LIKE).
bool install(const QSqlDatabase &connection);
// Whether text_contains was registered on this connection.
bool installed(const QSqlDatabase &connection);

// While one lives, text_contains on this thread fails (and with it the statement that calls it)
// as soon as `cancelled` returns true, so that a search no longer wanted stops within one row.
class CancelScope
{
public:
    explicit CancelScope(std::function<bool()> cancelled);
    ~CancelScope();

    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

private:
    const std::function<bool()> *m_previous;
    std::function<bool()> m_cancelled;
};

} // namespace TextMatch
