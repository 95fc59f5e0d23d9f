#include "rig/RigSettings.h"

namespace korvex::rig {

bool operator==(const RigSettings& a, const RigSettings& b) {
    return a.configured == b.configured && a.model == b.model && a.port == b.port &&
           a.serialSpeed == b.serialSpeed;
}

RigSettings ReadRigSettings(const settings::IniDocument& document) {
    RigSettings rig;
    int model = 0;
    if (!settings::IniDocument::ParseInteger(document.ReadString(kRigSection, "Model", ""), model) ||
        model <= 0) {
        return rig;
    }
    rig.configured = true;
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
}

}  // namespace korvex::rig
