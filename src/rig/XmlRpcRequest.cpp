#include "rig/XmlRpcRequest.h"

#include <QXmlStreamWriter>

namespace korvex::rig {

namespace {

QString Name(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An element that is never written empty (<data></data>, not <data/>): some
// XML-RPC servers read only the long form.
void WriteOpenElement(QXmlStreamWriter& writer, const QString& name) {
    writer.writeStartElement(name);
    writer.writeCharacters(QString());
}

}  // namespace

QByteArray XmlRpcMulticallRequest(const std::vector<std::string_view>& methods) {
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("methodCall"));
    writer.writeTextElement(QStringLiteral("methodName"), QStringLiteral("system.multicall"));
    WriteOpenElement(writer, QStringLiteral("params"));
    writer.writeStartElement(QStringLiteral("param"));
    writer.writeStartElement(QStringLiteral("value"));
    writer.writeStartElement(QStringLiteral("array"));
    WriteOpenElement(writer, QStringLiteral("data"));
    for (std::string_view method : methods) {
        writer.writeStartElement(QStringLiteral("value"));
        writer.writeStartElement(QStringLiteral("struct"));
        writer.writeStartElement(QStringLiteral("member"));
        writer.writeTextElement(QStringLiteral("name"), QStringLiteral("methodName"));
        writer.writeStartElement(QStringLiteral("value"));
        writer.writeTextElement(QStringLiteral("string"), Name(method));
        writer.writeEndElement();  // value
        writer.writeEndElement();  // member
        writer.writeStartElement(QStringLiteral("member"));
        writer.writeTextElement(QStringLiteral("name"), QStringLiteral("params"));
        writer.writeStartElement(QStringLiteral("value"));
        writer.writeStartElement(QStringLiteral("array"));
        WriteOpenElement(writer, QStringLiteral("data"));
        writer.writeEndElement();  // data
        writer.writeEndElement();  // array
        writer.writeEndElement();  // value
        writer.writeEndElement();  // member
        writer.writeEndElement();  // struct
        writer.writeEndElement();  // value
    }
    writer.writeEndElement();  // data
    writer.writeEndElement();  // array
    writer.writeEndElement();  // value
    writer.writeEndElement();  // param
    writer.writeEndElement();  // params
    writer.writeEndElement();  // methodCall
    writer.writeEndDocument();
    return body;
}

}  // namespace korvex::rig
