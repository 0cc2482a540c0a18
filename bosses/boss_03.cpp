/*
 * Moves the segments of the train bosses and blows the trains up at the end. Each BOSS_03 chases
 * one marker at a time in onStep, and onTriggerEnter picks the next marker when one is touched.
 * The two train bosses hold lists of these movers and watch their destructible parts in Paten1.
 * Their DEAD sequence first stops the watch and the movers, then plays a table of steps through
 * blowUp, and at last hides the boss and clears the stage. The movers' target01_SPEED is the
 * shared state: the course changes it, and stopTrain sets it to zero.
 */
#include "bosses/boss_03.h"

using namespace boss;

// ================================================================ BOSS_03

void BOSS_03::describe(eng::TypeBuilder<BOSS_03>& t) {
    t.field("MC", &BOSS_03::MC)
        .field("enemyMoveSpeed", &BOSS_03::enemyMoveSpeed)
        .field("target", &BOSS_03::target)
        .field("target01", &BOSS_03::target01)
        .field("target02", &BOSS_03::target02)
        .field("target03", &BOSS_03::target03)
        .field("target04", &BOSS_03::target04)
        .field("target05", &BOSS_03::target05)
        .field("target06", &BOSS_03::target06)
        .field("target07", &BOSS_03::target07)
        .field("target08", &BOSS_03::target08)
        .field("target09", &BOSS_03::target09)
        .field("target10", &BOSS_03::target10)
        .field("target11", &BOSS_03::target11)
        .field("target12", &BOSS_03::target12)
        .field("target13", &BOSS_03::target13)
        .field("target14", &BOSS_03::target14)
        .field("target15", &BOSS_03::target15)
        .field("target16", &BOSS_03::target16)
        .field("target17", &BOSS_03::target17)
        .field("target18", &BOSS_03::target18)
        .field("target19", &BOSS_03::target19)
        .field("target20", &BOSS_03::target20)
        .field("target21", &BOSS_03::target21)
        .field("target22", &BOSS_03::target22)
        .field("target23", &BOSS_03::target23)
        .field("target24", &BOSS_03::target24)
        .field("target25", &BOSS_03::target25)
        .field("target26", &BOSS_03::target26)
        .field("target27", &BOSS_03::target27)
        .field("target28", &BOSS_03::target28)
        .field("target01_SPEED", &BOSS_03::target01_SPEED)
        .field("target02_SPEED", &BOSS_03::target02_SPEED)
        .field("target03_SPEED", &BOSS_03::target03_SPEED)
        .field("target04_SPEED", &BOSS_03::target04_SPEED)
        .field("target05_SPEED", &BOSS_03::target05_SPEED)
        .field("target06_SPEED", &BOSS_03::target06_SPEED)
        .field("target07_SPEED", &BOSS_03::target07_SPEED)
        .field("target08_SPEED", &BOSS_03::target08_SPEED)
        .field("target09_SPEED", &BOSS_03::target09_SPEED)
        .field("LIFETIME", &BOSS_03::LIFETIME)
        .field("PATTEN_IDLE_TIME", &BOSS_03::PATTEN_IDLE_TIME)
        .field("LOOAT", &BOSS_03::LOOAT)
        .field("LOOAT_EP", &BOSS_03::LOOAT_EP)
        .field("LOOAT_EP_1", &BOSS_03::LOOAT_EP_1)
        .field("STOP_ON", &BOSS_03::STOP_ON)
        .field("RIGHT_ON", &BOSS_03::RIGHT_ON)
        .field("LEFT_ON", &BOSS_03::LEFT_ON)
        .field("target01_ON", &BOSS_03::target01_ON)
        .field("target02_ON", &BOSS_03::target02_ON)
        .field("target03_ON", &BOSS_03::target03_ON)
        .field("target04_ON", &BOSS_03::target04_ON)
        .field("target05_ON", &BOSS_03::target05_ON)
        .field("target06_ON", &BOSS_03::target06_ON)
        .field("target07_ON", &BOSS_03::target07_ON)
        .field("target08_ON", &BOSS_03::target08_ON)
        .field("target09_ON", &BOSS_03::target09_ON)
        .field("RIGHT", &BOSS_03::RIGHT)
        .field("LEFT", &BOSS_03::LEFT);
}

void BOSS_03::onStart() {
    MC = findRig(world());
    // A target set earlier is replaced here, so the course begins at target01.
    target = target01;
}

void BOSS_03::onStep() {
    const float dt = world().time().deltaTime;
    // This comes before the marker checks, so a segment with STOP_ON rides along with the rig even
    // when it has no course to fly.
    if (STOP_ON && MC) transform().translate(eng::Vec3(0, 0, 1) * MC->Speed * dt);
    if (!target08) return;  // a course without its eighth marker is not flown
    // target is empty when target01, or the slot after the last touched marker, is not set; the
    // segment then stops following the course.
    if (!target) return;
    chase(transform(), *target, target01_SPEED, dt);
    if (LOOAT_EP_1) lookAlong(*LOOAT_EP_1, transform().position(), *target, 7, dt);
    if (LOOAT && LOOAT_EP) lookAlong(*LOOAT_EP, transform().position(), *target, 7, dt);
}

// Touching a marker makes the one after it the target, whichever marker was being chased. The
// array and the list below must keep the same order, because k, the place in the list, is used as
// an index into the array.
void BOSS_03::onTriggerEnter(eng::SceneObject& other) {
    const eng::Ref<eng::Transform>* course[] = {
        &target01, &target02, &target03, &target04,
        &target05, &target06, &target07, &target08,
        &target09, &target10, &target11, &target12,
        &target13, &target14, &target15, &target16,
        &target17, &target18, &target19, &target20,
        &target21, &target22, &target23, &target24,
        &target25, &target26, &target27, &target28,
    };
    eachMarker(other,
               {target01, target02, target03, target04, target05, target06, target07,
                target08, target09, target10, target11, target12, target13, target14,
                target15, target16, target17, target18, target19, target20, target21,
                target22, target23, target24, target25, target26, target27, target28},
               [&](int k) {
                   // k counts from 0: touching target01 gives course[1], which is target02, and
                   // touching target28 gives course[28 % 28], which is target01 again.
                   target = *course[(k + 1) % 28];
                   // k 17 is target18 and k 27 is target28. A speed of 10 becomes 13 on the way to
                   // target19 and returns to 10 on the way back to target01, so the two amounts
                   // must stay equal or the speed would drift from lap to lap.
                   if (k == 17) target01_SPEED += 3;  // target19 ... target28 are flown faster
                   if (k == 27) target01_SPEED -= 3;
               });
}

// ================================================================ train finale

namespace boss {

// Zeroing target01_SPEED is enough, as it is the one speed onStep passes to chase. Empty entries
// are skipped. A mover with STOP_ON still rides with the rig, because that motion uses the rig's
// own speed.
void stopTrain(const std::vector<eng::Ref<BOSS_03>>& movers) {
    for (const eng::Ref<BOSS_03>& m : movers)
        if (m) m->target01_SPEED = 0;
}

// The coroutine keeps references to movers and coin, so both must outlive it; the callers pass
// their own fields and await it. The steps are taken by value, so the table lives as long as the
// coroutine. An empty table frees no coin.
eng::Sequence blowUp(const std::vector<eng::Ref<BOSS_03>>& movers, const Slot& coin, std::vector<Blast> steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        release(steps[i].explosion);
        // Indices outside the list are ignored, so with fewer movers than the table names the
        // remaining steps still run.
        for (int m : steps[i].movers)
            // A mover whose object is already gone is passed over.
            if (m >= 0 && m < static_cast<int>(movers.size()) && movers[m]) movers[m]->object().setActive(false);
        if (i + 1 == steps.size()) release(coin);
        co_await eng::wait(steps[i].wait);
    }
}

}  // namespace boss

// ================================================================ BOSS_03_01

void BOSS_03_01::describe(eng::TypeBuilder<BOSS_03_01>& t) {
    t.field("EP_BG_1", &BOSS_03_01::EP_BG_1)
        .field("EP_BG_2", &BOSS_03_01::EP_BG_2)
        .field("EP_BG_3", &BOSS_03_01::EP_BG_3)
        .field("EP_BG_4", &BOSS_03_01::EP_BG_4)
        .field("EP_BG_5", &BOSS_03_01::EP_BG_5)
        .field("EP_BG_6", &BOSS_03_01::EP_BG_6)
        .field("EP_BG_7", &BOSS_03_01::EP_BG_7)
        .field("EP_BG_8", &BOSS_03_01::EP_BG_8)
        .field("EP_BG_9", &BOSS_03_01::EP_BG_9)
        .field("EP_BG_10", &BOSS_03_01::EP_BG_10)
        .field("EP_BG_11", &BOSS_03_01::EP_BG_11)
        .field("EP_BG_12", &BOSS_03_01::EP_BG_12)
        .field("EP_BG_13", &BOSS_03_01::EP_BG_13)
        .field("EP_BG_14", &BOSS_03_01::EP_BG_14)
        .field("EP_BG_15", &BOSS_03_01::EP_BG_15)
        .field("EP_BG_16", &BOSS_03_01::EP_BG_16)
        .field("EP_BG_17", &BOSS_03_01::EP_BG_17)
        .field("EP_BG_18", &BOSS_03_01::EP_BG_18)
        .field("EP_BG_STOP", &BOSS_03_01::EP_BG_STOP)
        .field("BOM_1", &BOSS_03_01::BOM_1)
        .field("BOM_2", &BOSS_03_01::BOM_2)
        .field("BOM_3", &BOSS_03_01::BOM_3)
        .field("BOM_4", &BOSS_03_01::BOM_4)
        .field("BOM_5", &BOSS_03_01::BOM_5)
        .field("BOM_6", &BOSS_03_01::BOM_6)
        .field("BOM_7", &BOSS_03_01::BOM_7)
        .field("BOM_8", &BOSS_03_01::BOM_8)
        .field("BOM_9", &BOSS_03_01::BOM_9)
        .field("BOSS_COIN", &BOSS_03_01::BOSS_COIN)
        .field("MISSION_CL", &BOSS_03_01::MISSION_CL)
        .field("DOWN", &BOSS_03_01::DOWN)
        .field("animator", &BOSS_03_01::animator);
    t.sequence("Paten1", &BOSS_03_01::Paten1).sequence("DEAD", &BOSS_03_01::DEAD);
}

void BOSS_03_01::onStart() { startSequence("Paten1"); }

// Once DOWN is set the train sinks by 5 units a second while turning about y. Both are scaled by
// the frame time, so a frame of 0.02 s lowers it by 0.1.
void BOSS_03_01::onFrame() {
    if (!DOWN) return;
    const float dt = world().time().deltaTime;
    transform().translate(eng::Vec3(0, -1, 0) * 5.0f * dt);
    transform().rotate({0, 5 * dt, 0});
}

eng::Sequence BOSS_03_01::Paten1() {
    co_await watch(*this, "Paten1", 1.0f,
                   allFallen(EP_BG_1, EP_BG_2, EP_BG_3, EP_BG_4, EP_BG_5, EP_BG_6, EP_BG_7, EP_BG_8, EP_BG_9, EP_BG_10,
                             EP_BG_11, EP_BG_12, EP_BG_13, EP_BG_14, EP_BG_15, EP_BG_16, EP_BG_17, EP_BG_18));
    handOver(*this, "Paten1", "DEAD");
}

eng::Sequence BOSS_03_01::DEAD() {
    stop(*this, "Paten1");
    // Done before the first explosion, so the segments no longer advance along the course while
    // they are hidden pair by pair.
    stopTrain(EP_BG_STOP);
    // Nineteen movers, 18 down to 0, go in pairs, and the odd one, 0, joins the last pair. Eight
    // waits of 0.2 s and one of 3 s make 4.6 s before the boss is hidden.
    std::vector<Blast> table{
        {BOM_9, {18, 17}, 0.2f}, {BOM_8, {16, 15}, 0.2f}, {BOM_7, {14, 13}, 0.2f},
        {BOM_6, {12, 11}, 0.2f}, {BOM_5, {10, 9}, 0.2f},  {BOM_4, {8, 7}, 0.2f},
        {BOM_3, {6, 5}, 0.2f},   {BOM_2, {4, 3}, 0.2f},   {BOM_1, {2, 1, 0}, 3.0f},
    };
    co_await blowUp(EP_BG_STOP, BOSS_COIN, std::move(table));
    object().setActive(false);
    clearStage(MISSION_CL);
}

// ================================================================ BOSS_17

void BOSS_17::describe(eng::TypeBuilder<BOSS_17>& t) {
    t.field("EP_BG_0", &BOSS_17::EP_BG_0)
        .field("EP_BG_1", &BOSS_17::EP_BG_1)
        .field("EP_BG_2", &BOSS_17::EP_BG_2)
        .field("EP_BG_3", &BOSS_17::EP_BG_3)
        .field("EP_BG_4", &BOSS_17::EP_BG_4)
        .field("EP_BG_5", &BOSS_17::EP_BG_5)
        .field("EP_BG_6", &BOSS_17::EP_BG_6)
        .field("EP_BG_7", &BOSS_17::EP_BG_7)
        .field("EP_BG_8", &BOSS_17::EP_BG_8)
        .field("EP_BG_9", &BOSS_17::EP_BG_9)
        .field("EP_BG_10", &BOSS_17::EP_BG_10)
        .field("EP_BG_11", &BOSS_17::EP_BG_11)
        .field("EP_BG_12", &BOSS_17::EP_BG_12)
        .field("EP_BG_13", &BOSS_17::EP_BG_13)
        .field("EP_BG_14", &BOSS_17::EP_BG_14)
        .field("EP_BG_15", &BOSS_17::EP_BG_15)
        .field("EP_BG_16", &BOSS_17::EP_BG_16)
        .field("EP_BG_STOP", &BOSS_17::EP_BG_STOP)
        .field("BOM_1", &BOSS_17::BOM_1)
        .field("BOM_2", &BOSS_17::BOM_2)
        .field("BOM_3", &BOSS_17::BOM_3)
        .field("BOM_4", &BOSS_17::BOM_4)
        .field("BOM_5", &BOSS_17::BOM_5)
        .field("BOM_6", &BOSS_17::BOM_6)
        .field("BOM_7", &BOSS_17::BOM_7)
        .field("BOM_8", &BOSS_17::BOM_8)
        .field("BOSS_COIN", &BOSS_17::BOSS_COIN)
        .field("MISSION_CL", &BOSS_17::MISSION_CL);
    t.sequence("Paten1", &BOSS_17::Paten1).sequence("DEAD", &BOSS_17::DEAD);
}

void BOSS_17::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_17::Paten1() {
    // EP_BG_0 alone decides; EP_BG_1 to EP_BG_16 are not checked, so the finale can begin while
    // they still stand.
    co_await watch(*this, "Paten1", 1.0f, fallen(EP_BG_0));
    handOver(*this, "Paten1", "DEAD");
}

eng::Sequence BOSS_17::DEAD() {
    stop(*this, "Paten1");
    stopTrain(EP_BG_STOP);
    // Seventeen movers, 16 down to 0, with the explosions used from BOM_1 upward, the reverse of
    // BOSS_03_01. Seven waits of 0.2 s and one of 2 s make 3.4 s before the boss is hidden.
    std::vector<Blast> table{
        {BOM_1, {16, 15}, 0.2f}, {BOM_2, {14, 13}, 0.2f}, {BOM_3, {12, 11}, 0.2f}, {BOM_4, {10, 9}, 0.2f},
        {BOM_5, {8, 7}, 0.2f},   {BOM_6, {6, 5}, 0.2f},   {BOM_7, {4, 3}, 0.2f},   {BOM_8, {2, 1, 0}, 2.0f},
    };
    co_await blowUp(EP_BG_STOP, BOSS_COIN, std::move(table));
    object().setActive(false);
    clearStage(MISSION_CL);
}
