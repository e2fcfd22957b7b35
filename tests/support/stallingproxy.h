#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A TCP relay on 127.0.0.1 in front of a local HTTP server that can freeze one request: it
// counts the requests passing through (across connections, in arrival order) and, at the one
// chosen, either keeps it from the server or lets it through and withholds the reply. Either
// way the client is left waiting, so a test can kill it at that point. Requests carry their
// body by Content-Length.
class StallingProxy : public QObject
{
    Q_OBJECT

public:
    enum class Stall { HoldRequest, HoldReply };

    explicit StallingProxy(quint16 targetPort, QObject *parent = nullptr);
    ~StallingProxy() override;

    bool listen();
    quint16 port() const;
    QUrl url(const QString &path = QStringLiteral("/")) const;
    // Freezes the request with this 1-based number; 0 freezes none.
    void stallAt(int requestNumber, Stall how);
    // Runs this program again as a child process with `environment` and kills it (SIGKILL) as
    // soon as the chosen request is frozen. Returns what happened instead (the child did not
    // start, ended first, or neither within 30 s), or an empty text.
    QString killChildWhenStalled(const QProcessEnvironment &environment);
    // Answers every request of `method` to `target` (as sent) itself, with `status` and no
    // body: the server never sees it, as a front that refuses it would.
    void refuse(const QByteArray &method, const QByteArray &target, int status);
    // "METHOD target" of every request seen, in order.
    QList<QByteArray> requests() const { return m_requests; }

signals:
    // The chosen request is held back, or the server has begun its withheld reply.
    void stalled();

private:
    struct Link
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *server = nullptr;
        QByteArray buffer;       // client bytes not yet forwarded
        bool holdsRequests = false;
        bool holdsReplies = false;
        bool reported = false;
    };

    void accept();
    void forwardRequests(Link *link);

    quint16 m_targetPort = 0;
    QTcpServer *m_server = nullptr;
    QList<Link *> m_links;
    QList<QByteArray> m_requests;
    struct Refusal
    {
        QByteArray request;  // "METHOD target"
        int status = 0;
    };
    QList<Refusal> m_refusals;
    int m_stallAt = 0;
    Stall m_how = Stall::HoldRequest;
};
