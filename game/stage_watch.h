#pragma once
// Watches a stage from outside, as a spectator reads the screen: whether it is
// still going, cleared (the clear panel began) or lost (the failure panel
// opened), when, and the coin score the run had made by then; and the boss
// clock: when the end boss (the one that names the clear panel) woke and how
// long it stood until the clear began. The headless runner reports it at the end.
#include <string>

#include "engine/engine.h"

namespace game {

class StageWatch {
public:
    enum class State { NotAStage, Going, Cleared, Lost };

    // Looks up the end panels of the scene that is loaded now.
    explicit StageWatch(eng::World& world);
    void afterFrame();  // call after every frame

    State state() const { return state_; }
    float score() const { return score_; }
    // One line: "stage A_STAGE_1 cleared at 151.20 s game time, score 2,310, energy 96 of 100", then, once
    // the end boss has woken, ", boss BOSS_010 woke at 98.20 s, fell 45.10 s later" ("stood 20.00 s" while
    // it still stands); times count from the scene's start, the energy is the plane's when the stage ended.
    std::string summary() const;

    // The end boss's object name ("" when the stage has none), the scene time it woke (negative until
    // then) and the game seconds from its wake to the clear, or to now while it stands.
    const std::string& bossName() const { return bossName_; }
    float bossWoke() const { return bossWoke_; }
    float bossSeconds() const { return bossWoke_ < 0 ? 0 : time_ - bossWoke_; }

private:
    eng::World& world_;
    std::string scene_;
    eng::Ref<eng::Component> clear_, loss_;
    State state_ = State::NotAStage;
    float score_ = 0, time_ = 0, start_ = 0;
    float energy_ = 0, fullEnergy_ = 0;
    bool planeSeen_ = false;
    eng::Ref<eng::SceneObject> boss_;
    std::string bossName_;
    float bossWoke_ = -1;
};

}  // namespace game
