#pragma once
// Hover zones: progress fills while the plane stays inside. One switches the
// player to another plane, the other wakes an escort that then follows it.
#include "engine/engine.h"
#include "hangar/pp_select_mg.h"

// ---- plane-switch zone
class PP_GET : public eng::Component {
public:
    eng::Ref<eng::TextLabel> ProgressIndicator;  // progress in percent, "Done" when not filling
    eng::Ref<eng::UiImage> LoadingBar;           // progress fill
    float currentValue = 0;                      // 0 ... 100
    float speed = 0;                             // progress per second
    bool ON = false;                             // the plane is inside
    eng::Ref<PP_SELECT_MG> PSM;                  // "PP_SELECT_MG", found on start
    bool PP_07 = false;                          // switch to plane 7
    bool PP_11 = false;                          // switch to plane 11

    static constexpr float kFull = 100;

    static void describe(eng::TypeBuilder<PP_GET>& t);

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;
};

// ---- escort that wakes once the plane has hovered long enough, then follows it, ever faster
class NPC_COIN : public eng::Component {
public:
    eng::Ref<eng::UiImage> LoadingBar;    // progress fill
    float currentValue = 0;               // 0 ... 100
    float LoadingBar_speed = 0;           // progress per second
    bool ON = false;                      // the plane is inside
    bool GUIDE_ON = false;                // the escort follows; stays set
    eng::Ref<eng::SceneObject> BAR;       // the progress bar
    eng::Ref<eng::SceneObject> GREEN;     // the awake look
    eng::Ref<eng::SceneObject> WATHER;    // the waiting look
    eng::Ref<eng::Transform> target;      // the plane to follow
    float speed = 5;                      // turn rate
    float EP_speed = 5;                   // flying speed

    static constexpr float kFull = 100;
    static constexpr float kAcceleration = 1.01f;  // per frame, on both rates
    static constexpr float kRateCap = 1000;        // growth stops here, before the rates overflow

    static void describe(eng::TypeBuilder<NPC_COIN>& t);

    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;
};
