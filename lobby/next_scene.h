#pragma once
// Lobby navigation: the launch that flies the chosen plane's model off the screen
// and loads the chosen stage, the buttons between the two screens, and the swipe.
#include <string>

#include "data/pp_nomar.h"
#include "engine/engine.h"

class NEXT_SCENE : public eng::Component {
public:
    std::string Stage_Scene;                // the stage to launch, set by the map
    int FINAL_ST_NUM = 0;
    eng::Ref<PP_NOMAR> PN;
    eng::Ref<eng::SceneObject> BLACK_SCREEN;
    eng::Ref<eng::SceneObject> PP_OBJ;      // the chosen plane's lobby model, found at launch
    eng::Ref<eng::Transform> PP_OBJ_TR;     // the take-off carrier
    eng::Ref<eng::SceneObject> PP_OBJ_FIRE;
    bool PP_OBJ_TR_UP = false;
    bool PP_OBJ_TR_DOWN = false;
    eng::Ref<eng::SceneObject> MOVE_SLIDE_MG;
    eng::Ref<eng::Animator> LOBBY_animator;
    eng::Ref<eng::SceneObject> COMING_SOON;  // shown instead of launching a stage that has no scene yet

    static void describe(eng::TypeBuilder<NEXT_SCENE>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void tap(std::string_view objectName);  // what the tap ray's hit does
    const std::string& log() const { return log_; }

    eng::Sequence Paten1();       // the launch
    eng::Sequence COMING_SOON_C();  // the "coming soon" notice, then back to the lobby as it was

private:
    void launch();
    std::string log_;
    bool launching_ = false;  // a second launch tap is ignored
};

class MOVE_SLIDE : public eng::Component {
public:
    float test = 0.05f;  // seconds between the two samples
    float ab = 10;       // depth of the pointer's projection
    eng::Ref<eng::Transform> A, B;
    float distance = 0;
    eng::Ref<eng::SceneObject> WORLD_MAP_BACK, a88;
    bool height_ON = false;
    int LAYERMASK = 0;
    bool LIEFT_ON = false;
    eng::Ref<eng::Animator> LOBBY_animator;

    static void describe(eng::TypeBuilder<MOVE_SLIDE>& t);

    void onFrame() override;
    eng::Sequence height();

private:
    eng::Vec3 sampleA_{0}, sampleB_{0};
};

namespace lobby {
inline constexpr float kLaunchSink = 1.5f, kLaunchClimb = 1.0f;
inline constexpr float kGlideSpeed = 9, kClimbSpeed = 22, kSinkSpeed = 0.3f;
inline constexpr float kSwipe = 0.15f;
inline constexpr float kScreenHeight = 2;  // the rig's local height between the hangar and the map
inline constexpr float kComingSoonTime = 2;
// Stages whose plane takes off without a flame and without gliding onto the carrier.
bool launchesWithoutFlame(std::string_view stageScene);
}  // namespace lobby
