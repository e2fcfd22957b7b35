#pragma once

#include <QString>

// Texts as rows, boxes, popovers and the tray lay them out. A stored title, location or
// description can be of any length (a server decides), and laying out megabytes of text takes
// minutes, so every line shown is at most `displayLineLimit` characters, the rest elided with
// "…". Only the shown copy is cut: the stored text stays whole.

inline constexpr qsizetype displayLineLimit = 4000;
// A multi-line text (a description, notes) shows at most this many characters in all.
inline constexpr qsizetype displayTextLimit = 10 * displayLineLimit;

// `text` when it is short enough; else its first `displayLineLimit` characters (never half of
// a surrogate pair) followed by "…". Line breaks are left as they are.
QString displayLine(const QString &text);
// `text` with every line bounded as by `displayLine`, and the whole cut after
// `displayTextLimit` characters with "…".
QString displayText(const QString &text);
