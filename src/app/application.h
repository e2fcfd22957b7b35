#pragma once

#include <QApplication>

class QTranslator;

QStringList supportedLanguages();
QString resolveLanguage();

// The application object: identity, translators, window icon and embedded fonts.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    void installTranslators();
    int run();

private:
    QTranslator *qtTranslator = nullptr;
    QTranslator *appTranslator = nullptr;
};
