/*
 * Small trigger and start-up behaviours for stage scenery. Two classes decide once, on start,
 * whether their object stays active; the other two react to tagged objects entering and leaving
 * their trigger, undoing on exit what they did on entry, except that a missile is destroyed for
 * good.
 */
#include "enemies/stage_props.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/ep_lv_manager.h"

// ================================================================ RANDOM

void RANDOM::onStart() {
    if (world().random().range(0, 5) != 0) object().setActive(false);
}

// ================================================================ SHADOW

void SHADOW::onStart() {
    static constexpr std::array<std::string_view, 10> kHidden = {"3", "8", "13", "23", "25", "30", "32", "33", "34", "41"};
    if (!EP_LV_MANAGER::instance) return;
    const std::string& stage = EP_LV_MANAGER::instance->NOW_Stage_Scene;
    // The stage name must match a whole entry, so "3" is hidden but "31" is not. Without a manager
    // the object stays visible.
    if (std::find(kHidden.begin(), kHidden.end(), stage) != kHidden.end()) object().setActive(false);
}

// ================================================================ CITY_NPC

void CITY_NPC::describe(eng::TypeBuilder<CITY_NPC>& t) { t.field("pannel", &CITY_NPC::pannel); }

void CITY_NPC::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player") && pannel) pannel->setActive(true);
}

void CITY_NPC::onTriggerExit(eng::SceneObject& other) {
    if (other.compareTag("Player") && pannel) pannel->setActive(false);
}

// ================================================================ STAGE_9

void STAGE_9::describe(eng::TypeBuilder<STAGE_9>& t) { t.field("Distance", &STAGE_9::Distance); }

void STAGE_9::raise(eng::SceneObject& o, float dy) {
    eng::Transform& t = o.transform();
    t.setLocalPosition(t.localPosition() + eng::Vec3{0, dy, 0});
}

void STAGE_9::onTriggerEnter(eng::SceneObject& other) {
    // The shift is relative, so the enemy's own movement inside survives: local y 5 becomes -6
    // with a distance of 11, and exit adds the 11 back. Distance must not change in between.
    if (other.compareTag("ENEMY_PLANE")) raise(other, -static_cast<float>(Distance));
    else if (other.compareTag("EP_MISSLE")) world().destroy(other);
}

void STAGE_9::onTriggerExit(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE")) raise(other, static_cast<float>(Distance));
}
