// korvex-omnirig-bench: one OmniRig reading through Korvex's driver beside
// the same reading from a minimal client, against the tests' stand-in
// OmniRig (registered in the running Wine prefix as OmniRig 1 and kept
// running, as OmniRig is while programs share it), with the limit of 1.2
// times the minimal client's and the ratio.
//
// The minimal client initialises COM once on its thread and, per reading,
// connects to the running server (CoCreateInstance, CLSCTX_LOCAL_SERVER) and
// reads Rig1, then its Status, Freq and Mode, each as one GetIDsOfNames and
// Invoke pair, and lets go. Korvex's reading (OmniRigControl, on a thread
// of its own as on the rig worker) does the same and also initialises COM
// for the reading, checks the registration, resolves OmniRig 1's ProgID and
// maps the mode.
//
//   korvex-omnirig-bench [readings] [rounds]     (default 200 readings, 5 rounds)
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "OmniRigMinimalClient.h"
#include "OmniRigStandInRegistration.h"
#include "rig/ComDispatch.h"
#include "rig/OmniRigControl.h"
#include "rig/OmniRigServer.h"

namespace {

using korvex::rig::ComRef;
namespace omnirig = korvex::rig::omnirig;
using Clock = std::chrono::steady_clock;

std::vector<double> KorvexReadings(int count) {
    std::vector<double> times;
    std::thread worker([&] {
        korvex::rig::OmniRigControl control;
        korvex::rig::RigSettings settings;
        settings.configured = true;
        settings.source = korvex::rig::RigSource::OmniRig;
        for (int reading = 0; reading < count; ++reading) {
            const auto start = Clock::now();
            if (!control.ReadFrequencyAndMode(settings).reading) std::exit(3);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    });
    worker.join();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int readings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    korvex::testing::OmniRigStandInRegistration standIn;
    standIn.Register(omnirig::Version::One);
    standIn.Set(omnirig::Version::One, 1, L"Status", omnirig::kStatusOnline);
    standIn.Set(omnirig::Version::One, 1, L"Freq", 7024500);
    standIn.Set(omnirig::Version::One, 1, L"Mode", omnirig::kModeCwU);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const CLSID server = omnirig::ServerClass(omnirig::Version::One);
    ComRef<IDispatch> running;  // OmniRig as it runs for the programs that share it
    if (FAILED(CoCreateInstance(server, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(running.Receive())))) {
        std::fprintf(stderr, "the stand-in OmniRig did not start\n");
        return 1;
    }
    korvex::testing::MinimalOmniRigReadings(20, server);  // warm both paths up
    KorvexReadings(20);
    std::vector<double> bare, korvex;
    for (int round = 0; round < rounds; ++round) {
        // Turns, in alternating order, so that a change of the machine's load falls on both.
        const int each = (readings + rounds - 1) / rounds;
        std::vector<double> b, k;
        if (round % 2 == 0) {
            b = korvex::testing::MinimalOmniRigReadings(each, server);
            k = KorvexReadings(each);
        } else {
            k = KorvexReadings(each);
            b = korvex::testing::MinimalOmniRigReadings(each, server);
        }
        bare.insert(bare.end(), b.begin(), b.end());
        korvex.insert(korvex.end(), k.begin(), k.end());
        std::printf("round %d: minimal client %.3f ms, Korvex %.3f ms (medians, %d readings each)\n",
                    round + 1, korvex::testing::MedianOf(b), korvex::testing::MedianOf(k), each);
    }
    running.Reset();
    CoUninitialize();
    const double limit = 1.2 * korvex::testing::MedianOf(bare);
    const double ratio = korvex::testing::MedianOf(korvex) / korvex::testing::MedianOf(bare);
    std::printf(
        "OmniRig reading: Korvex %.3f ms (median of %zu) against the minimal client's %.3f ms: "
        "limit %.3f ms (1.2x), ratio %.2f: %s\n",
        korvex::testing::MedianOf(korvex), korvex.size(), korvex::testing::MedianOf(bare), limit, ratio,
        ratio <= 1.2 ? "within" : "OVER");
    return 0;
}
