/*
 * Moves the stage rig forward each frame and ties its sideways position to the plane, after
 * onCreate has reset the per-stage values in EP_LV_MANAGER. The two sequences are short timed
 * effects that go through stage::hitFlash and stage::shakeCamera, so the player's effect settings
 * apply to them.
 */
#include "stage/main_ctrl.h"

#include "data/ep_lv_manager.h"
#include "stage/hit_feedback.h"

void MAIN_CTRL::describe(eng::TypeBuilder<MAIN_CTRL>& t) {
    t.field("Speed", &MAIN_CTRL::Speed)
        .field("PLAYER", &MAIN_CTRL::PLAYER)
        .field("DAMAGE_IMG", &MAIN_CTRL::DAMAGE_IMG)
        .field("CM", &MAIN_CTRL::CM)
        .field("END_1", &MAIN_CTRL::END_1);
    t.sequence("DAMAGE_PATTEN", &MAIN_CTRL::DAMAGE_PATTEN).sequence("EP_DEAD_PATTEN", &MAIN_CTRL::EP_DEAD_PATTEN);
}

void MAIN_CTRL::onCreate() {
    // Each stage starts from difficulty values and a coin score of its own.
    EP_LV_MANAGER* manager = EP_LV_MANAGER::instance.get();
    if (!manager) return;
    manager->EP_LEVEL();
    manager->COIN_SCORE = 0;
}

void MAIN_CTRL::onStart() {
    if (EP_LV_MANAGER* manager = EP_LV_MANAGER::instance.get()) manager->FIRST_PLAY = false;
    if (eng::SceneObject* plane = world().find("PLAYER_PLANE")) PLAYER = plane->transform();
    if (END_1) END_1->setParent(nullptr, true);
}

void MAIN_CTRL::onFrame() {
    transform().translate(eng::Vec3(0, 0, Speed * world().time().deltaTime), eng::Space::Self);
    if (!PLAYER) return;
    eng::Vec3 p = transform().position();
    // x is replaced, not added to, so the rig cannot drift: a plane at x = 4 puts it at x = 1. The
    // position is read after the translate, which keeps this frame's forward step.
    p.x = 0.25f * PLAYER->position().x;
    transform().setPosition(p);
}

eng::Sequence MAIN_CTRL::DAMAGE_PATTEN() {
    stage::hitFlash(DAMAGE_IMG.get(), nullptr, true);
    co_await eng::wait(0.07f);
    stage::hitFlash(DAMAGE_IMG.get(), nullptr, false);
}

// Two dips of 0.2, each held for 0.02 s. A dip starts from the current position while settling
// goes to the fixed rest, so overlapping runs may dip deeper but still end at zero.
eng::Sequence MAIN_CTRL::EP_DEAD_PATTEN() {
    auto lower = [this] {
        if (CM) stage::shakeCamera(CM->transform(), CM->transform().localPosition() - eng::Vec3(0, 0.2f, 0));
    };
    auto settle = [this] {
        if (CM) stage::shakeCamera(CM->transform(), eng::Vec3(0, 0, 0));
    };
    lower();
    co_await eng::wait(0.02f);
    settle();
    co_await eng::wait(0.02f);
    lower();
    co_await eng::wait(0.02f);
    settle();
}
