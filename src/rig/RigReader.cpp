#include "rig/RigReader.h"

#include <QTimer>
#include <exception>
#include <mutex>
#include <thread>

#include "rig/RigFailureMessage.h"
#include "text/QtText.h"

namespace korvex::rig {

// What a read's thread shares with the reader: the way back, cut when the
// reader goes.
struct RigReader::Mailbox {
    std::mutex mutex;
    RigReader* reader = nullptr;

    void Post(unsigned long long readNumber, RigReadResult result) {
        std::lock_guard lock(mutex);
        if (reader == nullptr) return;
        // Queued to the reader's thread; Qt drops it if the reader is
        // destroyed before it runs.
        RigReader* target = reader;
        QMetaObject::invokeMethod(
            target, [target, readNumber, result = std::move(result)] { target->Finish(readNumber, result); },
            Qt::QueuedConnection);
    }
};

RigReader::RigReader(std::shared_ptr<RigControl> control, QObject* parent)
    : QObject(parent),
      control_(std::move(control)),
      mailbox_(std::make_shared<Mailbox>()),
      bound_(new QTimer(this)) {
    mailbox_->reader = this;
    bound_->setSingleShot(true);
    bound_->setInterval(kRigReadBoundSeconds * 1000);
    connect(bound_, &QTimer::timeout, this, &RigReader::GiveUp);
}

RigReader::~RigReader() {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->reader = nullptr;
}

bool RigReader::Start(const RigSettings& settings) {
    if (reading_) return false;
    // Also loads Hamlib, on this thread, before any read's thread runs.
    std::optional<RigModelInfo> model;
    for (const RigModelInfo& info : control_->Models()) {
        if (info.model == settings.model) model = info;
    }
    reading_ = true;
    settings_ = settings;
    model_ = std::move(model);
    const unsigned long long readNumber = ++readNumber_;
    bound_->start();
    try {
        StartThread(settings, readNumber);
    } catch (...) {
        reading_ = false;
        bound_->stop();
        throw;
    }
    return true;
}

void RigReader::StartThread(const RigSettings& settings, unsigned long long readNumber) {
    std::thread([control = control_, mailbox = mailbox_, settings, readNumber] {
        RigReadResult result;
        try {
            result = control->ReadFrequencyAndMode(settings);
        } catch (const std::exception& error) {
            result = RigReadResult::Failure(error.what());
        } catch (...) {
            result = RigReadResult::Failure("?");
        }
        mailbox->Post(readNumber, std::move(result));
    }).detach();
}

void RigReader::Finish(unsigned long long readNumber, const RigReadResult& result) {
    if (!reading_ || readNumber != readNumber_) return;  // given up on already
    reading_ = false;
    bound_->stop();
    if (result.reading) {
        emit readingArrived(*result.reading);
    } else {
        emit readFailed(text::ToQString(result.failureMessage));
    }
}

void RigReader::GiveUp() {
    if (!reading_) return;
    reading_ = false;
    emit readFailed(
        text::ToQString(RigFailureMessage(RigFailure::TimedOut, settings_, model_ ? &*model_ : nullptr)));
}

}  // namespace korvex::rig
