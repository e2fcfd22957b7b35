#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;
class QTimer;

// The bounds of one request: how large its reply body may grow and how long the whole exchange
// may take, counted from the request, not from the last byte. 0 leaves a bound out.
struct ReplyLimits
{
    qint64 maximumBytes = 0;
    int deadlineMs = 0;
};

// Reads one reply within its limits, whatever pace the server keeps: the body is taken as it
// arrives, the reply holds at most a small window of it (a faster server is held back by the
// connection), and the reply is aborted the moment its announced or received size passes
// `maximumBytes` or its deadline passes. Takes the reply over: deleting this object aborts a
// reply still running without any signal. Lives on the reply's thread.
class BoundedReply : public QObject
{
    Q_OBJECT

public:
    enum class Stop { None, TooLarge, DeadlinePassed };

    // How much of the body the reply buffers before the connection waits for it to be read.
    static constexpr qint64 ReadWindowBytes = 256 * 1024;

    BoundedReply(QNetworkReply *reply, const ReplyLimits &limits, QObject *parent);
    ~BoundedReply() override;

    QNetworkReply *reply() const { return m_reply; }
    // Which bound ended the reply, if one did; the reply then ends with OperationCanceledError.
    Stop stoppedBy() const { return m_stop; }
    // The body received; whole once finished() was emitted, empty when a bound stopped it.
    QByteArray takeBody();

signals:
    // Once, when the reply has finished, was aborted or failed.
    void finished();

private:
    void readAvailable();
    void stopFor(Stop reason);

    QNetworkReply *m_reply;
    ReplyLimits m_limits;
    QByteArray m_body;
    QTimer *m_deadline = nullptr;
    Stop m_stop = Stop::None;
};
