#pragma once

#include <QString>
#include <QUrl>

// Where a calendar object is written. The server and the file never choose the target: a new
// object is named after its UID inside the collection, and a stored href is only ever taken
// as a path inside the collection on the collection's own origin.
struct ObjectLocation
{
    QUrl url;      // the address to send the request to; empty when refused
    QString href;  // the decoded path written, as CalDavParse::CalendarObject::href reads it back
    QString error; // why the location was refused; empty when `url` is usable

    bool isValid() const { return error.isEmpty() && url.isValid(); }
};

// A new object in `collectionUrl`: the collection with a trailing "/", the UID as one path
// segment, then ".ics". A UID that is empty, holds "/" or is "." or ".." gets a new UUID as its
// name instead (the UID inside the body stays what it is).
ObjectLocation newObjectLocation(const QUrl &collectionUrl, const QString &uid);

// An object stored with `href` (a decoded path) in `collectionUrl`: that path on the
// collection's scheme, host and port. Refused when the path is not a direct member of the
// collection (another collection, a parent, "." or ".." segments, no leading "/").
ObjectLocation storedObjectLocation(const QUrl &collectionUrl, const QString &href);
