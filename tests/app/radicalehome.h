#pragma once

#include "caldav/caldavsyncclient.h"
#include "storage/calendar.h"
#include "support/radicaleserver.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

// A Radicale server with one user whose "home" calendar takes events and tasks, for the tests
// that check a local series against the server's copy. Null when Radicale is not installed (the
// test is skipped) or did not start (the test fails).
inline std::unique_ptr<RadicaleServer> startRadicaleWithHome(const QString &user, const QString &password)
{
    if (!RadicaleServer::isAvailable()) {
        QTest::qSkip("radicale is not installed (scripts/setup.sh installs it)", __FILE__, __LINE__);
        return nullptr;
    }
    auto radicale = std::make_unique<RadicaleServer>();
    radicale->addUser(user, password);
    radicale->addCalendar(user, QStringLiteral("home"), QStringLiteral("Home"), QString(),
                          {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
    if (!radicale->start()) {
        QTest::qFail(qPrintable(radicale->errorString()), __FILE__, __LINE__);
        return nullptr;
    }
    return radicale;
}

// The local calendar of account "acc" that syncs with the user's "home" calendar.
inline Calendar homeCalendar(const RadicaleServer &radicale, const QString &user, const QString &calendarId)
{
    Calendar calendar;
    calendar.id = calendarId;
    calendar.accountId = QStringLiteral("acc");
    calendar.url = radicale.collectionUrl(user, QStringLiteral("home")).toString();
    calendar.name = calendarId;
    calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
    return calendar;
}

// One sync of `calendar` through `client`; true when it completed within 20 s.
inline bool syncWithRadicale(CalDavSyncClient &client, const Calendar &calendar, const QString &user,
                             const QString &password)
{
    QSignalSpy completed(&client, &CalDavSyncClient::calendarSyncCompleted);
    QSignalSpy failed(&client, &CalDavSyncClient::calendarSyncFailed);
    client.syncCalendar(calendar, QString(), user, password, QString());
    if (!QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 20000))
        return false;
    if (!failed.isEmpty())
        qWarning() << "sync failed:" << failed.first().at(1).toString();
    return !completed.isEmpty();
}

// Another client's access to the server with the user's password: the text at a URL (a calendar
// object, or a whole collection in one text), empty when none came within 10 s.
inline QString radicaleGet(const QUrl &url, const QString &user, const QString &password)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    QNetworkReply *reply = manager.get(request);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        return QString();
    const QString text = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return text;
}

// Writes a calendar object as another client does; true when the server took it.
inline bool radicalePut(const QUrl &url, const QString &text, const QString &user, const QString &password)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
    QNetworkReply *reply = manager.put(request, text.toUtf8());
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status == 201 || status == 204;
}
