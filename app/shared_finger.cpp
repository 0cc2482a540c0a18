/*
 * Hands each poll to exactly one of the two sources, chosen by whether the active scene's name has
 * a stage number.
 */
#include "app/shared_finger.h"

#include "data/stage_number.h"

namespace app {

SharedFinger::SharedFinger(eng::World& world, std::shared_ptr<eng::InputSource> script, AutopilotSettings pilot)
    : world_(world), script_(std::move(script)), pilot_(world, pilot) {}

void SharedFinger::poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) {
    if (data::stageNumberOf(world_.activeSceneName())) {
        ++framesInStages_;
        pilot_.poll(frame, out);
        return;
    }
    // After 300 frames in stages, frame 1000 reaches the script as 700.
    script_->poll(frame - framesInStages_, out);
}

}  // namespace app
