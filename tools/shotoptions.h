#pragma once

// Language and font size of a screenshot tool, set the way the application sets them, so that a
// shot shows what a user of that language and size sees: the application's catalogue, Qt's own
// catalogue for its standard buttons and key names, and the English plural forms.

#include "app/englishplurals.h"
#include "app/appstate.h"
#include "theme/thememanager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

inline void addShotOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("lang"), QStringLiteral("Language of the texts and dates, e.g. de."),
                      QStringLiteral("code")});
    parser.addOption({QStringLiteral("font-scale"),
                      QStringLiteral("Font size in percent, as chosen in Preferences (default 100)."),
                      QStringLiteral("percent"), QStringLiteral("100")});
}

// Installs the translators for --lang; call it before any widget is made.
inline void installShotLanguage(QApplication &app, const QCommandLineParser &parser)
{
    QApplication::installTranslator(new EnglishPluralTranslator(&app));
    if (!parser.isSet(QStringLiteral("lang")))
        return;
    const QString lang = parser.value(QStringLiteral("lang"));
    QLocale::setDefault(QLocale(lang));
    if (lang != u"en") {
        auto *qtTranslator = new QTranslator(&app);
        if (qtTranslator->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(qtTranslator);
    }
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/i18n/calendar_%1.qm").arg(lang)))
        QApplication::installTranslator(translator);
}

// Applies --font-scale through the theme, as Preferences does; false for a value that is not a
// number.
inline bool applyShotFontScale(AppState &state, const QCommandLineParser &parser)
{
    bool ok = false;
    const int percent = parser.value(QStringLiteral("font-scale")).toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "--font-scale takes a number of percent\n");
        return false;
    }
    if (percent != 100)
        state.theme->setFontScale(percent, false);
    return true;
}
