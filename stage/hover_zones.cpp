/*
 * Fills a progress value while the player is inside a trigger and acts when it reaches 100. The
 * enter and exit callbacks flip ON, and exit also empties the progress, so the stay must be
 * unbroken; onFrame does the filling and the payoff. PP_GET then starts a hangar sequence and
 * destroys its own object, while NPC_COIN sets GUIDE_ON, which outlasts the stay and keeps the
 * escort moving.
 */
#include "stage/hover_zones.h"

#include <algorithm>
#include <string>

#include "stage/chase.h"

void PP_GET::describe(eng::TypeBuilder<PP_GET>& t) {
    t.field("ProgressIndicator", &PP_GET::ProgressIndicator)
        .field("LoadingBar", &PP_GET::LoadingBar)
        .field("currentValue", &PP_GET::currentValue)
        .field("speed", &PP_GET::speed)
        .field("ON", &PP_GET::ON)
        .field("PSM", &PP_GET::PSM)
        .field("PP_07", &PP_GET::PP_07)
        .field("PP_11", &PP_GET::PP_11);
}

void PP_GET::onStart() {
    if (eng::SceneObject* spawner = world().find("PP_SELECT_MG"))
        if (PP_SELECT_MG* mg = spawner->getComponent<PP_SELECT_MG>()) PSM = mg;
}

void PP_GET::onFrame() {
    // At a speed of 25 the bar needs four unbroken seconds; the last step may pass 100, so the
    // test for a full bar below uses >= rather than equality.
    if (currentValue < kFull && ON) {
        currentValue += speed * world().time().deltaTime;
        if (ProgressIndicator) ProgressIndicator->text = std::to_string(eng::saturatingCast<int>(currentValue)) + "%";
    } else if (ProgressIndicator) {
        ProgressIndicator->text = "Done";
    }
    if (LoadingBar) LoadingBar->fillAmount = currentValue / kFull;
    if (currentValue >= kFull && ON) {
        // Started on PSM, not on this component, whose object is destroyed just below.
        if (PSM && PP_07) PSM->startSequence("PP_CHANGE_7");
        if (PSM && PP_11) PSM->startSequence("PP_CHANGE_11");
        currentValue = 0;
        world().destroy(object());
    }
}

void PP_GET::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player")) ON = true;
}

void PP_GET::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    ON = false;
    currentValue = 0;
    if (LoadingBar) LoadingBar->fillAmount = 0;
}

void NPC_COIN::describe(eng::TypeBuilder<NPC_COIN>& t) {
    t.field("LoadingBar", &NPC_COIN::LoadingBar)
        .field("currentValue", &NPC_COIN::currentValue)
        .field("LoadingBar_speed", &NPC_COIN::LoadingBar_speed)
        .field("ON", &NPC_COIN::ON)
        .field("GUIDE_ON", &NPC_COIN::GUIDE_ON)
        .field("BAR", &NPC_COIN::BAR)
        .field("GREEN", &NPC_COIN::GREEN)
        .field("WATHER", &NPC_COIN::WATHER)
        .field("target", &NPC_COIN::target)
        .field("speed", &NPC_COIN::speed)
        .field("EP_speed", &NPC_COIN::EP_speed);
}

void NPC_COIN::onFrame() {
    const float dt = world().time().deltaTime;
    if (currentValue < kFull && ON) currentValue += LoadingBar_speed * dt;
    if (LoadingBar) LoadingBar->fillAmount = currentValue / kFull;
    if (currentValue >= kFull && ON) {
        if (BAR) BAR->setActive(false);
        GUIDE_ON = true;
        if (GREEN) GREEN->setActive(true);
        if (WATHER) WATHER->setActive(false);
    }
    // Until the escort wakes, nothing below runs, so both rates still hold their starting values
    // at the first move.
    if (!GUIDE_ON) return;
    if (target) stage::turnToward(transform(), target->position() - transform().position(), dt * speed);
    transform().translate(eng::Vec3(0, 0, EP_speed * dt), eng::Space::Self);
    // Rates already at or above the cap (set so by the scene) are left as they are.
    if (speed < kRateCap) speed = std::min(speed * kAcceleration, kRateCap);
    // From 5, a rate reaches the cap after about 533 frames awake; it grows after the move, so the
    // first frame still flies at 5.
    if (EP_speed < kRateCap) EP_speed = std::min(EP_speed * kAcceleration, kRateCap);
}

void NPC_COIN::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    ON = true;
    target = other.transform();
}

void NPC_COIN::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    // GUIDE_ON and target are left alone, so an awake escort keeps following after the plane
    // leaves.
    ON = false;
    currentValue = 0;
    if (LoadingBar) LoadingBar->fillAmount = 0;
}
