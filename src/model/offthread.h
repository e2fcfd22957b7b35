#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on a pool thread and hands its result to `then` on the thread of `context`, from
// its event loop; nothing is handed over when `context` is gone by then. `work` must use nothing
// that another thread changes meanwhile: give it copies.
template<typename Work, typename Then>
void runOffThread(QObject *context, Work &&work, Then &&then)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::forward<Work>(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    future.then(context, [then = std::forward<Then>(then)](Result result) mutable { then(std::move(result)); });
}
