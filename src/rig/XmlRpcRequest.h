// XML-RPC method calls, written with Qt's XML writer.
#pragma once

#include <QByteArray>
#include <string_view>
#include <vector>

namespace korvex::rig {

// <methodCall> of system.multicall running each of `methods` without
// parameters, in order: one request for several calls.
QByteArray XmlRpcMulticallRequest(const std::vector<std::string_view>& methods);

}  // namespace korvex::rig
