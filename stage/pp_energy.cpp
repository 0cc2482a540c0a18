/*
 * Keeps the player plane's energy and plays out what contacts do to it. A contact with a shot or
 * an enemy body goes through hit(), which subtracts the damage and starts the camera kick and the
 * blink; once the energy reaches 0 it starts the loss sequence, which stops the rig, may open the
 * failure panel and destroys the plane. lost_ ties these together: it blocks further hits and
 * keeps the collider off. Weapon mounts are switched separately, by one routine shared with the
 * wing plane.
 */
#include "stage/pp_energy.h"

#include <algorithm>
#include <string>

#include "data/data_manager.h"
#include "effects/options.h"
#include "enemies/ep_energy.h"
#include "enemies/ep_missle.h"
#include "hangar/pp_select_mg.h"
#include "stage/hit_feedback.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "data/scaling.h"

namespace {
constexpr float kCameraKick = 3;
constexpr float kCameraKickTime = 0.13f;
constexpr float kLossTimeScale = 0.1f;

// Works for both plane classes because they name their twelve mount fields alike; a renamed field
// must change in both.
template <class T>
void describeMounts(eng::TypeBuilder<T>& t) {
    t.field("WP_POW_LV1", &T::WP_POW_LV1)
        .field("WP_POW_LV2", &T::WP_POW_LV2)
        .field("WP_POW_LV3", &T::WP_POW_LV3)
        .field("WP_POW_LV4", &T::WP_POW_LV4)
        .field("WP_POW_LV5", &T::WP_POW_LV5)
        .field("WP_POW_LV6", &T::WP_POW_LV6)
        .field("WP_POW_PLUS_LV1", &T::WP_POW_PLUS_LV1)
        .field("WP_POW_PLUS_LV2", &T::WP_POW_PLUS_LV2)
        .field("WP_POW_PLUS_LV3", &T::WP_POW_PLUS_LV3)
        .field("WP_POW_PLUS_LV4", &T::WP_POW_PLUS_LV4)
        .field("WP_POW_PLUS_LV5", &T::WP_POW_PLUS_LV5)
        .field("WP_POW_PLUS_LV6", &T::WP_POW_PLUS_LV6);
}

template <class T>
void applyMounts(T& c) {
    stage::applyPowerLevel(c.POW_LV, c.POW_LV_PLUS,
                           {&c.WP_POW_LV1, &c.WP_POW_LV2, &c.WP_POW_LV3, &c.WP_POW_LV4, &c.WP_POW_LV5, &c.WP_POW_LV6},
                           {&c.WP_POW_PLUS_LV1, &c.WP_POW_PLUS_LV2, &c.WP_POW_PLUS_LV3, &c.WP_POW_PLUS_LV4,
                            &c.WP_POW_PLUS_LV5, &c.WP_POW_PLUS_LV6});
}

void setActive(const stage::Mount& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

namespace stage {
// With powLv 3 the loop turns main 1 off and 2 on, then 2 off and 3 on, leaving 3. It only climbs:
// a mount above powLv is not switched off, and level 1 or less changes nothing.
void applyPowerLevel(int powLv, int powLvPlus, const Mounts& main, const Mounts& extra) {
    for (int level = 2; level <= 6 && powLv >= level; ++level) {
        setActive(*main[level - 2], false);
        setActive(*main[level - 1], true);
    }
    // Extra mounts add up instead of replacing each other: powLvPlus 3 leaves both 2 and 3 on.
    for (int level = 2; level <= 6 && powLvPlus >= level; ++level) setActive(*extra[level - 1], true);
}
}  // namespace stage

void PP_ENERGY::describe(eng::TypeBuilder<PP_ENERGY>& t) {
    t.field("PP", &PP_ENERGY::PP)
        .field("PP_ENEGY", &PP_ENERGY::PP_ENEGY)
        .field("PP_FULL_ENEGY", &PP_ENERGY::PP_FULL_ENEGY)
        .field("PARANT_MCTRL", &PP_ENERGY::PARANT_MCTRL)
        .field("PARANT_MC", &PP_ENERGY::PARANT_MC)
        .field("MISSION_CL", &PP_ENERGY::MISSION_CL)
        .field("bob", &PP_ENERGY::bob)
        .field("mini_bob", &PP_ENERGY::mini_bob)
        .field("Coin_FX", &PP_ENERGY::Coin_FX)
        .field("POW_LV", &PP_ENERGY::POW_LV)
        .field("POW_LV_PLUS", &PP_ENERGY::POW_LV_PLUS);
    describeMounts(t);
    t.field("ProgressIndicator", &PP_ENERGY::ProgressIndicator)
        .field("LoadingBar", &PP_ENERGY::LoadingBar)
        .field("CANV", &PP_ENERGY::CANV)
        .field("ProgressIndicator_TOP", &PP_ENERGY::ProgressIndicator_TOP)
        .field("LoadingBar_TOP", &PP_ENERGY::LoadingBar_TOP)
        .field("PP_01", &PP_ENERGY::PP_01)
        .field("PP_02", &PP_ENERGY::PP_02)
        .field("PP_03", &PP_ENERGY::PP_03)
        .field("PP_04", &PP_ENERGY::PP_04)
        .field("PP_05", &PP_ENERGY::PP_05)
        .field("PP_06", &PP_ENERGY::PP_06)
        .field("PP_07", &PP_ENERGY::PP_07)
        .field("PP_08", &PP_ENERGY::PP_08)
        .field("PP_09", &PP_ENERGY::PP_09)
        .field("PP_10", &PP_ENERGY::PP_10)
        .field("PP_11", &PP_ENERGY::PP_11)
        .field("PP_99", &PP_ENERGY::PP_99);
    // hit() starts sequences by these strings, so a name here must change together with its
    // callers.
    t.sequence("Paten1", &PP_ENERGY::Paten1)
        .sequence("Paten2", &PP_ENERGY::Paten2)
        .sequence("Paten3", &PP_ENERGY::Paten3)
        .sequence("POW_LV_PATTEN1", &PP_ENERGY::POW_LV_PATTEN1)
        .sequence("PP_DEAD", &PP_ENERGY::PP_DEAD);
}

float PP_ENERGY::startEnergy() const {
    if (PP_99) return kSpecialEnergy;
    const data::PlayerData* r = data::record();
    if (!r) return kBaseEnergy;
    // Plane 6 has no level of its own and keeps the base energy.
    const std::pair<bool, int> levels[] = {{PP_01, r->PP01_LV}, {PP_02, r->PP02_LV}, {PP_03, r->PP03_LV},
                                           {PP_04, r->PP04_LV}, {PP_05, r->PP05_LV}, {PP_07, r->PP07_LV},
                                           {PP_08, r->PP08_LV}, {PP_09, r->PP09_LV}, {PP_10, r->PP10_LV},
                                           {PP_11, r->PP11_LV}};
    float e = kBaseEnergy;
    for (const auto& [flag, level] : levels)
        if (flag) e = data::grow(e, level);
    return e;
}

// Objects are looked up by name once; one that is missing leaves its reference as it was, which is
// why later code tests these references before use.
void PP_ENERGY::onStart() {
    PP_ENEGY = PP_FULL_ENEGY = startEnergy();
    if (eng::SceneObject* rig = world().find("MAIN_CTRL"))
        if (MAIN_CTRL* mc = rig->getComponent<MAIN_CTRL>()) PARANT_MCTRL = mc;
    if (eng::SceneObject* camera = world().find("Main Camera")) PARANT_MC = camera->transform();
    if (eng::SceneObject* text = world().find("ProgressIndicator_TOP"))
        if (eng::UiText* t = text->getComponent<eng::UiText>()) ProgressIndicator_TOP = t;
    if (eng::SceneObject* bar = world().find("LoadingBar_TOP"))
        if (eng::UiImage* b = bar->getComponent<eng::UiImage>()) LoadingBar_TOP = b;
}

void PP_ENERGY::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_MISSLE")) {
        // A shot without the component still counts as a hit of 0: the plane blinks and the camera
        // kicks, but no energy is lost.
        const EP_MISSLE* shot = other.getComponent<EP_MISSLE>();
        hit(shot ? shot->DAMAGE : 0.0f);
    }
    // A body with no damage is skipped entirely, so touching it causes no blink.
    if (other.compareTag("ENEMY_PLANE"))
        if (const EP_ENERGY* body = other.getComponent<EP_ENERGY>(); body && body->DAMAGE > 0) hit(body->DAMAGE);
    if (other.compareTag("COIN") && Coin_FX) {
        // Off and on again, so an effect still showing from the last coin restarts.
        Coin_FX->setActive(false);
        Coin_FX->setActive(true);
    }
}

void PP_ENERGY::hit(float damage) {
    // Contacts of the step that brought the loss still arrive; the plane is already going down.
    if (lost_) return;
    startSequence("Paten1");
    // Restarted, so a hit during an earlier reaction begins the blink and the bar's 2.5 s anew.
    stopSequence("Paten2");
    startSequence("Paten2");
    PP_ENEGY -= damage;
    if (PP_ENEGY <= 0) {
        lost_ = true;
        startSequence("PP_DEAD");
    }
}

void PP_ENERGY::showEnergy() {
    const std::string number = std::to_string(eng::saturatingCast<long long>(PP_ENEGY));
    // Energy 25 of 100 fills 0.25; the clamp holds negative energy at 0 and energy above the full
    // value at 1, and a full value of 0 gives an empty bar without dividing.
    const float fill = PP_FULL_ENEGY > 0 ? std::clamp(PP_ENEGY / PP_FULL_ENEGY, 0.0f, 1.0f) : 0.0f;
    if (CANV) CANV->setActive(true);
    if (ProgressIndicator) ProgressIndicator->text = number;
    if (ProgressIndicator_TOP) ProgressIndicator_TOP->text = number;
    if (LoadingBar) LoadingBar->fillAmount = fill;
    if (LoadingBar_TOP) LoadingBar_TOP->fillAmount = fill;
}

void PP_ENERGY::setCollider(bool on) {
    if (eng::Collider* box = object().getComponent<eng::Collider>()) box->setEnabled(on);
}

void PP_ENERGY::setEmission(bool lit) { stage::hitFlash(nullptr, PP.get(), lit); }

void PP_ENERGY::spawnExplosion() {
    if (bob) world().spawn(*bob, transform().position(), transform().rotation());
}

eng::Sequence PP_ENERGY::Paten1() {
    if (PARANT_MCTRL) PARANT_MCTRL->startSequence("DAMAGE_PATTEN");
    // Passes a point 3 below the camera's present local position; the zero vector follows 0.13 s
    // later.
    if (PARANT_MC) stage::shakeCamera(*PARANT_MC, PARANT_MC->localPosition() - eng::Vec3(0, kCameraKick, 0));
    co_await eng::wait(kCameraKickTime);
    if (PARANT_MC) stage::shakeCamera(*PARANT_MC, eng::Vec3(0, 0, 0));
}

eng::Sequence PP_ENERGY::Paten2() {
    // Yields first, so that hit(), which starts this sequence before subtracting, has taken off
    // the damage by the time the bar is drawn.
    co_await eng::wait(0);
    showEnergy();
    if (mini_bob) mini_bob->setActive(true);
    // The plane is untouchable from here for three waits, 3 * 0.2 = 0.6 s.
    setCollider(false);
    setEmission(true);
    co_await eng::wait(kBlink);
    setEmission(false);
    co_await eng::wait(kBlink);
    setEmission(true);
    co_await eng::wait(kBlink);
    // The loss may begin during the blink, and then the collider must stay off.
    if (!lost_) setCollider(true);
    setEmission(false);
    co_await eng::wait(kBarShown);
    if (CANV) CANV->setActive(false);
}

eng::Sequence PP_ENERGY::Paten3() {
    co_await eng::wait(0);
    showEnergy();
    co_await eng::wait(kBarShown);
    if (CANV) CANV->setActive(false);
}

eng::Sequence PP_ENERGY::POW_LV_PATTEN1() {
    co_await eng::wait(stage::kPowerDelay);
    applyMounts(*this);
}

eng::Sequence PP_ENERGY::PP_DEAD() {
    // Set here as well as in hit(), so the rule also holds when this sequence is started directly.
    lost_ = true;
    if (ProgressIndicator) ProgressIndicator->object().setActive(false);
    if (ProgressIndicator_TOP) ProgressIndicator_TOP->object().setActive(false);
    if (eng::SceneObject* wing = world().find(hangar::kWingCopy)) world().destroy(*wing);
    setCollider(false);
    spawnExplosion();
    if (PARANT_MCTRL) PARANT_MCTRL->Speed = 0;
    if (PARANT_MC) stage::shakeCamera(*PARANT_MC, eng::Vec3(0, 0, 0));
    if (eng::SceneObject* holder = world().find("PLAYER_PLANE"))
        if (PC_CTRL_COORDINATE* chase = holder->getComponent<PC_CTRL_COORDINATE>()) chase->Speed = 0;
    co_await eng::wait(0.5f);

    spawnExplosion();
    // Looked up only now, half a second into the loss, so a clear panel that opened meanwhile
    // still counts and keeps the failure panel shut.
    MISSION_CL = world().find("MISSION_CLEAR");
    if (!MISSION_CL)
        if (eng::SceneObject* holder = world().find("DEAD_PANNEL_1"))
            if (eng::SceneObject* panel = holder->findChild("DEAD_PANNEL")) panel->setActive(true);
    co_await eng::wait(0.01f);

    // The controller's finger-down scale is lowered too, or a touch would bring back full speed.
    if (eng::SceneObject* steering = world().find("PLAYER_CTRL"))
        if (PP_CTRL* ctrl = steering->getComponent<PP_CTRL>()) ctrl->TIME_SPEED = kLossTimeScale;
    world().time().timeScale = kLossTimeScale;
    // Last, because this sequence runs on the object being destroyed.
    world().destroy(object());
}

void PP_ENERGY_MINI::describe(eng::TypeBuilder<PP_ENERGY_MINI>& t) {
    t.field("POW_LV", &PP_ENERGY_MINI::POW_LV).field("POW_LV_PLUS", &PP_ENERGY_MINI::POW_LV_PLUS);
    describeMounts(t);
    t.sequence("POW_LV_PATTEN1", &PP_ENERGY_MINI::POW_LV_PATTEN1);
}

// Same steps as the player plane's, but on the wing plane's own levels and mounts, so the two can
// differ in power.
eng::Sequence PP_ENERGY_MINI::POW_LV_PATTEN1() {
    co_await eng::wait(stage::kPowerDelay);
    applyMounts(*this);
}
