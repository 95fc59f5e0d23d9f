#include "hamlog/HamlogQueryRunner.h"

#include <exception>
#include <mutex>
#include <utility>

#include "text/QtText.h"

namespace korvex::hamlog {

// The transport is swapped and interrupted under the mutex; a query holds
// its own reference, so that the window's thread never holds the last one.
class HamlogQueryRunner::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<HamlogTransport> transport) : transport_(std::move(transport)) {}

    // On the worker's thread. The previous transport is released here.
    void setTransport(std::shared_ptr<HamlogTransport> transport) {
        std::lock_guard lock(mutex_);
        transport_.swap(transport);
        if (interrupted_ && transport_) transport_->Interrupt();
    }

    // From any thread.
    void interrupt() {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        if (transport_) transport_->Interrupt();
    }

    // On the worker's thread.
    QueryAnswer query() {
        std::shared_ptr<HamlogTransport> transport;
        {
            std::lock_guard lock(mutex_);
            transport = transport_;
        }
        if (!transport) return {};
        return CollectQuery(link_, *transport);
    }

    // On the worker's thread. An error here only leaves the first query to
    // start the bridge itself.
    void warmUp() {
        std::shared_ptr<HamlogTransport> transport;
        {
            std::lock_guard lock(mutex_);
            transport = transport_;
        }
        if (!transport) return;
        try {
            transport->WarmUp();
        } catch (...) {
        }
    }

private:
    std::mutex mutex_;
    std::shared_ptr<HamlogTransport> transport_;
    bool interrupted_ = false;
    // The Hamlog window table and answer buffer of the last query.
    HamlogLink link_;
};

HamlogQueryRunner::HamlogQueryRunner(std::shared_ptr<HamlogTransport> transport, QObject* parent)
    : QObject(parent), worker_(new Worker(std::move(transport))) {
    thread_.setObjectName(QStringLiteral("hamlog"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

HamlogQueryRunner::~HamlogQueryRunner() {
    worker_->interrupt();
    thread_.quit();
    thread_.wait();
}

quint64 HamlogQueryRunner::ask() {
    const quint64 number = ++asked_;
    QMetaObject::invokeMethod(
        worker_,
        [this, worker = worker_, number] {
            QueryAnswer answer;
            QString error;
            try {
                answer = worker->query();
            } catch (const std::exception& failure) {
                error = text::ToQString(failure.what());
            } catch (...) {
                error = QStringLiteral("?");
            }
            // Posted back; dropped if this object is gone by then (it joins
            // the thread first, so it is not gone while this runs).
            QMetaObject::invokeMethod(
                this,
                [this, number, answer = std::move(answer), error] { emit answered(number, answer, error); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return number;
}

void HamlogQueryRunner::warmUp() {
    QMetaObject::invokeMethod(
        worker_,
        [this, worker = worker_] {
            worker->warmUp();
            QMetaObject::invokeMethod(
                this, [this] { emit warmedUp(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void HamlogQueryRunner::setTransport(std::shared_ptr<HamlogTransport> transport) {
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, transport = std::move(transport)]() mutable {
            worker->setTransport(std::move(transport));
        },
        Qt::QueuedConnection);
}

}  // namespace korvex::hamlog
