#pragma once

#include "model/event.h"
#include "storage/eventsearchscope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

// Event searches (`EventRepository::search`) off the GUI thread, on a database connection of
// their own to the same file, one after the other in the order asked. Each request gets a
// number; `found` brings its result back to the owner's thread with that number. A request
// replaces every earlier one: those still queued are dropped and a running one stops, without
// a `found`.
class EventSearch : public QObject
{
    Q_OBJECT

public:
    explicit EventSearch(const QString &databasePath, QObject *parent = nullptr);
    // Stops a running search, drops the queued ones and closes the connection.
    ~EventSearch() override;

    // Queues a search for `text` (trimmed by the store) of at most `limit` events of the scope;
    // returns its number, larger than every earlier one.
    int request(const QString &text, int limit, const EventSearchScope &scope = {});

signals:
    void found(int serial, const QString &text, const QList<Event> &events);

private:
    class Worker;
    struct Wanted;

    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
    int m_lastSerial = 0;
    std::shared_ptr<Wanted> m_wanted;
};
