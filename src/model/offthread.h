#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of `pool` (the global one when none is given) and hands its result to
// `then` on the thread of `context`, from its event loop; nothing is handed over when `context`
// is gone by then. `work` must use nothing that another thread changes meanwhile: give it copies.
template<typename Work, typename Then>
void runOffThread(QObject *context, Work &&work, Then &&then, QThreadPool *pool = nullptr)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, work = std::forward<Work>(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    // The continuation's own object must outlive the work (Qt asserts so): for a context of the
    // main thread that is the application object, and `context` is checked on its own thread.
    QObject *application = QCoreApplication::instance();
    QObject *receiver = application && context->thread() == application->thread() ? application : context;
    future.then(receiver, [receiver, guard = QPointer<QObject>(context),
                           then = std::forward<Then>(then)](Result result) mutable {
        // Posted again: a result that was ready before this was attached arrives here at once.
        QMetaObject::invokeMethod(
            receiver,
            [guard, then = std::move(then), result = std::move(result)]() mutable {
                if (guard)
                    then(std::move(result));
            },
            Qt::QueuedConnection);
    });
}
