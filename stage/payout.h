#pragma once
// The payout of a stage end: the running coin score turned into coins for the
// purse, the same for a clear and a loss.
#include "engine/engine.h"

namespace stage {

// Coins paid for coin score S at payout level `coinLevel` (EP_COIN_PLUS), with the panel's extra factor.
float payoutFor(float score, float coinLevel, bool coinEdit, float coinEditNumber);

// Adds the raw coin score to TOTAL_SCORE, pays P into the purse, sets COIN_SCORE to P and saves the
// record; returns P. Without a stage manager the score counts as 0; without a store nothing is paid in.
float payOutStage(bool coinEdit, float coinEditNumber);

// What the last payout turned into what, so an end panel can explain its figure.
struct Payout {
    float collected = 0;  // the coin score as the HUD counted it
    float rate = 0;       // coins paid per coin collected
    float paid = 0;
};
const Payout& lastPayout();

}  // namespace stage
