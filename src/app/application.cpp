#include "app/application.h"

#include "app/fonts.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QSettings>
#include <QTranslator>

QStringList supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("ja")};
}

QString resolveLanguage()
{
    const QString stored = QSettings().value(QStringLiteral("ui/language"), QStringLiteral("system")).toString();
    if (stored != QLatin1String("system"))
        return stored;
    const QString code = QLocale().name().left(2);
    return supportedLanguages().contains(code) ? code : QStringLiteral("en");
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Velmora"));
    setOrganizationDomain(QStringLiteral("velmora.app"));
    setApplicationName(QStringLiteral("Calendar"));
    setApplicationVersion(QStringLiteral("1.3.7"));
    installTranslators();
    setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.png")));
    registerEmbeddedFonts();
    QFont font(QStringLiteral("IBM Plex Sans"));
    font.setPointSize(11);
    setFont(font);
}

Application::~Application() = default;

void Application::installTranslators()
{
    const QString lang = resolveLanguage();
    if (lang != QLatin1String("en")) {
        qtTranslator = new QTranslator(this);
        if (qtTranslator->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            installTranslator(qtTranslator);
        } else {
            delete qtTranslator;
            qtTranslator = nullptr;
        }
    }
    appTranslator = new QTranslator(this);
    if (appTranslator->load(QStringLiteral(":/i18n/calendar_%1.qm").arg(lang))) {
        installTranslator(appTranslator);
    } else {
        delete appTranslator;
        appTranslator = nullptr;
    }
}

int Application::run()
{
    // Until the main window exists, an empty window stands in for it.
    QMainWindow window;
    window.setWindowTitle(tr("Velmora Calendar"));
    window.resize(1100, 720);
    window.show();
    return exec();
}
