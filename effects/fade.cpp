/*
 * Fades a colour's alpha over time and copies it to a screen image or a panel material. Both
 * components run the same course through the shared helpers: creation finds the target and paints
 * the starting colour, start launches the delayed loading indicator, and each frame steps the
 * alpha and paints again. The indicator runs on its own timer and does not wait for the fade to
 * end.
 */
#include "effects/fade.h"

#include <algorithm>

namespace {
// A fade out starts opaque; a fade in starts from the colour as given.
void applyStart(eng::Color& color, bool White) {
    if (White) color.a = 1;
}

// Moves alpha one frame toward 0 (White) or 1. Kept inside 0..1: the last
// step would otherwise overshoot, and a negative or above-one alpha is not a
// colour a renderer can blend.
void stepAlpha(eng::Color& color, bool White, float SPEED, float dt) {
    // For example, alpha 0.01 with a step of 0.016 ends at 0 rather than -0.006.
    if (White && color.a > 0) color.a = std::max(0.0f, color.a - dt * SPEED);
    // A fade in from alpha 0.25 at SPEED 0.5 takes 1.5 s to become opaque.
    if (!White && color.a < 1) color.a = std::min(1.0f, color.a + dt * SPEED);
}

eng::Sequence showLoadingAfter(float delay, const eng::Ref<eng::SceneObject>& LOADING) {
    co_await eng::wait(delay);
    // Tested after the wait, because the indicator may have been freed in the meantime.
    if (LOADING) LOADING->setActive(true);
}
}  // namespace

// ---------------------------------------------------------------- FADE

void FADE::describe(eng::TypeBuilder<FADE>& t) {
    t.field("SPEED", &FADE::SPEED)
        .field("image", &FADE::image)
        .field("White", &FADE::White)
        .field("color", &FADE::color)
        .field("LOADING", &FADE::LOADING)
        .field("LOADING_SEE", &FADE::LOADING_SEE);
    t.sequence("LOADING_PATEN", &FADE::LOADING_PATEN);
}

void FADE::onCreate() {
    image = object().getComponent<eng::UiImage>();
    // The start alpha is set before the first paint, so a fade out covers the screen from creation
    // on and not only from the first frame step.
    applyStart(color, White);
    if (image) image->color = color;
}

void FADE::onStart() {
    if (LOADING_SEE) startSequence("LOADING_PATEN");
}

void FADE::onFrame() {
    stepAlpha(color, White, SPEED, world().time().deltaTime);
    // Painted every frame, even after the fade has ended, so a tint set on the image from
    // elsewhere does not last; change the color field instead.
    if (image) image->color = color;
}

eng::Sequence FADE::LOADING_PATEN() { co_await showLoadingAfter(0.07f, LOADING); }

// ---------------------------------------------------------------- FADE_1

void FADE_1::describe(eng::TypeBuilder<FADE_1>& t) {
    t.field("SPEED", &FADE_1::SPEED)
        .field("LOADING_SPEED", &FADE_1::LOADING_SPEED)
        .field("PANELL", &FADE_1::PANELL)
        .field("White", &FADE_1::White)
        .field("color", &FADE_1::color)
        .field("LOADING", &FADE_1::LOADING)
        .field("LOADING_SEE", &FADE_1::LOADING_SEE);
    t.sequence("LOADING_PATEN", &FADE_1::LOADING_PATEN);
}

void FADE_1::onCreate() {
    // The search includes child objects, so the panel's mesh may sit below this component. The
    // result replaces a reference set in the scene.
    PANELL = object().getComponentInChildren<eng::Renderer>();
    applyStart(color, White);
    if (PANELL) PANELL->material().color = color;
}

void FADE_1::onStart() {
    if (LOADING_SEE) startSequence("LOADING_PATEN");
}

void FADE_1::onFrame() {
    stepAlpha(color, White, SPEED, world().time().deltaTime);
    if (PANELL) PANELL->material().color = color;
}

eng::Sequence FADE_1::LOADING_PATEN() { co_await showLoadingAfter(LOADING_SPEED, LOADING); }
