#include "storage/calendarpalette.h"

#include "storage/calendarrepository.h"

#include <QHash>

namespace CalendarPalette {

namespace {

// "#rrggbb" in lower case for a colour as the repository reads it back ("#" and 3, 6 or 8 hex
// digits); eight digits carry the alpha first, as the views read them.
QString rgbKey(const QString &color)
{
    const QString digits = CalendarRepository::normalizeColor(color).mid(1).toLower();
    if (digits.size() == 3)
        return QStringLiteral("#%1%1%2%2%3%3").arg(digits.at(0), digits.at(1), digits.at(2));
    return QLatin1Char('#') + digits.right(6);
}

} // namespace

const QStringList &colors()
{
    static const QStringList palette = {
        QStringLiteral("#4285F4"), QStringLiteral("#0F9D58"), QStringLiteral("#DB4437"), QStringLiteral("#F4B400"),
        QStringLiteral("#8E24AA"), QStringLiteral("#00ACC1"), QStringLiteral("#F4511E"), QStringLiteral("#3F51B5"),
        QStringLiteral("#E67C73"), QStringLiteral("#7CB342"), QStringLiteral("#795548"), QStringLiteral("#616161"),
    };
    return palette;
}

QString nextFreeColor(const QHash<QString, int> &visibleColorUses)
{
    QHash<QString, int> uses;
    for (auto it = visibleColorUses.cbegin(); it != visibleColorUses.cend(); ++it)
        uses[rgbKey(it.key())] += it.value();
    const QStringList &palette = colors();
    QString leastUsed = palette.first();
    int fewest = uses.value(rgbKey(leastUsed));
    for (const QString &color : palette) {
        const int count = uses.value(rgbKey(color));
        if (count == 0)
            return color;
        if (count < fewest) {
            fewest = count;
            leastUsed = color;
        }
    }
    return leastUsed;
}

} // namespace CalendarPalette
