/*
 * Contains three independent effect helpers. DESTROY and BOOM run on activation through a
 * sequence: one hides its own object after a delay, the other switches on effect objects in turn.
 * AerialExplosion polls the input on each frame instead and restarts its particles and sound.
 */
#include "enemies/ep_effects.h"

// ================================================================ DESTROY

void DESTROY::describe(eng::TypeBuilder<DESTROY>& t) {
    t.field("DESTROY_COUNT", &DESTROY::DESTROY_COUNT);
    t.sequence("Paten1", &DESTROY::Paten1);
    t.call("Destroy1", &DESTROY::Destroy1);
}

void DESTROY::onStart() {
    startSequence("Paten1");
}

void DESTROY::onActivate() {
    if (!started()) return;  // the first activation is covered by the start
    // Stopping first restarts the countdown in full, so a timer left over from an earlier
    // activation cannot hide the object too soon.
    stopSequence("Paten1");
    startSequence("Paten1");
}

void DESTROY::Destroy1() { object().setActive(false); }

eng::Sequence DESTROY::Paten1() {
    co_await eng::wait(DESTROY_COUNT);
    object().setActive(false);
}

// ================================================================ BOOM

void BOOM::describe(eng::TypeBuilder<BOOM>& t) {
    t.field("bom1", &BOOM::bom1)
        .field("bom2", &BOOM::bom2)
        .field("bom3", &BOOM::bom3)
        .field("bom4", &BOOM::bom4)
        .field("bom5", &BOOM::bom5)
        .field("bom6", &BOOM::bom6);
    t.sequence("Paten1", &BOOM::Paten1);
}

void BOOM::onActivate() { startSequence("Paten1"); }

eng::Sequence BOOM::Paten1() {
    co_await eng::wait(0.4f);
    if (bom1) bom1->setActive(true);
    // The list holds pointers to the members, so each reference is read after its wait and not
    // before. An empty slot still takes its 0.2 s: bom1 comes at 0.4 s, bom2 at 0.6 s and bom6 at
    // 1.4 s, whichever are set.
    for (auto* bom : {&bom2, &bom3, &bom4, &bom5, &bom6}) {
        co_await eng::wait(0.2f);
        if (*bom) (*bom)->setActive(true);
    }
}

// ================================================================ AerialExplosion

void AerialExplosion::describe(eng::TypeBuilder<AerialExplosion>& t) {
    t.field("ExplodeVideoParticles", &AerialExplosion::ExplodeVideoParticles)
        .field("SparkTrailsParticles", &AerialExplosion::SparkTrailsParticles)
        .field("SparkParticles", &AerialExplosion::SparkParticles)
        .field("ExplodeAudio", &AerialExplosion::ExplodeAudio);
}

void AerialExplosion::onFrame() {
    if (!world().input().buttonPressed("Fire1")) return;
    // All three systems are emptied before the first one plays, so no old particles mix with the
    // new burst.
    for (auto* p : {&ExplodeVideoParticles, &SparkParticles, &SparkTrailsParticles})
        if (*p) (*p)->clear();
    for (auto* p : {&ExplodeVideoParticles, &SparkParticles, &SparkTrailsParticles})
        if (*p) (*p)->play();
    if (ExplodeAudio) ExplodeAudio->play();
}
