#pragma once
// Keyboard and gamepad, turned into the stream the game already reads: a drag
// while a stage is flown, taps on the focused control in menus.
//
// Steering: while a stage's steering controller runs and no menu shows, a held
// direction key, the d-pad or the left stick moves a pointer that stays
// pressed, exactly as a finger would drag, and lifting every key lifts it, so
// the slow motion of a lifted finger follows from the same rule. Confirm keys
// and the pad's A, X, Y and shoulders hold the pointer still (time flows, the
// plane stays). The pointer is kept below the picture, where no control can be
// under it, and moves about 1.1 picture widths a second at full deflection, a
// shade under the plane's chase, so the plane follows without lagging; the
// steering's own limits keep the plane in.
//
// Menus: every control showing (a live UI_SCALE with its collider, inside the
// picture, first under its own centre) can take the focus, drawn as a cyan
// ring; directions move it to the nearest control that way, confirm presses
// and lifts the pointer on it, so whatever a tap there does happens. The pad's
// B is back (Escape); its Start pauses in a stage and confirms elsewhere.
//
// The real pointer and the keys never fight: whichever went down first has the
// pointer until it lifts.
#include <array>
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace app {

struct DeviceTuning {
    float dragSpeed = 1.1f;      // picture widths a second at full key or stick
    float rampSeconds = 0.15f;   // from a third of the speed to all of it, so a short press nudges
    float stickDeadZone = 0.2f;  // stick deflection that counts as held
    float menuStickOn = 0.55f;   // a stick past this moves the focus; back under menuStickOff re-arms
    float menuStickOff = 0.35f;
    float repeatDelay = 0.4f;    // a held direction moves the focus again after this, then every repeatEvery
    float repeatEvery = 0.12f;
};

class DeviceInput : public eng::InputSource {
public:
    enum class Mode { Idle, Steering, Menu };

    // Reads the key map from the preferences into world.input().controls().
    DeviceInput(eng::World& world, std::shared_ptr<eng::InputSource> raw, DeviceTuning tuning = {});
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

    Mode mode() const { return mode_; }
    eng::SceneObject* focused() const { return focus_.get(); }
    bool ringShown() const { return ringShown_; }

private:
    enum Dir { DirLeft, DirRight, DirUp, DirDown, kDirs };
    struct Box {
        float x, y, w, h;  // pixels, origin top left
    };
    struct Control {
        eng::SceneObject* object;
        eng::Vec2 centre;  // pixels
        float depth;
    };

    void readRaw(const std::vector<eng::InputEvent>& raw, std::vector<eng::InputEvent>& out);
    Mode decideMode();
    bool visible(eng::SceneObject& o, Control* out) const;
    bool underOwnCentre(const Control& c);
    void gatherControls();
    void steer(std::vector<eng::InputEvent>& out, float dt);
    void liftVirtual(std::vector<eng::InputEvent>& out);
    void navigate(std::vector<eng::InputEvent>& out, float dt);
    eng::SceneObject* defaultFocus();
    eng::SceneObject* neighbour(Dir d);
    bool focusValid();
    void placeRing();
    void hideRing();
    bool held(eng::Key k) const { return keysHeld_[static_cast<size_t>(k)]; }
    bool actionHeld(eng::Action a) const;
    bool dirHeld(Dir d) const;
    void push(std::vector<eng::InputEvent>& out, eng::InputEvent::Kind kind, eng::Vec2 at) const;
    void pushKeyTap(std::vector<eng::InputEvent>& out, eng::Key k) const;
    Box picture() const;

    eng::World& world_;
    std::shared_ptr<eng::InputSource> raw_;
    DeviceTuning tuning_;
    std::vector<eng::InputEvent> rawEvents_;
    std::vector<Control> controls_;
    std::vector<eng::Key> pressed_;  // keys (and pad buttons) that went down this frame
    std::array<bool, eng::kKeyCount> keysHeld_{};
    eng::Vec2 stick_{0, 0};
    Mode mode_ = Mode::Idle;

    // the pointer the keys drag
    bool virtualDown_ = false;
    eng::Vec2 virtual_{0, 0};
    bool virtualPlaced_ = false;
    float holdSeconds_ = 0;
    const eng::Component* steerer_ = nullptr;  // the steering controller virtual_ was placed for
    // the real pointer
    bool realDown_ = false, dropReal_ = false;
    eng::Vec2 lastReal_{0, 0};

    // menus
    eng::Ref<eng::SceneObject> focus_;
    eng::Ref<eng::SceneObject> ring_;
    bool ringShown_ = false;
    bool keysUsed_ = false;  // the last hand was on the keys or a pad, not the mouse or the screen
    std::array<float, kDirs> repeatIn_{};  // seconds until a held direction moves again
    std::array<bool, kDirs> stickDir_{};   // the stick is past the menu threshold that way
};

}  // namespace app
