/*
 * Flies two gunships round a chain of markers while a relay of watches opens up their parts in
 * turn. Flight and fight meet at BODY_1: while it stands the ship follows a loop of five markers,
 * and after its fall a loop of three. The relay goes from the weapons to BODY_1, on to the
 * remaining weapons and then BODY_2, and ends by clearing the stage. What both ships do alike is
 * in templates that work on either class, so a change there affects both.
 */
#include "bosses/boss_02.h"

#include "bosses/gunship.h"

using namespace boss;

// A leg holds a marker, a speed, the marker's own flag and the flag of the next leg. The last leg
// names the first one's flag, which closes the loop: 05 leads back to 01, and 33 back to 11.
void GunshipPath::fly(eng::Transform& root, bool firstLoop, float dt) {
    if (firstLoop)
        chaseLegs(root,
                  {{target01, target01_SPEED, target01_ON, target02_ON}, {target02, target02_SPEED, target02_ON, target03_ON},
                   {target03, target03_SPEED, target03_ON, target04_ON}, {target04, target04_SPEED, target04_ON, target05_ON},
                   {target05, target05_SPEED, target05_ON, target01_ON}},
                  dt);
    else
        chaseLegs(root,
                  {{target11, target11_SPEED, target11_ON, target22_ON}, {target22, target22_SPEED, target22_ON, target33_ON},
                   {target33, target22_SPEED, target33_ON, target11_ON}},
                  dt);
}

// The pairs of own and next flag have to match those in fly. The two loops share one list here but
// no flag, so a touch in one never passes the turn to the other.
void GunshipPath::arrive(const eng::SceneObject& touched) {
    // Any marker touched passes its flag on, whichever is being chased.
    passLegs(touched, {{target01, 0, target01_ON, target02_ON}, {target02, 0, target02_ON, target03_ON},
                       {target03, 0, target03_ON, target04_ON}, {target04, 0, target04_ON, target05_ON},
                       {target05, 0, target05_ON, target01_ON}, {target11, 0, target11_ON, target22_ON},
                       {target22, 0, target22_ON, target33_ON}, {target33, 0, target33_ON, target11_ON}});
}

namespace {

// ---- what the full and the reduced gunship do alike

template <class B>
void opening(B& b) {
    // The order matters: keepRig finds the rig and notes its speed before holdRig holds it, and
    // wreckAndFlyOn later puts that speed back.
    keepRig(b.world(), b.MC, b.ORIGINAL_SPEED);
    holdRig(b.MC);
    b.PP_TARGET = findPlayer(b.world());
    b.startSequence("Paten1");
}

template <class B>
void physicsStep(B& b) {
    const float dt = b.world().time().deltaTime;
    // The choice of loop follows BODY_1 directly, on the first step after its fall. The flag that
    // opens the second loop is set separately, by secondLoop from Paten2.
    b.fly(b.transform(), !fallen(b.BODY_1), dt);
    if (b.BS == BOSS02_STATE1::DEAD) sink(b.OBJ_1, b.EP_SPEED, dt);
}

// Opens the second loop at its first marker, once only. Setting target11_ON again later, while 22
// is being chased for instance, would leave two legs flagged at the same time.
template <class B>
void secondLoop(B& b) {
    if (b.SMALL_DEAD_ON) return;
    b.SMALL_DEAD_ON = true;
    b.target11_ON = true;
}

// Shared last watch. BODY_2 has been shown by Paten3 before this starts, so its fall can be waited
// for, and the explosion appears before DEAD begins its 2 s wait.
template <class B>
eng::Sequence paten4(B& b) {
    stop(b, "Paten3");
    co_await watch(b, "Paten4", 1.0f, fallen(b.BODY_2));
    show(b.BOSS_BOM);
    stop(b, "Paten4");
    b.startSequence("DEAD");
}

template <class B>
eng::Sequence dead(B& b) {
    stop(b, "Paten4");
    co_await eng::wait(2.0f);
    clearStage(b.MISSION_CL);
}

template <class B>
eng::Sequence wreckAndFlyOn(B& b) {
    b.ON = true;
    co_await wreck(b, b.OBJ_1, b.PP_, b.BOM);
    // MC may be null if no rig was found. The speed is restored before destroy, because both MC
    // and ORIGINAL_SPEED belong to the boss being destroyed.
    if (b.MC) b.MC->Speed = b.ORIGINAL_SPEED;
    b.world().destroy(b.object());
}

// Changes no state; it only lasts 3 s.
eng::Sequence smallDead() { co_await eng::wait(3.0f); }

// Takes the address of eight members of B, so a gunship that uses it must declare them all, even
// those that only forward to a shared template.
template <class B>
void describeSequences(eng::TypeBuilder<B>& t) {
    t.sequence("Paten1", &B::Paten1)
        .sequence("Paten2", &B::Paten2)
        .sequence("Paten3", &B::Paten3)
        .sequence("Paten4", &B::Paten4)
        .sequence("DEAD", &B::DEAD)
        .sequence("SHOOT_Paten_1", &B::SHOOT_Paten_1)
        .sequence("DEAD_Paten_1", &B::DEAD_Paten_1)
        .sequence("SMALL_DEAD", &B::SMALL_DEAD);
}

}  // namespace

// ================================================================ BOSS_02

void BOSS_02::describe(eng::TypeBuilder<BOSS_02>& t) {
    GunshipBody::describe(t);
    t.field("WP_1", &BOSS_02::WP_1)
        .field("WP_2", &BOSS_02::WP_2)
        .field("WP_3", &BOSS_02::WP_3)
        .field("WP_4", &BOSS_02::WP_4)
        .field("WP_5", &BOSS_02::WP_5)
        .field("WP_6", &BOSS_02::WP_6)
        .field("WP_7", &BOSS_02::WP_7)
        .field("WP_8", &BOSS_02::WP_8)
        .field("BOM", &BOSS_02::BOM)
        .field("PP_", &BOSS_02::PP_)
        .field("WP_5_MISSLE", &BOSS_02::WP_5_MISSLE)
        .field("WP_6_MISSLE", &BOSS_02::WP_6_MISSLE)
        .field("WP_7_MISSLE", &BOSS_02::WP_7_MISSLE)
        .field("WP_8_MISSLE", &BOSS_02::WP_8_MISSLE);
    GunshipPath::describe(t);
    t.field("BOSS_BOM", &BOSS_02::BOSS_BOM).field("MISSION_CL", &BOSS_02::MISSION_CL);
    describeSequences(t);
}

void BOSS_02::onStart() { opening(*this); }
void BOSS_02::onStep() { physicsStep(*this); }
void BOSS_02::onTriggerEnter(eng::SceneObject& other) { arrive(other); }

eng::Sequence BOSS_02::Paten1() {
    // The first four weapons shield BODY_1: its collider is enabled only after they are down, and
    // the missiles join at the same moment.
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP_1, WP_2, WP_3, WP_4) && !fallen(BODY_1));
    enableCollider(BODY_1);
    show(WP_5_MISSLE, WP_6_MISSLE, WP_7_MISSLE, WP_8_MISSLE);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_02::Paten2() {
    stop(*this, "Paten1");
    // The four weapons must all still stand when BODY_1 is down; their colliders are enabled only
    // after that, just before the ship changes to its second loop.
    co_await watch(*this, "Paten2", 1.0f, fallen(BODY_1) && allStand(WP_5, WP_6, WP_7, WP_8));
    enableCollider(WP_5), enableCollider(WP_6), enableCollider(WP_7), enableCollider(WP_8);
    secondLoop(*this);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_02::Paten3() {
    stop(*this, "Paten2");
    // BODY_2 is tested before it is shown, so here it has to count as not fallen while still
    // hidden. Paten4 then waits for the opposite.
    co_await watch(*this, "Paten3", 1.0f, allFallen(WP_5, WP_6, WP_7, WP_8) && !fallen(BODY_2));
    show(BODY_2);
    handOver(*this, "Paten3", "Paten4");
}

eng::Sequence BOSS_02::Paten4() { co_await paten4(*this); }
eng::Sequence BOSS_02::DEAD() { co_await dead(*this); }

// WP_1 and WP_2 are out for 1 s and hidden for 4, a round of 5 s.
eng::Sequence BOSS_02::SHOOT_Paten_1() {
    co_await cycle(*this, "SHOOT_Paten_1",
                   Step{[&] { BSS = BOSS02_SHOOT_STATE1::SHOOT, show(WP_1, WP_2); }, 1},
                   Step{[&] { BSS = BOSS02_SHOOT_STATE1::SHOOT_WAIT, hide(WP_1, WP_2); }, 4});
}

eng::Sequence BOSS_02::DEAD_Paten_1() { co_await wreckAndFlyOn(*this); }
eng::Sequence BOSS_02::SMALL_DEAD() { co_await smallDead(); }

// ================================================================ BOSS_031

void BOSS_031::describe(eng::TypeBuilder<BOSS_031>& t) {
    GunshipBody::describe(t);
    t.field("WP_7", &BOSS_031::WP_7)
        .field("WP_8", &BOSS_031::WP_8)
        .field("BOM", &BOSS_031::BOM)
        .field("PP_", &BOSS_031::PP_)
        .field("WP_7_MISSLE", &BOSS_031::WP_7_MISSLE)
        .field("WP_8_MISSLE", &BOSS_031::WP_8_MISSLE);
    GunshipPath::describe(t);
    t.field("BOSS_BOM", &BOSS_031::BOSS_BOM).field("MISSION_CL", &BOSS_031::MISSION_CL);
    describeSequences(t);
}

void BOSS_031::onStart() { opening(*this); }
void BOSS_031::onStep() { physicsStep(*this); }
void BOSS_031::onTriggerEnter(eng::SceneObject& other) { arrive(other); }

eng::Sequence BOSS_031::Paten1() {
    // This ship has no outer weapons to clear first, so a standing BODY_1 is all the condition
    // asks before its collider is enabled.
    co_await watch(*this, "Paten1", 1.0f, !fallen(BODY_1));
    enableCollider(BODY_1);
    show(WP_7_MISSLE, WP_8_MISSLE);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_031::Paten2() {
    stop(*this, "Paten1");
    // Same gate as in BOSS_02, with two weapons in place of four.
    co_await watch(*this, "Paten2", 1.0f, fallen(BODY_1) && allStand(WP_7, WP_8));
    enableCollider(WP_7), enableCollider(WP_8);
    secondLoop(*this);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_031::Paten3() {
    stop(*this, "Paten2");
    co_await watch(*this, "Paten3", 1.0f, allFallen(WP_7, WP_8) && !fallen(BODY_2));
    show(BODY_2);
    handOver(*this, "Paten3", "Paten4");
}

eng::Sequence BOSS_031::Paten4() { co_await paten4(*this); }
eng::Sequence BOSS_031::DEAD() { co_await dead(*this); }

// Keeps the 1 s and 4 s rhythm of BOSS_02 but only changes BSS; no weapon is shown or hidden.
eng::Sequence BOSS_031::SHOOT_Paten_1() {
    co_await cycle(*this, "SHOOT_Paten_1", Step{[&] { BSS = BOSS02_SHOOT_STATE1::SHOOT; }, 1},
                   Step{[&] { BSS = BOSS02_SHOOT_STATE1::SHOOT_WAIT; }, 4});
}

eng::Sequence BOSS_031::DEAD_Paten_1() { co_await wreckAndFlyOn(*this); }
eng::Sequence BOSS_031::SMALL_DEAD() { co_await smallDead(); }
