// Reads a rig off the window's thread, bounded in time: the answer, or a
// failure, arrives as a signal within kRigReadBoundSeconds of the start.
//
// The read itself runs on the worker thread (RigWorkerThread), which the
// reader may share with other readers. When the bound passes first, the
// reader reports the timeout and drops the read's answer whenever it comes;
// a read started while the worker is still on an earlier one fails at once
// with the message that the earlier read has not ended (StillBusy).
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "rig/RigControl.h"
#include "rig/RigFailureMessage.h"

class QTimer;

namespace korvex::rig {

class RigWorkerThread;

class RigReader : public QObject {
    Q_OBJECT

public:
    // Reads through a worker thread of its own.
    explicit RigReader(std::shared_ptr<RigControl> control, QObject* parent = nullptr);
    // Reads through `worker`, shared with other readers.
    explicit RigReader(std::shared_ptr<RigWorkerThread> worker, QObject* parent = nullptr);
    ~RigReader() override;

    // Starts a read of the rig `settings` name. While a read runs nothing
    // happens and the result is false.
    bool Start(const RigSettings& settings);
    bool IsReading() const { return reading_; }

    RigControl& control() const;
    const std::shared_ptr<RigWorkerThread>& worker() const { return worker_; }

signals:
    void readingArrived(const korvex::rig::RigReading& reading);
    // The failure's message for the operator.
    void readFailed(const QString& message);

private:
    void ReadEnded(quint64 number, const RigReadResult& result);
    void Fail(RigFailure what);

    std::shared_ptr<RigWorkerThread> worker_;
    QTimer* bound_;
    bool reading_ = false;
    unsigned long long attempt_ = 0;  // of the read that runs; earlier reads' answers are dropped
    quint64 readNumber_ = 0;          // the worker's number for it; 0 when the worker was busy
    RigSettings settings_;
    std::optional<RigModelInfo> model_;
};

}  // namespace korvex::rig
