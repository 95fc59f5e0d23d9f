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

// The values a form of the submission page carried when it was submitted
// (the password is never read).
struct SubmittedForm {
    QString address;  // the document's address at the submission
    QString callSign;
    QString frequency;
    QString style;
    QString mode;
    QString qth;
    QString comment;
};

// Gives [location.href, document.body.innerHTML], or null without a body.
QString ReadBodyScript();
// Writes `body.html` into the body, only while `body.address` is still the
// document's address. Page text reaches the script only as a JSON literal.
QString WriteBodyScript(const PageBody& body);

// Attaches to the document, once, a listener for the submission of a form
// that has a call sign field; when one is submitted (and no script of the
// page has stopped it), calls `send` with the form's values as JSON text.
// `send` is a script expression that gives a function.
QString FormWatchScript(const QString& send);
// The listener's message; nothing for anything that is not its JSON object
// of texts.
std::optional<SubmittedForm> SubmittedFormFromJson(const QByteArray& json);

// The read script's value; nothing for anything but a list of two texts.
std::optional<PageBody> PageBodyFromValue(const QVariant& value);
// The same from the value written as JSON; nothing for text that is not JSON.
std::optional<PageBody> PageBodyFromJson(const QByteArray& json);

}  // namespace korvex::posting
