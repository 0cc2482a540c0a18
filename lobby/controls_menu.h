#pragma once
// The "CONTROLS" screen: the key map, one row per action with two slots. A slot
// tapped (or confirmed with the keys) waits for the next key, which takes that
// slot and leaves any other it served; back (Escape, the pad's B) while a slot
// waits keeps it as it was. Escape cannot be given (it is back), and Enter only
// to confirm, so a keyboard always keeps a way to confirm and a way out. Every
// change is kept in the preferences at once ("controls").
#include <cstdint>

#include "engine/engine.h"

class CONTROLS_KEY;

class CONTROLS_MENU : public eng::Component {
public:
    std::string RETURN_SCENE = "LOBBY";       // where the close button and back lead
    eng::Ref<eng::SceneObject> HINT_IDLE;     // "choose a slot"
    eng::Ref<eng::SceneObject> HINT_WAIT;     // "press a key"

    static void describe(eng::TypeBuilder<CONTROLS_MENU>& t);
    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;

    void press(CONTROLS_KEY& button);
    bool waiting() const { return waiting_ != nullptr; }

private:
    void refresh();
    void stopWaiting();
    eng::Ref<CONTROLS_KEY> waiting_;
    std::uint64_t waitFrom_ = 0;  // the frame the slot began to wait: the key that chose it is not taken
};

// A button of the screen: an action's slot, the reset button or the close button.
class CONTROLS_KEY : public eng::Component {
public:
    int ACTION = -1;  // 0 left, 1 right, 2 up, 3 down, 4 confirm; anything else is no slot
    int SLOT = 0;     // 0 or 1
    bool RESET = false;
    bool CLOSE = false;
    eng::Ref<eng::TextLabel> LABEL;  // shows the slot's key
    eng::Ref<CONTROLS_MENU> MENU;

    static void describe(eng::TypeBuilder<CONTROLS_KEY>& t);
    void onPointerTap() override;
    bool isSlot() const { return ACTION >= 0 && ACTION < eng::kActionCount && SLOT >= 0 && SLOT < eng::Controls::kSlots; }
};
