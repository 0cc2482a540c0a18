#pragma once
// Pickups: the power item, the life item and the sideways drift of an item.
#include "engine/engine.h"

// ---- raises the power level of both planes
class POW_ITEM : public eng::Component {
public:
    int POW_POINT = 0;                        // levels added
    eng::Ref<eng::SceneObject> FX;            // effect template spawned on the plane
    bool Destroy_NO = false;                  // the item survives being taken
    eng::Ref<eng::SceneObject> Player_MINI;   // the wing plane, found on use

    static constexpr int kTopLevel = 6;       // no effect once the level passes the last mount

    static void describe(eng::TypeBuilder<POW_ITEM>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- restores energy, never quite to full
class LIFE_ITEM : public eng::Component {
public:
    eng::Ref<eng::SceneObject> FX;  // effect template spawned on the plane

    static constexpr float kHeal = 0.3f;  // share of the full energy

    static void describe(eng::TypeBuilder<LIFE_ITEM>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- drifts sideways, turning back at the play area's edge
class ITEM_MOVE : public eng::Component {
public:
    bool RIGHT = false;  // set on start: toward the middle
    float SPEED = 3;

    static void describe(eng::TypeBuilder<ITEM_MOVE>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

namespace stage {
// The life item's rule: energy e of full f rises by 0.3 f but stays below f - 1 at most,
// and an item never lowers it.
float healedEnergy(float e, float f);
}  // namespace stage
