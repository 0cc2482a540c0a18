#include "game/stage_watch.h"

#include <cstdio>

#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "stage/dead_pannel.h"
#include "stage/mission_clear.h"

namespace game {

StageWatch::StageWatch(eng::World& world) : world_(world), scene_(world.activeSceneName()) {
    if (!data::stageNumberOf(scene_)) return;
    state_ = State::Going;
    world.forEachObject([&](eng::SceneObject& o) {
        if (auto* c = o.getComponent<MISSION_CLEAR>(); c && !clear_) clear_.reset(c);
        if (auto* d = o.getComponent<DEAD_PANNEL>(); d && !loss_) loss_.reset(d);
    });
    afterFrame();
}

void StageWatch::afterFrame() {
    if (state_ != State::Going) return;
    time_ = static_cast<float>(world_.time().time);
    if (clear_ && clear_->live()) state_ = State::Cleared;
    else if (loss_ && loss_->live()) state_ = State::Lost;
    // The end panels turn the score into the payout; the run's own score is the one before.
    else if (EP_LV_MANAGER* levels = EP_LV_MANAGER::instance.get()) score_ = levels->COIN_SCORE;
}

std::string StageWatch::summary() const {
    if (state_ == State::NotAStage) return "scene " + scene_ + " is not a stage";
    const char* how = state_ == State::Cleared ? "cleared at" : state_ == State::Lost ? "lost at" : "still going at";
    char line[200];
    std::snprintf(line, sizeof line, "stage %s %s %.2f s game time, score %s", scene_.c_str(), how, time_,
                  eng::formatN0(score_).c_str());
    return line;
}

}  // namespace game
