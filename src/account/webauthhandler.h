#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace VelAccount {

// The one-shot loopback listener that the account service's sign-in page sends the browser
// back to. It listens on one port of both 127.0.0.1 and ::1 (::1 only where the host has it),
// since the redirect names localhost. GET "/callback" whose "state" is the expected one is
// answered, taken and ends the listening. One that carries no state but both tokens is
// answered and handed on for the user to confirm while the listener waits on: any page can
// send it, so it never ends the sign-in. Other requests get an error page and it keeps
// waiting. Each connection must deliver its request head within 5 s and 8 KB.
class WebAuthHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 preferredPort = 19876;
    // CALENDAR_AUTH_CALLBACK_PORT, when set to a number, replaces the preferred port (0: any
    // free port), so programs running side by side, such as the test suite, never share one.
    static quint16 portToTry();

    explicit WebAuthHandler(QObject *parent);
    ~WebAuthHandler() override;

    // The value a callback's "state" must have when it carries one.
    void setExpectedState(const QString &state);
    // Starts listening; the redirect URI, or empty when no loopback port could be opened. A
    // second call while listening returns the same URI.
    QString start();
    // "http://localhost:<port>/callback".
    QString redirectUri() const;
    bool isListening() const;
    // Stops listening; connections already answered finish on their own.
    void stop();

signals:
    // The taken callback, as "http://localhost:<port><target>".
    void callbackReceived(const QUrl &url);
    // A callback without a state that carries both tokens, as callbackReceived; listening goes on.
    void unconfirmedCallbackReceived(const QUrl &url);

private:
    bool listenOnBoth(quint16 port);
    void acceptConnections(QTcpServer *server);
    void readRequest(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, const QByteArray &head);

    QTcpServer *m_server = nullptr;  // 127.0.0.1
    QTcpServer *m_server6 = nullptr; // ::1
    quint16 m_port = 0;
    QString m_expectedState;
};

// The tokens a sign-in callback carries: from its fragment, or else from its query.
struct CallbackTokens
{
    QString accessToken;
    QString refreshToken;
    bool isComplete() const { return !accessToken.isEmpty() && !refreshToken.isEmpty(); }
};
CallbackTokens callbackTokens(const QUrl &url);

} // namespace VelAccount
