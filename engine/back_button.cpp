/*
 * Taps its own object when it claims the back press.
 */
#include "engine/back_button.h"

#include "engine/world.h"

namespace eng {

void BackButton::onFrame() {
    World& w = world();
    if (w.input().claimBack()) w.tap(object());
}

}  // namespace eng
