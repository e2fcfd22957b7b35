#include "program/application.h"
#include "app/singleinstance.h"

#include <QLoggingCategory>

int main(int argc, char **argv)
{
    const bool devInstance = qgetenv("CALENDAR_INSTANCE") == "dev";
    if (!devInstance && qgetenv("QT_LOGGING_RULES").isEmpty())
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

    int code = 0;
    {
        Application app(argc, argv);
        auto *singleInstance = new SingleInstance(&app);
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        if (singleInstance->forwardOrListen(arguments))
            return singleInstance->handOverExitCode();
        app.singleInstance = singleInstance;
        app.pendingCommand = SingleInstance::buildCommand(arguments);
        code = app.run();
    }
    return code;
}
