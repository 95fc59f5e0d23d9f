// Reads a rig off the window's thread, bounded in time: the answer, or a
// failure, arrives as a signal within kRigReadBoundSeconds of the start.
//
// Each read runs on a thread of its own that the reader does not wait for.
// When the bound passes first, the reader reports the timeout and drops the
// thread's answer whenever it comes; the thread ends on its own (Hamlib's
// short timeouts end it soon after). Destroying the reader, or ending the
// program, while a thread still runs is safe: the thread owns everything it
// touches and only posts to the reader while the reader exists.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "rig/RigControl.h"

class QTimer;

namespace korvex::rig {

class RigReader : public QObject {
    Q_OBJECT

public:
    explicit RigReader(std::shared_ptr<RigControl> control, QObject* parent = nullptr);
    ~RigReader() override;

    // Starts a read of the rig `settings` name. While a read runs nothing
    // happens and the result is false.
    bool Start(const RigSettings& settings);
    bool IsReading() const { return reading_; }

    RigControl& control() const { return *control_; }

signals:
    void readingArrived(const korvex::rig::RigReading& reading);
    // The failure's message for the operator.
    void readFailed(const QString& message);

private:
    struct Mailbox;

    void StartThread(const RigSettings& settings, unsigned long long readNumber);
    void Finish(unsigned long long readNumber, const RigReadResult& result);
    void GiveUp();

    std::shared_ptr<RigControl> control_;
    std::shared_ptr<Mailbox> mailbox_;
    QTimer* bound_;
    bool reading_ = false;
    unsigned long long readNumber_ = 0;  // of the read that runs; earlier reads' answers are dropped
    RigSettings settings_;
    std::optional<RigModelInfo> model_;
};

}  // namespace korvex::rig
