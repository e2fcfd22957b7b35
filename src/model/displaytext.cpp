#include "model/displaytext.h"

namespace {

const QChar ellipsis(0x2026);

// The first `limit` characters, one fewer where the last would be the first half of a pair.
QStringView prefix(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    if (limit > 0 && text.at(limit - 1).isHighSurrogate())
        --limit;
    return text.left(limit);
}

} // namespace

QString displayLine(const QString &text)
{
    if (text.size() <= displayLineLimit)
        return text;
    QString shown = prefix(text, displayLineLimit).toString();
    shown += ellipsis;
    return shown;
}

QString displayText(const QString &text)
{
    if (text.size() <= displayLineLimit)
        return text;
    const QStringView whole = prefix(text, displayTextLimit);
    QString result;
    result.reserve(whole.size() + 64);
    qsizetype start = 0;
    while (start <= whole.size()) {
        qsizetype end = whole.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last)
            end = whole.size();
        const QStringView line = whole.mid(start, end - start);
        result += prefix(line, displayLineLimit);
        if (line.size() > displayLineLimit)
            result += ellipsis;
        if (last)
            break;
        result += QLatin1Char('\n');
        start = end + 1;
    }
    if (whole.size() < text.size() && !result.endsWith(ellipsis))
        result += ellipsis;
    return result;
}
