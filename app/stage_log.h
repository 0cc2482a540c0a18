#pragma once
// Follows the scenes a headless run passes through. Each play of a stage (a replay
// is a play of its own) gets its watch; when the game leaves the play its line is
// printed, and a visit is over once the game has come out of the stages altogether
// and the scene after them has run its first frame.
#include <cstdio>
#include <memory>

#include "game/stage_watch.h"

namespace app {

class StageLog {
public:
    StageLog(eng::World& world, std::FILE* out);
    void afterFrame();
    long visitsOver() const { return visitsOver_; }
    std::string summary() const { return watch_->summary(); }  // the scene playing now

private:
    eng::World& world_;
    std::FILE* out_;
    std::unique_ptr<game::StageWatch> watch_;
    std::string scene_;
    eng::Ref<eng::SceneObject> camera_;  // tells a replay from the play before it
    long visitsOver_ = 0;
    bool leaving_ = false;  // out of the stages; counted once the next scene has run a frame
};

}  // namespace app
