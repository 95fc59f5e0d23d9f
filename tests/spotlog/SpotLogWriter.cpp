// A second copy of the program as far as the spot log goes: started by the
// spot log's tests, it takes in the earlier spots.csv and logs spots through
// SpotLog as the main window does, so that two processes write to one
// database at the same moment.
//
//   spot_log_writer DATABASE PREFIX COUNT READY_FILE
//
// It makes READY_FILE once started, then waits for its standard input to
// end (the test lets every writer go at once), then logs COUNT spots called
// PREFIX0, PREFIX1, ... A spot that cannot be written waits and is written
// with the next one; those still waiting after the last are tried again
// every few milliseconds, as the window's timer does, for 20 s at most.
// Exits 0 when every spot was written, 1 when some still wait, 2 on wrong
// arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "spotlog/SpotLog.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: spot_log_writer DATABASE PREFIX COUNT READY_FILE\n");
        return 2;
    }
    const std::string prefix = argv[2];
    const int count = std::atoi(argv[3]);
    std::FILE* ready = std::fopen(argv[4], "wb");
    if (ready == nullptr || std::fclose(ready) != 0) return 2;
    while (std::getchar() != EOF) {
    }

    const auto began = std::chrono::system_clock::now();
    korvex::spotlog::SpotLog log(argv[1]);
    log.takeInEarlierLog();
    int heldBack = 0;
    for (int i = 0; i < count; ++i) {
        korvex::spotlog::SpotRecord spot;
        spot.utcSeconds = 1797509109 + i;
        spot.localTime = "2026-12-17 21:05:09";
        spot.callSign = prefix + std::to_string(i);
        spot.frequencyKhz = "7024.5";
        spot.band = "7MHz";
        spot.mode = "CW";
        if (!log.log(spot)) ++heldBack;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!log.retry() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // When it wrote, to see that the writers' times overlap.
    const auto micros = [](std::chrono::system_clock::time_point at) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count() % 100000000);
    };
    std::printf("%s: wrote from %lld to %lld us, %d spot(s) held back at first, %zu still waiting\n",
                prefix.c_str(), micros(began), micros(std::chrono::system_clock::now()), heldBack,
                log.waiting().size());
    return log.waiting().empty() ? 0 : 1;
}
