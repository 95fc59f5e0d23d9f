// The page engine on Linux: a Qt WebEngine view over the posting page and
// its profile kept on disk.
#pragma once

#include <QPointer>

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
    void watchFormSubmission() override;

private:
    // A child of the page area, which may delete it before the engine.
    QPointer<QWebEngineView> browser_;
    QWebEngineProfile* profile_;  // the engine's child
};

}  // namespace korvex::posting
