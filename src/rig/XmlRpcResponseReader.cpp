#include "rig/XmlRpcResponseReader.h"

#include <QXmlStreamReader>
#include <array>
#include <utility>

#include "rig/PeerText.h"

namespace korvex::rig {

namespace {

// A text for a problem's description, at most 100 characters: Qt's error
// text may quote the peer's bytes. (Latin-1 keeps one byte per character;
// what it cannot hold, and every byte past ASCII, shows as '?'.)
std::string Ascii(const QString& text) { return ShownPeerText(text.toLatin1().toStdString(), 100); }

// The scalar types by their element names.
constexpr std::array<std::pair<const char*, XmlRpcValue::Type>, 9> kScalarTypes = {{
    {"string", XmlRpcValue::Type::String},
    {"int", XmlRpcValue::Type::Integer},
    {"i4", XmlRpcValue::Type::Integer},
    {"i8", XmlRpcValue::Type::Integer},
    {"boolean", XmlRpcValue::Type::Boolean},
    {"double", XmlRpcValue::Type::Double},
    {"dateTime.iso8601", XmlRpcValue::Type::DateTime},
    {"base64", XmlRpcValue::Type::Base64},
    {"nil", XmlRpcValue::Type::Nil},
}};

class ResponseReader {
public:
    explicit ResponseReader(const QByteArray& body) : xml_(body) {}

    XmlRpcResponse Read() {
        XmlRpcResponse response;
        if (ReadDocument(response)) return response;
        response.value = {};
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            response.outcome = XmlRpcResponse::Outcome::Cut;
            response.problem = "the answer ends inside its document";
        } else {
            response.outcome = XmlRpcResponse::Outcome::Malformed;
            response.problem = xml_.hasError()    ? Ascii(xml_.errorString())
                               : problem_.empty() ? std::string("no method response")
                                                  : problem_;
        }
        return response;
    }

private:
    bool ReadDocument(XmlRpcResponse& response) {
        if (!ExpectStart("methodResponse")) return false;
        if (Next() != QXmlStreamReader::StartElement) return Fail("an empty methodResponse");
        if (xml_.name() == QLatin1String("params")) {
            response.outcome = XmlRpcResponse::Outcome::Value;
            if (!ExpectStart("param") || !ExpectStart("value") || !ReadValue(response.value, 0) ||
                !ExpectEnd() || !ExpectEnd()) {
                return false;
            }
        } else if (xml_.name() == QLatin1String("fault")) {
            response.outcome = XmlRpcResponse::Outcome::Fault;
            if (!ExpectStart("value") || !ReadValue(response.value, 0) || !ExpectEnd()) return false;
            if (response.value.type != XmlRpcValue::Type::Struct) return Fail("a fault that is no struct");
        } else {
            return Fail("<" + Ascii(xml_.name().toString()) + "> in a methodResponse");
        }
        if (!ExpectEnd()) return false;
        if (Next() != QXmlStreamReader::EndDocument) return Fail("more after the methodResponse");
        return true;
    }

    // The next token that says something: comments, processing instructions
    // and white space between elements are passed over.
    QXmlStreamReader::TokenType Next() {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            switch (token) {
                case QXmlStreamReader::StartDocument:
                case QXmlStreamReader::Comment:
                case QXmlStreamReader::ProcessingInstruction:
                    continue;
                case QXmlStreamReader::Characters:
                    if (xml_.isWhitespace()) continue;
                    return token;
                default:
                    return token;
            }
        }
    }

    bool Fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
        return false;
    }

    bool ExpectStart(const char* name) {
        if (Next() == QXmlStreamReader::StartElement && xml_.name() == QLatin1String(name)) return true;
        return Fail(std::string("no <") + name + ">");
    }

    // The end of the element that is open.
    bool ExpectEnd() {
        if (Next() == QXmlStreamReader::EndElement) return true;
        return Fail("more than one value in an element");
    }

    // After <value>, to its end: text alone is a string, else one typed value.
    bool ReadValue(XmlRpcValue& value, int depth) {
        if (depth > kXmlRpcDepthLimit)
            return Fail("values nested deeper than " + std::to_string(kXmlRpcDepthLimit));
        QString text;
        for (;;) {
            switch (xml_.readNext()) {
                case QXmlStreamReader::Characters:
                    text += xml_.text();
                    continue;
                case QXmlStreamReader::Comment:
                case QXmlStreamReader::ProcessingInstruction:
                    continue;
                case QXmlStreamReader::EndElement:
                    value.type = XmlRpcValue::Type::String;
                    value.text = text.toStdString();
                    return true;
                case QXmlStreamReader::StartElement:
                    if (!text.trimmed().isEmpty()) return Fail("text beside a typed value");
                    return ReadTyped(value, depth) && ExpectEnd();
                default:
                    return Fail("no value");
            }
        }
    }

    // After a type's start element, to its end.
    bool ReadTyped(XmlRpcValue& value, int depth) {
        const QStringView type = xml_.name();
        for (const auto& [name, scalarType] : kScalarTypes) {
            if (type != QLatin1String(name)) continue;
            value.type = scalarType;
            value.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
            return !xml_.hasError();
        }
        if (type == QLatin1String("array")) {
            value.type = XmlRpcValue::Type::Array;
            if (!ExpectStart("data")) return false;
            while (Next() == QXmlStreamReader::StartElement) {
                if (xml_.name() != QLatin1String("value")) return Fail("no <value> in an array");
                if (!ReadValue(value.items.emplace_back(), depth + 1)) return false;
            }
            return xml_.tokenType() == QXmlStreamReader::EndElement && ExpectEnd();
        }
        if (type == QLatin1String("struct")) {
            value.type = XmlRpcValue::Type::Struct;
            while (Next() == QXmlStreamReader::StartElement) {
                if (xml_.name() != QLatin1String("member") || !ExpectStart("name"))
                    return Fail("no <member>");
                std::string name =
                    xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
                if (xml_.hasError() || !ExpectStart("value")) return false;
                value.memberNames.push_back(std::move(name));
                if (!ReadValue(value.items.emplace_back(), depth + 1) || !ExpectEnd()) return false;
            }
            return xml_.tokenType() == QXmlStreamReader::EndElement;
        }
        return Fail("an unknown type <" + Ascii(type.toString()) + ">");
    }

    QXmlStreamReader xml_;
    std::string problem_;
};

}  // namespace

XmlRpcResponse ReadXmlRpcResponse(const QByteArray& body) { return ResponseReader(body).Read(); }

}  // namespace korvex::rig
