#include "hamlog/HamlogLinkUse.h"

namespace korvex::hamlog {

namespace {

constexpr const char* kSection = "Hamlog";
constexpr const char* kKey = "LinkUsed";

}  // namespace

bool ReadHamlogLinkUsed(const settings::IniDocument& document) {
    return document.ReadInteger(kSection, kKey, 0) != 0;
}

void WriteHamlogLinkUsed(settings::IniDocument& document, bool used) {
    if (used) document.WriteInteger(kSection, kKey, 1);
}

}  // namespace korvex::hamlog
