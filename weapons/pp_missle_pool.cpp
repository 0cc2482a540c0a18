/*
 * Gives player bullets their damage and, in the launchers, their speed at start, then releases
 * them on a timer. The two ring launchers arm a template, copy it into a pool and, once enough
 * frame time has added up, place the next slot's copy at their own transform. They share the pool
 * and firing helpers and differ in whether a slot still in flight is waited for or taken back. The
 * cycling launcher has no pool: a sequence that restarts itself toggles the bullet object
 * directly. Level scaling has to come before arming, because bullets hold their own copy of the
 * damage.
 */
#include "weapons/pp_missle_pool.h"

#include <algorithm>
#include <utility>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "weapons/pp_missle.h"
#include "data/scaling.h"
#include "effects/fx_pool.h"

namespace {

template <class T>
void describeLevelFlags(eng::TypeBuilder<T>& t) {
    t.field("PP_01", &T::PP_01).field("PP_02", &T::PP_02).field("PP_03", &T::PP_03).field("PP_04", &T::PP_04)
        .field("PP_05", &T::PP_05).field("PP_06", &T::PP_06).field("PP_07", &T::PP_07).field("PP_08", &T::PP_08)
        .field("PP_09", &T::PP_09).field("PP_10", &T::PP_10).field("PP_11", &T::PP_11)
        .field("PP_BOOM", &T::PP_BOOM)
        .field("MINI_PP_01", &T::MINI_PP_01).field("MINI_PP_02", &T::MINI_PP_02).field("MINI_PP_03", &T::MINI_PP_03)
        .field("MINI_PP_04", &T::MINI_PP_04).field("MINI_PP_05", &T::MINI_PP_05).field("MINI_PP_06", &T::MINI_PP_06)
        .field("MINI_PP_07", &T::MINI_PP_07).field("MINI_PP_08", &T::MINI_PP_08).field("MINI_PP_09", &T::MINI_PP_09)
        .field("MINI_PP_10", &T::MINI_PP_10).field("MINI_PP_11", &T::MINI_PP_11);
}

// Grows the damage once per upgrade level of every flagged plane (plane 6 has
// no weapon level), and by the enemy level when PP_BOOM is set and applies.
template <class T>
float levelScaledDamage(const T& l, float damage, bool boomApplies) {
    // Without a DataManager every level reads as 0, so the launcher can still start in a bare
    // scene.
    const data::PlayerData* r = DataManager::instance ? &DataManager::instance->nowPlayer : nullptr;
    auto level = [r](std::int32_t data::PlayerData::*f) { return r ? r->*f : 0; };
    using P = data::PlayerData;
    const std::pair<bool, std::int32_t> main[] = {
        {l.PP_01, level(&P::PP01_LV)}, {l.PP_02, level(&P::PP02_LV)}, {l.PP_03, level(&P::PP03_LV)},
        {l.PP_04, level(&P::PP04_LV)}, {l.PP_05, level(&P::PP05_LV)}, {l.PP_07, level(&P::PP07_LV)},
        {l.PP_08, level(&P::PP08_LV)}, {l.PP_09, level(&P::PP09_LV)}, {l.PP_10, level(&P::PP10_LV)},
        {l.PP_11, level(&P::PP11_LV)}};
    const std::pair<bool, std::int32_t> mini[] = {
        {l.MINI_PP_01, level(&P::MINI_PP01_LV)}, {l.MINI_PP_02, level(&P::MINI_PP02_LV)},
        {l.MINI_PP_03, level(&P::MINI_PP03_LV)}, {l.MINI_PP_04, level(&P::MINI_PP04_LV)},
        {l.MINI_PP_05, level(&P::MINI_PP05_LV)}, {l.MINI_PP_07, level(&P::MINI_PP07_LV)},
        {l.MINI_PP_08, level(&P::MINI_PP08_LV)}, {l.MINI_PP_09, level(&P::MINI_PP09_LV)},
        {l.MINI_PP_10, level(&P::MINI_PP10_LV)}, {l.MINI_PP_11, level(&P::MINI_PP11_LV)}};
    // Each step takes the previous result, so several set flags compound: main planes first, then
    // the enemy level, then the mini planes.
    for (auto [on, lv] : main)
        if (on) damage = data::grow(damage, lv);
    if (l.PP_BOOM && boomApplies) {
        const float enemyPlus = EP_LV_MANAGER::instance ? EP_LV_MANAGER::instance->EP_ENERMY_PLUS : 0;
        damage = data::scaled(damage, 10, enemyPlus);
    }
    for (auto [on, lv] : mini)
        if (on) damage = data::grow(damage, lv);
    return damage;
}

// Launchers write the template's bullet before copying it, so copies carry these values.
template <class B>
void armBullet(const eng::Ref<eng::SceneObject>& bullet, float damage, float speed) {
    // B must match the bullet class on the template: PP_MISSLE_P for PP_MISSLE_POOL, PP_MISSLE for
    // the others. Where no B is found, nothing is written.
    if (!bullet) return;
    if (B* b = bullet->getComponentInChildren<B>(true)) {
        b->DAMAGE = damage;
        b->SPEED = speed;
    }
}

}  // namespace

namespace combat {

void buildPool(eng::World& world, const eng::Ref<eng::SceneObject>& bullet, int count,
               std::vector<eng::Ref<eng::SceneObject>>& pool) {
    // Cleared before the template test, so a missing template leaves an empty pool, which the
    // launchers' frame code checks before indexing.
    pool.clear();
    if (!bullet) return;
    // A negative count would turn into a huge size_t; clamped, -1 reserves nothing and the loop
    // below makes no copies.
    pool.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& copy = world.spawn(*bullet);
        // PP_MISSLE_POOL reads an active copy as still in flight, so new copies must start
        // switched off to count as ready.
        copy.setActive(false);
        pool.emplace_back(copy);
    }
}

// The pool must not be empty and the slot must be inside it; callers check the former. A slot
// whose copy is gone fires nothing but is still stepped over. With 10 copies, slot 9 is followed
// by 0.
void fireSlot(const eng::Transform& muzzle, std::vector<eng::Ref<eng::SceneObject>>& pool, int& slot) {
    if (eng::SceneObject* copy = pool[slot].get()) {
        // Placed before it is switched on, so the copy goes live at the muzzle and not where its
        // last flight ended.
        copy->transform().setPosition(muzzle.position());
        copy->transform().setRotation(muzzle.rotation());
        copy->setActive(true);
        effects::shotFired(muzzle.object());
    }
    // The ring size is the pool's, so a bulletMaxCount changed after start never indexes past it.
    slot = slot + 1 < static_cast<int>(pool.size()) ? slot + 1 : 0;
}

}  // namespace combat

// ================================================================ PP_MISSLE_POOL

void PP_MISSLE_POOL::describe(eng::TypeBuilder<PP_MISSLE_POOL>& t) {
    t.field("missle", &PP_MISSLE_POOL::missle)
        .field("missle_DAMAGE", &PP_MISSLE_POOL::missle_DAMAGE)
        .field("Shotrate", &PP_MISSLE_POOL::Shotrate)
        .field("Shotinterval", &PP_MISSLE_POOL::Shotinterval)
        .field("missle_SPEED", &PP_MISSLE_POOL::missle_SPEED)
        .field("bulletMaxCount", &PP_MISSLE_POOL::bulletMaxCount);
}

void PP_MISSLE_POOL::onStart() {
    // Arming happens only here, so changing missle_DAMAGE or missle_SPEED later does not reach the
    // copies.
    armBullet<PP_MISSLE_P>(missle, missle_DAMAGE, missle_SPEED);
    combat::buildPool(world(), missle, bulletMaxCount, bulletPool);
    curBulletIndex = 0;
}

void PP_MISSLE_POOL::onFrame() {
    // Time keeps adding up while the slot's bullet is out, so an overdue shot leaves on the first
    // frame that finds the copy switched off.
    Shotrate += world().time().deltaTime;
    if (!(Shotinterval < Shotrate) || bulletPool.empty()) return;
    // The launcher waits for this slot's bullet; it never looks for another free one.
    const eng::SceneObject* copy = bulletPool[curBulletIndex].get();
    if (copy && copy->activeSelf()) return;
    combat::fireSlot(transform(), bulletPool, curBulletIndex);
    // Time beyond the interval is dropped, so shots fall on whole frames: with an interval of 0.1
    // and frames of 0.04, the sum reaches 0.12 before each shot.
    Shotrate = 0;
}

// ================================================================ PP_MISSLE_0

void PP_MISSLE_0::describe(eng::TypeBuilder<PP_MISSLE_0>& t) {
    t.field("missle", &PP_MISSLE_0::missle)
        .field("missle_DAMAGE", &PP_MISSLE_0::missle_DAMAGE)
        .field("Shotrate", &PP_MISSLE_0::Shotrate)
        .field("Shotinterval", &PP_MISSLE_0::Shotinterval)
        .field("missle_SPEED", &PP_MISSLE_0::missle_SPEED);
    describeLevelFlags(t);
    t.field("bulletMaxCount", &PP_MISSLE_0::bulletMaxCount);
}

void PP_MISSLE_0::onStart() {
    // Scales the field in place, so any change to the base damage has to be made before this
    // start.
    missle_DAMAGE = levelScaledDamage(*this, missle_DAMAGE, true);
    armBullet<PP_MISSLE>(missle, missle_DAMAGE, missle_SPEED);
    combat::buildPool(world(), missle, bulletMaxCount, bulletPool);
    curBulletIndex = 0;
}

void PP_MISSLE_0::onFrame() {
    Shotrate += world().time().deltaTime;
    if (!(Shotinterval < Shotrate) || bulletPool.empty()) return;
    // No test for a bullet in flight: with 10 slots and an interval of 0.1, a copy still flying
    // when its turn returns after about a second jumps back to the muzzle.
    combat::fireSlot(transform(), bulletPool, curBulletIndex);
    Shotrate = 0;
}

// ================================================================ PP_MISSLE_0_HIDE

void PP_MISSLE_0_HIDE::describe(eng::TypeBuilder<PP_MISSLE_0_HIDE>& t) {
    t.field("missle", &PP_MISSLE_0_HIDE::missle)
        .field("missle_DAMAGE", &PP_MISSLE_0_HIDE::missle_DAMAGE)
        .field("PATEN_WAIT_1", &PP_MISSLE_0_HIDE::PATEN_WAIT_1)
        .field("Shotinterval", &PP_MISSLE_0_HIDE::Shotinterval)
        .field("missle_SPEED", &PP_MISSLE_0_HIDE::missle_SPEED);
    describeLevelFlags(t);
    t.sequence("SHOOT_Paten_1", &PP_MISSLE_0_HIDE::SHOOT_Paten_1);
}

void PP_MISSLE_0_HIDE::onStart() {
    // A negative Stage_difficulty leaves the enemy level out of the damage; without a DataManager
    // the boost stays allowed.
    const bool boomApplies = !DataManager::instance || DataManager::instance->nowPlayer.Stage_difficulty >= 0;
    missle_DAMAGE = levelScaledDamage(*this, missle_DAMAGE, boomApplies);
    // Arms the very object the sequence toggles, since no copies are made here.
    armBullet<PP_MISSLE>(missle, missle_DAMAGE, missle_SPEED);
    startSequence("SHOOT_Paten_1");
}

void PP_MISSLE_0_HIDE::onActivate() {
    // A weapon group switched off and on again would otherwise never cycle again; the
    // cycle starts over with its off phase, so a bullet cut off while on is switched off.
    if (!started()) return;
    if (missle) missle->setActive(false);
    startSequence("SHOOT_Paten_1");
}

// One round per run, ending by starting the next, so both times are read afresh each round. With
// PATEN_WAIT_1 at 2 and Shotinterval at 0.5, the bullet goes on at about 2 s, off at 2.5 and on
// again at 4.5.
eng::Sequence PP_MISSLE_0_HIDE::SHOOT_Paten_1() {
    co_await eng::wait(PATEN_WAIT_1);
    if (missle) missle->setActive(true);
    effects::shotFired(object());
    co_await eng::wait(Shotinterval);
    if (missle) missle->setActive(false);
    startSequence("SHOOT_Paten_1");
}

// ================================================================ PP_MISSLE_002

void PP_MISSLE_002::describe(eng::TypeBuilder<PP_MISSLE_002>& t) {
    t.field("missle", &PP_MISSLE_002::missle).field("missle_DAMAGE", &PP_MISSLE_002::missle_DAMAGE);
}

void PP_MISSLE_002::onStart() {
    const float level = DataManager::instance ? static_cast<float>(DataManager::instance->nowPlayer.PP02_LV) : 0;
    // Uses the plane 2 level directly, with no flags, and leaves the bullet's SPEED as it was.
    missle_DAMAGE = data::scaled(missle_DAMAGE, 10, level);
    if (!missle) return;
    if (PP_MISSLE* b = missle->getComponentInChildren<PP_MISSLE>(true)) b->DAMAGE = missle_DAMAGE;
}
