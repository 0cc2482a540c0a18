/*
 * Splits a gunship's behaviour between timers and the step: sequences set the movement state ES
 * and switch weapons, and onStep turns ES into motion. The entrance starts the sway and one fire
 * cycle. onStep also checks the four parts, and when all have fallen it stops the cycles and
 * starts the finale, which ends by destroying the boss's own object.
 */
#include "bosses/boss_01.h"

#include "bosses/gunship.h"

using namespace boss;

void BOSS01::describe(eng::TypeBuilder<BOSS01>& t) {
    t.field("MC", &BOSS01::MC)
        .field("ORIGINAL_SPEED", &BOSS01::ORIGINAL_SPEED)
        .field("OBJ_1", &BOSS01::OBJ_1)
        .field("OBJ_2", &BOSS01::OBJ_2)
        .field("OBJ_3", &BOSS01::OBJ_3)
        .field("OBJ_4", &BOSS01::OBJ_4)
        .field("OBJ_5", &BOSS01::OBJ_5)
        .field("OBJ_6", &BOSS01::OBJ_6)
        .field("HIDDEN_OBJ_1", &BOSS01::HIDDEN_OBJ_1)
        .field("ON", &BOSS01::ON)
        .field("READY_ON", &BOSS01::READY_ON)
        .field("EP_SPEED", &BOSS01::EP_SPEED)
        .field("rotationSpeed", &BOSS01::rotationSpeed)
        .field("ES", &BOSS01::ES)
        .field("SS", &BOSS01::SS)
        .field("PP_TARGET", &BOSS01::PP_TARGET)
        .field("WP_1", &BOSS01::WP_1)
        .field("WP_2", &BOSS01::WP_2)
        .field("WP_3", &BOSS01::WP_3)
        .field("WP_4", &BOSS01::WP_4)
        .field("WP_5", &BOSS01::WP_5)
        .field("WP_6", &BOSS01::WP_6)
        .field("BOM", &BOSS01::BOM)
        .field("PP_", &BOSS01::PP_)
        .field("BOSS_COIN", &BOSS01::BOSS_COIN)
        .field("MISSION_CL", &BOSS01::MISSION_CL);
    t.sequence("READY_PATEN1", &BOSS01::READY_PATEN1)
        .sequence("Paten1", &BOSS01::Paten1)
        .sequence("SHOOT_Paten_1", &BOSS01::SHOOT_Paten_1)
        .sequence("SHOOT_Paten_2", &BOSS01::SHOOT_Paten_2)
        .sequence("DEAD_Paten_1", &BOSS01::DEAD_Paten_1);
}

void BOSS01::onStart() {
    // keepRig fills in MC and ORIGINAL_SPEED, so it has to run before holdRig, which is given MC.
    keepRig(world(), MC, ORIGINAL_SPEED);
    holdRig(MC);
    startSequence("READY_PATEN1");
    PP_TARGET = findPlayer(world());
}

void BOSS01::onStep() {
    const float dt = world().time().deltaTime;
    if (OBJ_2 && PP_TARGET) OBJ_2->lookAt(PP_TARGET->position());
    // LEFT moves towards positive x and RIGHT towards negative x, each with a roll of 5 times
    // rotationSpeed per second in opposite senses.
    if (OBJ_1) switch (ES) {
            case EP_STATE1::LEFT:
                OBJ_1->translate(eng::Vec3(1, 0, 0) * EP_SPEED * dt);
                OBJ_1->rotate({0, 0, -5 * rotationSpeed * dt});
                break;
            case EP_STATE1::RIGHT:
                OBJ_1->translate(eng::Vec3(-1, 0, 0) * EP_SPEED * dt);
                OBJ_1->rotate({0, 0, 5 * rotationSpeed * dt});
                break;
            case EP_STATE1::DOWN: OBJ_1->translate(eng::Vec3(0, 0, -1) * 3.0f * dt); break;
            case EP_STATE1::DEAD: sink(OBJ_1, EP_SPEED, dt); break;
            case EP_STATE1::UP: break;
        }
    // This holds on every step from the fall of both parts until ON is set, so show is called over
    // and over.
    if (allFallen(OBJ_3, OBJ_4) && !ON) show(HIDDEN_OBJ_1);
    if (allFallen(OBJ_3, OBJ_4, OBJ_5, OBJ_6) && !ON) {
        // ES and the stop of Paten1 belong together: a sway cycle still running would write LEFT
        // or RIGHT over DEAD and end the sinking. DEAD_Paten_1 sets ON as its first act, which
        // keeps this block from starting it again.
        ES = EP_STATE1::DEAD;
        stop(*this, "Paten1");
        stop(*this, "SHOOT_Paten_1");
        stop(*this, "SHOOT_Paten_2");
        startSequence("DEAD_Paten_1");
    }
}

eng::Sequence BOSS01::READY_PATEN1() {
    READY_ON = true;
    // DOWN moves at 3 units per second, so the 3.5 s entrance covers about 10.5 units along
    // negative z.
    ES = EP_STATE1::DOWN;
    co_await eng::wait(3.5f);
    READY_ON = false;
    startSequence("Paten1");
    startSequence("SHOOT_Paten_2");
}

// Equal time each way brings the body back: with EP_SPEED 3 it moves +6, -12 and +6 units, and the
// roll cancels out likewise.
eng::Sequence BOSS01::Paten1() {
    co_await cycle(*this, "Paten1",                     //
                   Step{[&] { ES = EP_STATE1::LEFT; }, 2},  //
                   Step{[&] { ES = EP_STATE1::RIGHT; }, 4},
                   Step{[&] { ES = EP_STATE1::LEFT; }, 2});
}

// The step without an action is a plain 2 s pause. The last step takes no time and only hides WP_4
// before the pause comes round again; a round lasts 6 s.
eng::Sequence BOSS01::SHOOT_Paten_2() {
    co_await cycle(*this, "SHOOT_Paten_2",  //
                   Step{nullptr, 2},
                   Step{[&] { SS = SHOOT_STATE1::SHOOT_WAIT, show(WP_3); }, 3},
                   Step{[&] { SS = SHOOT_STATE1::SHOOT, hide(WP_3), show(WP_4); }, 1},
                   Step{[&] { hide(WP_4); }, 0});
}

eng::Sequence BOSS01::SHOOT_Paten_1() {
    co_await cycle(*this, "SHOOT_Paten_1",  //
                   Step{[&] { SS = SHOOT_STATE1::SHOOT, show(WP_1, WP_2); }, 1},
                   Step{[&] { SS = SHOOT_STATE1::SHOOT_WAIT, hide(WP_1, WP_2); }, 4});
}

eng::Sequence BOSS01::DEAD_Paten_1() {
    ON = true;
    co_await eng::wait(0.5f);
    show(BOSS_COIN);
    co_await wreck(*this, OBJ_1, PP_, BOM);
    clearStage(MISSION_CL);
    // The sequence uses this component's fields up to here, so the object is destroyed last.
    world().destroy(object());
}
