/*
 * Applies pickups when the player touches them and moves drifting items. Both pickups change
 * PP_ENERGY directly, start a sequence on it and may spawn an effect at the plane; POW_ITEM also
 * raises the wing plane's level. ITEM_MOVE works apart from them, steering by the RIGHT flag that
 * contact with an EP_END object flips.
 */
#include "stage/items.h"

#include <algorithm>

#include "hangar/pp_select_mg.h"
#include "stage/pp_energy.h"

namespace {
void spawnOn(eng::World& world, const eng::Ref<eng::SceneObject>& fx, eng::SceneObject& plane) {
    if (fx) world.spawn(*fx, plane.transform().position(), plane.transform().rotation(), &plane);
}
}  // namespace

namespace stage {
float healedEnergy(float e, float f) {
    if (e >= f) return e;  // a plane above its full bar (diagnostic energy) keeps what it has
    // With f = 100, energy 50 becomes 80; 80 would reach 110 and ends at 99; 99.5 stays 99.5
    // because the final max undoes the cut to 99.
    float healed = e + LIFE_ITEM::kHeal * f;
    if (healed >= f) healed = f - 1;  // full energy is kept for a stage flown without a hit
    return std::max(e, healed);
}
}  // namespace stage

void POW_ITEM::describe(eng::TypeBuilder<POW_ITEM>& t) {
    t.field("POW_POINT", &POW_ITEM::POW_POINT)
        .field("FX", &POW_ITEM::FX)
        .field("Destroy_NO", &POW_ITEM::Destroy_NO)
        .field("Player_MINI", &POW_ITEM::Player_MINI);
}

void POW_ITEM::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    if (PP_ENERGY* plane = other.getComponent<PP_ENERGY>()) {
        plane->POW_LV += POW_POINT;
        plane->POW_LV_PLUS += POW_POINT;
        plane->startSequence("POW_LV_PATTEN1");
        // Tested after the points are added: going from 5 to 6 shows the effect, from 6 to 7 does
        // not, though the level still rises.
        if (plane->POW_LV <= kTopLevel) spawnOn(world(), FX, other);
    }
    Player_MINI = world().find(hangar::kWingCopy);
    if (Player_MINI)
        if (PP_ENERGY_MINI* wing = Player_MINI->getComponent<PP_ENERGY_MINI>()) {
            wing->POW_LV += POW_POINT;
            wing->POW_LV_PLUS += POW_POINT;
            wing->startSequence("POW_LV_PATTEN1");
        }
    if (!Destroy_NO) world().destroy(object());
}

void LIFE_ITEM::describe(eng::TypeBuilder<LIFE_ITEM>& t) { t.field("FX", &LIFE_ITEM::FX); }

void LIFE_ITEM::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    PP_ENERGY* plane = other.getComponent<PP_ENERGY>();
    // Without a PP_ENERGY the item is neither used nor destroyed, unlike the power item.
    if (!plane) return;
    plane->PP_ENEGY = stage::healedEnergy(plane->PP_ENEGY, plane->PP_FULL_ENEGY);
    plane->startSequence("Paten2");
    spawnOn(world(), FX, other);
    world().destroy(object());
}

void ITEM_MOVE::describe(eng::TypeBuilder<ITEM_MOVE>& t) {
    t.field("RIGHT", &ITEM_MOVE::RIGHT).field("SPEED", &ITEM_MOVE::SPEED);
}

// An item at exactly x = 0 drifts left.
void ITEM_MOVE::onStart() { RIGHT = transform().position().x < 0; }

void ITEM_MOVE::onStep() {
    const float side = RIGHT ? 1.0f : -1.0f;
    transform().translate(eng::Vec3(side * SPEED * world().time().deltaTime, 0, 0), eng::Space::Self);
}

void ITEM_MOVE::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_END")) RIGHT = !RIGHT;
}
