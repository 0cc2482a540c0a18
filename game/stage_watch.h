#pragma once
// Watches a stage from outside, as a spectator reads the screen: whether it is
// still going, cleared (the clear panel began) or lost (the failure panel
// opened), when, and the coin score the run had made by then. The headless
// runner reports it at the end.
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
    // One line: "stage A_STAGE_1 cleared at 151.20 s game time, score 2,310, energy 96 of 100";
    // times count from the scene's start, the energy is the plane's when the stage ended.
    std::string summary() const;

private:
    eng::World& world_;
    std::string scene_;
    eng::Ref<eng::Component> clear_, loss_;
    State state_ = State::NotAStage;
    float score_ = 0, time_ = 0, start_ = 0;
    float energy_ = 0, fullEnergy_ = 0;
    bool planeSeen_ = false;
};

}  // namespace game
