#pragma once
// One finger shared by a script and the autopilot, as one player taps through the
// lobby and flies the stages: while a stage scene is playing the autopilot has it,
// elsewhere the script does. The script's clock stands still inside the stages, so
// its taps are timed in frames spent outside them.
#include <cstdint>
#include <memory>

#include "app/autopilot.h"

namespace app {

class SharedFinger : public eng::InputSource {
public:
    SharedFinger(eng::World& world, std::shared_ptr<eng::InputSource> script, AutopilotSettings pilot);
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    eng::World& world_;
    std::shared_ptr<eng::InputSource> script_;
    Autopilot pilot_;
    std::uint64_t framesInStages_ = 0;
};

}  // namespace app
