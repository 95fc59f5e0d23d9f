// The radio that FLRig runs, read through FLRig's XML-RPC server over HTTP
// (Qt's network access manager, the request written and the answer read
// with Qt's XML classes): one request per reading (FlrigProtocol.h) to the
// settings' flrigAddress, on a connection of its own. The connection and
// then the answer are each waited for at most kRigWaitMilliseconds, an
// answer is read up to kFlrigAnswerByteLimit bytes, all in a local event
// loop on the calling thread (the rig worker's).
#pragma once

#include <QByteArray>
#include <memory>

#include "rig/RigControl.h"

class QNetworkAccessManager;

namespace korvex::rig {

class FlrigRigControl final : public RigControl {
public:
    FlrigRigControl();
    ~FlrigRigControl() override;
    FlrigRigControl(const FlrigRigControl&) = delete;
    FlrigRigControl& operator=(const FlrigRigControl&) = delete;

    // None: FLRig chooses the radio itself.
    std::vector<RigModelInfo> Models() override { return {}; }
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;

private:
    // Made on the first read, on the reading thread, and kept: a manager
    // starts a thread of its own for HTTP, which a manager per read started
    // and ended again on every press.
    QNetworkAccessManager& Manager();

    // The same every time: written once (XML writing costs about as much
    // as the rest of a request on Korvex's side).
    const QByteArray request_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace korvex::rig
