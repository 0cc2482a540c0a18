/*
 * Carries a coin from its drift to its pickup, and also holds the stage timer and a purse button.
 * COIN_CTRL moves the coin, chases a target while it has one and removes the coin after its life
 * time. COIN, on the collider, adds its value to the score in EP_LV_MANAGER and hides the coin;
 * COIN_MANY supplies that value for a pile.
 */
#include "stage/coin.h"

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "stage/chase.h"

void COIN::describe(eng::TypeBuilder<COIN>& t) { t.field("COIN_PLUS", &COIN::COIN_PLUS); }

void COIN::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    if (EP_LV_MANAGER* manager = EP_LV_MANAGER::instance.get()) {
        manager->COIN_SCORE += COIN_PLUS;
        manager->COIN_NUMBER_MOVE();
    }
    // The parent is switched off so that the whole coin disappears with its collider; a collider
    // without a parent hides itself.
    eng::SceneObject* root = object().parent() ? object().parent() : &object();
    root->setActive(false);
}

void COIN_CTRL::describe(eng::TypeBuilder<COIN_CTRL>& t) {
    t.field("target", &COIN_CTRL::target)
        .field("enemyMoveSpeed", &COIN_CTRL::enemyMoveSpeed)
        .field("DOWNSPEED", &COIN_CTRL::DOWNSPEED)
        .field("Destroy_TIME", &COIN_CTRL::Destroy_TIME);
    t.call("Destroy1", &COIN_CTRL::Destroy1);
}

void COIN_CTRL::onFrame() {
    // Asked again every frame, the removal lands Destroy_TIME after the first frame; one pending call is that.
    if (!invokePending("Destroy1")) invoke("Destroy1", Destroy_TIME);
    const float dt = world().time().deltaTime;
    // The drift is applied even while the coin is being pulled, so both moves add up within a
    // frame.
    transform().translate(eng::Vec3(0, 0, -DOWNSPEED * dt), eng::Space::Self);
    if (target) stage::chaseStep(transform(), target->position(), enemyMoveSpeed, dt);
}

void COIN_CTRL::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player")) target = other.transform();
}

// Ends the pull, leaving the drift. A target set from outside, as FINAL_END does, is cleared here
// too.
void COIN_CTRL::onTriggerExit(eng::SceneObject& other) {
    if (other.compareTag("Player")) target.reset();
}

void COIN_CTRL::Destroy1() { world().destroy(object()); }

void COIN_MANAGER::describe(eng::TypeBuilder<COIN_MANAGER>& t) {
    t.field("TIME_SCORE_TXT", &COIN_MANAGER::TIME_SCORE_TXT).field("TIME_SCORE", &COIN_MANAGER::TIME_SCORE);
}

void COIN_MANAGER::onStart() {
    if (eng::SceneObject* label = world().find("TIME_TEXT"))
        if (eng::TextLabel* text = label->getComponent<eng::TextLabel>()) TIME_SCORE_TXT = text;
}

void COIN_MANAGER::onFrame() {
    TIME_SCORE += world().time().deltaTime;
    if (TIME_SCORE_TXT) TIME_SCORE_TXT->text = eng::formatN0(TIME_SCORE);
}

void COIN_MANY::describe(eng::TypeBuilder<COIN_MANY>& t) {
    t.field("Coin", &COIN_MANY::Coin).field("MANY_COIN_PLUS", &COIN_MANY::MANY_COIN_PLUS);
    t.sequence("MANY_COIN_TR", &COIN_MANY::MANY_COIN_TR);
}

eng::Sequence COIN_MANY::MANY_COIN_TR() {
    // Until this wait ends the COIN keeps its earlier value, so a pile taken sooner pays that one.
    co_await eng::wait(0.1f);
    if (Coin)
        if (COIN* coin = Coin->getComponentInChildren<COIN>(true)) coin->COIN_PLUS = static_cast<float>(MANY_COIN_PLUS);
}

void COIN_PLUS_TEST::onPointerTap() {
    if (data::PlayerData* record = data::record()) record->coin = data::addToPurse(record->coin, kGift);
}
