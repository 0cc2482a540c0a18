/*
 * Runs enemy targets from the first hit to their removal. A "PP_MISSLE" contact makes EP_ENERGY
 * flash, shake and test for death; the handler subtracts no energy itself, it only compares what
 * is left with zero. EP_RED polls that energy and rewrites the target's R, G and B, which the next
 * flash picks up. EP_assistant just flashes. Both flashing types write through the two helpers
 * below, which pass over empty references, so unset bodies do no harm.
 */
#include "enemies/ep_energy.h"

#include "data/ep_lv_manager.h"
#include "effects/options.h"
#include "data/scaling.h"

namespace enemies {

eng::Renderer* firstRenderer(const eng::Ref<eng::SceneObject>& body) {
    return body ? body->getComponentInChildren<eng::Renderer>(true) : nullptr;
}

void setEmission(const eng::Ref<eng::Renderer>& renderer, const eng::Color& c) {
    if (renderer) renderer->material().emissionColor = c;
}

}  // namespace enemies

namespace {
const eng::Color kDark{0, 0, 0, 1};
// VIBRATION adds this and either VIBRATION or onDeactivate takes it off; one shared constant
// brings the body back to where it was.
constexpr float kShake = 0.1f;  // along the main body's local z
}  // namespace

// ================================================================ EP_ENERGY

void EP_ENERGY::describe(eng::TypeBuilder<EP_ENERGY>& t) {
    t.field("monster", &EP_ENERGY::monster)
        .field("monster_1", &EP_ENERGY::monster_1)
        .field("monster_2", &EP_ENERGY::monster_2)
        .field("EP_ENEGY", &EP_ENERGY::EP_ENEGY)
        .field("DAMAGE", &EP_ENERGY::DAMAGE)
        .field("bob", &EP_ENERGY::bob)
        .field("Coin", &EP_ENERGY::Coin)
        .field("LIFE_TIME", &EP_ENERGY::LIFE_TIME)
        .field("VIBRATION_ON", &EP_ENERGY::VIBRATION_ON)
        .field("DESTROY_NO", &EP_ENERGY::DESTROY_NO)
        .field("R", &EP_ENERGY::R)
        .field("G", &EP_ENERGY::G)
        .field("B", &EP_ENERGY::B);
    t.hears({"EP_END", "PP_MISSLE"});
    // startSequence and invoke use these strings, so a renamed entry has to change here and at its
    // callers.
    t.sequence("VIBRATION", &EP_ENERGY::VIBRATION);
    t.call("Hit_White", &EP_ENERGY::Hit_White).call("Hit_Return", &EP_ENERGY::Hit_Return);
}

void EP_ENERGY::onStart() {
    float enemyPlus = 0, damagePlus = 0;
    if (EP_LV_MANAGER* lv = EP_LV_MANAGER::instance.get()) {
        enemyPlus = lv->EP_ENERMY_PLUS;
        damagePlus = lv->EP_MISSLE_PLUS;
    }
    // Overwrites the configured values, so it must run once per target: a second pass would shrink
    // them again. An energy of 100 enters data::scaled as 95. Without a level manager both plus
    // values stay 0.
    EP_ENEGY = EP_ENEGY * 0.95f;
    DAMAGE = DAMAGE * 0.95f;
    EP_ENEGY = data::scaled(EP_ENEGY, 9, enemyPlus);
    DAMAGE = data::scaled(DAMAGE, 10, damagePlus);
    EP_BODY_EMI = enemies::firstRenderer(monster);
    if (monster_1) EP_BODY_EMI_1 = enemies::firstRenderer(monster_1);
    if (monster_2) EP_BODY_EMI_2 = enemies::firstRenderer(monster_2);
}

void EP_ENERGY::onFrame() { LIFE_TIME += world().time().deltaTime; }

// Death is tested on bullet contact, not each frame. A target whose energy runs out at 0.8 s
// survives that hit and dies at the first bullet contact from 1.2 s on.
void EP_ENERGY::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_END") && !DESTROY_NO) {
        world().destroy(object());
        if (monster_2) world().destroy(*monster_2);
    }
    if (!other.compareTag("PP_MISSLE")) return;
    Hit_White();
    invoke("Hit_Return", 0.1f);
    // A hit during a shake starts no second one: the offsets would add up, while onDeactivate
    // takes off just one.
    if (!VIBRATION_ON) startSequence("VIBRATION");
    if (EP_ENEGY <= 0 && LIFE_TIME >= kMinLife) die();
}

void EP_ENERGY::onDeactivate() {
    // A shake cut short by deactivation would leave the body displaced and block every later shake.
    if (!VIBRATION_ON) return;
    if (monster) monster->transform().setLocalPosition(monster->transform().localPosition() - eng::Vec3(0, 0, kShake));
    VIBRATION_ON = false;
}

// Explosion and coin are activated and detached before the destroy calls, so they outlive the
// target they belonged to.
void EP_ENERGY::die() {
    if (bob) {
        bob->setActive(true);
        bob->setParent(nullptr, true);
    }
    if (Coin) {
        Coin->setActive(true);
        Coin->setParent(nullptr, true);
        Coin->transform().setEulerAngles({0, 0, 0});
    }
    if (monster) world().destroy(*monster);
    world().destroy(object());
    if (monster_2) world().destroy(*monster_2);
}

void EP_ENERGY::setEmission(const eng::Color& c) {
    enemies::setEmission(EP_BODY_EMI, c);
    if (monster_1) enemies::setEmission(EP_BODY_EMI_1, c);
    if (monster_2) enemies::setEmission(EP_BODY_EMI_2, c);
}

// R, G and B are read at each hit, so a change by EP_RED shows from the next flash on. As floats
// they keep the fraction: 155 / 255 is about 0.61.
void EP_ENERGY::Hit_White() { setEmission(effects::flashColour(world(), {R / 255, G / 255, B / 255, 1})); }

void EP_ENERGY::Hit_Return() { setEmission(kDark); }

eng::Sequence EP_ENERGY::VIBRATION() {
    VIBRATION_ON = true;
    // Shifts the current position instead of restoring a saved one, so other movement during the
    // 0.05 s is kept.
    if (monster) monster->transform().setLocalPosition(monster->transform().localPosition() + eng::Vec3(0, 0, kShake));
    co_await eng::wait(0.05f);
    if (monster) monster->transform().setLocalPosition(monster->transform().localPosition() - eng::Vec3(0, 0, kShake));
    VIBRATION_ON = false;
}

// ================================================================ EP_RED

void EP_RED::describe(eng::TypeBuilder<EP_RED>& t) {
    t.field("EPE", &EP_RED::EPE).field("EPE_MEMORY", &EP_RED::EPE_MEMORY);
    t.sequence("Paten1", &EP_RED::Paten1).sequence("Paten2", &EP_RED::Paten2);
}

void EP_RED::onStart() {
    if (EPE) EPE_MEMORY = EPE->EP_ENEGY;
    startSequence("Paten1");
}

// The energy left becomes the new 100 %: re-activated with 50 left, the thresholds are 30 and 15.
void EP_RED::onActivate() {
    if (!started()) return;  // the first activation is covered by the start
    if (EPE) EPE_MEMORY = EPE->EP_ENEGY;
    stopSequence("Paten1");
    startSequence("Paten1");
}

// Polls every two seconds by restarting itself. With EPE_MEMORY at 100, an energy of 61 keeps
// waiting; 59 sets the first colour and hands over to Paten2.
eng::Sequence EP_RED::Paten1() {
    if (!EPE) co_return;
    if (EPE->EP_ENEGY < 0.6f * EPE_MEMORY) {
        EPE->R = 188, EPE->G = 30, EPE->B = 0;
        stopSequence("Paten1");
        startSequence("Paten2");
        co_return;
    }
    co_await eng::wait(2);
    startSequence("Paten1");
}

// Tests before its first wait, so a drop from 70 to 25 between two polls passes both stages
// without a further two seconds. Below 30 % the polling ends.
eng::Sequence EP_RED::Paten2() {
    stopSequence("Paten1");
    if (!EPE) co_return;
    if (EPE->EP_ENEGY < 0.3f * EPE_MEMORY) {
        EPE->R = 233, EPE->G = 11, EPE->B = 0;
        stopSequence("Paten2");
        co_return;
    }
    co_await eng::wait(2);
    startSequence("Paten2");
}

// ================================================================ EP_assistant

void EP_assistant::describe(eng::TypeBuilder<EP_assistant>& t) {
    t.field("monster", &EP_assistant::monster)
        .field("monster_1", &EP_assistant::monster_1)
        .field("monster_2", &EP_assistant::monster_2)
        .field("monster_3", &EP_assistant::monster_3)
        .field("monster_4", &EP_assistant::monster_4)
        .field("monster_5", &EP_assistant::monster_5)
        .field("monster_6", &EP_assistant::monster_6)
        .field("monster_7", &EP_assistant::monster_7)
        .field("VIBRATION_ON", &EP_assistant::VIBRATION_ON);
    t.hears({"PP_MISSLE"});
    t.call("Hit_White", &EP_assistant::Hit_White).call("Hit_Return", &EP_assistant::Hit_Return);
}

void EP_assistant::onStart() {
    EP_BODY_EMI = enemies::firstRenderer(monster);
    EP_BODY_EMI_1 = enemies::firstRenderer(monster_1);
    EP_BODY_EMI_2 = enemies::firstRenderer(monster_2);
    EP_BODY_EMI_3 = enemies::firstRenderer(monster_3);
    EP_BODY_EMI_4 = enemies::firstRenderer(monster_4);
}

void EP_assistant::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("PP_MISSLE")) return;
    Hit_White();
    invoke("Hit_Return", 0.1f);
}

void EP_assistant::Hit_White() {
    // The float literals matter: 44 / 255 in integers would be 0. The main body gets a dimmer red
    // (about 0.44) than the extra ones (1).
    enemies::setEmission(EP_BODY_EMI, {111.f / 255, 44.f / 255, 0, 1});
    const eng::Color extra{1, 44.f / 255, 0, 1};
    for (auto* r : {&EP_BODY_EMI_1, &EP_BODY_EMI_2, &EP_BODY_EMI_3, &EP_BODY_EMI_4}) enemies::setEmission(*r, extra);
}

void EP_assistant::Hit_Return() {
    for (auto* r : {&EP_BODY_EMI, &EP_BODY_EMI_1, &EP_BODY_EMI_2, &EP_BODY_EMI_3, &EP_BODY_EMI_4})
        enemies::setEmission(*r, kDark);
}
