// Placing a top-level window by its outer edges, frame included, as the
// settings file stores it.
#pragma once

#include "settings/SettingsValues.h"

class QWidget;

namespace korvex::app {

// Moves the window's outer corner to the placement's and gives it the
// placement's outer size. The frame is known only once the window system has
// shown the window; until then the outer size is applied as soon as the frame
// appears, so that a decorated window does not grow by its frame from one run
// to the next.
void ApplyOuterPlacement(QWidget& window, const settings::WindowPlacement& placement);

settings::WindowPlacement OuterPlacementOf(const QWidget& window);

}  // namespace korvex::app
