#include "rig/RigReader.h"

#include <QTimer>

#include "rig/RigFailureMessage.h"
#include "rig/RigWorker.h"
#include "text/QtText.h"

namespace korvex::rig {

RigReader::RigReader(std::shared_ptr<RigControl> control, QObject* parent)
    : RigReader(std::make_shared<RigWorkerThread>(std::move(control)), parent) {}

RigReader::RigReader(std::shared_ptr<RigWorkerThread> worker, QObject* parent)
    : QObject(parent), worker_(std::move(worker)), bound_(new QTimer(this)) {
    bound_->setObjectName(QStringLiteral("readBound"));
    bound_->setSingleShot(true);
    bound_->setInterval(kRigReadBoundSeconds * 1000);
    connect(bound_, &QTimer::timeout, this, [this] { Fail(RigFailure::TimedOut); });
    connect(worker_.get(), &RigWorkerThread::readEnded, this, &RigReader::ReadEnded);
}

// The last reader of a worker stops and joins its thread here.
RigReader::~RigReader() = default;

RigControl& RigReader::control() const { return worker_->control(); }

bool RigReader::Start(const RigSettings& settings) {
    if (reading_) return false;
    // Also loads Hamlib, on this thread, before the worker's first read. The
    // other sources have no model (and a press need not copy Hamlib's list).
    std::optional<RigModelInfo> model;
    if (settings.source == RigSource::Hamlib) {
        for (const RigModelInfo& info : control().Models()) {
            if (info.model == settings.model) model = info;
        }
    }
    reading_ = true;
    settings_ = settings;
    model_ = std::move(model);
    const unsigned long long attempt = ++attempt_;
    readNumber_ = worker_->Queue(settings);
    bound_->start();
    if (readNumber_ == 0) {
        // After the caller has shown that a read runs.
        QTimer::singleShot(0, this, [this, attempt] {
            if (reading_ && attempt == attempt_) Fail(RigFailure::StillBusy);
        });
    }
    return true;
}

void RigReader::ReadEnded(quint64 number, const RigReadResult& result) {
    if (!reading_ || number != readNumber_) return;  // another reader's, or given up on already
    reading_ = false;
    bound_->stop();
    if (result.reading) {
        emit readingArrived(*result.reading);
    } else {
        emit readFailed(text::ToQString(result.failureMessage));
    }
}

void RigReader::Fail(RigFailure what) {
    if (!reading_) return;
    reading_ = false;
    bound_->stop();
    emit readFailed(text::ToQString(RigFailureMessage(what, settings_, model_ ? &*model_ : nullptr)));
}

}  // namespace korvex::rig
