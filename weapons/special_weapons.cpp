/*
 * Holds small, mostly independent weapon behaviours driven by engine callbacks. The homing missile
 * keeps the lock that the aiming component reads through its GUIDE link, while the two hiding
 * components switch objects by timed sequence or delayed call. The last two components change
 * bullet or launcher damage, each behind a flag, because several callbacks lead to the same
 * multiplication and a second pass would compound it.
 */
#include "weapons/special_weapons.h"

#include <algorithm>
#include <utility>

#include "data/data_manager.h"
#include "enemies/trackers.h"

// ================================================================ GUIDED_MISSLE_0

void GUIDED_MISSLE_0::describe(eng::TypeBuilder<GUIDED_MISSLE_0>& t) {
    t.field("target", &GUIDED_MISSLE_0::target)
        .field("enemyMoveSpeed", &GUIDED_MISSLE_0::enemyMoveSpeed)
        .field("ON", &GUIDED_MISSLE_0::ON);
}

// A missile fired again from its pool searches afresh.
void GUIDED_MISSLE_0::onActivate() { target = nullptr; }

void GUIDED_MISSLE_0::onTriggerEnter(eng::SceneObject& other) {
    // The first lock holds: later enemies are ignored until target is empty again.
    if (target || !other.compareTag("ENEMY_PLANE")) return;
    target = other.transform();
    ON = true;
}

void GUIDED_MISSLE_0::onFrame() {
    const float dt = world().time().deltaTime;
    // Turning comes before the move, so this frame's flight already follows the new heading; with
    // no target the missile flies straight on.
    if (target) tracking::smoothTurn(transform(), target->position(), dt * kTurn);
    transform().translate({0, 0, enemyMoveSpeed * dt}, eng::Space::Self);
}

// ================================================================ LOOKAT

void LOOKAT::describe(eng::TypeBuilder<LOOKAT>& t) { t.field("GUIDE", &LOOKAT::GUIDE).field("target", &LOOKAT::target); }

void LOOKAT::onFrame() {
    // Reads the lock anew each frame; once it is cleared, the object keeps its last rotation.
    if (GUIDE && GUIDE->target) transform().lookAt(GUIDE->target->position(), eng::kUp);
}

// ================================================================ PP_05_HIDE

void PP_05_HIDE::describe(eng::TypeBuilder<PP_05_HIDE>& t) {
    t.field("DESTROY_COUNT", &PP_05_HIDE::DESTROY_COUNT)
        .field("DESTROY_COUNT2", &PP_05_HIDE::DESTROY_COUNT2)
        .field("WP1", &PP_05_HIDE::WP1)
        .field("WP2", &PP_05_HIDE::WP2)
        .field("WP3", &PP_05_HIDE::WP3);
    t.sequence("Paten1", &PP_05_HIDE::Paten1);
}

void PP_05_HIDE::onStart() { startSequence("Paten1"); }

void PP_05_HIDE::show(bool on) {
    for (const auto* wp : {&WP1, &WP2, &WP3})
        if (*wp) (*wp)->setActive(on);
}

eng::Sequence PP_05_HIDE::Paten1() {
    show(true);
    co_await eng::wait(DESTROY_COUNT);
    show(false);
    co_await eng::wait(DESTROY_COUNT2);
    // Starts the next cycle by its registered name, so the string must match the one in describe.
    startSequence("Paten1");
}

// ================================================================ HIDE

void HIDE::describe(eng::TypeBuilder<HIDE>& t) { t.call("Destroy1", &HIDE::Destroy1); }

void HIDE::onActivate() { invoke("Destroy1", kDelay); }

void HIDE::Destroy1() { object().setActive(false); }

// ================================================================ LINE_SCALE

void LINE_SCALE::describe(eng::TypeBuilder<LINE_SCALE>& t) {
    t.field("LINE", &LINE_SCALE::LINE)
        .field("MULTY", &LINE_SCALE::MULTY)
        .field("wp1", &LINE_SCALE::wp1)
        .field("wp2", &LINE_SCALE::wp2)
        .field("wp3", &LINE_SCALE::wp3)
        .field("SCALE_1", &LINE_SCALE::SCALE_1)
        .field("SCALE_1_1", &LINE_SCALE::SCALE_1_1)
        .field("SCALE_2", &LINE_SCALE::SCALE_2)
        .field("SCALE_2_1", &LINE_SCALE::SCALE_2_1);
}

void LINE_SCALE::onStart() {
    if (!LINE) return;
    if (eng::LineRenderer* line = LINE->getComponent<eng::LineRenderer>()) {
        std::vector<eng::CurveKey> keys{{SCALE_1, SCALE_1_1}, {SCALE_2, SCALE_2_1}};
        // The curve needs its keys in rising position: SCALE_1 = 1 and SCALE_2 = 0 swap places,
        // while equal positions keep the SCALE_1 key first.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        line->widthCurve = std::move(keys);
    }
}

void LINE_SCALE::multiplyOnce() {
    // Physics steps and frames both call this; without the flag, damage 20 with MULTY 1.5 would go
    // to 30, then 45.
    if (multiplied_) return;
    multiplied_ = true;
    for (const auto* wp : {&wp1, &wp2, &wp3})
        if (*wp) (*wp)->DAMAGE *= MULTY;
}

// ================================================================ PP99_MANAGER

void PP99_MANAGER::describe(eng::TypeBuilder<PP99_MANAGER>& t) { t.field("P_M_0", &PP99_MANAGER::P_M_0); }

void PP99_MANAGER::onCreate() {
    boosted_ = false;  // a copy of a live one boosts its own launcher
    // A component disabled at creation leaves the boost to onStart.
    if (enabled()) boostOnce();
}

void PP99_MANAGER::onStart() { boostOnce(); }

void PP99_MANAGER::boostOnce() {
    if (boosted_) return;
    // Set ahead of the checks below, so P_M_0 and DataManager::instance must be in place by the
    // first call; there is no second try.
    boosted_ = true;
    if (!P_M_0 || !DataManager::instance || DataManager::instance->nowPlayer.Stage_difficulty <= 0) return;
    PP_MISSLE_0& launcher = *P_M_0;
    launcher.missle_DAMAGE *= kHardFactor;
    if (!launcher.started()) return;
    // Too late for the launcher's own hand-out: triple what it already gave its bullets.
    auto boost = [](const eng::Ref<eng::SceneObject>& o) {
        if (o)
            if (PP_MISSLE* b = o->getComponentInChildren<PP_MISSLE>(true)) b->DAMAGE *= kHardFactor;
    };
    // The template and its pool copies hold separate DAMAGE values, so each is tripled.
    boost(launcher.missle);
    for (const auto& copy : launcher.pool()) boost(copy);
}
