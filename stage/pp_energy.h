#pragma once
// The player plane's energy, hit reaction, loss and power level; the wing
// plane's power level.
#include <array>

#include "engine/engine.h"
#include "stage/main_ctrl.h"

namespace stage {
using Mount = eng::Ref<eng::SceneObject>;
using Mounts = std::array<Mount*, 6>;  // power level 1 ... 6

// Only the main mount of level min(powLv, 6) stays active; extra mounts 2 ... min(powLvPlus, 6) are
// switched on, the first extra mount is never touched.
void applyPowerLevel(int powLv, int powLvPlus, const Mounts& main, const Mounts& extra);
}  // namespace stage

// ---- on "PLAYER_PLANE_0(Clone)"
class PP_ENERGY : public eng::Component {
public:
    eng::Ref<eng::SceneObject> PP;                   // the model; its first renderer flashes on hits
    float PP_ENEGY = 0;                              // current energy, set on start
    float PP_FULL_ENEGY = 0;                         // energy at the start of the stage
    eng::Ref<MAIN_CTRL> PARANT_MCTRL;                // "MAIN_CTRL", found on start
    eng::Ref<eng::Transform> PARANT_MC;              // "Main Camera", found on start; shaken on hits
    eng::Ref<eng::SceneObject> MISSION_CL;           // the clear panel, if active at the loss
    eng::Ref<eng::SceneObject> bob;                  // explosion template spawned at the loss
    eng::Ref<eng::SceneObject> mini_bob;             // hit effect activated at each hit
    eng::Ref<eng::SceneObject> Coin_FX;              // coin effect, replayed at each coin contact
    int POW_LV = 1;                                  // power level of the main weapons
    int POW_LV_PLUS = 1;                             // power level of the extra weapons
    stage::Mount WP_POW_LV1, WP_POW_LV2, WP_POW_LV3, WP_POW_LV4, WP_POW_LV5, WP_POW_LV6;  // main mounts
    stage::Mount WP_POW_PLUS_LV1, WP_POW_PLUS_LV2, WP_POW_PLUS_LV3, WP_POW_PLUS_LV4, WP_POW_PLUS_LV5,
        WP_POW_PLUS_LV6;                             // extra mounts, added from level 2 on
    eng::Ref<eng::TextLabel> ProgressIndicator;      // energy number travelling with the plane
    eng::Ref<eng::UiImage> LoadingBar;               // energy fill travelling with the plane
    eng::Ref<eng::SceneObject> CANV;                 // the canvas holding both
    eng::Ref<eng::UiText> ProgressIndicator_TOP;     // "ProgressIndicator_TOP", found on start
    eng::Ref<eng::UiImage> LoadingBar_TOP;           // "LoadingBar_TOP", found on start
    bool PP_01 = false, PP_02 = false, PP_03 = false, PP_04 = false, PP_05 = false, PP_06 = false;
    bool PP_07 = false, PP_08 = false, PP_09 = false, PP_10 = false, PP_11 = false;  // which plane template this is
    bool PP_99 = false;                              // special plane 99

    static constexpr float kBaseEnergy = 100;
    static constexpr float kSpecialEnergy = 99999;
    static constexpr float kBlink = 0.2f;            // three blinks: 0.6 s untouchable
    static constexpr float kBarShown = 2.5f;

    static void describe(eng::TypeBuilder<PP_ENERGY>& t);

    void onStart() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();          // camera kick
    eng::Sequence Paten2();          // hit (and heal) reaction: bar, blink, untouchable
    eng::Sequence Paten3();          // shows the energy bar
    eng::Sequence POW_LV_PATTEN1();  // switches the weapon mounts to the power level
    eng::Sequence PP_DEAD();         // the loss

    // The starting energy of a plane template with these flags for the record's levels.
    float startEnergy() const;

private:
    void hit(float damage);
    void showEnergy();
    void setCollider(bool on);
    void setEmission(bool lit);  // the hit flash of the model
    void spawnExplosion();

    bool lost_ = false;  // the loss runs once; later contacts find a plane already going down
};

// ---- on "MINI_PLAYER_PLANE_0(Clone)"
class PP_ENERGY_MINI : public eng::Component {
public:
    int POW_LV = 1;
    int POW_LV_PLUS = 1;
    stage::Mount WP_POW_LV1, WP_POW_LV2, WP_POW_LV3, WP_POW_LV4, WP_POW_LV5, WP_POW_LV6;
    stage::Mount WP_POW_PLUS_LV1, WP_POW_PLUS_LV2, WP_POW_PLUS_LV3, WP_POW_PLUS_LV4, WP_POW_PLUS_LV5,
        WP_POW_PLUS_LV6;

    static void describe(eng::TypeBuilder<PP_ENERGY_MINI>& t);

    eng::Sequence POW_LV_PATTEN1();
};

namespace stage {
inline constexpr float kPowerDelay = 0.05f;  // mounts switch this long after a power item
}
