#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QObject;

// The one way the Google and Graph clients send a request: every request ends, either with the
// server's answer or with a reason. A reply that sends no byte for the transfer timeout, or whose
// body grows past kMaxReplyBytes, is aborted. GUI thread.
namespace RestTransport {

inline constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;
// How much of a reply body a failure text quotes.
inline constexpr int kQuotedBodyChars = 500;

struct Reply
{
    int status = 0;        // the HTTP status; 0 when no answer came
    QByteArray body;       // empty after an abort
    QString abortReason;   // set when the transfer was aborted (silence or size)
};

struct Request
{
    QNetworkRequest request;
    QByteArray verb = "GET";
    QByteArray body; // sent when the verb carries one
};

// A request for `url` with "Authorization: Bearer <token>".
QNetworkRequest authorizedRequest(const QUrl &url, const QString &accessToken);

// Sends `request` and calls `done` once, later, from the event loop. Nothing is called when
// `context` is destroyed first.
void send(QNetworkAccessManager *manager, const Request &request, std::chrono::milliseconds transferTimeout,
          QObject *context, std::function<void(const Reply &)> done);

// The first kQuotedBodyChars characters of a reply body, for a failure text.
QString quotedBody(const QByteArray &body);
// The top-level object of a JSON body; an empty object for anything else.
QJsonObject jsonObject(const QByteArray &body);
// Every byte of the UTF-8 text percent-encoded except A-Z, a-z, 0-9, "-", ".", "_" and "~".
QByteArray pathSegment(const QString &text);
// `name=value` pairs joined by "&", each value percent-encoded as a path segment.
QString queryText(const QList<QPair<QString, QString>> &items);
// True for a 2xx status.
bool isSuccess(int status);
// A colour of a calendar list as "#" and six hex digits when it is one, else `fallback`.
QString calendarColor(const QString &text, const QString &fallback);

} // namespace RestTransport
