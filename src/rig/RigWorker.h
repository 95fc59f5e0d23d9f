// The one thread that talks to the radio.
//
// RigWorker lives on that thread and runs the reads it is handed, one at a
// time, each to its end: a RigControl's waits are bounded (see
// kRigWaitMilliseconds), so a read ends on its own well within the window's
// bound. RigWorkerThread is the window's side of it: it starts the thread,
// queues a read, hears each read's end by a queued signal, and at its end
// stops the thread and joins it. The rig button and its setup dialog share
// one RigWorkerThread, so the radio (and Hamlib's process-wide state) is
// never read from two threads at once.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "rig/RigControl.h"

namespace korvex::rig {

class RigWorker : public QObject {
    Q_OBJECT

public:
    // `control` reads the radio (Hamlib, or rigctld's protocol); the other
    // sources' drivers are the worker's own.
    explicit RigWorker(std::shared_ptr<RigControl> control);

    // On the worker's thread: reads the rig and gives readEnded().
    void Read(quint64 number, const korvex::rig::RigSettings& settings);

signals:
    void readEnded(quint64 number, const korvex::rig::RigReadResult& result);

private:
    // The driver of the settings' source.
    RigControl& ControlFor(const RigSettings& settings) const;

    std::shared_ptr<RigControl> control_;
    std::unique_ptr<RigControl> flrig_;
};

class RigWorkerThread : public QObject {
    Q_OBJECT

public:
    explicit RigWorkerThread(std::shared_ptr<RigControl> control);
    // Stops the thread after the read that runs, if any, and waits for it.
    ~RigWorkerThread() override;
    RigWorkerThread(const RigWorkerThread&) = delete;
    RigWorkerThread& operator=(const RigWorkerThread&) = delete;

    // The models may be asked on any thread; reads go through Queue() only.
    RigControl& control() const { return *control_; }

    // From Queue() until that read's end has come back to this thread.
    bool IsBusy() const { return running_ != 0; }

    // Hands a read of `settings` to the thread and returns its number
    // (never 0); returns 0 and queues nothing while the thread is busy.
    quint64 Queue(const RigSettings& settings);

signals:
    // On the window's thread: the read with this number has ended.
    void readEnded(quint64 number, const korvex::rig::RigReadResult& result);

private:
    void Ended(quint64 number, const RigReadResult& result);

    std::shared_ptr<RigControl> control_;
    QThread thread_;
    RigWorker* worker_;  // on thread_; deleted when thread_ ends
    quint64 lastNumber_ = 0;
    quint64 running_ = 0;
};

}  // namespace korvex::rig
