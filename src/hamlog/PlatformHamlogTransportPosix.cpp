#include "hamlog/BridgeHamlogTransport.h"
#include "hamlog/BridgeLocation.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "settings/SettingsFile.h"
#include "text/Cp932Codec.h"

namespace korvex::hamlog {

std::shared_ptr<HamlogTransport> CreatePlatformHamlogTransport(const std::string& executablePath) {
    BridgeOptions options;
    options.bridgePath = FindBridgeProgram(executablePath);
    // Read once here; the settings file keeps this key untouched on save.
    options.settingsPath = settings::SettingsPathFor(executablePath);
    const settings::IniDocument settings = settings::LoadSettingsDocument(options.settingsPath);
    options.winePrefix = text::Cp932ToUtf8(settings.ReadString("Hamlog", "WinePrefix", ""));
    return std::make_shared<BridgeHamlogTransport>(std::move(options));
}

bool PlatformHamlogLinkWarmsUp() { return true; }

}  // namespace korvex::hamlog
