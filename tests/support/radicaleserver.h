#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A real CalDAV server for tests: Radicale on a free loopback port, with its own temporary
// storage, Basic authorisation from a plain htpasswd file and, with useTls(), a self-signed
// certificate for 127.0.0.1 made by openssl at start. Users and calendars are set up before
// start(); the server is stopped by stop() or the destructor. Each user may reach only their
// own collections (/user/...).
class RadicaleServer
{
public:
    RadicaleServer();
    ~RadicaleServer();

    // Whether the radicale and openssl programs are installed.
    static bool isAvailable();

    void addUser(const QString &username, const QString &password);
    // A calendar collection /username/collection/ with the given properties; an empty
    // displayName or color leaves that property unset, no components leaves the server's
    // default (every component).
    void addCalendar(const QString &username, const QString &collection, const QString &displayName,
                     const QString &color = QString(), const QStringList &components = {},
                     const QString &description = QString());
    // Serves https with a new self-signed certificate; call before start().
    void useTls() { m_tls = true; }

    // Starts the server and waits until it accepts connections. False, with the reason in
    // errorString(), when it did not come up.
    bool start();
    void stop();
    // Stops the server and serves a new self-signed certificate on the same port and storage,
    // as a server whose certificate was replaced. False, with the reason in errorString(), when
    // it did not come back.
    bool replaceCertificate();

    QString errorString() const { return m_error; }
    // The server's root, e.g. https://127.0.0.1:40123/
    QUrl baseUrl() const;
    QUrl collectionUrl(const QString &username, const QString &collection) const;
    quint16 port() const { return m_port; }
    // SHA-256 of the certificate (DER) as 64 upper-case hex digits; empty without TLS.
    QString certificateSha256() const { return m_certificateSha256; }
    QString storageFolder() const;
    // What the server wrote to its standard error (for failure messages).
    QByteArray log() const;

private:
    bool makeCertificate();
    // Runs radicale on m_port and waits until it accepts connections.
    bool launch();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QStringList m_users;
    bool m_tls = false;
    quint16 m_port = 0;
    QString m_certificateSha256;
    QString m_error;
    QByteArray m_log;
};
