#include "platform/Notice.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace korvex::platform {

void Notice(std::string_view line) {
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(line.size()), line.data());
}

void NoticeOnce(std::string_view line) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> said;
    const std::lock_guard<std::mutex> lock(guard);
    if (said.insert(std::string(line)).second) Notice(line);
}

}  // namespace korvex::platform
