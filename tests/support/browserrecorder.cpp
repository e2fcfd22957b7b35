/*
 * Catches the web addresses the program opens and, when asked to, answers a sign-in as the browser
 * would. The answer travels from open() through redirectRequest() to sendToListener(), which needs
 * a listener on the loopback port.
 */
#include "support/browserrecorder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

BrowserRecorder::BrowserRecorder()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

BrowserRecorder::~BrowserRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void BrowserRecorder::open(const QUrl &url)
{
    opened.append(url);
    if (!answerSignIn)
        return;
    const QUrlQuery query(url);
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString answer = error.isEmpty() ? QStringLiteral("code=%1&state=%2").arg(code, state)
                                           : QStringLiteral("error=%1&state=%2").arg(error, state);
    // Waits for the event loop because sending blocks: the code that opened the address returns
    // first. The recorder as context cancels the answer if it is destroyed before then.
    QTimer::singleShot(0, this, [redirect, answer] {
        sendToListener(quint16(redirect.port()), {redirectRequest(answer)});
    });
}

QByteArray sendToListener(quint16 port, const QList<QByteArray> &pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.flush();
        // Runs the event loop, so a listener in this thread can read one piece before the next is
        // sent.
        QTest::qWait(20);
    }
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < 5000) {
        // A listener in this thread can only answer while events are processed.
        QCoreApplication::processEvents();
        socket.waitForReadyRead(20);
        answer += socket.readAll();
    }
    // Picks up bytes that were still buffered when the connection closed.
    return answer + socket.readAll();
}

QByteArray redirectRequest(const QString &query)
{
    return "GET /?" + query.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}
