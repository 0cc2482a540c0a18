/*
 * Drives two HUD gauges from the state of the scene. STAGE_PROGRESS fixes the start and end of the
 * flight along z once in onStart, then turns the rig's position into a fill and a marker offset on
 * each frame. BOSS_GAUGE looks for an active child of the holder, sums the energy of its whole
 * object tree at intervals, and shows that sum against the highest one seen.
 */
#include "stage/hud_gauges.h"

#include <algorithm>

#include "enemies/ep_energy.h"

// ================================================================ STAGE_PROGRESS

void STAGE_PROGRESS::describe(eng::TypeBuilder<STAGE_PROGRESS>& t) {
    t.field("BAR", &STAGE_PROGRESS::BAR).field("MARK", &STAGE_PROGRESS::MARK).field("END_NAME", &STAGE_PROGRESS::END_NAME);
}

// The negated test also catches an empty or reversed way, which counts as fully flown and avoids
// dividing by zero. From 10 to 110, z = 35 gives 25 / 100 = 0.25.
float STAGE_PROGRESS::share(float z, float from, float to) {
    if (!(to > from)) return 1;
    return std::clamp((z - from) / (to - from), 0.0f, 1.0f);
}

void STAGE_PROGRESS::onStart() {
    eng::SceneObject* rig = world().find("MAIN_CTRL");
    eng::SceneObject* end = world().find(END_NAME);
    if (MARK) markX_ = MARK->rect.x;
    if (!rig || !end) {
        // No way to measure: the line says nothing rather than something wrong.
        if (BAR) BAR->object().setActive(false);
        if (MARK) MARK->object().setActive(false);
        // rig_ stays unset here, and that is what makes onFrame do nothing.
        return;
    }
    rig_ = rig->transform();
    from_ = rig->transform().position().z;
    // The boss wakes when the rig's front volume reaches its spawner, that far short of it.
    const eng::SceneObject* front = world().find("EP_START");
    // With the rig at z 0, EP_START at 20 and the spawner at 500, the way ends at 480.
    const float lead = front ? front->transform().position().z - from_ : 0.0f;
    to_ = end->transform().position().z - lead;
}

void STAGE_PROGRESS::onFrame() {
    if (!rig_) return;
    const float s = share(rig_->position().z, from_, to_);
    if (BAR) BAR->fillAmount = s;
    if (MARK && BAR) MARK->rect.x = markX_ + s * BAR->rect.z;
}

// ================================================================ BOSS_GAUGE

void BOSS_GAUGE::describe(eng::TypeBuilder<BOSS_GAUGE>& t) {
    t.field("HOLDER_NAME", &BOSS_GAUGE::HOLDER_NAME).field("FRAME", &BOSS_GAUGE::FRAME).field("BAR", &BOSS_GAUGE::BAR);
}

namespace {
void addEnergy(const eng::SceneObject& o, float& sum) {
    // Clamped for each part, so one below zero does not eat into the energy of the others.
    if (const EP_ENERGY* e = o.getComponent<EP_ENERGY>()) sum += std::max(e->EP_ENEGY, 0.0f);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (const eng::SceneObject* c = o.child(i); c && !c->destroyed()) addEnergy(*c, sum);
}
}  // namespace

float BOSS_GAUGE::energyOf(const eng::SceneObject& boss) {
    float sum = 0;
    addEnergy(boss, sum);
    return sum;
}

void BOSS_GAUGE::onStart() {
    if (eng::SceneObject* h = world().find(HOLDER_NAME)) holder_ = h;
    show(false);
}

void BOSS_GAUGE::show(bool on) {
    if (FRAME && FRAME->activeSelf() != on) FRAME->setActive(on);
}

void BOSS_GAUGE::onFrame() {
    // Unscaled time keeps the count going at the same pace in slow motion.
    wait_ -= world().time().unscaledDeltaTime;
    if (wait_ > 0) return;
    wait_ = kPeriod;
    if (!boss_ && holder_)
        for (size_t i = 0; i < holder_->childCount(); ++i)
            if (eng::SceneObject* c = holder_->child(i); c && c->activeInHierarchy() && !c->destroyed()) {
                boss_ = c;
                // A new boss needs its own maximum; the previous one's would make its bar start
                // too low or too high.
                most_ = 0;
                break;
            }
    if (!boss_) return show(false);
    const float left = energyOf(*boss_);
    // Parts start with their energy scaled by the stage, so the whole is the most seen yet.
    most_ = std::max(most_, left);
    show(left > 0);
    if (BAR) BAR->fillAmount = most_ > 0 ? left / most_ : 0.0f;
}
