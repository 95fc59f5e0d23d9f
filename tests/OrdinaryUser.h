// What a test needs to act as an ordinary user when the tests run as root
// (as CI runs them): a child process drops root's privileges to a user id
// that no account has. POSIX only.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace korvex::testing {

// A user id that the password database does not know.
inline uid_t UnknownUserId() {
    uid_t id = 54321;
    while (::getpwuid(id) != nullptr) ++id;
    return id;
}

// Makes this process the user `id` with the group of the same number and no
// supplementary groups (root's group would stay otherwise); false when it
// could not.
inline bool BecomeUser(uid_t id) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0;
}

}  // namespace korvex::testing
