// The "記録" button: opens the list of the spots submitted (Alt+L too).
#pragma once

#include <QPushButton>

namespace korvex::spotlog {

class SpotListButton : public QPushButton {
    Q_OBJECT

public:
    explicit SpotListButton(QWidget* parent = nullptr);
};

}  // namespace korvex::spotlog
