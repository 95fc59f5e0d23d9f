#include "rig/XmlRpcValue.h"

namespace korvex::rig {

const XmlRpcValue* XmlRpcValue::Member(std::string_view name) const {
    for (const auto& [memberName, value] : members) {
        if (memberName == name) return &value;
    }
    return nullptr;
}

std::string_view XmlRpcTypeName(XmlRpcValue::Type type) {
    switch (type) {
        case XmlRpcValue::Type::String:
            return "string";
        case XmlRpcValue::Type::Integer:
            return "int";
        case XmlRpcValue::Type::Boolean:
            return "boolean";
        case XmlRpcValue::Type::Double:
            return "double";
        case XmlRpcValue::Type::DateTime:
            return "dateTime.iso8601";
        case XmlRpcValue::Type::Base64:
            return "base64";
        case XmlRpcValue::Type::Nil:
            return "nil";
        case XmlRpcValue::Type::Array:
            return "array";
        case XmlRpcValue::Type::Struct:
            return "struct";
    }
    return "?";
}

}  // namespace korvex::rig
