#include "posting/SentFormBody.h"

#include "posting/HexDigits.h"

namespace korvex::posting {

namespace {

std::string Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '+') {
            out += ' ';
        } else if (const long long byte = c == '%' ? HexAt(text, at + 1, 2) : -1; byte >= 0) {
            out += static_cast<char>(byte);
            at += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<SentField> ReadSentFormBody(std::string_view body) {
    std::vector<SentField> fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        fields.push_back({Unescaped(pair.substr(0, equals)), equals == std::string_view::npos
                                                                 ? std::string()
                                                                 : Unescaped(pair.substr(equals + 1))});
    }
    return fields;
}

std::optional<SentSpotFields> SpotFieldsOf(const std::vector<SentField>& fields) {
    auto first = [&](std::string_view name) -> const std::string* {
        for (const SentField& field : fields) {
            if (field.name == name) return &field.value;
        }
        return nullptr;
    };
    const std::string* call = first("Call");
    if (call == nullptr) return std::nullopt;
    auto text = [&](std::string_view name) {
        const std::string* value = first(name);
        return value ? *value : std::string();
    };
    return SentSpotFields{*call, text("Freq"), text("Style"), text("Mode"), text("QTH"), text("Comments")};
}

}  // namespace korvex::posting
