#pragma once

#include <QString>

class QNetworkAccessManager;

// A network access manager of the calling thread, made on first use and shared by every client
// on that thread that trusts the same certificates: each manager runs a thread of its own for
// HTTP, so one per client would start a thread per request in flight. `pinnedCertificate` is the
// fingerprint of the one certificate a client accepts beyond the system's (empty: none): a
// connection kept open for reuse carries the trust of the client that opened it, so clients of
// different pins never share one. A manager keeps no cookies (clients of different accounts
// share it) and lives until its thread ends (the application's thread: until the application
// object goes). Clients own their replies and abort them when they go.
QNetworkAccessManager *threadNetworkManager(const QString &pinnedCertificate = QString());
