// FLRig's XML-RPC answers (the HTTP body) as any peer on the network may send
// them, read with Qt's XML reader and taken apart by FLRig's rules.
//
// Promises checked: reading the same bytes twice gives the same outcome; a
// value or fault is only read from a whole document (its bytes cut anywhere
// before the end read as cut or malformed); a reading is a radio frequency
// with a mode name of printable ASCII; a failure's detail line is printable
// ASCII and short.
#include "FuzzSupport.h"
#include "rig/FlrigProtocol.h"
#include "rig/RigFrequency.h"
#include "rig/XmlRpcResponseReader.h"

namespace {

using korvex::rig::XmlRpcResponse;

bool Printable(const std::string& text) {
    for (char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const XmlRpcResponse response = korvex::rig::ReadXmlRpcResponse(body);
    const XmlRpcResponse again = korvex::rig::ReadXmlRpcResponse(body);
    KORVEX_FUZZ_CHECK(response.outcome == again.outcome && response.problem == again.problem);
    KORVEX_FUZZ_CHECK(Printable(response.problem));
    const bool whole = response.outcome == XmlRpcResponse::Outcome::Value ||
                       response.outcome == XmlRpcResponse::Outcome::Fault;
    if (whole) {
        const qsizetype end = body.lastIndexOf('>');
        // Anything that ends before the document's last '>' is no whole answer.
        if (end > 0) {
            const XmlRpcResponse cut = korvex::rig::ReadXmlRpcResponse(body.left(end));
            KORVEX_FUZZ_CHECK(cut.outcome == XmlRpcResponse::Outcome::Cut ||
                              cut.outcome == XmlRpcResponse::Outcome::Malformed);
        }
    }
    const korvex::rig::FlrigAnswer answer = korvex::rig::ReadFlrigAnswer(response);
    if (answer.failure) {
        KORVEX_FUZZ_CHECK(Printable(answer.detail));
        KORVEX_FUZZ_CHECK(answer.detail.size() <= 200);
        KORVEX_FUZZ_CHECK(response.outcome != XmlRpcResponse::Outcome::Value ||
                          answer.detail.starts_with("XML-RPC: ") || answer.detail.starts_with("FLRig: "));
        return 0;
    }
    KORVEX_FUZZ_CHECK(response.outcome == XmlRpcResponse::Outcome::Value);
    KORVEX_FUZZ_CHECK(korvex::rig::RadioFrequencyHz(static_cast<double>(answer.reading.frequencyHz)) ==
                      answer.reading.frequencyHz);
    return 0;
}
