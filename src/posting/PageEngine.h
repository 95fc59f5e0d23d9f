// The browser engine under the submission view, one per platform and chosen
// when the program is built: Qt WebEngine on Linux, WebView2 on Windows. It
// shows pages, refuses new windows and runs the two body scripts; every rule
// (which page is filled, with what, what is dumped) stays with the view.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "posting/PageScripts.h"

class QWidget;

namespace korvex::posting {

class PageEngine : public QObject {
    Q_OBJECT

public:
    using BodyCallback = std::function<void(const std::optional<PageBody>& body)>;

    using QObject::QObject;

    // The page area; owned by the widget the engine was made for.
    virtual QWidget* pageWidget() const = 0;
    // Empty when the engine can show pages; else what the operator must do
    // first, for the page area and for a box.
    virtual QString unavailableNotice() const = 0;

    // Starts loading `address`; documentArrived() follows when a document
    // came. Gives the page area the keyboard focus.
    virtual void load(const QUrl& address) = 0;
    // Reads the shown document's address and body; `done` always runs, later,
    // with nothing when no body could be read (also when a new page was
    // coming meanwhile).
    virtual void readBody(BodyCallback done) = 0;
    // Replaces the body, only while the document at `body.address` is still
    // the one shown.
    virtual void writeBody(const PageBody& body) = 0;
    // Watches the document read last, at `address`, while it is still shown,
    // and that document only: formSubmitted() follows each form it sends.
    // Engines that cannot watch do nothing.
    virtual void watchFormSubmission(const QString& /*address*/) {}

signals:
    // A load ended with a document from the server (also an error status);
    // a load that brought none leaves the page shown before.
    void documentArrived();
    // A link or script asked for a new window; nothing was opened.
    void newWindowRefused(const QUrl& target);
    // The process that drew the page ended; `detail` says how, for the log.
    // Another load makes it anew.
    void pageStopped(const QString& detail);
    // The engine can show no pages from now on (its browser could not be
    // made); unavailableNotice() says why and what to do.
    void becameUnavailable();
    // The browser sent a form of a watched document, as a navigation of the
    // main frame to that document's own site, carrying these values (the
    // address is the document's as it was then). Nothing a page's script
    // does raises it or keeps it away.
    void formSubmitted(const korvex::posting::SubmittedForm& form);
};

// The platform's engine, owned by `parent`, its page area a child of it.
PageEngine* CreatePageEngine(QWidget* parent);

}  // namespace korvex::posting
