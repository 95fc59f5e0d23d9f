// An XML-RPC value and a method response as plain values, read from the
// answer by XmlRpcResponseReader (Qt's XML reader) and taken apart by plain
// rules such as FLRig's (FlrigProtocol.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvex::rig {

struct XmlRpcValue {
    // <string> or a <value> without a type, <int>/<i4>, <boolean>, <double>,
    // <dateTime.iso8601>, <base64>, <nil/>, <array>, <struct>.
    enum class Type { String, Integer, Boolean, Double, DateTime, Base64, Nil, Array, Struct };

    Type type = Type::String;
    std::string text;                      // a scalar's text as sent (UTF-8)
    std::vector<XmlRpcValue> items;        // an array's values, or a struct's members' values
    std::vector<std::string> memberNames;  // a struct's members' names, beside their values in items

    // The struct member of that name, or null.
    const XmlRpcValue* Member(std::string_view name) const;
};

// "string", "int", "array", ...: the type's element name.
std::string_view XmlRpcTypeName(XmlRpcValue::Type type);

struct XmlRpcResponse {
    enum class Outcome {
        Value,      // <params><param>: `value` is the answer
        Fault,      // <fault>: `value` is its struct (faultCode, faultString)
        Cut,        // the document ended before it was whole
        Malformed,  // not XML, or XML that is no method response
    };
    Outcome outcome = Outcome::Malformed;
    XmlRpcValue value;
    std::string problem;  // for Cut and Malformed: what was wrong, ASCII
};

}  // namespace korvex::rig
