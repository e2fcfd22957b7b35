/*
 * Turns a collection URL plus a UID or a stored href into the request address of one object. Both
 * ways check the collection first, settle on a decoded path directly inside it and set that path
 * on the collection's bare origin; a failure comes back as a location with only its error filled
 * in.
 */
#include "caldav/objectlocation.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

// Copies scheme, host and port only, so user info, query and fragment of the collection don't
// reach the object's address.
QUrl collectionOrigin(const QUrl &collectionUrl)
{
    QUrl origin;
    origin.setScheme(collectionUrl.scheme());
    origin.setHost(collectionUrl.host());
    origin.setPort(collectionUrl.port());
    return origin;
}

QString collectionPath(const QUrl &collectionUrl)
{
    QString path = collectionUrl.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

ObjectLocation refused(const QString &error)
{
    ObjectLocation location;
    location.error = error;
    return location;
}

} // namespace

ObjectLocation newObjectLocation(const QUrl &collectionUrl, const QString &uid)
{
    if (!collectionUrl.isValid() || collectionUrl.host().isEmpty())
        return refused(QCoreApplication::translate("ObjectLocation", "The calendar has no valid address."));
    QString name = uid;
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        name = QUuid::createUuid().toString(QUuid::WithoutBraces);

    ObjectLocation location;
    location.href = collectionPath(collectionUrl) + name + QStringLiteral(".ics");
    location.url = collectionOrigin(collectionUrl);
    // Decoded mode takes a "%" literally: a UID of a%2Fb is sent as a%252Fb and stays one path
    // segment.
    location.url.setPath(location.href, QUrl::DecodedMode);
    return location;
}

ObjectLocation storedObjectLocation(const QUrl &collectionUrl, const QString &href)
{
    if (!collectionUrl.isValid() || collectionUrl.host().isEmpty())
        return refused(QCoreApplication::translate("ObjectLocation", "The calendar has no valid address."));
    const QString base = collectionPath(collectionUrl);
    const QString name = href.mid(base.size());
    // With the base /cal/, the href /cal/x.ics leaves x.ics and passes, while /cal/sub/x.ics is
    // refused for its slash.
    const bool isMember = href.startsWith(base) && !name.isEmpty() && !name.contains(u'/') && name != u"."
        && name != u"..";
    if (!isMember || base.split(u'/').contains(u"..")) {
        return refused(QCoreApplication::translate("ObjectLocation", "The stored address %1 is not inside the calendar %2.")
                           .arg(href, base));
    }

    ObjectLocation location;
    location.href = href;
    location.url = collectionOrigin(collectionUrl);
    location.url.setPath(href, QUrl::DecodedMode);
    return location;
}
