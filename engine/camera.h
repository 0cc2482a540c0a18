#pragma once
// The camera that draws the scene, and the screen it draws to.
#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/registry.h"

namespace eng {

enum class Orientation { Portrait, Landscape, Auto };

// The preference that keeps the desktop window's full screen (1 on, 0 off).
inline constexpr const char* kFullScreenKey = "DESKTOP_FULL_SCREEN";

// What the game asks of the display; the platform applies it. Headless, a
// resolution request takes effect at once.
struct Screen {
    int width = 584;    // pixels
    int height = 1200;
    bool fullScreen = false;
    Orientation orientation = Orientation::Auto;
    int targetFrameRate = -1;  // -1: the platform's default
    bool multiTouch = true;
    // The desktop window's full screen as the game asks for it: the platform applies a request
    // once (at the next frame) and clears it. Headless, nothing reads it.
    std::optional<bool> windowFullScreenRequest;
    // The player's text size: every 3D text and canvas text is drawn this much larger, each
    // within its own room (a label's fitWidth, a canvas text's rectangle).
    float textScale = 1;
    void setResolution(int w, int h, bool full) {
        width = w;
        height = h;
        fullScreen = full;
    }
};

// Viewport rectangle in fractions of the screen, origin bottom left.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.19f, 0.3f, 0.47f, 1};
    ViewRect viewport;
    bool postProcessing = true;  // full-screen colour grade; the end panels turn it off

    static void describe(TypeBuilder<Camera>& t);

    // Pixel rectangle of the viewport on the current screen (origin bottom left).
    ViewRect pixelRect() const;
    float aspect() const;
    Mat4 view() const;        // world to camera (left-handed, looks along +z)
    Mat4 projection() const;  // camera to clip space, OpenGL depth range

    // The point on the ray through a screen pixel (origin top left) lying
    // `depth` units in front of the camera along its viewing axis.
    Vec3 screenToWorldPoint(const Vec2& pixel, float depth) const;
    // Screen pixel (origin top left) and depth in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const;

    // worldToScreenPoint for many points while the camera and the screen stay as they are:
    // what depends on them alone is worked out once, and each point costs the same
    // arithmetic as a call, giving the very same numbers.
    struct ScreenProjection {
        Quat toCamera;
        Vec3 eye;
        ViewRect rect;
        float screenHeight = 0, tanHalfFov = 0, aspect = 1;
        Vec3 toScreen(const Vec3& world) const;
    };
    ScreenProjection screenProjection() const;
    Ray screenPointToRay(const Vec2& pixel) const;
};

}  // namespace eng

namespace eng {
template <>
struct FieldCodec<ViewRect> {
    static void read(ViewRect& r, const Json& j, ReadContext&) {
        float f[4];
        detail::readFloats(f, 4, j);
        r = {f[0], f[1], f[2], f[3]};
    }
    static Json write(const ViewRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
    static void remap(ViewRect&, const RemapTable&) {}
};
}  // namespace eng
