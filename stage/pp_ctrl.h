#pragma once
// Touch steering on "PLAYER_CTRL": the finger drags the steering target that the
// plane chases; lifting the finger drops the game into slow motion and shows the hint.
#include "engine/engine.h"
#include "stage/main_ctrl.h"

class PP_CTRL : public eng::Component {
public:
    eng::Ref<eng::Transform> PP;                // the steering target the finger drives
    eng::Vec3 initMousePos{0, 0, 0};            // world point of the touch in the previous frame
    eng::Ref<MAIN_CTRL> MC;                     // the rig, found on start
    eng::Ref<eng::SceneObject> NO_TOUCH_BUTTON; // the touch hint, found on start
    eng::Ref<eng::SceneObject> PP_ENERGY_BAR;   // the spawned plane, found 0.2 s after start
    float TIME_SPEED = 1;                       // time scale while the finger is down
    float TIME_SPEED_STOP = 0.1f;               // time scale while the finger is up

    static void describe(eng::TypeBuilder<PP_CTRL>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence Canvas_FIND();             // finds the spawned plane and shows its energy
    eng::Sequence NO_TOUCH_BUTTON_FALES();   // hides the hint shortly after a press

private:
    void showEnergyBar();
};

namespace stage {
inline constexpr float kTouchDepth = 22;       // depth of the touch plane in front of the camera
inline constexpr float kSteerHalfWidth = 6.2f; // sideways limit of the target
inline constexpr float kSteerAhead = 22;       // how far the controller may run ahead of the rig
inline constexpr float kSteerBehind = 0.4f;    // how far it may fall behind
inline constexpr float kSteerDepthLimit = 4444.5f;
inline constexpr float kForwardDragGain = 1.2f;  // forward and back the target follows the finger 1.2 to one

// The world point under a screen pixel at the touch depth, when there is a camera.
std::optional<eng::Vec3> touchPoint(eng::World& world, const eng::Vec2& pixel, float depth);
}  // namespace stage
