// The page engine on Linux: a Qt WebEngine view over the posting page and
// its profile kept on disk.
#pragma once

#include <QPointer>
#include <QUrl>
#include <optional>

#include "posting/PageEngine.h"

class QWebEngineProfile;
class QWebEngineView;

namespace korvex::posting {

class WebEnginePageEngine final : public PageEngine {
    Q_OBJECT

public:
    explicit WebEnginePageEngine(QWidget* parent);
    // The view and its page go before the profile they use.
    ~WebEnginePageEngine() override;

    QWidget* pageWidget() const override;
    QString unavailableNotice() const override { return {}; }
    void load(const QUrl& address) override;
    void readBody(BodyCallback done) override;
    void writeBody(const PageBody& body) override;
    void watchFormSubmission(const QString& address) override;

private:
    // The listener read a form being built for sending.
    void formListened(const ListenedForm& form);
    // The browser is sending a form of the main frame to `target`.
    void formSent(const QUrl& target);
    // A sent form and the values the listener read for it, once both are
    // here (in either order): formSubmitted().
    void pairSentForm();

    // A child of the page area, which may delete it before the engine.
    QPointer<QWebEngineView> browser_;
    QWebEngineProfile* profile_;  // the engine's child
    // The address of the document whose body was read last: the one a
    // watch is for.
    // The listener's last reading and a form the browser sent, each kept
    // until the other comes or a new document arrives.
    std::optional<ListenedForm> listened_;
    std::optional<QUrl> sent_;
};

}  // namespace korvex::posting
