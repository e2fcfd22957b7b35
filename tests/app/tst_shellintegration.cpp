#include "app/shellintegration.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString execLine(const QString &path)
{
    const QStringList lines = readFile(path).split('\n');
    for (const QString &line : lines) {
        if (line.startsWith("Exec="))
            return line.mid(5);
    }
    return {};
}

// What a desktop does with an Exec value: undo the string escapes, split into arguments honouring
// double quotes and backslash escapes, and replace the field code %f by the opened file.
QStringList launchArguments(const QString &exec, const QString &openedFile)
{
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) == '\\' && i + 1 < exec.size()) {
            const QChar next = exec.at(++i);
            value += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next == 's' ? QChar(' ') : next;
        } else {
            value += exec.at(i);
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (inQuotes) {
            if (c == '\\' && i + 1 < value.size())
                current += value.at(++i);
            else if (c == '"')
                inQuotes = false;
            else
                current += c;
        } else if (c == '"') {
            inQuotes = true;
            hasArgument = true;
        } else if (c == ' ') {
            if (hasArgument)
                arguments << current;
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (hasArgument)
        arguments << current;
    for (QString &argument : arguments) {
        if (argument == "%f")
            argument = openedFile;
        else
            argument.replace("%%", "%");
    }
    return arguments;
}

} // namespace

class TestShellIntegration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void valueNameCarriesTheInstance_data();
    void valueNameCarriesTheInstance();
    void openAtLoginWritesAnAutostartEntry();
    void eachInstanceHasItsOwnLoginEntry();
    void emptyCommandCountsAsNotEnabled();
    void unwritableAutostartFolderIsReported();
    void icsAssociationOpensFilesWithIcs();
    void execLineSurvivesAwkwardPaths_data();
    void execLineSurvivesAwkwardPaths();
};

void TestShellIntegration::initTestCase()
{
    // Let the entries land where the desktop looks for them: the (temporary) XDG folders.
    QStandardPaths::setTestModeEnabled(false);
    QVERIFY(openAtLoginEntryPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/"));
    QVERIFY(icsAssociationEntryPath().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/"));
}

void TestShellIntegration::cleanup()
{
    qunsetenv("CALENDAR_INSTANCE");
    QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart").removeRecursively();
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
}

void TestShellIntegration::valueNameCarriesTheInstance_data()
{
    QTest::addColumn<QByteArray>("instance");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QByteArray() << "VelmoraCalendar";
    QTest::newRow("work") << QByteArray("work") << "VelmoraCalendar-work";
    QTest::newRow("utf-8") << QString("büro").toUtf8() << "VelmoraCalendar-büro";
}

void TestShellIntegration::valueNameCarriesTheInstance()
{
    QFETCH(QByteArray, instance);
    QFETCH(QString, name);
    qputenv("CALENDAR_INSTANCE", instance);
    QCOMPARE(openAtLoginValueName(), name);
    QVERIFY(openAtLoginEntryPath().endsWith("/autostart/" + name + ".desktop"));
}

void TestShellIntegration::openAtLoginWritesAnAutostartEntry()
{
    QVERIFY(!isOpenAtLoginEnabled());
    QVERIFY(setOpenAtLogin(true));
    QVERIFY(setOpenAtLogin(true));
    QVERIFY(isOpenAtLoginEnabled());

    const QDir autostart(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
    QCOMPARE(autostart.entryList(QDir::Files), QStringList{"VelmoraCalendar.desktop"});
    const QString entry = readFile(autostart.filePath("VelmoraCalendar.desktop"));
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    QCOMPARE(launchArguments(execLine(autostart.filePath("VelmoraCalendar.desktop")), {}),
             QStringList({QCoreApplication::applicationFilePath(), "--background"}));

    QVERIFY(setOpenAtLogin(false));
    QVERIFY(!isOpenAtLoginEnabled());
    QVERIFY(autostart.entryList(QDir::Files).isEmpty());
    QVERIFY(setOpenAtLogin(false)); // nothing stored: still fine
}

void TestShellIntegration::eachInstanceHasItsOwnLoginEntry()
{
    qputenv("CALENDAR_INSTANCE", "work");
    QVERIFY(setOpenAtLogin(true));
    QVERIFY(isOpenAtLoginEnabled());
    qunsetenv("CALENDAR_INSTANCE");
    QVERIFY(!isOpenAtLoginEnabled());
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/VelmoraCalendar-work.desktop"));
}

void TestShellIntegration::emptyCommandCountsAsNotEnabled()
{
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
    QFile file(openAtLoginEntryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=\n");
    file.close();
    QVERIFY(!isOpenAtLoginEnabled());
}

void TestShellIntegration::unwritableAutostartFolderIsReported()
{
    // A file where the autostart folder belongs: the entry cannot be written.
    QFile blocker(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!setOpenAtLogin(true));
    QVERIFY(!isOpenAtLoginEnabled());
}

void TestShellIntegration::icsAssociationOpensFilesWithIcs()
{
    QVERIFY(registerIcsFileAssociation());
    QVERIFY(registerIcsFileAssociation());
    const QString path = icsAssociationEntryPath();
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"velmora-calendar.desktop"});
    const QString entry = readFile(path);
    QVERIFY(entry.contains("\nMimeType=text/calendar;\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    QCOMPARE(execLine(path), "\"" + QCoreApplication::applicationFilePath() + "\" --ics %f");
    QCOMPARE(launchArguments(execLine(path), "/home/ana/Meeting notes.ics"),
             QStringList({QCoreApplication::applicationFilePath(), "--ics", "/home/ana/Meeting notes.ics"}));
}

void TestShellIntegration::execLineSurvivesAwkwardPaths_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("spaces") << "/opt/My Apps/velmora calendar";
    QTest::newRow("quote and dollar") << "/opt/a\"b$HOME`id`/cal";
    QTest::newRow("backslash and percent") << "/opt/100%/back\\slash/cal";
    QTest::newRow("semicolon") << "/opt/x;rm -rf ~/cal";
}

void TestShellIntegration::execLineSurvivesAwkwardPaths()
{
    QFETCH(QString, program);
    const QString exec = desktopEntryExec(program, {"--ics", "%f"});
    QVERIFY(!exec.contains('\n'));
    QCOMPARE(launchArguments(exec, "/tmp/in.ics"), QStringList({program, "--ics", "/tmp/in.ics"}));
}

CALENDAR_TEST_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
