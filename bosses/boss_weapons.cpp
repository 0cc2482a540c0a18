/*
 * Runs weapons, moving props and an allied craft by splitting timing from action. Sequences that
 * end by starting themselves again under their registered name set flags, and the frame hooks read
 * those flags to fire or to move a part. The path follower swaps the sequence for trigger
 * contacts: each marker reached passes a flag on, and the physics step chases whichever marker
 * holds one. The ally's energy falls on contacts, which start its flash and a delayed refresh of
 * its display.
 */
#include "bosses/boss_weapons.h"

#include <cmath>
#include <string>

#include "effects/options.h"
#include "enemies/ep_missle.h"
#include "weapons/pp_missle_pool.h"

using namespace boss;

// ================================================================ BOSS_MISSLE_0

void BOSS_MISSLE_0::describe(eng::TypeBuilder<BOSS_MISSLE_0>& t) {
    t.field("missle", &BOSS_MISSLE_0::missle)
        .field("missle_DAMAGE", &BOSS_MISSLE_0::missle_DAMAGE)
        .field("missle_SPEED", &BOSS_MISSLE_0::missle_SPEED)
        .field("Shotrate", &BOSS_MISSLE_0::Shotrate)
        .field("Shotinterval", &BOSS_MISSLE_0::Shotinterval)
        .field("SHOT_ON", &BOSS_MISSLE_0::SHOT_ON)
        .field("PATEN_WAIT_1", &BOSS_MISSLE_0::PATEN_WAIT_1)
        .field("PATEN_WAIT_2", &BOSS_MISSLE_0::PATEN_WAIT_2)
        .field("bulletMaxCount", &BOSS_MISSLE_0::bulletMaxCount);
    // The loop is started by this string, in onStart and at its own end, so a rename has to reach
    // all three places.
    t.sequence("SHOOT_Paten_1", &BOSS_MISSLE_0::SHOOT_Paten_1);
}

// Damage and speed are written into the template before the pool is built from it. The
// replacements spawned later in onFrame come from the same template, so they carry the same
// values.
void BOSS_MISSLE_0::onStart() {
    if (missle)
        if (EP_MISSLE* m = missle->getComponentInChildren<EP_MISSLE>(true)) {
            m->DAMAGE = missle_DAMAGE;
            m->SPEED = missle_SPEED;
        }
    combat::buildPool(world(), missle, bulletMaxCount, bulletPool);
    curBulletIndex = 0;
    startSequence("SHOOT_Paten_1");
}

// One round is a pause of PATEN_WAIT_1, then a firing window of PATEN_WAIT_2. With waits of 2 and
// 3 seconds, shots are allowed from second 2 to 5, then from 7 to 10.
eng::Sequence BOSS_MISSLE_0::SHOOT_Paten_1() {
    SHOT_ON = false;
    co_await eng::wait(PATEN_WAIT_1);
    SHOT_ON = true;
    co_await eng::wait(PATEN_WAIT_2);
    startSequence("SHOOT_Paten_1");
}

void BOSS_MISSLE_0::onFrame() {
    // The clock also runs during the pause, so after a pause longer than Shotinterval the first
    // shot leaves as soon as the window opens.
    Shotrate += world().time().deltaTime;
    if (!(Shotrate > Shotinterval) || !SHOT_ON || bulletPool.empty()) return;
    // A copy that hit the player or left the play area destroyed itself; its
    // slot gets a fresh copy of the template, so the launcher keeps firing.
    Slot& slot = bulletPool[curBulletIndex];
    if ((!slot || slot->destroyed()) && missle) {
        eng::SceneObject& fresh = world().spawn(*missle);
        // The replacement goes into the slot inactive, before the pool is passed to fireSlot.
        fresh.setActive(false);
        slot = Slot(fresh);
    }
    combat::fireSlot(transform(), bulletPool, curBulletIndex);
    // Set to zero rather than reduced by the interval, so the overshoot is lost: at 0.2 s frames
    // an interval of 0.5 gives a shot every 0.6 s.
    Shotrate = 0;
}

// ================================================================ BOSS_010_WP

void BOSS_010_WP::describe(eng::TypeBuilder<BOSS_010_WP>& t) {
    t.field("SPEED", &BOSS_010_WP::SPEED)
        .field("WAIT1", &BOSS_010_WP::WAIT1)
        .field("STOP_WAIT1", &BOSS_010_WP::STOP_WAIT1)
        .field("WP1", &BOSS_010_WP::WP1)
        .field("WP_MISSLE", &BOSS_010_WP::WP_MISSLE)
        .field("WP_EG_BOX", &BOSS_010_WP::WP_EG_BOX)
        .field("TP1", &BOSS_010_WP::TP1)
        .field("TP2", &BOSS_010_WP::TP2)
        .field("UP", &BOSS_010_WP::UP);
    t.sequence("Paten1", &BOSS_010_WP::Paten1);
}

void BOSS_010_WP::onStart() { startSequence("Paten1"); }

// WP1 rests towards TP1 for WAIT1, then heads for TP2 for STOP_WAIT1. The weapons appear as the
// move begins, not on arrival. UP is not reset at the top, so the first wait uses the value it was
// loaded with.
eng::Sequence BOSS_010_WP::Paten1() {
    co_await eng::wait(WAIT1);
    UP = true;
    show(WP_MISSLE, WP_EG_BOX);
    co_await eng::wait(STOP_WAIT1);
    UP = false;
    hide(WP_MISSLE, WP_EG_BOX);
    startSequence("Paten1");
}

void BOSS_010_WP::onFrame() {
    // The goal is chosen afresh each frame, so a flip of UP in mid-travel turns the part round
    // from where it is.
    const eng::Ref<eng::Transform>& goal = UP ? TP2 : TP1;
    if (WP1 && goal) chase(*WP1, *goal, SPEED, world().time().deltaTime);
}

// ================================================================ BOSs_038_EYE

void BOSs_038_EYE::describe(eng::TypeBuilder<BOSs_038_EYE>& t) {
    t.field("TIME_1", &BOSs_038_EYE::TIME_1).field("TIME_2", &BOSs_038_EYE::TIME_2);
    t.sequence("Paten1", &BOSs_038_EYE::Paten1);
}

void BOSs_038_EYE::onStart() { startSequence("Paten1"); }

// Only the height changes: flat at 0.1 for TIME_1, then the full 6 for TIME_2. These absolute
// values replace any scale set in the scene.
eng::Sequence BOSs_038_EYE::Paten1() {
    transform().setLocalScale({6, 0.1f, 6});
    co_await eng::wait(TIME_1);
    transform().setLocalScale({6, 6, 6});
    co_await eng::wait(TIME_2);
    startSequence("Paten1");
}

// ================================================================ BOSS_STOP

void BOSS_STOP::describe(eng::TypeBuilder<BOSS_STOP>& t) {
    t.field("MC", &BOSS_STOP::MC).field("ORIGINAL_SPEED", &BOSS_STOP::ORIGINAL_SPEED);
}

void BOSS_STOP::onStart() {
    // The speed must be saved before the rig is held; the other way round, the saved speed would
    // be 0.
    keepRig(world(), MC, ORIGINAL_SPEED);
    holdRig(MC);
}

// ================================================================ CA_003

void CA_003::describe(eng::TypeBuilder<CA_003>& t) {
    t.field("enemyMoveSpeed", &CA_003::enemyMoveSpeed)
        .field("target01", &CA_003::target01)
        .field("target02", &CA_003::target02)
        .field("target03", &CA_003::target03)
        .field("target04", &CA_003::target04)
        .field("target05", &CA_003::target05)
        .field("target06", &CA_003::target06)
        .field("target07", &CA_003::target07)
        .field("target01_SPEED", &CA_003::target01_SPEED)
        .field("target02_SPEED", &CA_003::target02_SPEED)
        .field("target03_SPEED", &CA_003::target03_SPEED)
        .field("target04_SPEED", &CA_003::target04_SPEED)
        .field("target05_SPEED", &CA_003::target05_SPEED)
        .field("target06_SPEED", &CA_003::target06_SPEED)
        .field("target07_SPEED", &CA_003::target07_SPEED)
        .field("LIFETIME", &CA_003::LIFETIME)
        .field("LOOAT", &CA_003::LOOAT)
        .field("LOOAT_EP", &CA_003::LOOAT_EP)
        .field("target01_ON", &CA_003::target01_ON)
        .field("target02_ON", &CA_003::target02_ON)
        .field("target03_ON", &CA_003::target03_ON)
        .field("target04_ON", &CA_003::target04_ON)
        .field("target05_ON", &CA_003::target05_ON)
        .field("target06_ON", &CA_003::target06_ON)
        .field("target07_ON", &CA_003::target07_ON);
}

// Raises the first leg's flag; the later ones are raised on arrival, in onTriggerEnter.
void CA_003::onStart() { target01_ON = true; }

void CA_003::onStep() {
    // This test guards the whole path, so a course without target07 never moves, even if its
    // earlier markers are set.
    if (!target07) return;  // the path has been used up
    const float dt = world().time().deltaTime;
    // Taken before the chase moves the body, so the aim below starts from this step's old
    // position.
    const eng::Vec3 from = transform().position();
    chaseLegs(transform(),
              {{target01, target01_SPEED, target01_ON, target02_ON}, {target02, target02_SPEED, target02_ON, target03_ON},
               {target03, target03_SPEED, target03_ON, target04_ON}, {target04, target04_SPEED, target04_ON, target05_ON},
               {target05, target05_SPEED, target05_ON, target06_ON}, {target06, target06_SPEED, target06_ON, target07_ON},
               {target07, target07_SPEED, target07_ON, target07_ON}},
              dt);
    // Without both of these the body still follows the path, but nothing is turned.
    if (!LOOAT || !LOOAT_EP) return;
    // The body swings round fast toward the first marker and gently after it.
    const std::pair<const eng::Ref<eng::Transform>&, bool> legs[] = {
        {target01, target01_ON}, {target02, target02_ON}, {target03, target03_ON}, {target04, target04_ON},
        {target05, target05_ON}, {target06, target06_ON}, {target07, target07_ON}};
    // The blend is rate × dt, clamped to 1. At a 0.02 s step, 55 gives 1.1 and so a full turn at
    // once, while 7 gives 0.14 of the way.
    for (int k = 0; k < 7; ++k)
        if (legs[k].second && legs[k].first) lookAlong(*LOOAT_EP, from, *legs[k].first, k == 0 ? 55.0f : 7.0f, dt);
}

void CA_003::onTriggerEnter(eng::SceneObject& other) {
    bool spent = false;  // the last marker has no successor
    // The speeds are 0 because arrival only hands flags over and moves nothing.
    passLegs(other, {{target01, 0, target01_ON, target02_ON}, {target02, 0, target02_ON, target03_ON},
                     {target03, 0, target03_ON, target04_ON}, {target04, 0, target04_ON, target05_ON},
                     {target05, 0, target05_ON, target06_ON}, {target06, 0, target06_ON, target07_ON},
                     {target07, 0, target07_ON, spent}});
    // Removing the last marker is what makes onStep return early from then on.
    if (spent) world().destroy(target07->object());
}

// ================================================================ CA_ENERGY

void CA_ENERGY::describe(eng::TypeBuilder<CA_ENERGY>& t) {
    t.field("PP", &CA_ENERGY::PP)
        .field("monster_2", &CA_ENERGY::monster_2)
        .field("PP_ENEGY", &CA_ENERGY::PP_ENEGY)
        .field("DAMAGE", &CA_ENERGY::DAMAGE)
        .field("PARANT_MC", &CA_ENERGY::PARANT_MC)
        .field("bob", &CA_ENERGY::bob)
        .field("ProgressIndicator", &CA_ENERGY::ProgressIndicator)
        .field("LoadingBar", &CA_ENERGY::LoadingBar)
        .field("CANV", &CA_ENERGY::CANV)
        .field("CL_TIME_LIMIT", &CA_ENERGY::CL_TIME_LIMIT)
        .field("CL_TIME", &CA_ENERGY::CL_TIME)
        .field("CL_TIME_ON", &CA_ENERGY::CL_TIME_ON)
        .field("EP_END", &CA_ENERGY::EP_END)
        .field("EP_END_1", &CA_ENERGY::EP_END_1);
    t.sequence("Paten1", &CA_ENERGY::Paten1).sequence("Paten2", &CA_ENERGY::Paten2);
}

void CA_ENERGY::onStart() { startSequence("Paten2"); }

void CA_ENERGY::onFrame() {
    CL_TIME += world().time().deltaTime;
    // CL_TIME_ON latches, so the counters are cleared once and later misses count.
    if (CL_TIME_ON || CL_TIME < CL_TIME_LIMIT) return;
    // Whatever slipped past before the ally arrived is not the player's fault.
    if (EP_END) EP_END->MISS_EP_counter = 0;
    if (EP_END_1) EP_END_1->MISS_EP_counter = 0;
    CL_TIME_ON = true;
}

void CA_ENERGY::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("EP_MISSLE") && !other.compareTag("ENEMY_PLANE")) return;
    if (object().destroyed()) return;  // a second contact in the step it died
    startSequence("Paten1");
    // A pending refresh is dropped and begun again, so hits less than 0.05 s apart lead to a
    // single update after the last one.
    stopSequence("Paten2");
    startSequence("Paten2");
    PP_ENEGY -= kHitLoss;
    if (PP_ENEGY > 0) return;
    show(bob);
    // Moved to the scene root before the destroy below, so that it does not go down with this
    // object.
    detach(bob);
    world().destroy(object());
    if (monster_2) world().destroy(*monster_2);
}

namespace {
void tint(const Slot& visual, const eng::Color& c) {
    if (!visual) return;
    if (auto* r = visual->getComponentInChildren<eng::Renderer>(true)) r->material().color = c;
}
}  // namespace

eng::Sequence CA_ENERGY::Paten1() {
    // A tint flashes towards its colour from white; reduced flashes go only part of the way.
    const float k = effects::flashStrength(world());
    // Red stays at 1 while green and blue drop: strength 1 brings them to about 0.345, 0.5 to
    // about 0.673, and 0 leaves plain white.
    tint(PP, {1, 1 - 0.65490195f * k, 1 - 0.65490195f * k, 1});
    co_await eng::wait(0.05f);
    tint(PP, {1, 1, 1, 1});
    co_await eng::wait(0.05f);
}

eng::Sequence CA_ENERGY::Paten2() {
    // A started sequence runs at once up to its first wait, and the contact handler subtracts the
    // loss only after starting this one. Without the wait the display would show the energy from
    // before the hit.
    co_await eng::wait(0.05f);
    show(CANV);
    // The text drops the fraction and the bar keeps it: an energy of 62.5 reads 62% and fills
    // 0.625.
    if (ProgressIndicator) ProgressIndicator->text = std::to_string(static_cast<int>(PP_ENEGY)) + "%";
    if (LoadingBar) LoadingBar->fillAmount = PP_ENEGY / 100;
}
