#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

TestEnvironment::TestEnvironment()
{
    const QString base = m_root.path();
    const QStringList folders = {"data", "home", "config", "xdg-data", "cache", "runtime"};
    for (const QString &folder : folders)
        QDir(base).mkpath(folder);
    QFile::setPermissions(base + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(base + "/data"));
    qputenv("HOME", QFile::encodeName(base + "/home"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/xdg-data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(base + "/cache"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + "/runtime"));
    // Sign-in listeners take any free port: test programs run side by side, and one would
    // otherwise answer another's browser redirect on the shared preferred port.
    qputenv("CALENDAR_AUTH_CALLBACK_PORT", "0");
    QStandardPaths::setTestModeEnabled(true);
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::dataDir() const
{
    return m_root.path() + "/data";
}

void TestEnvironment::useOffscreenScreen(const QSize &size)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QJsonObject screen{{"name", "test"},
                             {"x", 0},
                             {"y", 0},
                             {"width", size.width()},
                             {"height", size.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}};
    const QString path = m_root.path() + "/screen.json";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson(QJsonDocument::Compact));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}
