// The stored form of the posting password: Base64 of the bytes the user's
// secret protector made of it, so that the settings file never holds it in
// the clear. Older files may hold it in plain text; such a value is taken as
// it is and written protected at the next save.
#pragma once

#include <string>
#include <string_view>

#include "settings/SecretProtector.h"

namespace korvex::settings {

// "" for an empty password, and for any password when the protector can keep
// none; throws std::runtime_error when the protector fails.
std::string WritePasswordValue(std::string_view password, SecretProtector& protector);
// The password of a stored value: unprotected when it decodes and unprotects
// for this user, else the value itself.
std::string ReadPasswordValue(std::string_view value, SecretProtector& protector);

}  // namespace korvex::settings
