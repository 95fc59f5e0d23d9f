#include "rig/RigSettings.h"

#include "rig/OmniRigInterface.h"
#include "text/Cp932.h"

namespace korvex::rig {

namespace {

constexpr const char* kSourceKey = "Source";
constexpr const char* kUdpPortKey = "UdpPort";
constexpr const char* kUdpGroupKey = "UdpGroup";
constexpr const char* kHamlibSourceName = "hamlib";
constexpr const char* kWsjtxSourceName = "wsjtx";
constexpr const char* kOmniRigSourceName = "omnirig";
constexpr const char* kOmniRigVersionKey = "OmniRig";
constexpr const char* kOmniRigRigKey = "OmniRigRig";
constexpr const char* kFlrigSourceName = "flrig";
constexpr const char* kFlrigAddressKey = "FlrigAddress";

RigSource ReadSource(const settings::IniDocument& document) {
    const std::string name =
        text::UpperAscii(document.ReadString(kRigSection, kSourceKey, kHamlibSourceName));
    if (name == text::UpperAscii(kWsjtxSourceName)) return RigSource::Wsjtx;
    if (name == text::UpperAscii(kOmniRigSourceName)) return RigSource::OmniRig;
    if (name == text::UpperAscii(kFlrigSourceName)) return RigSource::Flrig;
    return RigSource::Hamlib;
}

const char* SourceName(RigSource source) {
    switch (source) {
        case RigSource::Wsjtx:
            return kWsjtxSourceName;
        case RigSource::OmniRig:
            return kOmniRigSourceName;
        case RigSource::Flrig:
            return kFlrigSourceName;
        case RigSource::Hamlib:
            break;
    }
    return kHamlibSourceName;
}

// OmniRig 1 or 2, and a rig that version serves (1 where the file says
// another).
void ReadOmniRig(const settings::IniDocument& document, RigSettings& rig) {
    const int version = document.ReadInteger(kRigSection, kOmniRigVersionKey, 1);
    rig.omniRigVersion = version == 2 ? 2 : 1;
    const int number = document.ReadInteger(kRigSection, kOmniRigRigKey, 1);
    rig.omniRigRig =
        number >= 1 && number <= omnirig::RigCount(omnirig::VersionOf(rig.omniRigVersion)) ? number : 1;
}

}  // namespace

bool operator==(const RigSettings& a, const RigSettings& b) {
    return a.configured == b.configured && a.model == b.model && a.port == b.port &&
           a.serialSpeed == b.serialSpeed && a.source == b.source && a.udpPort == b.udpPort &&
           a.udpGroup == b.udpGroup && a.flrigAddress == b.flrigAddress &&
           a.omniRigVersion == b.omniRigVersion && a.omniRigRig == b.omniRigRig;
}

RigSettings ReadRigSettings(const settings::IniDocument& document) {
    RigSettings rig;
    rig.source = ReadSource(document);
    const int udpPort = document.ReadInteger(kRigSection, kUdpPortKey, kWsjtxDefaultUdpPort);
    rig.udpPort = udpPort > 0 && udpPort <= 65535 ? udpPort : kWsjtxDefaultUdpPort;
    rig.udpGroup = document.ReadString(kRigSection, kUdpGroupKey, "");
    rig.flrigAddress = document.ReadString(kRigSection, kFlrigAddressKey, "");
    if (rig.flrigAddress.empty()) rig.flrigAddress = kFlrigDefaultAddress;
    ReadOmniRig(document, rig);
    int model = 0;
    const bool modelChosen =
        settings::IniDocument::ParseInteger(document.ReadString(kRigSection, "Model", ""), model) &&
        model > 0;
    if (!modelChosen && rig.source == RigSource::Hamlib) return RigSettings{};
    rig.configured = true;
    if (!modelChosen) return rig;
    rig.model = model;
    rig.port = document.ReadString(kRigSection, "Port", kRigctldDefaultPort);
    const int speed = document.ReadInteger(kRigSection, "Speed", 0);
    rig.serialSpeed = speed > 0 ? speed : 0;
    return rig;
}

void WriteRigSettings(settings::IniDocument& document, const RigSettings& rig) {
    if (!rig.configured) return;
    document.WriteInteger(kRigSection, "Model", rig.model);
    document.WriteString(kRigSection, "Port", rig.port);
    document.WriteInteger(kRigSection, "Speed", rig.serialSpeed);
    if (rig.source == RigSource::Flrig || rig.flrigAddress != kFlrigDefaultAddress ||
        document.HasKey(kRigSection, kFlrigAddressKey)) {
        document.WriteString(kRigSection, kFlrigAddressKey, rig.flrigAddress);
    }
    const bool udpKeysThere = document.HasKey(kRigSection, kSourceKey) ||
                              document.HasKey(kRigSection, kUdpPortKey) ||
                              document.HasKey(kRigSection, kUdpGroupKey);
    const bool udpDefaults =
        rig.source == RigSource::Hamlib && rig.udpPort == kWsjtxDefaultUdpPort && rig.udpGroup.empty();
    if (udpDefaults && !udpKeysThere) return;
    document.WriteString(kRigSection, kSourceKey, SourceName(rig.source));
    document.WriteInteger(kRigSection, kUdpPortKey, rig.udpPort);
    document.WriteString(kRigSection, kUdpGroupKey, rig.udpGroup);
    if (rig.source != RigSource::OmniRig && !document.HasKey(kRigSection, kOmniRigVersionKey) &&
        !document.HasKey(kRigSection, kOmniRigRigKey)) {
        return;
    }
    document.WriteInteger(kRigSection, kOmniRigVersionKey, rig.omniRigVersion);
    document.WriteInteger(kRigSection, kOmniRigRigKey, rig.omniRigRig);
}

}  // namespace korvex::rig
