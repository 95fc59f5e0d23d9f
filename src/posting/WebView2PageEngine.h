// The page engine on Windows: a WebView2 controller hosted in the native
// window of the page area, through the WebView2 loader beside the program.
// Where the loader or the Microsoft Edge WebView2 Runtime is missing (an old
// Windows 10, Wine), the engine says so instead of showing pages.
#pragma once

#include <functional>
#include <memory>

#include "posting/PageEngine.h"

namespace korvex::posting {

class WebView2PageEngine final : public PageEngine {
    Q_OBJECT

public:
    explicit WebView2PageEngine(QWidget* parent);
    ~WebView2PageEngine() override;

    QWidget* pageWidget() const override;
    QString unavailableNotice() const override { return unavailableNotice_; }
    void load(const QUrl& address) override;
    void readBody(BodyCallback done) override;
    void writeBody(const PageBody& body) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Browser;

    void CreateBrowser();
    void BrowserReady();
    void BrowserGone(const QString& detail);
    void FitToPageArea();
    // Runs `step` on the event loop once the current WebView2 handler has
    // returned, unless the engine is gone by then.
    void Later(std::function<void()> step);

    QWidget* pageWidget_;
    QString unavailableNotice_;
    std::unique_ptr<Browser> browser_;
    QUrl pendingLoad_;
};

}  // namespace korvex::posting
