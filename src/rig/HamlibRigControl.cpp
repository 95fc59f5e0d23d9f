#include "rig/HamlibRigControl.h"

#include <hamlib/rig.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "rig/HamlibLibrary.h"
#include "rig/RigFailureMessage.h"
#include "rig/RigFrequency.h"
#include "rig/RigNetworkAddress.h"
#include "rig/RigctldProtocol.h"
#include "rig/TcpConnectProbe.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {

namespace {

// Hamlib waits kRigWaitMilliseconds for each answer and does not ask again:
// opening a rigctld takes two answers, so a silent peer costs about a
// second, within the read's bound of two seconds.
constexpr const char* kRetries = "0";

// Hamlib's text for an error code, without the debug lines that rigerror()
// appends to it.
std::string HamlibErrorText(int code) {
    const char* error = rigerror2(code);
    std::string text = error != nullptr ? error : "";
    const std::size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) text.erase(lineEnd);
    return text::Trim(text);
}

bool IsTimeout(int code) { return code == -RIG_ETIMEOUT || code == RIG_ETIMEOUT; }
bool IsUnsupported(int code) {
    return code == -RIG_ENIMPL || code == -RIG_ENAVAIL || code == RIG_ENIMPL || code == RIG_ENAVAIL;
}

// One Hamlib session: closed (when opened) and cleaned up on every path.
class RigSession {
public:
    explicit RigSession(int model) : rig_(rig_init(static_cast<rig_model_t>(model))) {}
    ~RigSession() {
        if (rig_ == nullptr) return;
        if (open_) rig_close(rig_);
        rig_cleanup(rig_);
    }
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    RIG* rig() const { return rig_; }
    int SetConfig(const char* name, const std::string& value) {
        const token_t token = rig_token_lookup(rig_, name);
        if (token == RIG_CONF_END) return -RIG_EINVAL;
        return rig_set_conf(rig_, token, value.c_str());
    }
    int Open() {
        const int code = rig_open(rig_);
        open_ = code == RIG_OK;
        return code;
    }

private:
    RIG* rig_;
    bool open_ = false;
};

}  // namespace

std::vector<RigModelInfo> HamlibRigControl::Models() { return HamlibRigModels(); }

RigReadResult HamlibRigControl::ReadFrequencyAndMode(const RigSettings& settings) {
    const std::optional<RigModelInfo> model = FindHamlibRigModel(settings.model);
    const RigModelInfo* modelInfo = model ? &*model : nullptr;
    const auto fail = [&](RigFailure what, int code = RIG_OK) {
        return RigReadResult::Failure(RigFailureMessage(
            what, settings, modelInfo, code != RIG_OK ? HamlibErrorDetail(HamlibErrorText(code)) : ""));
    };
    if (!model) return fail(RigFailure::UnknownModel);

    // Hamlib tries a missing serial device for two seconds before it gives
    // up; the operator learns at once. Other ports (a "host:port" that
    // Hamlib takes for a serial model too) go to Hamlib as they are.
    if (model->serialPort && settings.port.starts_with('/')) {
        std::error_code error;
        if (!std::filesystem::exists(text::Cp932ToUtf8(settings.port), error))
            return fail(RigFailure::PortMissing);
    }

    // A network rig is connected to first with a bounded wait (see
    // TcpConnectProbe.h); the probe's connection stays open until the
    // session has ended. An empty port leaves the model's own default
    // (localhost:4532 for rigctld).
    std::string port = text::Cp932ToUtf8(settings.port);
    // rigctld's host alone ("shack", "192.168.1.20") is on its own port, as
    // Hamlib would take it; written out, so that the probe bounds that wait too.
    if (settings.model == kRigctldModel && !port.empty()) {
        if (const auto address = ParseNetworkAddress(port, kRigctldTcpPort))
            port = FormatNetworkAddress(*address);
    }
    const rig_caps* caps = rig_get_caps(static_cast<rig_model_t>(settings.model));
    const bool network = caps != nullptr && caps->port_type == RIG_PORT_NETWORK;
    TcpConnectProbe probe(network ? port : std::string(), std::chrono::milliseconds(kRigWaitMilliseconds));
    if (settings.model == kRigctldModel) probe.SetFarewell(kRigctldQuitCommand);
    if (probe.outcome() == TcpConnectProbe::Outcome::TimedOut) {
        return RigReadResult::Failure(
            RigFailureMessage(RigFailure::CannotConnect, settings, modelInfo, ConnectionWaitDetail()));
    }
    if (probe.outcome() == TcpConnectProbe::Outcome::Connected) port = probe.numericAddress();

    RigSession session(settings.model);
    if (session.rig() == nullptr) return fail(RigFailure::UnknownModel);

    int code = RIG_OK;
    if (!port.empty()) code = session.SetConfig("rig_pathname", port);
    if (code == RIG_OK && model->serialPort && settings.serialSpeed > 0) {
        code = session.SetConfig("serial_speed", std::to_string(settings.serialSpeed));
    }
    if (code == RIG_OK) code = session.SetConfig("timeout", std::to_string(kRigWaitMilliseconds));
    if (code == RIG_OK) code = session.SetConfig("retry", kRetries);
    if (code != RIG_OK) return fail(RigFailure::PortNotAccepted, code);

    code = session.Open();
    if (code != RIG_OK) return fail(IsTimeout(code) ? RigFailure::NoAnswer : RigFailure::CannotConnect, code);

    freq_t frequency = 0;
    code = rig_get_freq(session.rig(), RIG_VFO_CURR, &frequency);
    if (code != RIG_OK) return fail(IsTimeout(code) ? RigFailure::NoAnswer : RigFailure::NoFrequency, code);
    const std::optional<long long> hz = RadioFrequencyHz(frequency);
    if (!hz) {
        return RigReadResult::Failure(
            RigFailureMessage(RigFailure::NotAFrequency, settings, modelInfo,
                              "Hamlib: " + text::FormatFixed(frequency, 0) + " Hz"));
    }

    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    code = rig_get_mode(session.rig(), RIG_VFO_CURR, &mode, &width);
    // A rig that cannot tell its mode still gives its frequency; the entry
    // then keeps its mode.
    if (code != RIG_OK && !IsUnsupported(code)) {
        return fail(IsTimeout(code) ? RigFailure::NoAnswer : RigFailure::NoMode, code);
    }
    const char* modeName = code == RIG_OK ? rig_strrmode(mode) : nullptr;
    return RigReadResult::Success({*hz, modeName != nullptr ? modeName : ""});
}

}  // namespace korvex::rig
