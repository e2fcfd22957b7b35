#include "model/datetexts.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace {

// A piece of a date pattern: a field ("dddd", "MMM", "yyyy") or literal text between fields.
struct Piece
{
    QString text;
    QChar field;  // 'd', 'M' or 'y'; null for literal text
    // Literal text a field carries with it ("年", "月", "日"): letters right after the field.
    bool unit = false;
};

bool isFieldLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

QList<Piece> splitPattern(const QString &pattern)
{
    QList<Piece> pieces;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            while (end < pattern.size() && pattern.at(end) != u'\'')
                ++end;
            end = std::min(end + 1, pattern.size());
            pieces.append({pattern.mid(i, end - i), QChar(), false});
        } else if (isFieldLetter(c)) {
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            pieces.append({pattern.mid(i, end - i), c, false});
        } else {
            while (end < pattern.size() && !isFieldLetter(pattern.at(end)) && pattern.at(end) != u'\'')
                ++end;
            const QString text = pattern.mid(i, end - i);
            // Unquoted letters straight after a field are its unit, and so is the dot after a day
            // of the month ("15." in German); the rest is a separator.
            const bool afterField = !pieces.isEmpty() && !pieces.constLast().field.isNull();
            const bool afterDay = afterField && pieces.constLast().field == u'd' && pieces.constLast().text.size() < 3;
            qsizetype letters = 0;
            while (afterField && letters < text.size() && text.at(letters).isLetter())
                ++letters;
            if (afterDay && letters == 0 && text.startsWith(u'.'))
                letters = 1;
            if (letters > 0)
                pieces.append({text.left(letters), QChar(), true});
            if (letters < text.size())
                pieces.append({text.mid(letters), QChar(), false});
        }
        i = end;
    }
    return pieces;
}

// Whether the piece is the weekday field (three or more d) or a day-of-month field.
bool isWeekday(const Piece &piece)
{
    return piece.field == u'd' && piece.text.size() >= 3;
}

// Drops the fields `drop` picks, each with its unit and the separator towards the next field (or
// the previous one when it is the last field).
QList<Piece> withoutFields(QList<Piece> pieces, const std::function<bool(const Piece &)> &drop)
{
    for (qsizetype i = 0; i < pieces.size();) {
        if (pieces.at(i).field.isNull() || !drop(pieces.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < pieces.size() && pieces.at(end).unit)
            ++end;
        qsizetype next = end;
        while (next < pieces.size() && pieces.at(next).field.isNull())
            ++next;
        if (next < pieces.size()) {
            pieces.remove(i, next - i);
            continue;
        }
        // The last field: the separator before it goes, back to the previous field and its unit.
        qsizetype start = i;
        while (start > 0 && pieces.at(start - 1).field.isNull() && !pieces.at(start - 1).unit)
            --start;
        pieces.remove(start, pieces.size() - start);
        i = start;
    }
    return pieces;
}

QString joined(const QList<Piece> &pieces)
{
    QString text;
    for (const Piece &piece : pieces)
        text += piece.text;
    return text.trimmed();
}

} // namespace

QLocale dateTextLocale(const QLocale &locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

QString localDatePattern(WeekdayForm weekday, MonthForm month, bool withYear, const QLocale &locale)
{
    QList<Piece> pieces = splitPattern(dateTextLocale(locale).dateFormat(QLocale::LongFormat));
    pieces = withoutFields(pieces, [weekday, withYear](const Piece &piece) {
        return (weekday == WeekdayForm::None && isWeekday(piece)) || (!withYear && piece.field == u'y');
    });
    for (Piece &piece : pieces) {
        if (isWeekday(piece))
            piece.text = weekday == WeekdayForm::Long ? QStringLiteral("dddd") : QStringLiteral("ddd");
        else if (piece.field == u'M' && piece.text.size() >= 3)
            piece.text = month == MonthForm::Long ? QStringLiteral("MMMM") : QStringLiteral("MMM");
    }
    return joined(pieces);
}

QString localDateText(const QDate &date, WeekdayForm weekday, MonthForm month, bool withYear, const QLocale &locale)
{
    return dateTextLocale(locale).toString(date, localDatePattern(weekday, month, withYear, locale));
}

QString localMonthYearPattern(const QLocale &locale)
{
    const QList<Piece> pieces = withoutFields(splitPattern(dateTextLocale(locale).dateFormat(QLocale::LongFormat)),
                                              [](const Piece &piece) { return piece.field == u'd'; });
    return joined(pieces);
}

QString localDateRangeText(const QDate &first, const QDate &last, const QLocale &locale)
{
    const QLocale dateLocale = dateTextLocale(locale);
    const QList<Piece> pieces = splitPattern(localDatePattern(WeekdayForm::None, MonthForm::Short, true, locale));
    // The year is written once, and so is the month when both days are in it: with the first day
    // where the language writes it before the day, with the last where it writes it after.
    bool monthBeforeDay = false;
    bool yearBeforeDay = false;
    for (const Piece &piece : pieces) {
        if (piece.field == u'd')
            break;
        monthBeforeDay = monthBeforeDay || piece.field == u'M';
        yearBeforeDay = yearBeforeDay || piece.field == u'y';
    }
    const bool sameMonth = first.year() == last.year() && first.month() == last.month();
    const auto shared = [sameMonth](const Piece &piece, bool beforeDay, bool monthBefore, bool yearBefore) {
        if (piece.field == u'M')
            return sameMonth && monthBefore == beforeDay;
        if (piece.field == u'y')
            return yearBefore == beforeDay;
        return false;
    };
    const QString firstPattern = joined(withoutFields(pieces, [&](const Piece &piece) {
        return shared(piece, false, monthBeforeDay, yearBeforeDay);
    }));
    const QString lastPattern = joined(withoutFields(pieces, [&](const Piece &piece) {
        return shared(piece, true, monthBeforeDay, yearBeforeDay);
    }));
    return QStringLiteral("%1 – %2").arg(dateLocale.toString(first, firstPattern), dateLocale.toString(last, lastPattern));
}
