#include "provider/resttransport.h"

#include <QCoreApplication>
#include <QColor>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace RestTransport {

QNetworkRequest authorizedRequest(const QUrl &url, const QString &accessToken)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", QByteArray("Bearer ") + accessToken.toUtf8());
    // Redirects would carry the token to wherever the server points; none is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void send(QNetworkAccessManager *manager, const Request &request, std::chrono::milliseconds transferTimeout,
          QObject *context, std::function<void(const Reply &)> done)
{
    QNetworkReply *reply = request.body.isEmpty() && request.verb != "POST" && request.verb != "PATCH"
        ? manager->sendCustomRequest(request.request, request.verb)
        : manager->sendCustomRequest(request.request, request.verb, request.body);

    auto *silence = new QTimer(reply);
    silence->setSingleShot(true);
    silence->setInterval(transferTimeout);
    auto abortReason = std::make_shared<QString>();
    QObject::connect(silence, &QTimer::timeout, reply, [reply, abortReason, transferTimeout] {
        const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(transferTimeout).count());
        *abortReason = QCoreApplication::translate("RestTransport", "The server did not answer within %n seconds.",
                                                   nullptr, seconds);
        reply->abort();
    });
    const auto progressed = [silence] { silence->start(); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, silence, progressed);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, silence, abortReason](qint64 received, qint64 total) {
                         silence->start();
                         if ((received > kMaxReplyBytes || total > kMaxReplyBytes) && abortReason->isEmpty()) {
                             *abortReason = QCoreApplication::translate(
                                 "RestTransport", "The server's reply was larger than %1 MB; it was not read.")
                                                .arg(kMaxReplyBytes / (1024 * 1024));
                             reply->abort();
                         }
                     });
    silence->start();

    QObject::connect(reply, &QNetworkReply::finished, context, [reply, abortReason, done = std::move(done)] {
        reply->deleteLater();
        Reply result;
        if (abortReason->isEmpty()) {
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
        } else {
            result.abortReason = *abortReason;
        }
        done(result);
    });
}

QString quotedBody(const QByteArray &body)
{
    // Four bytes at most per character: decoding this much always yields the characters kept.
    return QString::fromUtf8(body.left(kQuotedBodyChars * 4)).left(kQuotedBodyChars);
}

QJsonObject jsonObject(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

QByteArray pathSegment(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QString queryText(const QList<QPair<QString, QString>> &items)
{
    QString query;
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

QString calendarColor(const QString &text, const QString &fallback)
{
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return hexColor.match(text).hasMatch() && QColor(text).isValid() ? text : fallback;
}

} // namespace RestTransport
