#include "mainwindow/detachedgeometry.h"

#include "storage/preferencesrepository.h"

#include <QByteArray>
#include <QWidget>

void restoreDetachedGeometry(QWidget *window, PreferencesRepository *preferences, const QString &key)
{
    const QString stored = preferences->get(key, QString());
    if (stored.isEmpty())
        return;
    const QByteArray geometry = QByteArray::fromBase64(stored.toLatin1());
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
}

void saveDetachedGeometry(const QWidget *window, PreferencesRepository *preferences, const QString &key)
{
    preferences->set(key, QString::fromLatin1(window->saveGeometry().toBase64()));
}
