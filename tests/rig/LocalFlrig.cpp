#include "rig/LocalFlrig.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "rig/LocalRigctld.h"
#include "rig/MinimalXmlRpcClient.h"

namespace korvex::testing {

namespace {

// FLTK's preferences file, as FLRig reads it from its folder.
void WritePreferences(const std::string& path, const std::string& application, const std::string& entries) {
    std::ofstream file(path);
    file << "; FLTK preferences file format 1.0\n; vendor: w1hkj.com\n; application: " << application
         << "\n\n[.]\n\n"
         << entries;
    if (!file) throw std::runtime_error("cannot write " + path);
}

// The value of an XML-RPC answer holding one untyped or <string> value.
std::string StringValue(const std::string& answer) {
    const std::size_t value = answer.find("<value>");
    if (value == std::string::npos) return {};
    std::size_t begin = value + 7;
    if (answer.compare(begin, 8, "<string>") == 0) begin += 8;
    return answer.substr(begin, answer.find('<', begin) - begin);
}

template <typename Done>
bool WaitFor(std::chrono::seconds bound, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

}  // namespace

LocalFlrig::LocalFlrig() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        throw std::runtime_error("FLRig needs an X display: DISPLAY is not set (start Xvfb first)");
    }
    char folder[] = "/tmp/korvex-flrig.XXXXXX";
    if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    port_ = FreeLocalPort();
    WritePreferences(folder_ + "/flrig.prefs", "flrig", "xcvr_name:TS-2000\n");
    // "version" makes FLRig take the file; FLRig 1.4 keeps its XML-RPC port
    // with the rig's settings.
    WritePreferences(folder_ + "/TS-2000.prefs", "TS-2000",
                     "version:1.4.7\nxcvr_serial_port:" + radio_.port() +
                         "\ncomm_baudrate:5\ncomm_timeout:200\nxmlport:" + std::to_string(port_) + "\n");
    pid_ = Spawn({"flrig", "--config-dir", folder_ + "/"});
    const bool answering = WaitFor(std::chrono::seconds(60), [this] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return StringValue(PostXmlRpc(port_, XmlRpcCallBody("rig.get_xcvr"), 500)) == "TS-2000";
    });
    if (pid_ < 0 || !answering) {
        const std::string why = pid_ < 0 ? "flrig ended at once (is Debian's flrig installed?)"
                                         : "FLRig did not serve the TS-2000 on port " + std::to_string(port_);
        Stop();
        throw std::runtime_error(why);
    }
}

LocalFlrig::~LocalFlrig() { Stop(); }

void LocalFlrig::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

std::string LocalFlrig::address() const { return "127.0.0.1:" + std::to_string(port_); }

void LocalFlrig::Tune(long long hz, char mode, const std::string& flrigMode) {
    radio_.Tune(hz, mode);
    const bool tuned = WaitFor(std::chrono::seconds(10), [&] {
        return StringValue(PostXmlRpc(port_, XmlRpcCallBody("rig.get_vfo"))) == std::to_string(hz) &&
               StringValue(PostXmlRpc(port_, XmlRpcCallBody("rig.get_mode"))) == flrigMode;
    });
    if (!tuned) throw std::runtime_error("FLRig did not take up " + std::to_string(hz) + " Hz " + flrigMode);
}

}  // namespace korvex::testing
