// The rig control that reads from the source the settings name: the radio's
// own control (Hamlib, or rigctld's protocol on Windows) for the radio, and
// OmniRig's where the system has it. Models are the radio's.
#pragma once

#include <memory>

#include "rig/RigControl.h"

namespace korvex::rig {

class RigControlBySource : public RigControl {
public:
    // `omniRig` is null where OmniRig cannot run: a read of it then fails
    // with the message that says so.
    RigControlBySource(std::shared_ptr<RigControl> radio, std::shared_ptr<RigControl> omniRig);

    std::vector<RigModelInfo> Models() override { return radio_->Models(); }
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;

private:
    std::shared_ptr<RigControl> radio_;
    std::shared_ptr<RigControl> omniRig_;
};

}  // namespace korvex::rig
