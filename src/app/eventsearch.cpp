#include "app/eventsearch.h"

#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/textmatch.h"

#include <QAtomicInt>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("event-search-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

// What the owner still wants, read by the search thread between rows: the newest request's
// number, and whether the owner is going away.
struct EventSearch::Wanted
{
    std::atomic<int> newest = 0;
    std::atomic<bool> closing = false;

    bool replaced(int serial) const { return closing.load() || newest.load() != serial; }
};

// Lives on the search thread; opens its connection on first use there and closes it there.
class EventSearch::Worker : public QObject
{
public:
    explicit Worker(const QString &path)
        : m_path(path)
    {
    }

    QList<Event> search(const QString &text, int limit, const EventSearchScope &scope)
    {
        if (!m_events) {
            m_database = std::make_unique<Database>(nextConnectionName());
            if (!m_database->open(m_path))
                return {};
            m_events = std::make_unique<EventRepository>(m_database.get());
        }
        return m_events->search(text, limit, scope);
    }

    void close()
    {
        m_events.reset();
        m_database.reset();
    }

private:
    QString m_path;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<EventRepository> m_events;
};

EventSearch::EventSearch(const QString &databasePath, QObject *parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_worker(new Worker(databasePath))
    , m_wanted(std::make_shared<Wanted>())
{
    m_thread->setObjectName(QStringLiteral("EventSearch"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

EventSearch::~EventSearch()
{
    // A running search gives up at its next row; the queued ones see this and do nothing.
    m_wanted->closing = true;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

int EventSearch::request(const QString &text, int limit, const EventSearchScope &scope)
{
    const int serial = ++m_lastSerial;
    m_wanted->newest = serial;
    // The destructor waits for this call before the object goes, and a call queued back to an
    // object that is gone is dropped, so `this` is safe on both threads.
    QMetaObject::invokeMethod(m_worker, [this, wanted = m_wanted, serial, text, limit, scope] {
        if (wanted->replaced(serial))
            return;
        QList<Event> events;
        {
            const TextMatch::CancelScope cancel([&wanted, serial] { return wanted->replaced(serial); });
            events = m_worker->search(text, limit, scope);
        }
        if (wanted->replaced(serial))
            return;
        QMetaObject::invokeMethod(
            this, [this, serial, text, events] { emit found(serial, text, events); }, Qt::QueuedConnection);
    });
    return serial;
}
