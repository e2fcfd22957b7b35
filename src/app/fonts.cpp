/*
 * Loads the fonts compiled into the program's resources and builds the interface font from the
 * theme's family names. Registration has to come first, since the font refers to its families by
 * name only.
 */
#include "app/fonts.h"

#include "app/applogging.h"
#include "theme/theme.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtDebug>

QString registerEmbeddedFonts()
{
    const QStringList textFonts = {
        QStringLiteral(":/fonts/IBMPlexSans.ttf"),
        QStringLiteral(":/fonts/IBMPlexSans-Italic.ttf"),
        QStringLiteral(":/fonts/IBMPlexMono-Medium.ttf"),
        QStringLiteral(":/fonts/IBMPlexSansJP.ttf"),
    };
    for (const QString &path : textFonts)
        QFontDatabase::addApplicationFont(path);

    const int iconFontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.otf"));
    // Qt returns -1 for a font it could not register; the empty name then tells the caller there
    // is no icon family.
    if (iconFontId < 0) {
        qCWarning(lcApp).noquote() << "[Fonts] Failed to load Material Icons font — indicators will fall back to a missing-glyph box.";
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(iconFontId);
    return families.isEmpty() ? QString() : families.first();
}

QFont applicationUiFont(int pointSize)
{
    QFont font(Theme::uiFontFamily());
    // Order matters here: Qt tries the families from first to last for each character.
    font.setFamilies({Theme::uiFontFamily(), Theme::uiFallbackFontFamily()});
    font.setPointSize(pointSize);
    return font;
}
