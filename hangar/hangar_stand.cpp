/*
 * Turns the visible display models and sizes the level bars, reading everything from the PP_LV_UP
 * it refers to. Each frame advances one shared angle, then compares the hangar's two levels with
 * the ones last drawn and calls showBars only for a side that changed. Without a HANGAR nothing
 * here runs, the turning included.
 */
#include "hangar/hangar_stand.h"

#include <algorithm>
#include <cmath>

void HANGAR_STAND::describe(eng::TypeBuilder<HANGAR_STAND>& t) {
    t.field("HANGAR", &HANGAR_STAND::HANGAR)
        .field("TURN_SPEED", &HANGAR_STAND::TURN_SPEED)
        .field("MODELS", &HANGAR_STAND::MODELS)
        .field("AT_BAR", &HANGAR_STAND::AT_BAR)
        .field("AT_NEXT_BAR", &HANGAR_STAND::AT_NEXT_BAR)
        .field("HP_BAR", &HANGAR_STAND::HP_BAR)
        .field("HP_NEXT_BAR", &HANGAR_STAND::HP_NEXT_BAR)
        .field("MINI_AT_BAR", &HANGAR_STAND::MINI_AT_BAR)
        .field("MINI_AT_NEXT_BAR", &HANGAR_STAND::MINI_AT_NEXT_BAR)
        .field("BAR_LENGTH", &HANGAR_STAND::BAR_LENGTH)
        .field("FULL_LEVEL", &HANGAR_STAND::FULL_LEVEL);
}

void HANGAR_STAND::onFrame() {
    if (HANGAR == nullptr) return;
    PP_LV_UP& h = *HANGAR;
    // Waits for the hangar's own start and runs once.
    if (!shown_ && h.started()) {
        // The hangar shows the choice before it turns a new record's "none" into plane 1;
        // showing it again now puts on the stand the planes that would fly.
        shown_ = true;
        h.PP_LOBBY_HIDE();
        h.MINI_PP_LOBBY_HIDE();
        h.PP_LV_UP_TEXT();
        h.MINI_PP_LV_UP_TEXT();
    }
    // All models share the angle, so a newly shown one continues where the last stood; at 24
    // degrees per second a turn takes 15 seconds.
    angle_ = std::fmod(angle_ + TURN_SPEED * world().time().deltaTime, 360.0f);
    for (auto& body : MODELS)
        if (body != nullptr && body->activeInHierarchy()) body->transform().setLocalEulerAngles({0, angle_, 0});
    // The level starts at -1 so that the first reading draws the bars. Switching between planes of
    // equal level needs no redraw, since the figures depend on the level alone.
    if (h.PP_LV != mainLevel_) {
        mainLevel_ = h.PP_LV;
        showBars(mainLevel_, hangar::mainAttack, AT_BAR, AT_NEXT_BAR);
        showBars(mainLevel_, hangar::mainEnergy, HP_BAR, HP_NEXT_BAR);
    }
    if (h.MINI_PP_LV != wingLevel_) {
        wingLevel_ = h.MINI_PP_LV;
        showBars(wingLevel_, hangar::wingAttack, MINI_AT_BAR, MINI_AT_NEXT_BAR);
    }
}

void HANGAR_STAND::showBars(int level, float (*figure)(int), eng::Ref<eng::Transform>& bar,
                            eng::Ref<eng::Transform>& next) {
    const float full = figure(std::max(1, FULL_LEVEL));
    const float now = std::clamp(figure(level) / full, 0.0f, 1.0f);
    // With now 0.4, then 0.5 and BAR_LENGTH 3, the first bar is 1.2 long centred at 0.6, and the
    // next is 0.3 long centred at 1.35.
    const float then = std::clamp(figure(hangar::nextLevel(level)) / full, 0.0f, 1.0f);
    // A bar's object is a unit shape: its x scale is its length, centred on half of it.
    auto place = [this](eng::Transform& t, float from, float to) {
        const float length = std::max(0.0f, to - from) * BAR_LENGTH;
        eng::Vec3 s = t.localScale(), p = t.localPosition();
        // The x scale never reaches zero; a bar without length is hidden below instead, as the
        // next bar is when both shares are clamped to 1.
        s.x = std::max(length, 1e-4f);
        p.x = from * BAR_LENGTH + length / 2;
        t.setLocalScale(s);
        t.setLocalPosition(p);
        t.object().setActive(length > 0);
    };
    if (bar != nullptr) place(*bar, 0, now);
    if (next != nullptr) place(*next, now, then);
}
