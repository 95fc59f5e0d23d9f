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

// The listener that reads what a form carries as the browser builds it
// for sending (its formdata event, taken at the window in the capture
// phase, before any of the page's own handlers), for the program's own
// script world of every document. It sends only once the document is
// watched (WatchDocumentScript), and only for events the browser itself
// raised; `send` is a script expression that gives a function taking the
// JSON text.
QString FormListenerScript(const QString& send);
// Marks the document watched, only while `address` is still its address.
QString WatchDocumentScript(const QString& address);

// A form as the listener read it: where it is sent (its action) and its
// values.
struct ListenedForm {
    QString action;
    SubmittedForm form;
};
// The listener's message; nothing for anything that is not its JSON object
// of texts.
std::optional<ListenedForm> ListenedFormFromJson(const QByteArray& json);

// The read script's value; nothing for anything but a list of two texts.
std::optional<PageBody> PageBodyFromValue(const QVariant& value);
// The same from the value written as JSON; nothing for text that is not JSON.
std::optional<PageBody> PageBodyFromJson(const QByteArray& json);

}  // namespace korvex::posting
