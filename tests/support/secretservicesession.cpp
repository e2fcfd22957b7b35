#include "support/secretservicesession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace SecretServiceSession {

namespace {

const char childScript[] = R"(
printf '%s' test-password | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
daemon=$!
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ]; then kill $daemon 2>/dev/null; exit 77; fi
    sleep 0.05
done
"$0" "$@"
rc=$?
kill $daemon 2>/dev/null
wait $daemon 2>/dev/null
exit $rc
)";

} // namespace

bool inSecretServiceSession()
{
    return qEnvironmentVariableIsSet("VELMORA_TEST_SECRET_SERVICE");
}

Outcome runChild(const QStringList &functions)
{
    for (const char *tool : {"dbus-run-session", "gnome-keyring-daemon", "dbus-send"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return {Outcome::Skipped, QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))};
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_TEST_SECRET_SERVICE"), QStringLiteral("1"));
    env.remove(QStringLiteral("DISPLAY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QString::fromLatin1(childScript), QCoreApplication::applicationFilePath()};
    arguments += functions;
    child.start(QStringLiteral("dbus-run-session"), arguments);
    if (!child.waitForStarted() || !child.waitForFinished(120000))
        return {Outcome::Failed, QStringLiteral("the child run did not finish")};
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitCode() == 77)
        return {Outcome::Skipped, QStringLiteral("gnome-keyring-daemon did not come up on the session bus")};
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("Totals:")) && !output.contains(QStringLiteral("FAIL!"));
    return {passed ? Outcome::Passed : Outcome::Failed, output};
}

} // namespace SecretServiceSession
