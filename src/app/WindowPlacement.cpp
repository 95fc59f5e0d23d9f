/*
 * Places a window by its outer edges and reads them back in the same terms. Before the window is
 * shown its frame measures zero, so a helper object waits for the frame and then corrects the
 * size.
 */
#include "app/WindowPlacement.h"

#include <QEvent>
#include <QWidget>

namespace korvex::app {

namespace {

// Gives a window its outer size once its frame is known, then goes away.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QSize frame = window_->frameGeometry().size() - window_->size();
            if (!frame.isNull()) {
                // Removed before resizing, because the resize can send another event straight back
                // here. With an outer width of 833 and a frame of 16, the client width becomes
                // 817.
                window_->removeEventFilter(this);
                window_->resize(outer_ - frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QSize outer_;
};

}  // namespace

void ApplyOuterPlacement(QWidget& window, const settings::WindowPlacement& placement) {
    // For a window, move() places the outer frame's corner.
    window.move(placement.left, placement.top);
    const QSize outer(placement.width, placement.height);
    const QSize frame = window.frameGeometry().size() - window.size();
    window.resize(outer - frame);
    // The window owns the keeper as its parent, so it is freed even if no frame ever appears.
    if (frame.isNull()) new OuterSizeKeeper(&window, outer);
}

settings::WindowPlacement OuterPlacementOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    return {outer.top(), outer.left(), outer.height(), outer.width()};
}

}  // namespace korvex::app
