// Base64 (RFC 4648, standard alphabet, with padding) for the protected
// password, which the settings file stores as text.
#pragma once

#include <string>
#include <string_view>

namespace korvex::settings {

std::string EncodeBase64(std::string_view bytes);
// False for anything but canonical padded Base64 (no blanks, no line breaks).
bool DecodeBase64(std::string_view text, std::string& bytes);

}  // namespace korvex::settings
