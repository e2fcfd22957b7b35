#include "program/application.h"
#include "app/singleinstance.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <optional>

namespace {

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Answers what needs no window: the list of options (exit code 0) and a command line the program
// cannot carry out (2). Empty when the start goes on.
std::optional<int> answerOptions(const QStringList &arguments)
{
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora-calendar"))).fileName();
    if (SingleInstance::asksForHelp(arguments)) {
        std::fputs(qPrintable(SingleInstance::helpText(program)), stdout);
        return 0;
    }
    const QString problem = SingleInstance::argumentProblem(arguments);
    if (!problem.isEmpty()) {
        std::fputs(qPrintable(problem + QLatin1Char('\n') + SingleInstance::helpText(program)), stderr);
        return 2;
    }
    return std::nullopt;
}

// Without a display a window cannot be made, but the options and the hand-over to a running
// calendar need none; a first start says how to get a display.
int runWithoutDisplay(int argc, char **argv, DisplayAvailability availability)
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    installTranslators(&app);
    const QStringList arguments = argumentList(argc, argv);
    if (const std::optional<int> answered = answerOptions(arguments))
        return *answered;
    SingleInstance singleInstance;
    if (singleInstance.forwardOrListen(arguments))
        return singleInstance.handOverExitCode();
    std::fputs(qPrintable(noDisplayText(availability) + QLatin1Char('\n')), stderr);
    return noDisplayExitCode;
}

} // namespace

int main(int argc, char **argv)
{
    const bool devInstance = qgetenv("CALENDAR_INSTANCE") == "dev";
    if (!devInstance && qgetenv("QT_LOGGING_RULES").isEmpty())
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

    const DisplayAvailability availability = displayAvailability(argumentList(argc, argv));
    if (availability != DisplayAvailability::Available)
        return runWithoutDisplay(argc, argv, availability);

    int code = 0;
    {
        Application app(argc, argv);
        const QStringList arguments = argumentList(argc, argv);
        if (const std::optional<int> answered = answerOptions(arguments))
            return *answered;
        auto *singleInstance = new SingleInstance(&app);
        if (singleInstance->forwardOrListen(arguments))
            return singleInstance->handOverExitCode();
        app.singleInstance = singleInstance;
        app.pendingCommand = SingleInstance::buildCommand(arguments);
        code = app.run();
    }
    return code;
}
