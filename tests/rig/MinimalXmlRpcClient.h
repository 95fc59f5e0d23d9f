// The least an XML-RPC client can do: one POST over a fresh connection to
// 127.0.0.1, its answer read to the end of its Content-Length. Plain POSIX;
// the tests' way to see whether FLRig answers, and the benchmarks' limit.
#pragma once

#include <string>

namespace korvex::testing {

// The answer's body, or empty when there was no whole answer within
// `timeoutMilliseconds`.
std::string PostXmlRpc(int port, const std::string& body, int timeoutMilliseconds = 2000);

// <methodCall> of `method` without parameters, as a client writes it.
std::string XmlRpcCallBody(const std::string& method);

}  // namespace korvex::testing
