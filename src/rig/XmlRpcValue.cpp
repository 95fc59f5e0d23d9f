#include "rig/XmlRpcValue.h"

namespace korvex::rig {

const XmlRpcValue* XmlRpcValue::Member(std::string_view name) const {
    if (type != Type::Struct) return nullptr;
    for (std::size_t i = 0; i < memberNames.size() && i < items.size(); ++i) {
        if (memberNames[i] == name) return &items[i];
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
