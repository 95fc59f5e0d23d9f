#include "rig/RigWorker.h"

#include <exception>

#include "rig/FlrigRigControl.h"

namespace korvex::rig {

RigWorker::RigWorker(std::shared_ptr<RigControl> control)
    : control_(std::move(control)), flrig_(std::make_unique<FlrigRigControl>()) {}

RigControl& RigWorker::ControlFor(const RigSettings& settings) const {
    if (settings.source == RigSource::Flrig) return *flrig_;
    return *control_;
}

void RigWorker::Read(quint64 number, const RigSettings& settings) {
    RigReadResult result;
    try {
        result = ControlFor(settings).ReadFrequencyAndMode(settings);
    } catch (const std::exception& error) {
        result = RigReadResult::Failure(error.what());
    } catch (...) {
        result = RigReadResult::Failure("?");
    }
    emit readEnded(number, result);
}

RigWorkerThread::RigWorkerThread(std::shared_ptr<RigControl> control)
    : control_(std::move(control)), worker_(new RigWorker(control_)) {
    thread_.setObjectName(QStringLiteral("rig"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // Queued: the answer comes back to this thread. One that arrives after
    // this object has gone is dropped with it.
    connect(worker_, &RigWorker::readEnded, this, &RigWorkerThread::Ended, Qt::QueuedConnection);
    thread_.start();
}

RigWorkerThread::~RigWorkerThread() {
    thread_.quit();
    thread_.wait();
}

quint64 RigWorkerThread::Queue(const RigSettings& settings) {
    if (IsBusy()) return 0;
    running_ = ++lastNumber_;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, number = running_, settings] { worker->Read(number, settings); },
        Qt::QueuedConnection);
    return running_;
}

void RigWorkerThread::Ended(quint64 number, const RigReadResult& result) {
    if (number == running_) running_ = 0;
    emit readEnded(number, result);
}

}  // namespace korvex::rig
