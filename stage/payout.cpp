/*
 * Turns the stage's coin score into coins, pays them into the record and keeps the last figures
 * for the end panels to read.
 */
#include "stage/payout.h"

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"

namespace stage {

namespace {
Payout last;  // the game thread's only; one stage ends at a time
}  // namespace

const Payout& lastPayout() { return last; }

float payoutFor(float score, float coinLevel, bool coinEdit, float coinEditNumber) {
    // Score 100 at level 1: (100 + 10 * 0.62) * 0.45 = 47.79, doubled to 95.58.
    float p = (score + score / 10 * (coinLevel * 0.62f)) * 0.45f;
    if (coinEdit) p = p * coinEditNumber;
    return 2 * p;
}

float payOutStage(bool coinEdit, float coinEditNumber) {
    EP_LV_MANAGER* levels = EP_LV_MANAGER::instance.get();
    const float score = levels ? levels->COIN_SCORE : 0;
    const float coins = payoutFor(score, levels ? levels->EP_COIN_PLUS : 0, coinEdit, coinEditNumber);
    // COIN_SCORE now holds coins, so run this once per stage end.
    if (levels) levels->COIN_SCORE = coins;
    // The formula is linear in the score, so the payout of 1 is the rate.
    last = {score, payoutFor(1, levels ? levels->EP_COIN_PLUS : 0, coinEdit, coinEditNumber), coins};
    if (data::PlayerData* record = data::record()) {
        record->TOTAL_SCORE = data::addSaturating(record->TOTAL_SCORE, score);
        record->coin = data::addToPurse(record->coin, coins);
        data::saveRecord();
    }
    return coins;
}

}  // namespace stage
