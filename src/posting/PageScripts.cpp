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

QString FormListenerScript(const QString& send) {
    // The formdata event comes only when a form is really being sent (after
    // its submit event went through unprevented, or by form.submit()) or
    // read into a FormData object: which of them went out is for the
    // browser's own report of the navigation to say. In this script world
    // the prototypes are the browser's, whatever the page changes in its
    // own; a field named "action" cannot stand in for the form's own, and
    // isTrusted is the event's own unforgeable property.
    return QStringLiteral(
               "(function (send) {"
               " if (window !== window.top) return;"
               " var get = FormData.prototype.get;"
               " var action = Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'action').get;"
               " window.addEventListener('formdata', function (event) {"
               "  var form = event.target;"
               "  if (!window.korvexWatched || event.isTrusted !== true || !(form instanceof "
               "HTMLFormElement)) return;"
               "  function value(name) {"
               "   var entry = get.call(event.formData, name);"
               "   return typeof entry === 'string' ? entry : null;"
               "  }"
               "  if (value('Call') === null) return;"
               "  send(JSON.stringify({address: location.href, action: action.call(form), call: "
               "value('Call'),"
               "   freq: value('Freq') || '', style: value('Style') || '', mode: value('Mode') || '',"
               "   qth: value('QTH') || '', comment: value('Comments') || ''}));"
               " }, true);"
               "})(") +
           send + QLatin1Char(')');
}

QString WatchDocumentScript(const QString& address) {
    const QByteArray argument = QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (a) { if (location.href === a[0]) window.korvexWatched = true; })(") +
           QString::fromUtf8(argument) + QLatin1Char(')');
}

std::optional<ListenedForm> ListenedFormFromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const char* const keys[] = {"address", "action", "call", "freq", "style", "mode", "qth", "comment"};
    for (const char* key : keys) {
        if (!object.value(QLatin1String(key)).isString()) return std::nullopt;
    }
    auto text = [&](const char* key) { return object.value(QLatin1String(key)).toString(); };
    return ListenedForm{text("action"),
                        SubmittedForm{text("address"), text("call"), text("freq"), text("style"),
                                      text("mode"), text("qth"), text("comment")}};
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
