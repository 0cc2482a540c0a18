/*
 * Runs a fight that opens with three parts and ends on a count of deaths. Once the opening group
 * has fallen, two sequences run side by side: one looks for arms that may turn over, the other
 * waits for the count. They share state with code outside the sequences: the arm watch sets flags
 * that onStep() reads to turn the arms, and each BOSS_06_wp raises DEAD_NUMBER when it starts. The
 * finale stops both.
 */
#include "bosses/boss_06.h"

using namespace boss;

namespace {
constexpr float kArmTurn = 165;  // degrees per second: half a turn in about 1.1 s
}

void BOSS_06::describe(eng::TypeBuilder<BOSS_06>& t) {
    t.field("WP1", &BOSS_06::WP1)
        .field("WP2", &BOSS_06::WP2)
        .field("WP3", &BOSS_06::WP3)
        .field("WP4", &BOSS_06::WP4)
        .field("WP5", &BOSS_06::WP5)
        .field("WP6", &BOSS_06::WP6)
        .field("WP7", &BOSS_06::WP7)
        .field("WP8", &BOSS_06::WP8)
        .field("WP9", &BOSS_06::WP9)
        .field("WP10", &BOSS_06::WP10)
        .field("WP11", &BOSS_06::WP11)
        .field("WP12", &BOSS_06::WP12)
        .field("WP13", &BOSS_06::WP13)
        .field("WP14", &BOSS_06::WP14)
        .field("WP15", &BOSS_06::WP15)
        .field("WP16", &BOSS_06::WP16)
        .field("WP17", &BOSS_06::WP17)
        .field("WP18", &BOSS_06::WP18)
        .field("WP19", &BOSS_06::WP19)
        .field("WP20", &BOSS_06::WP20)
        .field("WP21", &BOSS_06::WP21)
        .field("WP22", &BOSS_06::WP22)
        .field("WP23", &BOSS_06::WP23)
        .field("WP24", &BOSS_06::WP24)
        .field("WP25", &BOSS_06::WP25)
        .field("WP26", &BOSS_06::WP26)
        .field("WP27", &BOSS_06::WP27)
        .field("WP28", &BOSS_06::WP28)
        .field("WP29", &BOSS_06::WP29)
        .field("WP30", &BOSS_06::WP30)
        .field("WP31", &BOSS_06::WP31)
        .field("WP32", &BOSS_06::WP32)
        .field("WP33", &BOSS_06::WP33)
        .field("WP34", &BOSS_06::WP34)
        .field("WP35", &BOSS_06::WP35)
        .field("WP36", &BOSS_06::WP36)
        .field("WP37", &BOSS_06::WP37)
        .field("WP38", &BOSS_06::WP38)
        .field("DEAD_NUMBER", &BOSS_06::DEAD_NUMBER)
        .field("FX", &BOSS_06::FX)
        .field("ALL0", &BOSS_06::ALL0)
        .field("ALL1", &BOSS_06::ALL1)
        .field("ALL2", &BOSS_06::ALL2)
        .field("ALL3", &BOSS_06::ALL3)
        .field("ALL_WP_1", &BOSS_06::ALL_WP_1)
        .field("ALL_WP_2", &BOSS_06::ALL_WP_2)
        .field("ALL_WP_3", &BOSS_06::ALL_WP_3)
        .field("SOLO_WP_1", &BOSS_06::SOLO_WP_1)
        .field("SOLO_WP_2", &BOSS_06::SOLO_WP_2)
        .field("SOLO_WP_3", &BOSS_06::SOLO_WP_3)
        .field("LEFT_ROTATE_ON", &BOSS_06::LEFT_ROTATE_ON)
        .field("CENTER_ROTATE_ON", &BOSS_06::CENTER_ROTATE_ON)
        .field("RIGHT_ROTATE_ON", &BOSS_06::RIGHT_ROTATE_ON)
        .field("MC", &BOSS_06::MC)
        .field("ORIGINAL_SPEED", &BOSS_06::ORIGINAL_SPEED)
        .field("BOM", &BOSS_06::BOM)
        .field("COIN", &BOSS_06::COIN)
        .field("BOSS_COIN", &BOSS_06::BOSS_COIN)
        .field("MISSION_CL", &BOSS_06::MISSION_CL);
    t.sequence("Paten0", &BOSS_06::Paten0)
        .sequence("Paten1", &BOSS_06::Paten1)
        .sequence("Paten2", &BOSS_06::Paten2)
        .sequence("Paten3", &BOSS_06::Paten3);
}

void BOSS_06::onStart() {
    keepRig(world(), MC, ORIGINAL_SPEED);
    startSequence("Paten0");
}

void BOSS_06::onStep() {
    // At a step of 0.02 s an arm turns by 165 * 0.02 = 3.3 degrees. The flags are never cleared
    // here, so the limit of 180 handed to turnUntil, not the flag, has to end the turn. An arm
    // whose slot is empty is passed over.
    const float dt = world().time().deltaTime;
    for (auto [on, arm] : {std::pair{LEFT_ROTATE_ON, &ALL1}, {CENTER_ROTATE_ON, &ALL2}, {RIGHT_ROTATE_ON, &ALL3}})
        if (on && *arm) turnUntil((*arm)->transform(), 2, 180, kArmTurn, dt);
}

eng::Sequence BOSS_06::Paten0() {
    co_await watch(*this, "Paten0", 2.0f, allFallen(WP1, WP2, WP3));
    show(FX);
    co_await eng::wait(0.7f);
    show(ALL0);
    // Both start only after the opening group is down. DEAD_NUMBER grows independently of them, so
    // deaths from the opening phase already count when Paten2 begins.
    startSequence("Paten1");
    startSequence("Paten2");
    stop(*this, "Paten0");
}

eng::Sequence BOSS_06::Paten1() {
    stop(*this, "Paten0");
    // An arm turns over once its first part has fallen, unless its weapon has fallen too.
    auto arm = [](const Slot& first, const Slot& weapon, bool& turning) {
        // Once the weapon has fallen this returns early, so the weapon is not shown again. The
        // flag keeps its value, and an arm already on its way finishes its turn.
        if (!fallen(first) || fallen(weapon)) return;
        turning = true;
        show(weapon);
    };
    // The arms are tested independently on each pass, so they can turn in whatever order their
    // first parts fall, or together.
    co_await cycle(*this, "Paten1", Step{[&] {
                                         arm(SOLO_WP_1, ALL_WP_1, LEFT_ROTATE_ON);
                                         arm(SOLO_WP_2, ALL_WP_2, CENTER_ROTATE_ON);
                                         arm(SOLO_WP_3, ALL_WP_3, RIGHT_ROTATE_ON);
                                     },
                                     1});
}

eng::Sequence BOSS_06::Paten2() {
    // Several deaths can be counted between two looks, for example from 46 to 49, so the test is
    // for at least kDeaths and not for equality.
    co_await watch(*this, "Paten2", 2.0f, DEAD_NUMBER >= kDeaths);
    show(BOM);
    co_await eng::wait(1.0f);
    show(COIN);
    stop(*this, "Paten2");
    startSequence("Paten3");
}

eng::Sequence BOSS_06::Paten3() {
    // The arm watch has no end condition of its own, so the finale has to stop it.
    stop(*this, "Paten1");
    stop(*this, "Paten2");
    show(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}

void BOSS_06_wp::describe(eng::TypeBuilder<BOSS_06_wp>& t) { t.field("BOSS06", &BOSS_06_wp::BOSS06); }

void BOSS_06_wp::onStart() {
    // The start of this object is what counts as a death, so the component belongs on something
    // that starts when a part dies. Without a boss reference nothing is counted.
    if (BOSS06) BOSS06->DEAD_NUMBER += 1;
}
