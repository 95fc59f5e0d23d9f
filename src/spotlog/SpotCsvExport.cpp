#include "spotlog/SpotCsvExport.h"

#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotCsv.h"

namespace korvex::spotlog {

bool ExportSpotCsv(SpotStore& store, const SpotFilter& filter, const std::string& targetPath,
                   std::string& error) {
    std::string bytes = SpotCsvHeader();
    if (!store.forEach(filter, [&](const SpotRecord& spot) { bytes += SpotCsvLine(spot); })) {
        error = store.error();
        return false;
    }
    if (!settings::ReplaceFileDurably(targetPath, bytes)) {
        error = "cannot write " + targetPath + " (another program may hold it open)";
        return false;
    }
    error.clear();
    return true;
}

}  // namespace korvex::spotlog
