#pragma once
// The controls of the options screen: volume sliders, on/off switches of the
// player's options, and the row that opens the controls screen. Each shows the
// stored value when it is switched on and stores a change at once.
#include <string>

#include "engine/engine.h"

namespace lobby {
// The scene of the key and pad settings.
inline constexpr const char* kControlsScene = "CONTROLS";
}  // namespace lobby

// A slider along the object's local x, `width` long and centred on it: a press on its
// collider and a drag set the volume, `MUSIC` or the effects.
class OPTION_SLIDER : public eng::Component {
public:
    bool MUSIC = false;                   // the music volume; else the effects volume
    float width = 4;                      // the track's length, local units
    eng::Ref<eng::Transform> KNOB;        // moved along x to the value
    eng::Ref<eng::Transform> FILL;        // the filled part: scaled along x from the left end
    eng::Ref<eng::TextLabel> VALUE_TXT;   // "70%"

    static void describe(eng::TypeBuilder<OPTION_SLIDER>& t);
    void onActivate() override;
    void onPointerDown() override;
    void onFrame() override;

    float value() const { return value_; }
    void setValue(float v);  // stores, applies and shows it

private:
    void show();
    bool dragging_ = false;
    float value_ = 0;
};

// An on/off switch of one option: "screen_shake", "reduced_flashes", "palette"
// (on: colour-safe), "text_size" (on: large) or "full_screen". A tap flips it.
class OPTION_SWITCH : public eng::Component {
public:
    std::string OPTION;
    eng::Ref<eng::SceneObject> ON, OFF;  // what shows each state

    static void describe(eng::TypeBuilder<OPTION_SWITCH>& t);
    void onActivate() override;
    void onPointerTap() override;

    bool on();  // the stored state; false for an option it does not know (logged once)

private:
    void set(bool value);
    void show();
    bool unknownSaid_ = false;
};

// Opens the controls screen; while the game has none, shows COMING_SOON for a moment instead.
class OPTION_CONTROLS : public eng::Component {
public:
    eng::Ref<eng::SceneObject> COMING_SOON;

    static void describe(eng::TypeBuilder<OPTION_CONTROLS>& t);
    void onPointerTap() override;
    eng::Sequence HIDE();
};
