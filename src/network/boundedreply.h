#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QNetworkReply;
class QNetworkRequest;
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
//
// A request made with acceptCompressedBody() gets its body compressed when the server can, and
// this object inflates it, a slice per turn of the event loop, taking in more of the reply only
// as the slices use it up: `maximumBytes` then bounds the inflated body as well, and no turn
// inflates more than InflateSliceBytes. (Left to the network reply, a compressed body is
// inflated whole on the reply's thread as it is read, and a highly compressed body over 10 MB is
// refused as if it were broken.)
class BoundedReply : public QObject
{
    Q_OBJECT

public:
    // Undecodable: the body came in an encoding other than gzip or deflate, or broken.
    enum class Stop { None, TooLarge, DeadlinePassed, Undecodable };

    // How much of the body the reply buffers before the connection waits for it to be read.
    static constexpr qint64 ReadWindowBytes = 256 * 1024;
    // How much inflated body one turn of the event loop produces at most.
    static constexpr qint64 InflateSliceBytes = 128 * 1024;

    // Asks the server for a gzip-compressed body that the BoundedReply of the request inflates.
    static void acceptCompressedBody(QNetworkRequest &request);

    BoundedReply(QNetworkReply *reply, const ReplyLimits &limits, QObject *parent);
    ~BoundedReply() override;

    QNetworkReply *reply() const { return m_reply; }
    // Which bound ended the reply, if one did; the reply then ends with OperationCanceledError
    // (a body found undecodable after the reply finished leaves the reply's own outcome).
    Stop stoppedBy() const { return m_stop; }
    // The body received (inflated); whole once finished() was emitted, empty when a bound
    // stopped it.
    QByteArray takeBody();

signals:
    // Once, when the reply has finished and its body is whole, was aborted or failed.
    void finished();

private:
    class Inflater;

    void readAvailable();
    void inflateSlice();
    void replyFinished();
    void stopFor(Stop reason);
    void finish();

    QNetworkReply *m_reply;
    ReplyLimits m_limits;
    QByteArray m_body;
    QTimer *m_deadline = nullptr;
    Stop m_stop = Stop::None;
    bool m_finished = false;
    // Set once the first part of the body arrives: whether this object inflates it.
    bool m_codingKnown = false;
    std::unique_ptr<Inflater> m_inflater;
    // Compressed bytes taken from the reply and not inflated yet, from m_inputOffset on.
    QByteArray m_input;
    qsizetype m_inputOffset = 0;
    bool m_sliceQueued = false;
};
