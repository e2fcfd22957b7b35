#pragma once

#include <QByteArray>
#include <QString>

// The text of an HTTP body in the charset its Content-Type names ("text/calendar;
// charset=ISO-8859-1"), UTF-8 when it names none. UTF-8, UTF-16 and UTF-32 (with their byte
// orders) and ISO-8859-1 are decoded as named; Windows-1252 and US-ASCII too. Any other charset
// is read as UTF-8 when the bytes are valid UTF-8, else as Windows-1252, which keeps every byte
// a character. Pure; any thread.
QString bodyText(const QByteArray &body, const QByteArray &contentType);

// The charset parameter of a Content-Type value, in lower case and without quotes; empty when
// there is none.
QByteArray contentTypeCharset(const QByteArray &contentType);
