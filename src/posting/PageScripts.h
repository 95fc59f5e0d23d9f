// The two scripts that read and write the page body, the same for every
// browser engine, and the reading of their results: a script's value comes
// back either as a QVariant (Qt WebEngine) or as JSON text (WebView2).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace korvex::posting {

// A document as the read script gives it: its address and its body's HTML.
struct PageBody {
    QString address;
    QString html;
};

// Gives [location.href, document.body.innerHTML], or null without a body.
QString ReadBodyScript();
// Writes `body.html` into the body, only while `body.address` is still the
// document's address. Page text reaches the script only as a JSON literal.
QString WriteBodyScript(const PageBody& body);

// The read script's value; nothing for anything but a list of two texts.
std::optional<PageBody> PageBodyFromValue(const QVariant& value);
// The same from the value written as JSON; nothing for text that is not JSON.
std::optional<PageBody> PageBodyFromJson(const QByteArray& json);

}  // namespace korvex::posting
