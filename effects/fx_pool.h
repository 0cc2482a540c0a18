#pragma once
// The stage's effects: a few long-lived, world-space particle emitters with
// their store reserved at start, which explosions, hits, muzzle flashes and
// pickups emit into at a point. Nothing is made or freed per effect. The
// emitters and the recipes are the children of the pool's template (FX_POOL).
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

// One effect: how many particles of which emitters, a sound and whether the camera shakes.
class FX_RECIPE : public eng::Component {
public:
    std::vector<std::string> emitters;  // emitter object names under the pool
    std::vector<int> counts;            // particles of each
    std::vector<float> scales;          // size and speed of each (missing: 1)
    std::string sound;                  // a cue of the sound board, or empty
    bool shake = false;                 // the rig's camera shake (MAIN_CTRL's EP_DEAD_PATTEN)

    static void describe(eng::TypeBuilder<FX_RECIPE>& t);
};

// The pool: lives with its scene, reached as FX_POOL::instance while it is live.
class FX_POOL : public eng::Component {
public:
    static inline eng::Ref<FX_POOL> instance;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    // Plays a recipe at a world position, its sizes and speeds scaled by `scale`,
    // the particles carried along by `velocity`. False (logged once) for an unknown name.
    bool play(std::string_view effect, const eng::Vec3& position, float scale = 1, const eng::Vec3& velocity = {0, 0, 0});
    eng::ParticleSystem* emitter(std::string_view name) const;

private:
    struct Layer {
        eng::Ref<eng::ParticleSystem> emitter;
        int count;
        float scale;
    };
    struct Recipe {
        std::string name;
        std::vector<Layer> layers;
        std::string sound;
        bool shake;
    };
    std::vector<Recipe> recipes_;
    std::vector<std::string> unknown_;  // names already reported
};

// Plays its recipe where its object is, each time the object is switched on
// (an enemy's explosion released at its death, a pickup's flash).
class FX_PLAY : public eng::Component {
public:
    std::string effect;  // a recipe of the pool
    float scale = 1;

    static void describe(eng::TypeBuilder<FX_PLAY>& t);

    void onActivate() override;
};

// Plays its recipe where its object is every `interval` seconds while it is live
// (a coin's sparkle, an item's glow).
class FX_TWINKLE : public eng::Component {
public:
    std::string effect;    // a recipe of the pool
    float interval = 0.3f;  // scaled seconds between two plays

    static void describe(eng::TypeBuilder<FX_TWINKLE>& t);

    void onFrame() override;

private:
    float wait_ = 0;
};

// On a launcher's object: the muzzle flash and the shot's sound, each time it fires.
class MUZZLE_FX : public eng::Component {
public:
    std::string effect = "MUZZLE_MAIN";  // a recipe of the pool
    std::string sound = "shot_vulcan";   // a cue of the sound board

    static void describe(eng::TypeBuilder<MUZZLE_FX>& t);

    void fired();
};

namespace effects {
// Plays a recipe of the scene's pool; nothing when the scene has none.
bool playEffect(std::string_view effect, const eng::Vec3& position, float scale = 1);
// What a launcher calls after each shot: its object's MUZZLE_FX, if it has one.
void shotFired(eng::SceneObject& launcher);
}  // namespace effects
