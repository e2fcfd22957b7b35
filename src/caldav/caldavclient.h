#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

// The one HTTP(S) transport of every CalDAV exchange. Each request returns at once and calls
// its callback exactly once, later, on the GUI thread, whatever the outcome; deleting the client
// drops every request in flight without a callback. One client serves one job (a discovery, one
// calendar's sync, one dialog action) with one account's credentials and certificate pin.
//
// Safe by default: the password goes with every request as Basic authorisation, so requests
// only go to http(s); plain http only to loopback hosts unless setAllowPlainHttp(true);
// reads (PROPFIND, REPORT) follow redirects only within the origin (or from http to https on the
// same host) and inside the redirect scope, and writes follow only a move of the same resource
// from http to https on the same host (any other 3xx reaches the callback, never the page it
// points to); a certificate
// that fails verification is accepted only when its SHA-256 equals the pin; a server that stops
// sending ends the request after the transfer timeout, and any request ends at its deadline;
// a reply is asked for compressed, read (and inflated, a slice per event-loop turn) as it
// arrives and aborted the moment it passes the size limit. Requests that
// are refused or fail this way end with status 0 and a reason in `error`. The client sends
// through its thread's shared network manager.
class CalDavClient : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 0;       // HTTP status; 0 when no HTTP reply arrived (network, TLS, refusal)
        QByteArray body;      // the whole reply body
        QHash<QByteArray, QByteArray> headers; // names as received; a repeated name keeps its last value
        QString error;        // why no reply arrived; set only when `status` is 0
        QUrl url;             // the address that answered: the request's, or the last redirect followed
    };

    // A server certificate that failed verification and that the pin did not cover.
    struct UntrustedCertInfo
    {
        QString host;
        quint16 port = 0;     // 443 for https and 80 otherwise when the URL names none
        QString subject;      // common names joined with ", ", else the display name
        QString issuer;
        QDateTime effectiveDate;
        QDateTime expiryDate;
        QString sha256;       // 64 upper-case hex digits of the DER form, no separators
        QStringList errors;   // the verification errors of that handshake, in order
    };

    using Callback = std::function<void(const CalDavClient::Response &)>;

    static constexpr int DefaultTransferTimeoutMs = 120 * 1000;
    static constexpr int DefaultDeadlineMs = 5 * 60 * 1000;
    static constexpr qint64 DefaultMaximumReplySize = qint64(256) * 1024 * 1024;

    explicit CalDavClient(QObject *parent = nullptr);
    ~CalDavClient() override;

    // Read when each request is built. An empty username sends no Authorization header.
    void setCredentials(const QString &username, const QString &password);
    // Keeps the letters and digits of `fingerprint`, upper-cased (so "ab:cd" pins "ABCD"), and
    // forgets the pending untrusted certificate.
    void setPinnedFingerprint(const QString &fingerprint);
    // The certificate of the last verification failure the pin did not cover; kept until the
    // next setPinnedFingerprint.
    std::optional<UntrustedCertInfo> pendingUntrustedCert() const { return m_pendingUntrustedCert; }

    // Where this client may send at all, with its credentials: a request whose URL is not on
    // one of these origins (the same scheme, host and port, or https on the host of an http
    // one) is refused before it is sent, whatever asked for it. An account's client gets its
    // server and the hosts the user confirmed for it; an empty list sends nothing anywhere.
    // A client that was given none (or cleared them) is not limited.
    void setAllowedOrigins(const QList<QUrl> &origins) { m_allowedOrigins = origins; }
    void clearAllowedOrigins() { m_allowedOrigins.reset(); }
    // The origins set, or none when the client is not limited.
    QList<QUrl> allowedOrigins() const { return m_allowedOrigins.value_or(QList<QUrl>()); }
    // Whether `url` lies on one of `origins` in the sense of setAllowedOrigins.
    static bool isOnOrigins(const QList<QUrl> &origins, const QUrl &url);

    // Lets requests go over plain http to hosts other than loopback (the user confirmed it).
    void setAllowPlainHttp(bool allow) { m_allowPlainHttp = allow; }
    bool allowsPlainHttp() const { return m_allowPlainHttp; }
    // A request that receives no byte for this long ends with status 0 and a timeout text.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    int transferTimeout() const { return m_transferTimeoutMs; }
    // A request still running this long after it was sent ends with status 0 and a deadline text.
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }
    // A reply body beyond this size is aborted (status 0 and a size text).
    void setMaximumReplySize(qint64 bytes) { m_maximumReplySize = bytes; }

    // Reads with a "Depth" header; each follows up to five redirects within the origin (or from
    // http to https on the same host) and the redirect scope, keeping method, body and depth;
    // any other redirect reaches the callback as it came.
    void propfind(const QUrl &url, const QByteArray &body, int depth, Callback callback);
    void report(const QUrl &url, const QByteArray &body, int depth, Callback callback);
    // Reads follow redirects only to paths inside this collection (none set: anywhere on the
    // origin). A calendar's sync sets it to the calendar.
    void setRedirectScope(const QUrl &collection) { m_redirectScope = collection; }
    // Writes follow one redirect only: to the same path and query over https on the same host
    // (see HttpsMove::isUpgrade), with the same method, headers and body. An empty
    // `contentType` sends the XML content type. `etag`: see ifMatchValue.
    void put(const QUrl &url, const QByteArray &body, const QString &contentType, Callback callback,
             const QString &etag = QString());
    // A PUT that creates: "If-None-Match: *", so that it never replaces a resource.
    void putNew(const QUrl &url, const QByteArray &body, const QString &contentType, Callback callback);
    void deleteResource(const QUrl &url, Callback callback, const QString &etag = QString());
    void mkcalendar(const QUrl &url, const QByteArray &body, Callback callback);
    void proppatch(const QUrl &url, const QByteArray &body, Callback callback);

    // "ABCDEF" -> "AB:CD:EF", for display.
    static QString formatFingerprint(const QString &hex);
    // The If-Match value for a stored ETag: none for an empty one, "*" as it is, a quoted tag as
    // it is, anything else put between double quotes.
    static QString ifMatchValue(const QString &etag);
    // Whether an ETag may go into a header: no control characters (a CR or LF would start a
    // header of its own). Writes with any other ETag are refused.
    static bool isUsableEtag(const QString &etag);
    // Whether PROPFIND may follow a redirect from `from` to `to`: the same scheme, host and port,
    // or http to https on the same host.
    static bool isFollowableRedirect(const QUrl &from, const QUrl &to);
    // A URL's host as hosts are compared: lower case, without the trailing dot of a fully
    // qualified name, and an IPv4-mapped IPv6 address as its IPv4 address.
    static QString comparableHost(const QUrl &url);
    // The Location of `response` resolved against `url`, the address asked; none without one.
    static std::optional<QUrl> redirectTarget(const Response &response, const QUrl &url);
    // Why a request to `url` may not be sent, or empty when it may.
    static QString refusalReason(const QUrl &url, bool allowPlainHttp);

signals:
    void untrustedCertEncountered(CalDavClient::UntrustedCertInfo info);

private:
    void readWithRedirects(const QByteArray &method, const QUrl &url, const QByteArray &body, int depth,
                           Callback callback, int redirectsLeft);
    bool isInsideRedirectScope(const QUrl &target) const;
    void sendWrite(const QByteArray &method, const QUrl &url, const QByteArray &body,
                   const QList<QPair<QByteArray, QByteArray>> &extraHeaders, Callback callback);

    // Sends the request, or, when it is refused, calls back with the reason later.
    void sendRequest(const QByteArray &method, const QUrl &url, const QByteArray &body,
                     const QList<QPair<QByteArray, QByteArray>> &extraHeaders, bool manualRedirects,
                     Callback callback);
    // Calls back later with status 0 and `reason`.
    void refuseLater(Callback callback, const QString &reason);
    QByteArray authorizationHeader() const;
    void connectReply(QNetworkReply *reply, Callback callback);
    void onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

    QString m_username;
    QString m_password;
    QString m_pinnedFingerprint;
    std::optional<UntrustedCertInfo> m_pendingUntrustedCert;
    bool m_allowPlainHttp = false;
    QUrl m_redirectScope;
    std::optional<QList<QUrl>> m_allowedOrigins;
    int m_transferTimeoutMs = DefaultTransferTimeoutMs;
    int m_deadlineMs = DefaultDeadlineMs;
    qint64 m_maximumReplySize = DefaultMaximumReplySize;
};

Q_DECLARE_METATYPE(CalDavClient::UntrustedCertInfo)
