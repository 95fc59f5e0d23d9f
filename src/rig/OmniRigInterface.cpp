#include "rig/OmniRigInterface.h"

namespace korvex::rig::omnirig {

std::wstring_view RigMemberName(int rig) {
    static constexpr std::array<std::wstring_view, 4> kNames = {L"Rig1", L"Rig2", L"Rig3", L"Rig4"};
    return rig >= 1 && rig <= 4 ? kNames[static_cast<std::size_t>(rig - 1)] : std::wstring_view{};
}

const ModeMeaning* FindMode(std::int32_t mode) {
    for (const ModeMeaning& meaning : kModes) {
        if (meaning.bit == mode) return &meaning;
    }
    return nullptr;
}

}  // namespace korvex::rig::omnirig
