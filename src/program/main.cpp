#include "program/application.h"
#include "app/singleinstance.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char **argv)
{
    const bool devInstance = qgetenv("CALENDAR_INSTANCE") == "dev";
    if (!devInstance && qgetenv("QT_LOGGING_RULES").isEmpty())
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

    int code = 0;
    {
        Application app(argc, argv);
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        if (SingleInstance::asksForHelp(arguments)) {
            const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora-calendar"))).fileName();
            std::fputs(qPrintable(SingleInstance::helpText(program)), stdout);
            return 0;
        }
        const QString problem = SingleInstance::argumentProblem(arguments);
        if (!problem.isEmpty()) {
            const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora-calendar"))).fileName();
            std::fputs(qPrintable(problem + QLatin1Char('\n') + SingleInstance::helpText(program)), stderr);
            return 2;
        }
        auto *singleInstance = new SingleInstance(&app);
        if (singleInstance->forwardOrListen(arguments))
            return singleInstance->handOverExitCode();
        app.singleInstance = singleInstance;
        app.pendingCommand = SingleInstance::buildCommand(arguments);
        code = app.run();
    }
    return code;
}
