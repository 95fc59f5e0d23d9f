#include "posting/PageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace korvex::posting {

QString ReadBodyScript() {
    return QStringLiteral("document.body ? [location.href, document.body.innerHTML] : null");
}

QString WriteBodyScript(const PageBody& body) {
    const QByteArray arguments =
        QJsonDocument(QJsonArray{body.address, body.html}).toJson(QJsonDocument::Compact);
    return QStringLiteral(
               "(function (a) { if (location.href === a[0] && document.body) document.body.innerHTML = a[1]; "
               "})(") +
           QString::fromUtf8(arguments) + QLatin1Char(')');
}

std::optional<PageBody> PageBodyFromValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList parts = value.toList();
    if (parts.size() != 2 || parts[0].typeId() != QMetaType::QString ||
        parts[1].typeId() != QMetaType::QString)
        return std::nullopt;
    return PageBody{parts[0].toString(), parts[1].toString()};
}

std::optional<PageBody> PageBodyFromJson(const QByteArray& json) {
    // A JSON document must be an array or an object; the script's value may
    // be null or anything else, so it is read as the one item of an array.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return PageBodyFromValue(document.array().first().toVariant());
}

}  // namespace korvex::posting
