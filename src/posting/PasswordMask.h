// Keeps the posting password out of page texts that leave the program's
// memory (the diagnosis dump).
#pragma once

#include <string>
#include <string_view>

namespace korvex::posting {

inline constexpr std::string_view kMaskedPassword = "********";

// The page text (code page 932, serialised by the browser engine: attribute
// values in double quotes) with the value of every password input, the tag
// that carries name="Password", replaced by kMaskedPassword. An empty value
// stays empty; everything else is left byte for byte.
std::string MaskPasswordValues(std::string_view page);

}  // namespace korvex::posting
