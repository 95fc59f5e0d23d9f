// The page of the embedded browser: it keeps the operator inside the one
// page. A request for a new window is refused (nothing opens, neither a
// window nor the target in place), and a failed load shows no error page of
// the engine's own. It reports each form the browser sends from its main
// frame.
#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

namespace korvex::posting {

class PostingPage : public QWebEnginePage {
    Q_OBJECT

public:
    PostingPage(QWebEngineProfile* profile, QObject* parent);

signals:
    // A link or script asked for a new window and was refused.
    void newWindowRefused(const QUrl& target);
    // The browser is sending a form of the main frame's document to `target`
    // (the browser's own report: no script of the page can raise it).
    void formSent(const QUrl& target);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

}  // namespace korvex::posting
