#pragma once

#include <QUrl>

// True for https URLs with a host, and for http URLs whose host is a loopback address
// ("localhost", 127.0.0.0/8, ::1): the only addresses a token may be sent to.
bool isAcceptedServiceEndpoint(const QUrl &url);
