#pragma once
// The autopilot: plays like a person through the primary pointer only. It
// holds the finger down and drags to line the plane up under enemies, steps
// aside from enemy missiles, picks up coins and items, lifts the finger now
// and then, and takes a new grip when the finger has long been at the screen's
// edge with the plane far off its line. It reads the scene only as a player sees
// it: the screen positions of visible objects, by tag. It never changes game state.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/engine.h"

namespace app {

struct AutopilotSettings {
    float maxDragPixelsPerFrame = 28;  // a finger does not teleport
    float dodgeWindowAhead = 9;        // world units ahead of the plane where a missile is a threat
    float dodgeHalfWidth = 1.6f;       // a missile this close sideways is a threat
    float dodgeStep = 2.6f;            // how far to step aside
    float pickupRange = 7;             // coins and items this far ahead are worth a detour
    std::uint64_t liftEveryFrames = 540;  // lift the finger about every 9 s
    std::uint64_t liftForFrames = 10;
    bool dodge = true;                 // a careless pilot never dodges
    // An enemy lined up under this long without falling is one the plane cannot pass
    // (shielded, out of reach): it is left alone for a while and the plane moves on.
    std::uint64_t giveUpAfterFrames = 720;
    std::uint64_t backOffFrames = 300;
    float backOffStep = 4;             // how far aside to move when nothing else is in view
    // Enemies given up on come after the others this long, the last few of them, so two
    // shielded parts side by side are not tried in turn for ever while another can fall.
    std::uint64_t passOverFrames = 1200;
    // Playing on through the end panels, as a player working through the stages does: back to
    // the lobby (the hangar, the map) after a clear or a loss, once the panel has settled.
    bool tapThroughEndPanels = false;
    std::uint64_t panelSettleFrames = 90;
};

class Autopilot : public eng::InputSource {
public:
    explicit Autopilot(eng::World& world, AutopilotSettings settings = {});
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    struct Seen {
        eng::Vec3 position;
        bool found = false;
    };
    std::optional<eng::Vec3> planePosition() const;
    float chooseTargetX(const eng::Vec3& plane);
    float lineUpX(const eng::Vec3& plane, const eng::Camera::ScreenProjection& view);
    bool visible(const eng::SceneObject& o, const eng::Camera::ScreenProjection& view) const;
    bool passedOver(const eng::SceneObject& e) const;
    void startOver(std::uint64_t frame, eng::Camera& cam, std::vector<eng::InputEvent>& out);
    void tapEndPanel(const eng::Camera& cam, std::vector<eng::InputEvent>& out);

    eng::World& world_;
    AutopilotSettings settings_;
    eng::Vec2 finger_{292, 900};
    bool down_ = false;
    // Its own clock and memory start again with each scene (a replay is a fresh start):
    // the scene is known by its camera.
    eng::Ref<eng::SceneObject> sceneCamera_;
    std::uint64_t firstFrame_ = 0;
    std::uint64_t now_ = 0;  // frames since the scene began
    eng::Ref<eng::SceneObject> target_;
    std::uint64_t targetSince_ = 0;
    eng::Ref<eng::SceneObject> avoided_;  // the enemy given up on, until avoidUntil_
    float avoidedX_ = 0;
    std::uint64_t avoidUntil_ = 0;
    static constexpr int kPassedOver = 4;
    std::array<eng::Ref<eng::SceneObject>, kPassedOver> passedOver_;
    std::array<std::uint64_t, kPassedOver> passedOverUntil_{};
    int nextPassedOver_ = 0;
    std::uint64_t panelSince_ = 0;  // when the end panel to tap through was first seen
    bool panelSeen_ = false, panelTapped_ = false;
    std::uint64_t pinnedFrames_ = 0;  // frames on end with the finger at the screen's edge and the plane far off its line
    mutable std::vector<eng::SceneObject*> found_;  // kept between frames: reading the scene allocates nothing
};

}  // namespace app
