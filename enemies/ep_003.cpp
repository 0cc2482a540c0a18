/*
 * Flies a follower along five waypoints, with a carrier that moves at the rig's speed and a helper
 * that stops an animator at the last waypoint. The follower's state is its five leg flags: onStart
 * raises the first, onStep flies each raised leg, and touching a waypoint lowers its flag and
 * raises the next. Touching the fifth destroys it, after which onStep returns at once.
 */
#include "enemies/ep_003.h"

#include "stage/chase.h"

void EP_003::describe(eng::TypeBuilder<EP_003>& t) {
    t.field("MC", &EP_003::MC)
        .field("enemyMoveSpeed", &EP_003::enemyMoveSpeed)
        .field("target_ALL", &EP_003::target_ALL)
        .field("target01", &EP_003::target01)
        .field("target02", &EP_003::target02)
        .field("target03", &EP_003::target03)
        .field("target04", &EP_003::target04)
        .field("target05", &EP_003::target05)
        .field("target01_SPEED", &EP_003::target01_SPEED)
        .field("target02_SPEED", &EP_003::target02_SPEED)
        .field("target03_SPEED", &EP_003::target03_SPEED)
        .field("target04_SPEED", &EP_003::target04_SPEED)
        .field("target05_SPEED", &EP_003::target05_SPEED)
        .field("LIFETIME", &EP_003::LIFETIME)
        .field("LOOAT", &EP_003::LOOAT)
        .field("LOOAT_EP", &EP_003::LOOAT_EP)
        .field("target01_ON", &EP_003::target01_ON)
        .field("target02_ON", &EP_003::target02_ON)
        .field("target03_ON", &EP_003::target03_ON)
        .field("target04_ON", &EP_003::target04_ON)
        .field("target05_ON", &EP_003::target05_ON);
    t.hears({"Untagged"});  // its waypoints, which are plain markers (the stage test checks every one)
}

// The entries point at the members themselves, so writing through a Leg changes the follower.
// Index 0 is target01, and the order here is the order of flight.
std::array<EP_003::Leg, EP_003::kLegs> EP_003::legs() {
    return {{{&target01, &target01_SPEED, &target01_ON},
             {&target02, &target02_SPEED, &target02_ON},
             {&target03, &target03_SPEED, &target03_ON},
             {&target04, &target04_SPEED, &target04_ON},
             {&target05, &target05_SPEED, &target05_ON}}};
}

void EP_003::onStart() { target01_ON = true; }

void EP_003::onStep() {
    // The last waypoint is destroyed on arrival, which ends the flight for good.
    if (!target05) return;
    const float dt = world().time().deltaTime;
    const auto all = legs();
    for (int i = 0; i < kLegs; ++i)
        if (*all[i].on) flyLeg(i, all[i], dt);
}

void EP_003::flyLeg(int index, const Leg& leg, float dt) {
    // A leg without its waypoint moves nothing, and its flag stays up because only a contact
    // lowers it.
    if (!*leg.waypoint) return;
    const eng::Vec3 d = stage::chaseStep(transform(), (*leg.waypoint)->position(), *leg.speed, dt);
    // With a 0.02 s step the turn factor is 1.1 on the first leg and 0.14 on later ones.
    if (LOOAT && LOOAT_EP) stage::turnToward(*LOOAT_EP, d, dt * (index == 0 ? kFirstTurn : kLaterTurn));
}

void EP_003::onTriggerEnter(eng::SceneObject& other) {
    const auto all = legs();
    for (int i = 0; i < kLegs; ++i) {
        // Compares identity, not tag or name, and does not ask which leg is active, so the path
        // must keep later waypoints out of reach until their turn.
        if (*all[i].waypoint != &other.transform()) continue;
        *all[i].on = false;
        // Touching target02 (i = 1) raises target03_ON; i = 4 has no next leg and ends the flight.
        if (i + 1 < kLegs) *all[i + 1].on = true;
        else world().destroy(other);
    }
}

void EP_003_ASS::describe(eng::TypeBuilder<EP_003_ASS>& t) {
    t.field("MC", &EP_003_ASS::MC).field("STOP_ON", &EP_003_ASS::STOP_ON).field("target_ALL", &EP_003_ASS::target_ALL);
}

void EP_003_ASS::onStart() {
    // MC is replaced only when a rig is found, so a reference set beforehand is otherwise kept.
    if (eng::SceneObject* rig = world().find("MAIN_CTRL"))
        if (MAIN_CTRL* mc = rig->getComponent<MAIN_CTRL>()) MC = mc;
}

void EP_003_ASS::onFrame() {
    // The speed is read afresh each frame, so the carrier also stands still while the rig's Speed
    // is 0.
    if (STOP_ON && MC) transform().translate(eng::Vec3(0, 0, MC->Speed * world().time().deltaTime), eng::Space::Self);
}

void EP02_asiist::describe(eng::TypeBuilder<EP02_asiist>& t) {
    t.field("target05", &EP02_asiist::target05).field("ANI", &EP02_asiist::ANI);
}

void EP02_asiist::onTriggerEnter(eng::SceneObject& other) {
    if (target05 == &other.transform() && ANI) ANI->setEnabled(false);
}
