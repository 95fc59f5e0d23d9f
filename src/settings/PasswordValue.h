// The stored form of the posting password: Base64 of the bytes the user's
// secret protector made of it, so that the settings file never holds it in
// the clear. Older files may hold it in plain text; such a value is taken as
// it is and written protected at the next save.
//
// A protected value that does not unprotect here (its key is gone, or it is
// another user's) is no password to show or to post, and it is not thrown
// away either: the file keeps it until the operator stores another password.
#pragma once

#include <string>
#include <string_view>

#include "settings/SecretProtector.h"

namespace korvex::settings {

struct StoredPassword {
    std::string password;     // "" when unreadable
    bool unreadable = false;  // protected, but not for this user or key
};

// What a stored value holds: the password it unprotects to for this user, or
// nothing when it is protected but does not unprotect here, else the value
// itself (a password stored in the clear).
StoredPassword ReadPasswordValue(std::string_view value, SecretProtector& protector);

// The value to store for `password` where the file holds `stored` now: the
// protected password; "" for an empty one, except that an unreadable stored
// password (which the operator could not see, let alone empty) stays; and
// `stored` as it is when the protector can keep nothing now (on POSIX: no
// per-user folder for the key), since writing "" would only lose it. Throws
// std::runtime_error when the protector fails.
std::string WritePasswordValue(std::string_view password, std::string_view stored,
                               SecretProtector& protector);

}  // namespace korvex::settings
