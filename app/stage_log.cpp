/*
 * Compares the scene name and camera object after each frame with those it kept: while both match,
 * the current watch goes on, and when either differs, a stage play's line is printed and a new
 * watch begins.
 */
#include "app/stage_log.h"

#include "data/stage_number.h"

namespace app {

namespace {
eng::SceneObject* cameraObject(const eng::World& w) {
    eng::Camera* cam = w.mainCamera();
    return cam ? &cam->object() : nullptr;
}
}  // namespace

StageLog::StageLog(eng::World& world, std::FILE* out)
    : world_(world), out_(out), watch_(std::make_unique<game::StageWatch>(world)), scene_(world.activeSceneName()) {
    camera_.reset(cameraObject(world));
}

void StageLog::afterFrame() {
    eng::SceneObject* cam = cameraObject(world_);
    if (world_.activeSceneName() == scene_ && cam == camera_.get()) {
        watch_->afterFrame();
        // Set by the change of scene on an earlier call, so the count rises one frame after it.
        if (leaving_) ++visitsOver_;
        leaving_ = false;
        return;
    }
    const bool wasStage = watch_->state() != game::StageWatch::State::NotAStage;
    if (wasStage) std::fprintf(out_, "%s\n", watch_->summary().c_str());
    // Going from one stage straight into another, or replaying one, does not end the visit.
    leaving_ = wasStage && !data::stageNumberOf(world_.activeSceneName());
    scene_ = world_.activeSceneName();
    camera_.reset(cam);
    watch_ = std::make_unique<game::StageWatch>(world_);
}

}  // namespace app
