/*
 * Runs two head bosses whose attacks are animator triggers played on timers, while a separate
 * watch waits for the head to fall and leads to the finale. In both, a timed opening gives way to
 * a repeating attack cycle, and the watch runs beside them from the start. SECOND adds one more
 * attack to either cycle.
 */
#include "bosses/boss_005.h"

using namespace boss;

// ================================================================ BOSS_005

void BOSS_005::describe(eng::TypeBuilder<BOSS_005>& t) {
    t.field("MC", &BOSS_005::MC)
        .field("ORIGINAL_SPEED", &BOSS_005::ORIGINAL_SPEED)
        .field("MISSION_CL", &BOSS_005::MISSION_CL)
        .field("HEAD", &BOSS_005::HEAD)
        .field("BOM1", &BOSS_005::BOM1)
        .field("BOM2", &BOSS_005::BOM2)
        .field("BOM3", &BOSS_005::BOM3)
        .field("SECOND", &BOSS_005::SECOND);
    t.sequence("Paten1", &BOSS_005::Paten1)
        .sequence("Paten1_1", &BOSS_005::Paten1_1)
        .sequence("Paten2", &BOSS_005::Paten2)
        .sequence("BATTLE_END", &BOSS_005::BATTLE_END);
}

void BOSS_005::onCreate() { animator = object().getComponent<eng::Animator>(); }

// Every activation opens the fight afresh; deactivation stopped the old run.
void BOSS_005::onActivate() {
    keepRig(world(), MC, ORIGINAL_SPEED);
    startSequence("Paten1");
    startSequence("Paten2");
}

eng::Sequence BOSS_005::Paten1() {
    trigger(animator, "IDLE");
    co_await eng::wait(17.0f);
    stop(*this, "Paten1");
    startSequence("Paten1_1");
}

eng::Sequence BOSS_005::Paten1_1() {
    stop(*this, "Paten1");
    std::vector<Step> steps;  // SECOND is read at the start of every cycle
    // ALL_ATT leads the round when SECOND is set, which makes it 5 + 5 + 5 = 15 s long instead of
    // 10. The lambdas reach animator through this and use no locals, so the vector can be moved
    // into cycle.
    if (SECOND) steps.push_back({[&] { trigger(animator, "ALL_ATT"); }, 5});
    steps.push_back({[&] { trigger(animator, "R_TT"); }, 5});
    steps.push_back({[&] { trigger(animator, "L_TT"); }, 5});
    co_await cycle(*this, "Paten1_1", std::move(steps));
}

eng::Sequence BOSS_005::Paten2() {
    co_await watch(*this, "Paten2", 0.5f, fallen(HEAD));
    // A head that falls at 10 s, say, is still inside the 17 s opening; without this stop Paten1
    // would go on to start the attack cycle after DEAD.
    stop(*this, "Paten1");  // the attack cycle, if it has begun, plays on
    trigger(animator, "DEAD");
    handOver(*this, "Paten2", "BATTLE_END");
}

eng::Sequence BOSS_005::BATTLE_END() {
    stop(*this, "Paten2");
    co_await eng::wait(0.3f);
    // explode is awaited, so BOM3 appears only when that call has finished, and the stage clears
    // half a second after it.
    co_await explode(0.3f, BOM1, BOM2);
    show(BOM3);
    co_await eng::wait(0.5f);
    clearStage(MISSION_CL);
}

// ================================================================ BOSS_009

void BOSS_009::describe(eng::TypeBuilder<BOSS_009>& t) {
    t.field("MC", &BOSS_009::MC)
        .field("ORIGINAL_SPEED", &BOSS_009::ORIGINAL_SPEED)
        .field("HEAD", &BOSS_009::HEAD)
        .field("BOM1", &BOSS_009::BOM1)
        .field("BOM2", &BOSS_009::BOM2)
        .field("BOM3", &BOSS_009::BOM3)
        .field("SQ_QUEEN", &BOSS_009::SQ_QUEEN)
        .field("MISSION_CL", &BOSS_009::MISSION_CL)
        .field("SECOND", &BOSS_009::SECOND)
        .field("SECOND_WP", &BOSS_009::SECOND_WP);
    t.sequence("Paten0", &BOSS_009::Paten0)
        .sequence("Paten1", &BOSS_009::Paten1)
        .sequence("Paten2", &BOSS_009::Paten2)
        .sequence("Paten3", &BOSS_009::Paten3);
}

void BOSS_009::onCreate() { animator = object().getComponent<eng::Animator>(); }

void BOSS_009::onStart() {
    if (SECOND) show(SECOND_WP);
    // Paten2 watches from the first moment although Paten0 shows HEAD only at 12 s, so the watch
    // relies on a hidden head not counting as fallen.
    startSequence("Paten0");
    startSequence("Paten2");
}

eng::Sequence BOSS_009::Paten0() {
    trigger(animator, "BOSS_009_IDLE");
    co_await eng::wait(12.0f);
    show(HEAD);
    startSequence("Paten1");
}

eng::Sequence BOSS_009::Paten1() {
    std::vector<Step> steps;
    // A round lasts 1 + 6 + 1 + 6 = 14 s, or 20 s with SECOND, whose 6 s attack comes straight
    // after the idle.
    steps.push_back({[&] { trigger(animator, "BOSS_009_IDLE"); }, 1});
    if (SECOND) steps.push_back({[&] { trigger(animator, "BOSS_009_ALL"); }, 6});
    steps.push_back({[&] { trigger(animator, "BOSS_009_ATT1"); }, 6});
    steps.push_back({[&] { trigger(animator, "BOSS_009_ATT2"); }, 1});
    steps.push_back({[&] { trigger(animator, "BOSS_009_ATT1_R"); }, 6});
    co_await cycle(*this, "Paten1", std::move(steps));
}

eng::Sequence BOSS_009::Paten2() {
    co_await watch(*this, "Paten2", 1.0f, fallen(HEAD));
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_009::Paten3() {
    // The attack cycle has to end before BOSS_009_DEAD is triggered, or its next step would start
    // an attack over the death animation.
    stop(*this, "Paten1");
    stop(*this, "Paten2");
    trigger(animator, "BOSS_009_DEAD");
    co_await explode(0.3f, BOM1, BOM2, BOM3);
    if (!SECOND) trigger(SQ_QUEEN, "RUN");
    co_await eng::wait(3.0f);
    clearStage(MISSION_CL);
}
