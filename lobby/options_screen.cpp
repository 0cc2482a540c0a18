/*
 * Three separate controls that read and store the player's options through the effects functions.
 * A slider starts a drag on a press, follows the pointer each frame and passes the result to
 * setValue, which stores it and redraws. A switch keeps no state of its own: it asks for the
 * option whenever it is tapped or drawn. The controls row loads its scene if there is one, or else
 * shows a notice that a timed sequence hides.
 */
#include "lobby/options_screen.h"

#include <algorithm>
#include <cmath>

#include "effects/options.h"
#include "effects/sound.h"
#include "lobby/scene_lookup.h"

// ---------------------------------------------------------------- OPTION_SLIDER

void OPTION_SLIDER::describe(eng::TypeBuilder<OPTION_SLIDER>& t) {
    t.field("MUSIC", &OPTION_SLIDER::MUSIC)
        .field("width", &OPTION_SLIDER::width)
        .field("KNOB", &OPTION_SLIDER::KNOB)
        .field("FILL", &OPTION_SLIDER::FILL)
        .field("VALUE_TXT", &OPTION_SLIDER::VALUE_TXT);
}

void OPTION_SLIDER::onActivate() {
    // A drag cut off by deactivation must not go on when the slider comes back.
    dragging_ = false;
    value_ = MUSIC ? effects::musicVolume(world()) : effects::effectsVolume(world());
    show();
}

// Only marks the drag; onFrame sets the value, so a press without movement can also move the knob.
void OPTION_SLIDER::onPointerDown() { dragging_ = true; }

void OPTION_SLIDER::onFrame() {
    if (!dragging_) return;
    const eng::Input& input = world().input();
    const eng::Camera* cam = world().mainCamera();
    // The width test guards the division below and, written this way round, also turns away a NaN.
    if (!input.pointerHeld() || !cam || !(width > 0)) {
        dragging_ = false;
        return;
    }
    // The pointer's point at the slider's depth, in the slider's own axes.
    const eng::Transform& eye = cam->transform();
    // Depth is measured along the camera's view direction, not as the straight distance to the
    // slider.
    const float depth = glm::dot(transform().position() - eye.position(), eye.forward());
    const eng::Vec3 at = transform().inverseTransformPoint(cam->screenToWorldPoint(input.pointerPosition(), depth));
    // The local origin is the middle of the track: with a width of 4, x = 1 gives 1 / 4 + 0.5 =
    // 0.75. A pointer past either end gives 0 or 1.
    const float v = std::clamp(at.x / width + 0.5f, 0.0f, 1.0f);
    // Whole percents: what the label says is what is kept.
    setValue(std::round(v * 100) / 100);
}

void OPTION_SLIDER::setValue(float v) {
    // NaN would pass through clamp unchanged, so a value that is not finite becomes 0 first.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (v == value_) return;  // a held finger stores nothing until it moves
    value_ = v;
    if (MUSIC) effects::setMusicVolume(world(), v);
    else effects::setEffectsVolume(world(), v);
    show();
}

void OPTION_SLIDER::show() {
    const float left = -width / 2;
    if (KNOB) {
        // Only x is replaced; the knob keeps the y and z it was placed with.
        eng::Vec3 p = KNOB->localPosition();
        p.x = left + width * value_;
        KNOB->setLocalPosition(p);
    }
    if (FILL) {
        // A zero scale would leave the shape without a size to draw; a sliver is as good as none.
        const float w = std::max(width * value_, 0.001f);
        eng::Vec3 p = FILL->localPosition(), s = FILL->localScale();
        // The fill is placed by its centre: with a width of 4 and a value of 0.25, w is 1 and x is
        // -2 + 0.5 = -1.5, which keeps the left end at -2.
        p.x = left + w / 2;
        s.x = w;
        FILL->setLocalPosition(p);
        FILL->setLocalScale(s);
    }
    if (VALUE_TXT) VALUE_TXT->text = std::to_string(static_cast<int>(std::lround(value_ * 100))) + "%";
}

// ---------------------------------------------------------------- OPTION_SWITCH

void OPTION_SWITCH::describe(eng::TypeBuilder<OPTION_SWITCH>& t) {
    t.field("OPTION", &OPTION_SWITCH::OPTION).field("ON", &OPTION_SWITCH::ON).field("OFF", &OPTION_SWITCH::OFF);
}

void OPTION_SWITCH::onActivate() { show(); }

void OPTION_SWITCH::onPointerTap() {
    set(!on());
    show();
}

bool OPTION_SWITCH::on() {
    eng::World& w = world();
    if (OPTION == effects::kScreenShakeKey) return effects::screenShakeOn(w);
    // This option is read as a strength: anything below full counts as reduced.
    if (OPTION == effects::kReducedFlashesKey) return effects::flashStrength(w) < 1;
    if (OPTION == effects::kPaletteKey) return effects::colourSafePalette(w);
    if (OPTION == effects::kTextSizeKey) return effects::largeText(w);
    if (OPTION == effects::kFullScreenOption) return effects::fullScreen(w);
    // on() runs at every tap and redraw, so the flag keeps a wrong name from filling the log. Such
    // a switch stays off, since set() ignores the name as well.
    if (!unknownSaid_) eng::logError("OPTION_SWITCH on '" + object().name() + "': no option '" + OPTION + "'");
    unknownSaid_ = true;
    return false;
}

void OPTION_SWITCH::set(bool value) {
    eng::World& w = world();
    if (OPTION == effects::kScreenShakeKey) effects::setScreenShake(w, value);
    else if (OPTION == effects::kReducedFlashesKey) effects::setReducedFlashes(w, value);
    else if (OPTION == effects::kPaletteKey) effects::setColourSafePalette(w, value);
    else if (OPTION == effects::kTextSizeKey) effects::setLargeText(w, value);
    else if (OPTION == effects::kFullScreenOption) effects::setFullScreen(w, value);
}

void OPTION_SWITCH::show() {
    const bool state = on();
    lobby::setActive(ON, state);
    lobby::setActive(OFF, !state);
}

// ---------------------------------------------------------------- OPTION_CONTROLS

void OPTION_CONTROLS::describe(eng::TypeBuilder<OPTION_CONTROLS>& t) {
    // onPointerTap starts the sequence by this name, so the two strings must match.
    t.field("COMING_SOON", &OPTION_CONTROLS::COMING_SOON).sequence("HIDE", &OPTION_CONTROLS::HIDE);
}

void OPTION_CONTROLS::onPointerTap() {
    if (world().hasScene(lobby::kControlsScene)) {
        world().loadScene(lobby::kControlsScene);
        return;
    }
    eng::logInfo(std::string("options: no scene '") + lobby::kControlsScene + "' yet; the controls row says so");
    lobby::setActive(COMING_SOON, true);
    startSequence("HIDE");
}

eng::Sequence OPTION_CONTROLS::HIDE() {
    co_await eng::wait(1.5f);
    lobby::setActive(COMING_SOON, false);
}
