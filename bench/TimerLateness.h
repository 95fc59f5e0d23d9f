// How late the window thread's 10 ms timer fires in the 2 s after start():
// what a window would lose in answering keys and repainting while the start
// (and, with it, anything it set going) runs on.
#pragma once

#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "StartRun.h"

namespace korvex::bench {

class TimerLateness {
public:
    static constexpr int kTickMs = 10;

    // `done` runs once the 2 s are over.
    explicit TimerLateness(std::function<void()> done) : done_(std::move(done)) {
        ticks_.setInterval(kTickMs);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const long long now = NowNs();
            lateMs_.push_back(std::max(0.0, static_cast<double>(now - lastTickNs_) / 1e6 - kTickMs));
            lastTickNs_ = now;
            if (now < endNs_) return;
            ticks_.stop();
            done_();
        });
    }

    void start() {
        lastTickNs_ = NowNs();
        endNs_ = lastTickNs_ + 2'000'000'000LL;
        ticks_.start();
    }
    bool running() const { return ticks_.isActive(); }

    // The median and the most of how late it fired, in ms (0 before a tick).
    double medianMs() const { return lateMs_.empty() ? 0.0 : Median(lateMs_); }
    double mostMs() const {
        return lateMs_.empty() ? 0.0 : *std::max_element(lateMs_.begin(), lateMs_.end());
    }

private:
    std::function<void()> done_;
    QTimer ticks_;
    std::vector<double> lateMs_;
    long long lastTickNs_ = 0;
    long long endNs_ = 0;
};

}  // namespace korvex::bench
