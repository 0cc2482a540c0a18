#pragma once
// Two HUD figures that read the stage and change nothing in it: how far the
// rig has flown toward the boss, and how much of the boss is left.
#include <string>

#include "engine/engine.h"

// ---- the stage progress line: the rig's way from its start to where the boss wakes
class STAGE_PROGRESS : public eng::Component {
public:
    eng::Ref<eng::UiImage> BAR;         // fills from the left as the rig flies
    eng::Ref<eng::UiImage> MARK;        // a marker riding the end of the fill (optional)
    std::string END_NAME = "SP_BOSS";   // the spawner that wakes the boss, found on start

    static void describe(eng::TypeBuilder<STAGE_PROGRESS>& t);

    void onStart() override;
    void onFrame() override;

    // Share of the way flown, 0 ... 1; the way is from z `from` to z `to`.
    static float share(float z, float from, float to);

private:
    eng::Ref<eng::Transform> rig_;
    float from_ = 0, to_ = 0;
    float markX_ = 0;  // the marker's left edge at no progress, as the scene placed it
};

// ---- the boss energy bar: the energy left in the boss's parts, shown while it fights
class BOSS_GAUGE : public eng::Component {
public:
    std::string HOLDER_NAME = "BOSS_HOLDER";  // the boss is this object's active child
    eng::Ref<eng::SceneObject> FRAME;         // shown while a boss with energy is in play
    eng::Ref<eng::UiImage> BAR;               // the share left of the most the boss has had

    static constexpr float kPeriod = 0.1f;    // real seconds between two counts of the parts

    static void describe(eng::TypeBuilder<BOSS_GAUGE>& t);

    void onStart() override;
    void onFrame() override;

    // Energy left in every part under `boss` (waiting parts included).
    static float energyOf(const eng::SceneObject& boss);

private:
    eng::Ref<eng::SceneObject> holder_;
    eng::Ref<eng::SceneObject> boss_;
    float most_ = 0;
    float wait_ = 0;
    void show(bool on);
};
