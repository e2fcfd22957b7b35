/*
 * Gives each thread one network manager per pinned certificate, built on first request with a jar
 * that drops cookies, and ties its deletion to the application object or the thread's end.
 */
#include "network/threadnetwork.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QThread>

namespace {

// A jar that takes no cookie and gives none back.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

QNetworkAccessManager *threadNetworkManager(const QString &pinnedCertificate)
{
    static thread_local QHash<QString, QPointer<QNetworkAccessManager>> managers;
    // A new pin inserts a null entry, filled through this reference below; another insertion in
    // between could invalidate it.
    QPointer<QNetworkAccessManager> &manager = managers[pinnedCertificate];
    // The QPointer turns null when its manager is deleted, so a later call builds a new one.
    if (manager)
        return manager;
    auto *created = new QNetworkAccessManager;
    created->setCookieJar(new NoCookies(created));
    QThread *thread = QThread::currentThread();
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread) {
        created->setParent(QCoreApplication::instance());
    } else {
        // Direct, so the delete runs on the ending thread, where the manager lives, without
        // needing its event loop.
        QObject::connect(thread, &QThread::finished, created, [created] { delete created; }, Qt::DirectConnection);
    }
    manager = created;
    return created;
}
