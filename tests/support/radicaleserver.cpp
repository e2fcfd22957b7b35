#include "support/radicaleserver.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Port 0 makes the system choose an unused port. The probe closes on return, so the number is only
// likely to be free, not reserved; 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Whether process `pid` holds the socket listening on 127.0.0.1:`port`. Between picking a free
// port and the server binding it, another test can take the port; a successful connection
// alone would then start the tests against someone else's server.
bool listensOn(qint64 pid, quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return true; // no way to tell here; trust the connection
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QStringList sockets;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // simplified() collapses the column padding, so that the inode is field 9. State 0A means
        // listening; established connections on the same port are passed over, and so is the
        // header line.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
        if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == "0A")
            sockets.append(QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields.at(9))));
    }
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // The links of sockets point to no existing path, and QDir lists such links only with the
    // System filter.
    const QStringList entries = fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString &entry : entries) {
        // symLinkTarget() makes the target absolute, for example /proc/42/fd/socket:[9001], so
        // only the part after the last slash is compared.
        if (sockets.contains(QFile::symLinkTarget(fds.filePath(entry)).section(u'/', -1)))
            return true;
    }
    return false;
}

} // namespace

RadicaleServer::RadicaleServer() = default;

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::isAvailable()
{
    // Both programs are required, even for a server that will run without TLS.
    return !QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

void RadicaleServer::addUser(const QString &username, const QString &password)
{
    // One htpasswd line, name and password in clear, which matches the "plain" encryption that
    // launch() sets.
    m_users.append(username + u':' + password);
    QDir(m_dir.path()).mkpath(QStringLiteral("collection-root/") + username);
}

void RadicaleServer::addCalendar(const QString &username, const QString &collection, const QString &displayName,
                                 const QString &color, const QStringList &components, const QString &description)
{
    const QString folder = m_dir.path() + QStringLiteral("/collection-root/") + username + u'/' + collection;
    QDir().mkpath(folder);
    // Optional properties are left out when empty instead of being stored as empty values.
    // Components are joined with commas, as in VEVENT,VTODO.
    QJsonObject props{{QStringLiteral("tag"), QStringLiteral("VCALENDAR")}};
    if (!displayName.isEmpty())
        props.insert(QStringLiteral("D:displayname"), displayName);
    if (!color.isEmpty())
        props.insert(QStringLiteral("ICAL:calendar-color"), color);
    if (!components.isEmpty())
        props.insert(QStringLiteral("C:supported-calendar-component-set"), components.join(u','));
    if (!description.isEmpty())
        props.insert(QStringLiteral("C:calendar-description"), description);
    writeFile(folder + QStringLiteral("/.Radicale.props"), QJsonDocument(props).toJson(QJsonDocument::Compact));
}

QString RadicaleServer::storageFolder() const
{
    return m_dir.path();
}

QByteArray RadicaleServer::log() const
{
    return m_process ? m_log + m_process->readAllStandardError() : m_log;
}

bool RadicaleServer::makeCertificate()
{
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // "-nodes" leaves the key without a passphrase, which nobody could enter for the server. The
    // address is also given as subjectAltName because clients match an IP host against that entry.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(cert);
    if (certificates.isEmpty()) {
        m_error = QStringLiteral("openssl wrote no readable certificate");
        return false;
    }
    // The fingerprint is 64 upper-case hex digits without separators.
    m_certificateSha256 = QString::fromLatin1(certificates.first().digest(QCryptographicHash::Sha256).toHex().toUpper());
    return true;
}

bool RadicaleServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!writeFile(m_dir.filePath(QStringLiteral("users")), m_users.join(u'\n').toUtf8() + '\n'))
        return false;
    // An existing certificate is kept, so starting again does not change the fingerprint.
    if (m_tls && m_certificateSha256.isEmpty() && !makeCertificate())
        return false;

    // Another process can take the port between the probe and the server's bind, so each attempt
    // picks a new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLoopbackPort();
        if (launch())
            return true;
    }
    m_error = QStringLiteral("radicale did not come up: ") + QString::fromLocal8Bit(m_log);
    return false;
}

bool RadicaleServer::replaceCertificate()
{
    // The old process has to go first: it holds the port that the new one will bind, and m_port is
    // not chosen again here.
    stop();
    // Cleared first, so that a failed makeCertificate() does not leave the old fingerprint in
    // place.
    m_certificateSha256.clear();
    if (!makeCertificate())
        return false;
    // The port was just released; give it a moment if it is not free at once.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (launch())
            return true;
        QThread::msleep(200);
    }
    m_error = QStringLiteral("radicale did not come back: ") + QString::fromLocal8Bit(m_log);
    return false;
}

bool RadicaleServer::launch()
{
    QStringList arguments{QStringLiteral("--config"), QString(),
                          QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                          QStringLiteral("--storage-filesystem-folder"), m_dir.path(),
                          QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                          QStringLiteral("--auth-htpasswd-filename"), m_dir.filePath(QStringLiteral("users")),
                          QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                          QStringLiteral("--auth-delay"), QStringLiteral("0"),
                          QStringLiteral("--rights-type"), QStringLiteral("owner_only"),
                          QStringLiteral("--web-type"), QStringLiteral("none"),
                          QStringLiteral("--logging-level"), QStringLiteral("warning")};
    if (m_tls) {
        arguments << QStringLiteral("--server-ssl") << QStringLiteral("True")
                  << QStringLiteral("--server-certificate") << m_dir.filePath(QStringLiteral("cert.pem"))
                  << QStringLiteral("--server-key") << m_dir.filePath(QStringLiteral("key.pem"));
    }
    m_process = std::make_unique<QProcess>();
    m_process->start(QStringLiteral("radicale"), arguments);
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("radicale did not start: ") + m_process->errorString();
        return false;
    }

    QDeadlineTimer deadline(15000);
    // A server that exits early, for instance because its port is taken, ends the wait at once
    // instead of using up the 15 seconds.
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        // A bare TCP connection is enough with TLS too, as no handshake is needed to see that the
        // port is open. The owner check then makes sure that it is this child that answers.
        if (socket.waitForConnected(200) && listensOn(m_process->processId(), m_port))
            return true;
        QThread::msleep(50);
    }
    m_log += m_process->readAllStandardError();
    stop();
    return false;
}

void RadicaleServer::stop()
{
    // With no process there is nothing to do, so repeated calls are harmless, such as the
    // destructor's after an explicit stop.
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // A polite request comes first; the process is killed only if it is still running after
        // five seconds.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // Unread output is lost with the QProcess, so it has to be saved before the reset.
    m_log += m_process->readAllStandardError();
    m_process.reset();
}

QUrl RadicaleServer::baseUrl() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    // The port is set by start(), so the URL is of use only after that.
    url.setPort(m_port);
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl RadicaleServer::collectionUrl(const QString &username, const QString &collection) const
{
    // The trailing slash marks a collection, so that names resolved against the URL land inside
    // it: user ann and collection work give /ann/work/.
    return baseUrl().resolved(QUrl(username + u'/' + collection + u'/'));
}
