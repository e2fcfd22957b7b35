#include "network/boundedreply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

const QByteArray acceptEncodingHeader = QByteArrayLiteral("Accept-Encoding");

} // namespace

// Inflates a gzip or zlib stream, or several gzip members one after another, piece by piece.
class BoundedReply::Inflater
{
public:
    Inflater() { m_ready = inflateInit2(&m_stream, MAX_WBITS + 32) == Z_OK; }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Inflates `input` from `offset` on (moving `offset` past what it used) onto the end of
    // `output`, at most `most` bytes; false when the stream is broken.
    bool inflate(const QByteArray &input, qsizetype &offset, QByteArray &output, qsizetype most)
    {
        constexpr qsizetype step = 64 * 1024;
        while (m_ready && most > 0 && offset < input.size()) {
            if (m_atEnd) {
                // Another member follows the one that ended.
                if (inflateReset(&m_stream) != Z_OK)
                    return false;
                m_atEnd = false;
            }
            m_begun = true;
            const qsizetype before = output.size();
            const qsizetype room = std::min(most, step);
            const qsizetype given = std::min<qsizetype>(input.size() - offset, std::numeric_limits<uInt>::max());
            output.resize(before + room);
            m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + offset));
            m_stream.avail_in = uInt(given);
            m_stream.next_out = reinterpret_cast<Bytef *>(output.data() + before);
            m_stream.avail_out = uInt(room);
            const int result = ::inflate(&m_stream, Z_NO_FLUSH);
            const qsizetype produced = room - qsizetype(m_stream.avail_out);
            offset += given - qsizetype(m_stream.avail_in);
            output.resize(before + produced);
            most -= produced;
            if (result == Z_STREAM_END)
                m_atEnd = true;
            else if (result != Z_OK)
                return false;
        }
        return m_ready;
    }

    // Whether every stream begun was inflated to its end.
    bool isComplete() const { return !m_begun || m_atEnd; }

private:
    z_stream m_stream{};
    bool m_ready = false;
    bool m_begun = false;
    bool m_atEnd = false;
};

void BoundedReply::acceptCompressedBody(QNetworkRequest &request)
{
    // A request that names the encodings it takes gets its body as sent: the network reply
    // inflates only what it asked for itself.
    request.setRawHeader(acceptEncodingHeader, QByteArrayLiteral("gzip"));
}

BoundedReply::BoundedReply(QNetworkReply *reply, const ReplyLimits &limits, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_limits(limits)
{
    m_reply->setParent(this);
    // The connection takes the window only once it holds the request, so it is set again then:
    // set earlier alone, it may be lost and the reply would buffer without bound.
    m_reply->setReadBufferSize(ReadWindowBytes);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_reply->setReadBufferSize(ReadWindowBytes); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_reply->setReadBufferSize(ReadWindowBytes);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_limits.maximumBytes > 0 && length.isValid() && length.toLongLong() > m_limits.maximumBytes)
            stopFor(Stop::TooLarge);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedReply::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedReply::replyFinished);
    if (m_limits.deadlineMs > 0) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] { stopFor(Stop::DeadlinePassed); });
        m_deadline->start(m_limits.deadlineMs);
    }
}

BoundedReply::~BoundedReply()
{
    if (m_reply->isRunning()) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QByteArray BoundedReply::takeBody()
{
    return std::exchange(m_body, QByteArray());
}

void BoundedReply::readAvailable()
{
    if (m_stop != Stop::None || m_finished)
        return;
    if (!m_codingKnown) {
        // The headers are those of the reply that carries the body (a redirect followed sends
        // none of its own body).
        m_codingKnown = true;
        const QByteArray coding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        const bool inflatedHere = m_reply->request().hasRawHeader(acceptEncodingHeader);
        if (inflatedHere && !coding.isEmpty() && coding != "identity") {
            if (coding != "gzip" && coding != "x-gzip" && coding != "deflate") {
                stopFor(Stop::Undecodable);
                return;
            }
            m_inflater = std::make_unique<Inflater>();
        }
    }
    if (m_inflater) {
        // A slice already queued goes on with what arrived.
        if (!m_sliceQueued)
            inflateSlice();
        return;
    }
    // Reading empties the reply's window, which lets the connection take in the next part.
    m_body += m_reply->readAll();
    if (m_limits.maximumBytes > 0 && m_body.size() > m_limits.maximumBytes)
        stopFor(Stop::TooLarge);
    else if (m_reply->isFinished())
        finish();
}

void BoundedReply::inflateSlice()
{
    m_sliceQueued = false;
    if (m_stop != Stop::None || m_finished)
        return;
    if (m_inputOffset == m_input.size()) {
        // Taken only as the slices use it up, so the reply's window holds the connection back.
        m_input = m_reply->read(ReadWindowBytes);
        m_inputOffset = 0;
    }
    // One byte past the limit is enough to know it was passed.
    qsizetype most = InflateSliceBytes;
    if (m_limits.maximumBytes > 0)
        most = std::min<qint64>(most, m_limits.maximumBytes + 1 - m_body.size());
    if (!m_inflater->inflate(m_input, m_inputOffset, m_body, most)) {
        stopFor(Stop::Undecodable);
        return;
    }
    if (m_limits.maximumBytes > 0 && m_body.size() > m_limits.maximumBytes) {
        stopFor(Stop::TooLarge);
        return;
    }
    if (m_inputOffset < m_input.size() || m_reply->bytesAvailable() > 0) {
        if (!m_sliceQueued) {
            m_sliceQueued = true;
            QTimer::singleShot(0, this, &BoundedReply::inflateSlice);
        }
        return;
    }
    if (!m_reply->isFinished())
        return;
    // A failed reply keeps its own outcome; a whole one must end with its stream.
    if (m_reply->error() == QNetworkReply::NoError && !m_inflater->isComplete())
        stopFor(Stop::Undecodable);
    else
        finish();
}

void BoundedReply::replyFinished()
{
    if (m_deadline)
        m_deadline->stop();
    if (m_stop != Stop::None)
        finish();
    else
        readAvailable();
}

void BoundedReply::stopFor(Stop reason)
{
    if (m_stop != Stop::None || m_finished)
        return;
    m_stop = reason;
    m_body = QByteArray();
    m_input = QByteArray();
    m_inputOffset = 0;
    m_inflater.reset();
    // Aborting emits the reply's finished(), which ends this one too.
    if (m_reply->isFinished())
        finish();
    else
        m_reply->abort();
}

void BoundedReply::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}
