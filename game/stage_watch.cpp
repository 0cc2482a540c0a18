/*
 * Takes one reading of a stage per frame and freezes it when the stage ends. The constructor looks
 * up the end panels and the end boss of the loaded scene once, then takes the first reading
 * itself. Later readings come from afterFrame, which stops updating as soon as a panel is live, so
 * summary reports the time, energy and boss clock of that last frame.
 */
#include "game/stage_watch.h"

#include <algorithm>
#include <cstdio>

#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "stage/dead_pannel.h"
#include "stage/mission_clear.h"
#include "stage/pp_energy.h"

namespace game {

namespace {
// The boss that names the clear panel: the stage's end boss (a mid-stage boss names none).
eng::SceneObject* endBoss(eng::SceneObject& o) {
    // An object's own fields are tried before its children, depth first, and a MISSION_CL field
    // that is declared but null does not count.
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        for (const eng::FieldInfo& f : o.componentAt(i)->type().fields)
            if (f.name == "MISSION_CL" && !f.write(*o.componentAt(i)).is_null()) return &o;
    for (auto& ch : o.children())
        if (eng::SceneObject* b = endBoss(*ch)) return b;
    return nullptr;
}
}  // namespace

StageWatch::StageWatch(eng::World& world)
    : world_(world), scene_(world.activeSceneName()), start_(static_cast<float>(world.time().time)) {
    // Outside a stage the state stays NotAStage, which also makes every afterFrame call return at
    // once.
    if (!data::stageNumberOf(scene_)) return;
    state_ = State::Going;
    world.forEachObject([&](eng::SceneObject& o) {
        if (auto* c = o.getComponent<MISSION_CLEAR>(); c && !clear_) clear_.reset(c);
        if (auto* d = o.getComponent<DEAD_PANNEL>(); d && !loss_) loss_.reset(d);
    });
    for (auto& r : world.roots())
        if (eng::SceneObject* b = endBoss(*r)) {
            boss_.reset(b);
            bossName_ = b->name();
            break;
        }
    // Reading now gives a boss that is already active a wake time of 0 instead of the first
    // frame's time.
    afterFrame();
}

void StageWatch::afterFrame() {
    if (state_ != State::Going) return;
    time_ = static_cast<float>(world_.time().time) - start_;
    // The negative start value lets only the first wake be stored; hiding and showing the boss
    // again does not restart its clock.
    if (bossWoke_ < 0 && boss_ != nullptr && boss_->activeInHierarchy()) bossWoke_ = time_;
    // While no plane is found, the last energy read is kept.
    if (eng::SceneObject* plane = world_.find("PLAYER_PLANE_0(Clone)"))
        if (const PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) {
            planeSeen_ = true;
            energy_ = e->PP_ENEGY;
            fullEnergy_ = e->PP_FULL_ENEGY;
        }
    // The clear panel is tested first, so a frame with both panels live counts as cleared.
    if (clear_ && clear_->live()) state_ = State::Cleared;
    else if (loss_ && loss_->live()) state_ = State::Lost;
    // The end panels turn the score into the payout; the run's own score is the one before.
    else if (EP_LV_MANAGER* levels = EP_LV_MANAGER::instance.get()) score_ = levels->COIN_SCORE;
}

std::string StageWatch::summary() const {
    if (state_ == State::NotAStage) return "scene " + scene_ + " is not a stage";
    const char* how = state_ == State::Cleared ? "cleared at" : state_ == State::Lost ? "lost at" : "still going at";
    char line[240];
    std::snprintf(line, sizeof line, "stage %s %s %.2f s game time, score %s", scene_.c_str(), how, time_,
                  eng::formatN0(score_).c_str());
    std::string out = line;
    if (planeSeen_) out += ", energy " + eng::formatN0(std::max(energy_, 0.0f)) + " of " + eng::formatN0(fullEnergy_);
    if (bossWoke_ >= 0) {
        // With a wake at 90 s and a reading at 120 s this gives "fell 30.00 s later" after a
        // clear, otherwise "stood 30.00 s".
        std::snprintf(line, sizeof line, ", boss %s woke at %.2f s, %s %.2f s%s", bossName_.c_str(), bossWoke_,
                      state_ == State::Cleared ? "fell" : "stood", bossSeconds(), state_ == State::Cleared ? " later" : "");
        out += line;
    }
    return out;
}

}  // namespace game
