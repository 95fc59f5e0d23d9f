#include "rig/OmniRigControl.h"

#include <objbase.h>

#include <array>

#include "rig/ComDispatch.h"
#include "rig/OmniRigInterface.h"
#include "rig/OmniRigServer.h"
#include "rig/RigFailureMessage.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {

namespace {

using omnirig::Version;

// COM on this thread for one read; left as it was when the thread had it
// already in another apartment model.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

constexpr std::size_t kMostStatusWords = 200;

std::string ComDetail(const char* what, HRESULT result) {
    return std::string("COM: ") + what + " (HRESULT " + HresultText(result) + ")";
}

// The frequency as the rig definition gives it: Freq, or, when that reads 0
// (or is not answered), the VFO that Vfo names, then the other one.
long long ReadFrequency(IDispatch* rig) {
    std::int32_t hertz = 0;
    if (SUCCEEDED(ReadInteger(rig, L"Freq", hertz)) && hertz > 0) return hertz;
    std::int32_t vfo = 0;
    if (FAILED(ReadInteger(rig, L"Vfo", vfo))) vfo = 0;
    const std::array<const wchar_t*, 2> order = omnirig::ReceivesOnVfoB(vfo)
                                                    ? std::array<const wchar_t*, 2>{L"FreqB", L"FreqA"}
                                                    : std::array<const wchar_t*, 2>{L"FreqA", L"FreqB"};
    for (const wchar_t* member : order) {
        if (SUCCEEDED(ReadInteger(rig, member, hertz)) && hertz > 0) return hertz;
    }
    return 0;
}

}  // namespace

RigReadResult OmniRigControl::ReadFrequencyAndMode(const RigSettings& settings) {
    const auto fail = [&settings](RigFailure what, std::string_view detail = {}) {
        return RigReadResult::Failure(RigFailureMessage(what, settings, nullptr, detail));
    };
    const Version version = omnirig::VersionOf(settings.omniRigVersion);
    const std::wstring_view rigName = omnirig::RigMemberName(settings.omniRigRig);
    if (rigName.empty() || settings.omniRigRig > omnirig::RigCount(version)) {
        return fail(RigFailure::CannotConnect, "OmniRig: no such rig");
    }
    const ComApartment apartment;
    if (!apartment.usable())
        return fail(RigFailure::CannotConnect, ComDetail("CoInitializeEx", apartment.result()));
    ComRef<IDispatch> server;
    const CLSID serverClass = omnirig::ServerClass(version);
    HRESULT result = CoCreateInstance(serverClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(server.Receive()));
    if (FAILED(result)) {
        // Not registered, or registered and its server did not start (COM
        // gives either code for a program that is gone).
        if (!omnirig::ServerRegistered(serverClass)) return fail(RigFailure::NotInstalled);
        return fail(RigFailure::CannotConnect, ComDetail("OmniRig did not start", result));
    }

    ComRef<IDispatch> rig;
    result = ReadObject(server.get(), std::wstring(rigName).c_str(), rig);
    if (FAILED(result)) return fail(RigFailure::CannotConnect, ComDetail("no rig object", result));

    std::int32_t status = omnirig::kStatusNotConfigured;
    result = ReadInteger(rig.get(), L"Status", status);
    if (FAILED(result)) return fail(RigFailure::NoAnswer, ComDetail("Status", result));
    if (status != omnirig::kStatusOnline) {
        std::u16string words;
        const bool told = SUCCEEDED(ReadText(rig.get(), L"StatusStr", words)) && !words.empty();
        // A line of the message, however much another program answers.
        if (words.size() > kMostStatusWords) words.resize(kMostStatusWords);
        return fail(RigFailure::NotOnline,
                    "OmniRig: " + (told ? text::Utf16ToCp932(words) : "status " + std::to_string(status)));
    }

    RigReading reading;
    reading.frequencyHz = ReadFrequency(rig.get());
    if (reading.frequencyHz <= 0)
        return fail(RigFailure::NoFrequency, "OmniRig: Freq, FreqA and FreqB read 0");
    std::int32_t mode = 0;
    if (SUCCEEDED(ReadInteger(rig.get(), L"Mode", mode))) {
        if (const omnirig::ModeMeaning* meaning = omnirig::FindMode(mode)) {
            reading.modeName = std::string(meaning->name);
            reading.modeItem = std::string(meaning->item);
        }
    }
    return RigReadResult::Success(std::move(reading));
}

}  // namespace korvex::rig
