#include "rig/RigControlBySource.h"

#include "rig/RigFailureMessage.h"

namespace korvex::rig {

RigControlBySource::RigControlBySource(std::shared_ptr<RigControl> radio, std::shared_ptr<RigControl> omniRig)
    : radio_(std::move(radio)), omniRig_(std::move(omniRig)) {}

RigReadResult RigControlBySource::ReadFrequencyAndMode(const RigSettings& settings) {
    if (settings.source != RigSource::OmniRig) return radio_->ReadFrequencyAndMode(settings);
    if (!omniRig_)
        return RigReadResult::Failure(RigFailureMessage(RigFailure::NotOnThisSystem, settings, nullptr));
    return omniRig_->ReadFrequencyAndMode(settings);
}

}  // namespace korvex::rig
