/*
 * Moves player bullets and decides what each trigger contact does to them. A bullet flies along
 * its own forward axis, takes energy from an enemy it enters and is then hidden from its topmost
 * parent down, which frees its pool slot for another shot. The add-ons react to contacts on their
 * own and change only the heading, a second missile or another object's active state.
 */
#include "weapons/pp_missle.h"

#include "effects/fx_pool.h"
#include "enemies/ep_energy.h"
#include "weapons/attacker.h"

namespace {

bool isEdge(const eng::SceneObject& o) { return o.compareTag("EP_END") || o.compareTag("EP_START"); }

// Level heading at a yaw, keeping the bullet's current world roll.
void headAt(eng::Transform& t, float yaw) { t.setLocalEulerAngles({0, yaw, t.eulerAngles().z}); }

}  // namespace

// ================================================================ bullet

namespace combat {

void Bullet::onCreate() { hearFirst(*this); }

void Bullet::onStart() {
    // Detached so that hiding the bullet's hierarchy on a hit does not hide the effect with it.
    if (HIT) HIT->setParent(nullptr, true);
}

void Bullet::onFrame() { transform().translate({0, 0, SPEED * world().time().deltaTime}, eng::Space::Self); }

void Bullet::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE")) {
        if (EP_ENERGY* target = other.getComponent<EP_ENERGY>()) target->EP_ENEGY -= DAMAGE;
        effects::playEffect("HIT_SPARK", transform().position());
        if (HIT) {
            HIT->transform().setPosition(transform().position());
            HIT->setActive(true);
        }
        if (!DESTROY_NO) hideTopmost(object());
    } else if (isEdge(other) && !DESTROY_NO) {
        hideTopmost(object());
    }
}

}  // namespace combat

// ================================================================ PP_MISSLE_TURN

void PP_MISSLE_TURN::describe(eng::TypeBuilder<PP_MISSLE_TURN>& t) {
    t.field("RIGHT_TURN_ON", &PP_MISSLE_TURN::RIGHT_TURN_ON);
}

void PP_MISSLE_TURN::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("ENEMY_PLANE")) return;
    // Sets the yaw and does not add to it, so the hits give 315, 45, 315 whatever the heading was
    // before.
    headAt(transform(), RIGHT_TURN_ON ? 45.f : -45.f);
    RIGHT_TURN_ON = !RIGHT_TURN_ON;
}

// ================================================================ PP_MISSLE_04

void PP_MISSLE_04::describe(eng::TypeBuilder<PP_MISSLE_04>& t) {
    t.field("RIGHT_TURN_ON", &PP_MISSLE_04::RIGHT_TURN_ON).field("PM", &PP_MISSLE_04::PM);
}

void PP_MISSLE_04::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("EP_END")) return;
    // q and -q are one rotation (a yaw of 315 or a roll past 180 can come with w < 0):
    // read the side from the form with w >= 0.
    const eng::Quat q = transform().localRotation();
    // A yaw of 315 can arrive as w = -0.92, y = 0.38; flipping the sign gives y = -0.38, which is
    // left, so the bullet goes to +45. A yaw of 0 counts as not right and also goes to +45.
    const bool turnedRight = (q.w < 0 ? -q.y : q.y) > 0;
    headAt(transform(), turnedRight ? -45.f : 45.f);
    RIGHT_TURN_ON = turnedRight;
}

// ================================================================ PP_MISSLE_008

void PP_MISSLE_008::describe(eng::TypeBuilder<PP_MISSLE_008>& t) {
    t.field("SECOND_MISSLE", &PP_MISSLE_008::SECOND_MISSLE);
}

void PP_MISSLE_008::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE")) {
        if (!SECOND_MISSLE) return;
        SECOND_MISSLE->setActive(true);
        // Once detached, the missile is no longer switched off along with this bullet. There is
        // only one, so a later hit brings the same object to the new place.
        SECOND_MISSLE->setParent(nullptr, true);
        SECOND_MISSLE->transform().setPosition(transform().position());
    } else if (isEdge(other)) {
        // This add-on hides the bullet at the edges without asking for DESTROY_NO.
        combat::hideTopmost(object());
    }
}

// ================================================================ PP_MISSLE_DELET

void PP_MISSLE_DELET::onTriggerEnter(eng::SceneObject& other) {
    // Switches off the touching object alone, not the top of its hierarchy.
    if (other.compareTag("PP_MISSLE")) other.setActive(false);
}
