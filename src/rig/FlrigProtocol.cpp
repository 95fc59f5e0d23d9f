#include "rig/FlrigProtocol.h"

#include <cstddef>

#include "rig/PeerText.h"
#include "rig/RigFrequency.h"
#include "rig/RigModeMapping.h"

namespace korvex::rig {

namespace {

FlrigAnswer Failed(RigFailure what, std::string detail) { return {what, std::move(detail), {}}; }

FlrigAnswer WrongType(std::string_view what, const XmlRpcValue& value, std::string_view expected) {
    return Failed(RigFailure::WrongType,
                  XmlRpcDetail(std::string(what) + " gave " + std::string(XmlRpcTypeName(value.type)) +
                               ", not " + std::string(expected)));
}

// "FLRig: fault -1: rig.get_vfo: unknown method name"
FlrigAnswer Fault(const XmlRpcValue& fault) {
    const XmlRpcValue* code = fault.Member("faultCode");
    const XmlRpcValue* text = fault.Member("faultString");
    // The code as sent when it is a number ("-1"), else quoted as any text.
    std::string codeText = code ? code->text : std::string("?");
    const bool number = !codeText.empty() && codeText.size() <= 11 &&
                        codeText.find_first_not_of("-0123456789") == std::string::npos;
    if (!number) codeText = QuotedPeerText(codeText);
    return Failed(RigFailure::PeerFault, "FLRig: fault " + codeText + ": " +
                                             (text ? QuotedPeerText(text->text) : std::string("\"\"")));
}

// One call's result inside the multicall's answer: an array holding the
// value, or a fault struct.
const XmlRpcValue* CallResult(const XmlRpcValue& result, FlrigAnswer& failure) {
    if (result.type == XmlRpcValue::Type::Array && result.items.size() == 1) return &result.items.front();
    if (result.type == XmlRpcValue::Type::Struct && result.Member("faultCode") != nullptr) {
        failure = Fault(result);
    } else {
        failure = WrongType("a call of system.multicall", result, "an array of one value");
    }
    return nullptr;
}

// "14074000": digits only, a radio frequency.
std::optional<long long> Hertz(std::string_view text) {
    if (text.empty() || text.size() > 13) return std::nullopt;
    long long hz = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        hz = hz * 10 + (c - '0');
    }
    return RadioFrequencyHz(static_cast<double>(hz));
}

}  // namespace

std::vector<std::string_view> FlrigReadingCalls() {
    return {kFlrigTransceiverMethod, kFlrigFrequencyMethod, kFlrigModeMethod};
}

std::string XmlRpcDetail(std::string_view text) { return "XML-RPC: " + std::string(text); }

FlrigAnswer ReadFlrigAnswer(const XmlRpcResponse& response) {
    switch (response.outcome) {
        case XmlRpcResponse::Outcome::Cut:
            return Failed(RigFailure::AnswerCut, XmlRpcDetail(response.problem));
        case XmlRpcResponse::Outcome::Malformed:
            return Failed(RigFailure::NotXmlRpc, XmlRpcDetail(response.problem));
        case XmlRpcResponse::Outcome::Fault:
            return Fault(response.value);
        case XmlRpcResponse::Outcome::Value:
            break;
    }
    const XmlRpcValue& results = response.value;
    const std::vector<std::string_view> calls = FlrigReadingCalls();
    if (results.type != XmlRpcValue::Type::Array || results.items.size() != calls.size()) {
        return WrongType("system.multicall", results,
                         "an array of " + std::to_string(calls.size()) + " results");
    }
    FlrigAnswer failure;
    std::vector<const XmlRpcValue*> values;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const XmlRpcValue* value = CallResult(results.items[i], failure);
        if (value == nullptr) return failure;
        if (value->type != XmlRpcValue::Type::String) return WrongType(calls[i], *value, "a string");
        values.push_back(value);
    }
    const std::string& transceiver = values[0]->text;
    if (transceiver.find_first_not_of(" \t\r\n") == std::string::npos) {
        return Failed(RigFailure::NoRadioBehind, XmlRpcDetail(std::string(kFlrigTransceiverMethod) +
                                                              " gave " + QuotedPeerText(transceiver)));
    }
    const std::optional<long long> hz = Hertz(values[1]->text);
    if (!hz) {
        return Failed(RigFailure::NotAFrequency, XmlRpcDetail(std::string(kFlrigFrequencyMethod) + " gave " +
                                                              QuotedPeerText(values[1]->text)));
    }
    return {std::nullopt, {}, {*hz, HamlibModeForFlrigMode(values[2]->text)}};
}

}  // namespace korvex::rig
