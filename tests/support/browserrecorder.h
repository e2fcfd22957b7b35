#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Stands in for the system browser: records every address the program asks the desktop to
// open (http and https) for its lifetime. With `answerSignIn`, an opened sign-in address gets the
// provider's redirect back to its "redirect_uri" over a socket: "code" and the request's own
// "state".
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    BrowserRecorder();
    ~BrowserRecorder() override;

    QList<QUrl> opened;
    bool answerSignIn = false;
    QString code = QStringLiteral("code-1");
    QString error; // when set, the redirect carries this "error" instead of a code

public slots:
    void open(const QUrl &url);
};

// Sends the pieces to the loopback listener on `port`, one by one, and returns what it
// answered before it closed the connection (at most 5 s).
QByteArray sendToListener(quint16 port, const QList<QByteArray> &pieces);

// A GET of "/?<query>" as a browser sends it.
QByteArray redirectRequest(const QString &query);
