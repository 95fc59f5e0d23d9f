// The radio that FLRig runs, read through FLRig's XML-RPC server over HTTP
// (Qt's network access manager, the request written and the answer read
// with Qt's XML classes): one request per reading (FlrigProtocol.h) to the
// settings' flrigAddress, on a connection of its own. The connection and
// then the answer are each waited for at most kRigWaitMilliseconds, an
// answer is read up to kFlrigAnswerByteLimit bytes, all in a local event
// loop on the calling thread (the rig worker's).
#pragma once

#include "rig/RigControl.h"

namespace korvex::rig {

class FlrigRigControl final : public RigControl {
public:
    // None: FLRig chooses the radio itself.
    std::vector<RigModelInfo> Models() override { return {}; }
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;
};

}  // namespace korvex::rig
