/*
 * Wraps another input source and adds pointer drags and taps made from keys, pad buttons and the
 * stick. Each poll first passes the raw events through, noting held keys, stick and pointer state,
 * then chooses a mode from the live scene, and lastly appends what steering or menu navigation
 * produces. The list of showing controls is rebuilt while the mode is chosen, and the focus code
 * relies on it for the rest of that frame. Real and made pointers share one output stream, so the
 * down flags decide which of them may write to it.
 */
#include "app/device_input.h"

#include <algorithm>
#include <cmath>

#include "engine/controls.h"
#include "lobby/settings.h"
#include "stage/pouse.h"
#include "stage/pp_ctrl.h"

namespace app {

namespace {
using Kind = eng::InputEvent::Kind;
using eng::Action;
using eng::Key;

constexpr float kTapReach = 1111;  // as far as the lobby's tap ray reaches
constexpr eng::Color kRingColour{0.45f, 0.95f, 1.0f, 1};  // not the gold of the hangar's selection frames
// These tables are indexed by Dir, so their order must stay left, right, up, down.
constexpr std::array<Key, 4> kPadDir = {Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown};
constexpr std::array<Action, 4> kDirAction = {Action::Left, Action::Right, Action::Up, Action::Down};
// Y grows downwards, as in screen pixels, so up is -1; the stick is read the same way.
const std::array<eng::Vec2, 4> kDirVec = {eng::Vec2{-1, 0}, eng::Vec2{1, 0}, eng::Vec2{0, -1}, eng::Vec2{0, 1}};

// Pad buttons that hold the game at full speed without moving, as a resting finger does.
bool padHoldsStill(Key k) {
    // B and Start are left out because poll can turn them into Escape.
    return k == Key::PadA || k == Key::PadX || k == Key::PadY || k == Key::PadLeftShoulder || k == Key::PadRightShoulder;
}

// An object counts as within itself, and a null start gives false.
bool within(const eng::SceneObject* o, const eng::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

DeviceInput::DeviceInput(eng::World& world, std::shared_ptr<eng::InputSource> raw, DeviceTuning tuning)
    : world_(world), raw_(std::move(raw)), tuning_(tuning) {
    // The map lives in the world's input and is looked up there at each use, so a key rebound
    // there works without telling this class.
    world_.input().controls() = eng::readControls(world_.preferences());
    rawEvents_.reserve(64);
    controls_.reserve(128);
    pressed_.reserve(16);
}

void DeviceInput::push(std::vector<eng::InputEvent>& out, Kind kind, eng::Vec2 at) const {
    eng::InputEvent e;
    e.kind = kind;
    e.position = at;
    out.push_back(e);
}

// The pair goes straight to the output and bypasses readRaw, so it leaves keysHeld_ and pressed_
// as they were.
void DeviceInput::pushKeyTap(std::vector<eng::InputEvent>& out, Key k) const {
    eng::InputEvent e;
    e.kind = Kind::KeyDown;
    e.key = k;
    out.push_back(e);
    e.kind = Kind::KeyUp;
    out.push_back(e);
}

// The camera's rectangle is measured from the bottom and flipped here: on a screen 1000 high, a
// rectangle at y 100 and 700 high gets its top at 1000 - 800 = 200. Without a camera, or with an
// empty rectangle, the whole screen serves.
DeviceInput::Box DeviceInput::picture() const {
    const eng::Screen& s = world_.screen();
    const float screenH = static_cast<float>(s.height);
    if (const eng::Camera* cam = world_.mainCamera()) {
        const eng::ViewRect r = cam->pixelRect();  // origin bottom left
        if (r.width > 0 && r.height > 0) return {r.x, screenH - (r.y + r.height), r.width, r.height};
    }
    return {0, 0, static_cast<float>(s.width), screenH};
}

bool DeviceInput::actionHeld(Action a) const {
    for (const std::optional<Key>& k : world_.input().controls().keys[static_cast<size_t>(a)])
        if (k && held(*k)) return true;
    return false;
}

// The stick is tested against the lower threshold, so it goes on repeating after easing back a
// little. A diagonal holds two directions: (0.5, 0.5) is past 0.35 both right and down.
bool DeviceInput::dirHeld(Dir d) const {
    if (actionHeld(kDirAction[d]) || held(kPadDir[d])) return true;
    const eng::Vec2 v = kDirVec[d];
    return stick_.x * v.x + stick_.y * v.y > tuning_.menuStickOff;
}

void DeviceInput::poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) {
    rawEvents_.clear();
    raw_->poll(frame, rawEvents_);
    // Must be emptied before readRaw, which fills it with this frame's presses.
    pressed_.clear();
    readRaw(rawEvents_, out);
    const float dt = world_.time().unscaledDeltaTime;
    const Mode before = mode_;
    mode_ = decideMode();
    // Read after decideMode, which clears steerer_ once no controller is live; a menu over the
    // stage leaves it set.
    const bool steeringScene = steerer_ != nullptr;
    if (mode_ == Mode::Menu && before != Mode::Menu) {
        // A menu that opens under a player on the keys shows its focus at once, and a key or stick
        // still held from flying waits its repeat before it moves anything.
        ringShown_ = ringShown_ || keysUsed_;
        repeatIn_.fill(tuning_.repeatDelay);
        // Marks the ways the stick already leans as taken, or navigate would see a fresh push.
        // With the stick at x 0.8 on opening, the first move right comes only when the 0.4 s delay
        // has run out.
        for (int d = 0; d < kDirs; ++d) stickDir_[static_cast<size_t>(d)] = stick_.x * kDirVec[d].x + stick_.y * kDirVec[d].y > tuning_.menuStickOff;
    }
    // The drag has to end before the Escape or menu tap below is queued, or a second press would
    // arrive while the pointer is still down.
    if (mode_ != Mode::Steering) liftVirtual(out);
    // The pad's B is back; its Start pauses a stage (Escape does both there).
    for (Key k : pressed_)
        if (k == Key::PadB || (k == Key::PadStart && steeringScene)) pushKeyTap(out, Key::Escape);
    if (mode_ == Mode::Steering) steer(out, dt);
    // During key capture the mode is Idle, yet a ring already showing is left in place.
    if (mode_ == Mode::Menu) navigate(out, dt);
    else if (!(world_.input().keyCapture() && ringShown_)) hideRing();
}

void DeviceInput::readRaw(const std::vector<eng::InputEvent>& raw, std::vector<eng::InputEvent>& out) {
    for (const eng::InputEvent& e : raw) {
        switch (e.kind) {
            case Kind::PointerDown:
                if (virtualDown_) {  // the keys have the pointer: this press and its drag are dropped
                    dropReal_ = true;
                    break;
                }
                realDown_ = true;
                lastReal_ = e.position;
                ringShown_ = keysUsed_ = false;  // a hand on the mouse or screen has no use for the ring
                out.push_back(e);
                break;
            case Kind::PointerMove:
                // dropReal_ outlasts the keys' own press: a drag begun while they had the pointer
                // stays dropped until its own release, even if the keys let go first.
                if (virtualDown_ || dropReal_) break;
                // A drag moves the steering as far as it moves the keys' pointer, so the two stay in step.
                if (realDown_) virtual_ += e.position - lastReal_;
                lastReal_ = e.position;
                out.push_back(e);
                break;
            case Kind::PointerUp:
                // The release of a dropped press is swallowed too, so that no up goes out without
                // its down.
                if (dropReal_) {
                    dropReal_ = false;
                    break;
                }
                if (virtualDown_) break;
                realDown_ = false;
                lastReal_ = e.position;
                out.push_back(e);
                break;
            case Kind::KeyDown:
                // Tested before the flag is set, so repeated downs of a key already held are not
                // new presses.
                if (!held(e.key)) pressed_.push_back(e.key);
                keysUsed_ = keysUsed_ || e.key != Key::F3;
                keysHeld_[static_cast<size_t>(e.key)] = true;
                out.push_back(e);
                break;
            case Kind::KeyUp:
                keysHeld_[static_cast<size_t>(e.key)] = false;
                out.push_back(e);
                break;
            case Kind::StickMove:
                stick_ = e.position;
                keysUsed_ = keysUsed_ || glm::length(stick_) > tuning_.stickDeadZone;
                out.push_back(e);
                break;
            case Kind::PadConnected: out.push_back(e); break;
            case Kind::PadDisconnected:
                // Relies on the pad's keys filling Key from PadA to the end. Clearing them here
                // means a button held at the moment of disconnection does not stay held for want
                // of a KeyUp.
                for (int k = static_cast<int>(Key::PadA); k < eng::kKeyCount; ++k) keysHeld_[static_cast<size_t>(k)] = false;
                stick_ = {0, 0};
                out.push_back(e);
                break;
        }
    }
}

// Judged by the collider's centre alone; out is written only on success.
bool DeviceInput::visible(eng::SceneObject& o, Control* out) const {
    if (!o.activeInHierarchy()) return false;
    const eng::Collider* col = o.getComponent<eng::Collider>();
    const eng::Camera* cam = world_.mainCamera();
    if (!col || !col->live() || !cam) return false;
    const eng::Vec3 s = cam->worldToScreenPoint(o.transform().transformPoint(col->center));
    const Box pic = picture();
    if (!(s.z > 0) || s.x < pic.x || s.x > pic.x + pic.w || s.y < pic.y || s.y > pic.y + pic.h) return false;
    *out = {&o, {s.x, s.y}, s.z};
    return true;
}

// A ray through the control's centre must hit it or one of its children, so a control covered
// there by something else fails.
bool DeviceInput::underOwnCentre(const Control& c) {
    const std::optional<eng::RayHit> hit = world_.raycastFromScreen(c.centre, kTapReach);
    return hit && within(hit->object, c.object);
}

// The list holds plain object pointers, so it is rebuilt on every poll and not relied on beyond
// it.
void DeviceInput::gatherControls() {
    controls_.clear();
    for (UI_SCALE* u : world_.liveComponentsOf<UI_SCALE>()) {
        Control c{};
        if (visible(u->object(), &c)) controls_.push_back(c);
    }
}

DeviceInput::Mode DeviceInput::decideMode() {
    const std::vector<PP_CTRL*>& steerers = world_.liveComponentsOf<PP_CTRL>();
    const eng::Component* steererNow = steerers.empty() ? nullptr : steerers.front();
    // Forgetting the controller makes the next one count as new, even at the same address.
    if (!steererNow) steerer_ = nullptr;
    gatherControls();
    if (world_.input().keyCapture()) return Mode::Idle;
    if (steererNow) {
        // In a stage only the pause button shows during play; anything else is a menu over it.
        bool menu = false;
        for (const Control& c : controls_) {
            const POUSE* p = c.object->getComponent<POUSE>();
            if (!(p && p->POUSE_BUTTON)) menu = true;
        }
        // Done even when a menu is showing, so a stage that opens under one still gets a fresh
        // pointer.
        if (steererNow != steerer_) {
            steerer_ = steererNow;
            virtualPlaced_ = false;  // a new stage: the keys' pointer starts afresh
        }
        if (!menu) return Mode::Steering;
    }
    return controls_.empty() ? Mode::Idle : Mode::Menu;
}

// The position is kept, so the next press resumes where this one ended.
void DeviceInput::liftVirtual(std::vector<eng::InputEvent>& out) {
    if (virtualDown_) push(out, Kind::PointerUp, virtual_);
    virtualDown_ = false;
    holdSeconds_ = 0;
}

void DeviceInput::steer(std::vector<eng::InputEvent>& out, float dt) {
    const Box pic = picture();
    // Below the picture no control can be under the pointer, so lifting it never taps one; the band is
    // wide enough that the steering's own limits always stop the plane before the band's edge does.
    const float left = pic.x - 0.5f * pic.w, right = pic.x + 1.5f * pic.w;
    const float top = pic.y + 1.1f * pic.h, bottom = pic.y + 3.1f * pic.h;
    // For a picture 600 by 1000 at the origin, the band runs from -300 to 900 across and from 1100
    // to 3100 down, and the pointer starts at its middle, (300, 2100).
    if (!virtualPlaced_) {
        virtual_ = {pic.x + 0.5f * pic.w, pic.y + 2.1f * pic.h};
        virtualPlaced_ = true;
    }
    eng::Vec2 dir{0, 0};
    // Kept apart from dir because opposite keys cancel to no movement but must still keep the
    // pointer pressed.
    bool hold = false;
    for (int d = 0; d < kDirs; ++d)
        if (actionHeld(kDirAction[d]) || held(kPadDir[d])) {
            dir += kDirVec[d];
            hold = true;
        }
    // Two keys give (1, 1), which is cut to length 1 so that a diagonal is no faster than a
    // straight line.
    if (glm::length(dir) > 1) dir = glm::normalize(dir);
    const float deflection = glm::length(stick_);
    if (deflection > tuning_.stickDeadZone) {
        // Speed starts from zero at the edge of the dead zone: a deflection of 0.6 gives (0.6 -
        // 0.2) / 0.8 = 0.5 of full speed, in the stick's direction.
        dir += stick_ * ((std::min(deflection, 1.0f) - tuning_.stickDeadZone) / (1 - tuning_.stickDeadZone) / deflection);
        if (glm::length(dir) > 1) dir = glm::normalize(dir);
        hold = true;
    }
    hold = hold || actionHeld(Action::Confirm);
    for (int k = static_cast<int>(Key::PadA); k < eng::kKeyCount; ++k) hold = hold || (padHoldsStill(static_cast<Key>(k)) && held(static_cast<Key>(k)));

    if (!hold) {
        liftVirtual(out);
        return;
    }
    if (realDown_ || dropReal_) return;  // the mouse or a finger has the pointer
    auto clampBand = [&] {
        virtual_.x = std::clamp(virtual_.x, left, right);
        virtual_.y = std::clamp(virtual_.y, top, bottom);
    };
    if (!virtualDown_) {
        // Real drags shift virtual_ without a limit and the picture can change size, so it is
        // brought back into the band before the press.
        clampBand();
        push(out, Kind::PointerDown, virtual_);
        virtualDown_ = true;
        holdSeconds_ = 0;
        return;
    }
    // Holding still restarts the ramp, so the next direction begins gently again.
    if (glm::length(dir) == 0) {
        holdSeconds_ = 0;
        return;
    }
    holdSeconds_ += dt;
    // With a ramp of 0.15 s, 0.075 s of holding gives 1/3 + 1/3 = 2/3 of full speed. A ramp of
    // zero skips the division and gives full speed at once.
    const float ramp = tuning_.rampSeconds > 0 ? std::min(1.0f, 1.0f / 3 + (2.0f / 3) * holdSeconds_ / tuning_.rampSeconds) : 1;
    const eng::Vec2 before = virtual_;
    // At full speed on a picture 600 wide, a frame of 1/60 s moves 1.1 * 600 / 60 = 11 pixels.
    virtual_ += dir * (tuning_.dragSpeed * pic.w * dt * ramp);
    clampBand();
    if (virtual_ != before) push(out, Kind::PointerMove, virtual_);
}

// An object that still exists but is hidden, off the picture or covered at its centre no longer
// holds the focus.
bool DeviceInput::focusValid() {
    eng::SceneObject* f = focus_.get();
    if (!f) return false;
    for (const Control& c : controls_)
        if (c.object == f) return underOwnCentre(c);
    return false;
}

// The nearest controls (a panel stands in front of the screen it covers), first in scene order.
eng::SceneObject* DeviceInput::defaultFocus() {
    const Control* best = nullptr;
    for (const Control& c : controls_) {
        // A later control must be nearer by more than 0.5 to win: after one at depth 10, one at
        // 9.8 is passed over and one at 9 replaces it.
        if (best && c.depth >= best->depth - 0.5f) continue;
        if (underOwnCentre(c)) best = &c;
    }
    return best ? best->object : nullptr;
}

eng::SceneObject* DeviceInput::neighbour(Dir d) {
    const Control* from = nullptr;
    for (const Control& c : controls_)
        if (c.object == focus_.get()) from = &c;
    if (!from) return nullptr;
    const eng::Vec2 v = kDirVec[d];
    const Control* best = nullptr;
    float bestScore = 0;
    for (const Control& c : controls_) {
        if (c.object == from->object) continue;
        const eng::Vec2 to = c.centre - from->centre;
        // Going right, a control at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 *
        // 30 = 120; the lower score wins, so the one in line is taken.
        const float along = to.x * v.x + to.y * v.y;
        if (along < 1) continue;
        // Straight ahead counts twice as much as aside, so a row or a column is followed first.
        const float score = along + 2 * std::abs(to.x * v.y - to.y * v.x);
        if (best && score >= bestScore) continue;
        // The ray is cast last, only for a control that would win, and a covered one leaves the
        // best score untouched.
        if (!underOwnCentre(c)) continue;
        best = &c;
        bestScore = score;
    }
    return best ? best->object : nullptr;
}

void DeviceInput::navigate(std::vector<eng::InputEvent>& out, float dt) {
    const eng::Controls& keys = world_.input().controls();
    std::array<bool, kDirs> go{};
    bool confirm = false, used = false;
    for (Key k : pressed_) {
        for (int d = 0; d < kDirs; ++d)
            if (keys.bound(kDirAction[d], k) || k == kPadDir[d]) {
                go[d] = true;
                repeatIn_[d] = tuning_.repeatDelay;
            }
        confirm = confirm || keys.bound(Action::Confirm, k) || k == Key::PadA || k == Key::PadStart;
        used = used || eng::isPadKey(k) || k == Key::Escape || keys.bound(Action::Confirm, k);
    }
    for (int d = 0; d < kDirs; ++d) {
        const float along = stick_.x * kDirVec[d].x + stick_.y * kDirVec[d].y;
        // The gap between the two thresholds keeps a stick trembling around 0.5 from moving the
        // focus again and again.
        if (!stickDir_[d] && along > tuning_.menuStickOn) {
            stickDir_[d] = go[d] = true;
            repeatIn_[d] = tuning_.repeatDelay;
        } else if (stickDir_[d] && along < tuning_.menuStickOff) {
            stickDir_[d] = false;
        }
        // The timer runs down only inside this test, so only while the direction is held and has
        // not already moved the focus this frame.
        if (!go[d] && dirHeld(static_cast<Dir>(d)) && (repeatIn_[d] -= dt) <= 0) {
            go[d] = true;
            repeatIn_[d] = tuning_.repeatEvery;
        }
        used = used || go[d];
    }
    // The first key shows where the focus is; the next ones move it.
    const bool wasShown = ringShown_;
    // wasShown was read before this, so a first confirm also only reveals the ring and taps
    // nothing.
    if (used) ringShown_ = true;
    if (!ringShown_) {
        hideRing();
        return;
    }
    // Repaired before any move, since neighbour needs a focus that is in the current list.
    if (!focusValid()) focus_ = defaultFocus();
    if (wasShown && focus_) {
        // Two directions in one frame apply in turn, the second starting from where the first
        // arrived.
        for (int d = 0; d < kDirs; ++d)
            if (go[d])
                if (eng::SceneObject* n = neighbour(static_cast<Dir>(d))) focus_ = n;
        // Checked after the moves, so the tap lands on the new focus; it is withheld while the
        // real pointer is down.
        if (confirm && !realDown_)
            for (const Control& c : controls_)
                if (c.object == focus_.get()) {
                    push(out, Kind::PointerDown, c.centre);
                    push(out, Kind::PointerUp, c.centre);
                }
    }
    placeRing();
}

// Only switches the object off; the focus and ringShown_ are kept.
void DeviceInput::hideRing() {
    if (ring_ && ring_->activeSelf()) ring_->setActive(false);
}

// Runs on every menu frame with the ring shown, so the ring follows a button that moves or changes
// size.
void DeviceInput::placeRing() {
    eng::SceneObject* f = focus_.get();
    const eng::Collider* col = f ? f->getComponent<eng::Collider>() : nullptr;
    const eng::Camera* cam = world_.mainCamera();
    if (!f || !col || !cam) {
        hideRing();
        return;
    }
    if (!ring_) {
        eng::SceneObject& o = world_.createObject("FOCUS_RING");
        o.keepAcrossLoads();
        eng::UiShape& shape = o.addComponent<eng::UiShape>();
        shape.shape = "panel";
        shape.color = {0, 0, 0, 0};
        shape.borderColor = kRingColour;
        shape.radius = 0.35f;
        ring_ = &o;
    }
    const eng::Transform& t = f->transform();
    const eng::Vec3 scale = t.lossyScale();
    const float w = std::abs(col->size.x * scale.x), h = std::abs(col->size.y * scale.y);
    const eng::Vec3 centre = t.transformPoint(col->center);
    const eng::Vec3 eye = cam->transform().position();
    const float distance = glm::length(eye - centre);
    // Written as negations so that a NaN is turned away along with zero; the distance is a divisor
    // below.
    if (!(distance > 0) || !(w > 0) || !(h > 0)) {
        hideRing();
        return;
    }
    // Just in front of the button and its label, a margin around it, a line of the kit's border weight.
    const float margin = std::max(0.12f * std::min(w, h), 0.006f * distance);
    // For a 2 by 1 button at distance 10, the margin is the larger of 0.12 and 0.06, which makes
    // the ring 2.24 by 1.24.
    const float ringW = w + 2 * margin, ringH = h + 2 * margin;
    eng::UiShape* shape = ring_->getComponent<eng::UiShape>();
    // The border is a fraction of half the shorter side: at distance 10 with that side 1.24, 0.08
    // / 0.62 is about 0.13.
    if (shape) shape->border = std::min(1.0f, 0.008f * distance / (std::min(ringW, ringH) / 2));
    eng::Transform& r = ring_->transform();
    // Moves towards the eye by 0.3, or by half the distance when that is less, so the ring cannot
    // end up behind the camera.
    r.setPosition(centre + (eye - centre) * (std::min(0.3f, 0.5f * distance) / distance));
    r.setRotation(t.rotation());
    r.setLocalScale({ringW, ringH, 1});
    if (!ring_->activeSelf()) ring_->setActive(true);
}

}  // namespace app
