#pragma once
// Display set-up of a scene: fixed portrait resolution, a camera letterboxed to
// the game's aspect, 60 frames per second, single touch.
#include <optional>

#include "engine/engine.h"

class screen_limit : public eng::Component {
public:
    static void describe(eng::TypeBuilder<screen_limit>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;  // fits the camera again whenever the screen changes size

private:
    std::optional<eng::ViewRect> pendingViewport_;  // when the camera is created after this object
    int fittedWidth_ = 0, fittedHeight_ = 0;        // the screen size the viewport was last fitted to
};

namespace stage {
inline constexpr int kDesignWidth = 584;                      // logical screen width in pixels
inline constexpr float kDesignAspect = 584.0f / 1200.0f;      // width over height the game is laid out for

// The viewport that fits the design aspect into a screen of aspect r (width over height).
eng::ViewRect letterboxViewport(float r);
}  // namespace stage
