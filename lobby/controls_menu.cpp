/*
 * Turns taps on the screen's buttons into changes of the key map. A tap reaches press, which
 * closes the screen, restores the defaults or makes one slot wait; onFrame then gives that slot
 * the first acceptable key of a later frame. Key capture on the world's input is on while a slot
 * waits, so every way out of the wait must turn it off again.
 */
#include "lobby/controls_menu.h"

#include "effects/sound.h"

void CONTROLS_MENU::describe(eng::TypeBuilder<CONTROLS_MENU>& t) {
    t.field("RETURN_SCENE", &CONTROLS_MENU::RETURN_SCENE)
        .field("HINT_IDLE", &CONTROLS_MENU::HINT_IDLE)
        .field("HINT_WAIT", &CONTROLS_MENU::HINT_WAIT);
}

void CONTROLS_KEY::describe(eng::TypeBuilder<CONTROLS_KEY>& t) {
    t.field("ACTION", &CONTROLS_KEY::ACTION)
        .field("SLOT", &CONTROLS_KEY::SLOT)
        .field("RESET", &CONTROLS_KEY::RESET)
        .field("CLOSE", &CONTROLS_KEY::CLOSE)
        .field("LABEL", &CONTROLS_KEY::LABEL)
        .field("MENU", &CONTROLS_KEY::MENU);
}

void CONTROLS_KEY::onPointerTap() {
    effects::playTapSound(world());
    if (MENU) MENU->press(*this);
}

namespace {
// A key's name as its slot shows it: short enough for the button.
std::string shownName(eng::Key k) {
    std::string name = eng::keyName(k);
    // "LeftShift" becomes "L Shift". The length test keeps a bare "Left" or "Right" whole, which
    // would otherwise shrink to a lone letter.
    for (const char* side : {"Left", "Right"})
        if (name.size() > std::string(side).size() && name.rfind(side, 0) == 0) name = std::string(1, side[0]) + " " + name.substr(std::string(side).size());
    if (name.rfind("Keypad", 0) == 0) name = "Num " + name.substr(6);
    return name;
}
}  // namespace

void CONTROLS_MENU::onStart() { refresh(); }

// Capture belongs to the world's input and would outlast this screen, so a wait cut short by
// deactivation ends here.
void CONTROLS_MENU::onDeactivate() {
    if (waiting_) world().input().setKeyCapture(false);
    waiting_.reset();
}

void CONTROLS_MENU::refresh() {
    const eng::Controls& c = world().input().controls();
    for (CONTROLS_KEY* k : object().getComponentsInChildren<CONTROLS_KEY>(true)) {
        if (!k->isSlot() || !k->LABEL) continue;
        const std::optional<eng::Key> key = c.key(static_cast<eng::Action>(k->ACTION), k->SLOT);
        k->LABEL->text = k == waiting_.get() ? "..." : key ? shownName(*key) : "-";
    }
    if (HINT_IDLE) HINT_IDLE->setActive(!waiting_);
    if (HINT_WAIT) HINT_WAIT->setActive(waiting_ != nullptr);
}

void CONTROLS_MENU::stopWaiting() {
    waiting_.reset();
    world().input().setKeyCapture(false);
    refresh();
}

void CONTROLS_MENU::press(CONTROLS_KEY& button) {
    eng::World& w = world();
    if (button.CLOSE) {
        stopWaiting();
        w.loadScene(RETURN_SCENE);
        return;
    }
    if (button.RESET) {
        // The map is replaced before stopWaiting, whose refresh then writes the default keys on
        // the labels.
        w.input().controls() = eng::Controls::defaults();
        eng::writeControls(w.preferences(), w.input().controls());
        stopWaiting();
        return;
    }
    if (!button.isSlot()) return;
    // A second slot chosen during a wait simply takes the wait over; the first keeps its key.
    waiting_ = &button;
    waitFrom_ = w.time().frame;
    w.input().setKeyCapture(true);
    refresh();
}

void CONTROLS_MENU::onFrame() {
    CONTROLS_KEY* slot = waiting_.get();
    if (!slot) return;
    eng::Input& in = world().input();
    // Back while a slot waits keeps it; claimed here, so the close button does not hear it too.
    if (in.claimBack()) {
        stopWaiting();
        return;
    }
    // A slot chosen in frame 100 takes keys from frame 101 on.
    if (world().time().frame <= waitFrom_) return;
    for (eng::Key k : in.keysPressed()) {
        // A refused key does not end the wait, and another key pressed in the same frame can still
        // be taken.
        if (eng::isPadKey(k) || k == eng::Key::Escape) continue;
        const auto action = static_cast<eng::Action>(slot->ACTION);
        if ((k == eng::Key::Enter || k == eng::Key::KeypadEnter) && action != eng::Action::Confirm) continue;
        eng::Controls& c = in.controls();
        c.assign(action, slot->SLOT, k);
        eng::writeControls(world().preferences(), c);
        stopWaiting();
        return;
    }
}
