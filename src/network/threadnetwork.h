#pragma once

class QNetworkAccessManager;

// The network access manager of the calling thread, made on first use and shared by every client
// on that thread: each manager runs a thread of its own for HTTP, so one per client would start
// a thread per request in flight. It keeps no cookies (clients of different accounts share it)
// and lives until its thread ends (the application's thread: until the application object goes).
// Clients own their replies and abort them when they go.
QNetworkAccessManager *threadNetworkManager();
