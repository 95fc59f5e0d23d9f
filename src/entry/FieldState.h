// The state of an entry field, shown as its background colour.
#pragma once

#include <cstdint>

namespace korvex::entry {

enum class FieldState { NotConfirmed, Confirmed };

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t clYellow = 0xFFFF00;  // not confirmed
inline constexpr std::uint32_t clLime = 0x00FF00;    // confirmed

inline constexpr std::uint32_t ColorOf(FieldState state) {
    return state == FieldState::Confirmed ? clLime : clYellow;
}

}  // namespace korvex::entry
