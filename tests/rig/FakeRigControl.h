// A rig for window tests that need no radio: it answers what the test set,
// and holds each read until the test lets it go when asked to.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "rig/RigControl.h"

namespace korvex::testing {

class FakeRigControl final : public rig::RigControl {
public:
    explicit FakeRigControl(rig::RigReadResult answer) : answer_(std::move(answer)) {}
    ~FakeRigControl() override {
        if (releaser_.joinable()) releaser_.join();
    }

    std::vector<rig::RigModelInfo> Models() override {
        return {{2, "Hamlib", "NET rigctl", false},
                {1, "Hamlib", "Dummy", false},
                {1035, "Yaesu", "FT-991", true}};
    }

    rig::RigReadResult ReadFrequencyAndMode(const rig::RigSettings& settings) override {
        std::unique_lock lock(mutex_);
        ++reads_;
        lastSettings_ = settings;
        // Bounded, so that a test that forgets to let go does not hang.
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !holding_; });
        ++answered_;
        changed_.notify_all();
        return answer_;
    }

    // Reads wait until Release().
    void Hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    // Lets go after `delay`, from a thread of its own: a rig that answers
    // late, while the test's thread is busy elsewhere.
    void ReleaseAfter(std::chrono::milliseconds delay) {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Release();
        });
    }
    // Waits until `count` reads have returned their answer.
    bool WaitAnswered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return answered_ >= count; });
    }
    int reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    int answered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }
    rig::RigSettings lastSettings() {
        std::lock_guard lock(mutex_);
        return lastSettings_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    rig::RigReadResult answer_;
    bool holding_ = false;
    int reads_ = 0;
    int answered_ = 0;
    rig::RigSettings lastSettings_;
    std::thread releaser_;
};

}  // namespace korvex::testing
