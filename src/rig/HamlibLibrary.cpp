#include "rig/HamlibLibrary.h"

#include <hamlib/rig.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "rig/RigSettings.h"
#include "text/Cp932.h"

namespace korvex::rig {

namespace {

int AddModel(const rig_caps* caps, rig_ptr_t data) {
    auto* models = static_cast<std::vector<RigModelInfo>*>(data);
    models->push_back({static_cast<int>(caps->rig_model), caps->mfg_name ? caps->mfg_name : "",
                       caps->model_name ? caps->model_name : "", caps->port_type == RIG_PORT_SERIAL});
    return 1;  // go on
}

bool ListsBefore(const RigModelInfo& a, const RigModelInfo& b) {
    const bool aFirst = a.model == kRigctldModel;
    const bool bFirst = b.model == kRigctldModel;
    if (aFirst != bFirst) return aFirst;
    const auto key = [](const RigModelInfo& info) {
        return std::make_tuple(text::UpperAscii(info.manufacturer), text::UpperAscii(info.name), info.model);
    };
    return key(a) < key(b);
}

// Runs once, before any other Hamlib call of the program.
std::vector<RigModelInfo> LoadHamlib() {
    // Hamlib reads numbers (rigctld's capabilities, among others) between a
    // setlocale(LC_NUMERIC, "C") and a setlocale back to a name it kept from
    // before the first call, a name that call has already freed; and it does
    // so on the reading thread, changing the whole program's locale. With
    // LC_NUMERIC at "C" already, both calls change nothing and the kept name
    // is the C library's constant. Korvex's own number texts do not depend on
    // the C locale (text::ReadDouble, text::FormatFixed), nor do Qt's.
    std::setlocale(LC_NUMERIC, "C");
    rig_set_debug(static_cast<rig_debug_level_e>(HamlibDebugLevelFor(std::getenv("KORVEX_RIG_DEBUG"))));
    rig_load_all_backends();
    std::vector<RigModelInfo> models;
    rig_list_foreach(AddModel, &models);
    std::sort(models.begin(), models.end(), ListsBefore);
    return models;
}

}  // namespace

int HamlibDebugLevelFor(const char* environmentValue) {
    if (environmentValue == nullptr || *environmentValue == '\0') return RIG_DEBUG_NONE;
    const char* last = environmentValue + std::strlen(environmentValue);
    int level = 0;
    const auto [end, error] = std::from_chars(environmentValue, last, level);
    if (error == std::errc() && end == last && level >= RIG_DEBUG_NONE && level <= RIG_DEBUG_CACHE)
        return level;
    return RIG_DEBUG_TRACE;
}

const std::vector<RigModelInfo>& HamlibRigModels() {
    // Kept for the program's life.
    static const auto* models = new std::vector<RigModelInfo>(LoadHamlib());
    return *models;
}

std::optional<RigModelInfo> FindHamlibRigModel(int model) {
    for (const RigModelInfo& info : HamlibRigModels()) {
        if (info.model == model) return info;
    }
    return std::nullopt;
}

}  // namespace korvex::rig
