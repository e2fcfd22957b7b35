#include "app/shellintegration.h"

#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString programPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

#ifndef Q_OS_WIN
// One argument of an Exec line: in double quotes, with the characters that keep a meaning inside
// quotes escaped by a backslash, and "%" doubled so that it is no field code.
QString quoteExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// A value of the desktop entry "string" type: backslashes and control characters escaped.
QString escapeEntryValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    return escaped;
}

bool writeEntry(const QString &path, const QStringList &lines)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

// The value of `key` in the "[Desktop Entry]" group, empty when absent.
QString entryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inMainGroup = false;
    const QString prefix = key + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}
#endif

} // namespace

QString openAtLoginValueName()
{
    QString name = QStringLiteral("VelmoraCalendar");
    const QString instance = instanceName();
    if (!instance.isEmpty())
        name += QLatin1Char('-') + instance;
    return name;
}

QString openAtLoginEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + openAtLoginValueName() + QStringLiteral(".desktop");
}

QString icsAssociationEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/velmora-calendar.desktop");
}

QString desktopEntryExec(const QString &program, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    return {};
#else
    QStringList parts{quoteExecArgument(program)};
    for (const QString &argument : arguments) {
        const bool isFieldCode = argument.size() == 2 && argument.at(0) == QLatin1Char('%');
        const bool isPlain = !argument.isEmpty()
            && std::all_of(argument.cbegin(), argument.cend(), [](QChar c) {
                   return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                       || c == QLatin1Char('=') || c == QLatin1Char('.') || c == QLatin1Char('/');
               });
        parts << (isFieldCode || isPlain ? argument : quoteExecArgument(argument));
    }
    return escapeEntryValue(parts.join(QLatin1Char(' ')));
#endif
}

#ifdef Q_OS_WIN

namespace {
const QString icsProgramId = QStringLiteral("VelmoraCalendar.ics");
const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

bool isOpenAtLoginEnabled()
{
    QSettings run(runKey, QSettings::NativeFormat);
    return !run.value(openAtLoginValueName()).toString().isEmpty();
}

bool setOpenAtLogin(bool enabled)
{
    QSettings run(runKey, QSettings::NativeFormat);
    if (enabled)
        run.setValue(openAtLoginValueName(),
                     QStringLiteral("\"%1\" %2").arg(programPath(), QStringLiteral("--background")));
    else
        run.remove(openAtLoginValueName());
    run.sync();
    return run.status() == QSettings::NoError;
}

bool registerIcsFileAssociation()
{
    QSettings extension(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\.ics"), QSettings::NativeFormat);
    extension.setValue(QStringLiteral("."), icsProgramId);
    extension.setValue(QStringLiteral("Content Type"), QStringLiteral("text/calendar"));
    extension.sync();

    const QString openCommand = QStringLiteral("\"%1\" --ics \"%2\"").arg(programPath(), QStringLiteral("%1"));
    QSettings program(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + icsProgramId, QSettings::NativeFormat);
    program.setValue(QStringLiteral("."), QStringLiteral("Velmora Calendar event file"));
    program.beginGroup(QStringLiteral("shell/open/command"));
    program.setValue(QStringLiteral("."), openCommand);
    program.endGroup();
    program.sync();
    return extension.status() == QSettings::NoError && program.status() == QSettings::NoError;
}

#else

bool isOpenAtLoginEnabled()
{
    const QString path = openAtLoginEntryPath();
    return !entryValue(path, QStringLiteral("Exec")).isEmpty()
        && entryValue(path, QStringLiteral("Hidden")) != QLatin1String("true");
}

bool setOpenAtLogin(bool enabled)
{
    const QString path = openAtLoginEntryPath();
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);
    return writeEntry(path,
                      {
                          QStringLiteral("[Desktop Entry]"),
                          QStringLiteral("Type=Application"),
                          QStringLiteral("Name=Velmora Calendar"),
                          QStringLiteral("Exec=") + desktopEntryExec(programPath(), {QStringLiteral("--background")}),
                          QStringLiteral("Terminal=false"),
                          QStringLiteral("X-GNOME-Autostart-enabled=true"),
                      });
}

bool registerIcsFileAssociation()
{
    return writeEntry(icsAssociationEntryPath(),
                      {
                          QStringLiteral("[Desktop Entry]"),
                          QStringLiteral("Type=Application"),
                          QStringLiteral("Name=Velmora Calendar"),
                          QStringLiteral("Comment=Velmora Calendar event file"),
                          QStringLiteral("Exec=")
                              + desktopEntryExec(programPath(), {QStringLiteral("--ics"), QStringLiteral("%f")}),
                          QStringLiteral("MimeType=text/calendar;"),
                          QStringLiteral("NoDisplay=true"),
                          QStringLiteral("Terminal=false"),
                      });
}

#endif
