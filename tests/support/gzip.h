#pragma once

#include <QByteArray>

// `data` as one gzip member, as a server sends a body with "Content-Encoding: gzip".
QByteArray gzipped(const QByteArray &data);
