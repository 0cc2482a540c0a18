/*
 * Turns the page's mouse, touch and key events into engine events collected in queue_, which poll
 * hands over and empties. Pointer positions are scaled by fromCss and go through gate_ together
 * with the picture's rectangle, while keys enter the queue directly. Conversion happens when an
 * event arrives, so sizes and picture must be current by then, not at poll.
 */
#include "platform/web/web_input.h"

namespace platform {

void WebInput::setSizes(double cssW, double cssH, int screenW, int screenH) {
    // Sizes of zero or less become 1, which keeps fromCss from dividing by zero.
    cssW_ = cssW > 0 ? cssW : 1;
    cssH_ = cssH > 0 ? cssH : 1;
    screenW_ = screenW > 0 ? screenW : 1;
    screenH_ = screenH > 0 ? screenH : 1;
}

eng::Vec2 WebInput::fromCss(double x, double y) const {
    // With a canvas 400 CSS pixels wide and a screen of 800, x = 100 becomes 200.
    return {static_cast<float>(x * screenW_ / cssW_), static_cast<float>(y * screenH_ / cssH_)};
}

PixelRect WebInput::picture() const {
    if (picture_.width > 0 && picture_.height > 0) return picture_;
    return {0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
}

void WebInput::pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p) { gate_.feed(who, kind, p, picture(), queue_); }

void WebInput::mouse(eng::InputEvent::Kind kind, double cssX, double cssY) {
    if (!keysOnly_) pointer(Owner::Mouse, kind, fromCss(cssX, cssY));
}

void WebInput::touch(eng::InputEvent::Kind kind, long id, double cssX, double cssY) {
    using K = eng::InputEvent::Kind;
    if (keysOnly_) return;
    if (kind == K::PointerDown) {
        if (finger_ != -1 || gate_.owner() != Owner::None) return;  // one finger steers; others are ignored
        finger_ = id;
        pointer(Owner::Finger, K::PointerDown, fromCss(cssX, cssY));
        if (gate_.owner() != Owner::Finger) finger_ = -1;  // it landed on a bar
        return;
    }
    // With no finger held finger_ is -1, so moves and lifts of refused fingers end here.
    if (id != finger_) return;
    if (kind == K::PointerUp) finger_ = -1;
    pointer(Owner::Finger, kind, fromCss(cssX, cssY));
}

bool WebInput::key(bool down, std::string_view name) {
    eng::InputEvent k;
    k.kind = down ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp;
    if (name == " " || name == "Spacebar") k.key = eng::Key::Space;
    else if (name == "Escape" || name == "Esc" || name == "GoBack" || name == "BrowserBack") k.key = eng::Key::Escape;
    else if (name == "F3") k.key = eng::Key::F3;
    else return false;
    queue_.push_back(k);
    return true;
}

void WebInput::back() {
    key(true, "Escape");
    key(false, "Escape");
}

void WebInput::poll(std::uint64_t, std::vector<eng::InputEvent>& out) {
    // Appends, because PilotAndKeys polls two sources into the same vector.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace platform
