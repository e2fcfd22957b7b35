#include "app/application.h"

#include <QLoggingCategory>

int main(int argc, char **argv)
{
    const bool devInstance = qgetenv("CALENDAR_INSTANCE") == "dev";
    if (!devInstance && qgetenv("QT_LOGGING_RULES").isEmpty())
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

    Application app(argc, argv);
    return app.run();
}
