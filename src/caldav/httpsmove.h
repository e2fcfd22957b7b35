#pragma once

#include <QUrl>

// A CalDAV server that moved from http to https on the same host: where its collections are
// reached now. Only ever an upgrade on the same host; never back to http, never another host.
namespace HttpsMove {

// Whether `to` is `from` moved to https: `from` is http, `to` is https on the same host (any
// port) with the same path (a trailing "/" aside) and query.
bool isUpgrade(const QUrl &from, const QUrl &to);

// The address of an account's calendar stored as `calendarUrl` when the account's server is
// now `serverUrl`: an http calendar on the host of an https server is that path on the server's
// scheme and port; any other calendar is `calendarUrl` as it is.
QUrl onServer(const QUrl &calendarUrl, const QUrl &serverUrl);

} // namespace HttpsMove
