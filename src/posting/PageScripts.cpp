#include "posting/PageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

QString FormWatchScript(const QString& send) {
    // On the document, not on the form: the pre-fill replaces the body, and
    // with it the form. Run after the page's own handlers, so that a
    // submission the page refuses is not taken for a spot.
    return QStringLiteral(
               "(function (send) {"
               " if (window.korvexFormWatched) return;"
               " window.korvexFormWatched = true;"
               " document.addEventListener('submit', function (event) {"
               "  var form = event.target;"
               "  if (event.defaultPrevented || !(form instanceof HTMLFormElement)) return;"
               "  function value(name) {"
               "   var field = form.elements.namedItem(name);"
               "   return field && typeof field.value === 'string' ? field.value : null;"
               "  }"
               "  if (value('Call') === null) return;"
               "  send(JSON.stringify({address: location.href, call: value('Call'), freq: value('Freq') || "
               "'',"
               "   style: value('Style') || '', mode: value('Mode') || '', qth: value('QTH') || '',"
               "   comment: value('Comments') || ''}));"
               " });"
               "})(") +
           send + QLatin1Char(')');
}

std::optional<SubmittedForm> SubmittedFormFromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const char* const keys[] = {"address", "call", "freq", "style", "mode", "qth", "comment"};
    for (const char* key : keys) {
        if (!object.value(QLatin1String(key)).isString()) return std::nullopt;
    }
    auto text = [&](const char* key) { return object.value(QLatin1String(key)).toString(); };
    return SubmittedForm{text("address"), text("call"), text("freq"),   text("style"),
                         text("mode"),    text("qth"),  text("comment")};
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
