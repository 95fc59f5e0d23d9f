// The main window's line that says submitted spots wait to be logged, and
// why in short; hidden while none waits. It stands where the operator looks
// on every post, so no box is needed for each press.
#pragma once

#include <QLabel>
#include <cstddef>

namespace korvex::spotlog {

class SpotsWaitingLine : public QLabel {
    Q_OBJECT

public:
    explicit SpotsWaitingLine(QWidget* parent = nullptr);

    // `count` spots wait; 0 hides the line.
    void showWaiting(std::size_t count);
};

}  // namespace korvex::spotlog
