#pragma once
// Effect helpers of enemy targets: the timed hide, the explosion chain and the
// explosion replay.
#include "engine/engine.h"

// ---- deactivates its object a set time after each activation
class DESTROY : public eng::Component {
public:
    float DESTROY_COUNT = 0;  // seconds from activation to deactivation

    static void describe(eng::TypeBuilder<DESTROY>& t);

    void onStart() override;
    void onActivate() override;

    void Destroy1();  // deactivates at once

    eng::Sequence Paten1();

private:
};

// ---- activates six effect objects one after another
class BOOM : public eng::Component {
public:
    eng::Ref<eng::SceneObject> bom1;
    eng::Ref<eng::SceneObject> bom2;
    eng::Ref<eng::SceneObject> bom3;
    eng::Ref<eng::SceneObject> bom4;
    eng::Ref<eng::SceneObject> bom5;
    eng::Ref<eng::SceneObject> bom6;

    static void describe(eng::TypeBuilder<BOOM>& t);

    void onActivate() override;

    eng::Sequence Paten1();
};

// ---- restarts three particle effects and a sound when "Fire1" goes down
class AerialExplosion : public eng::Component {
public:
    eng::Ref<eng::ParticleSystem> ExplodeVideoParticles;
    eng::Ref<eng::ParticleSystem> SparkTrailsParticles;
    eng::Ref<eng::ParticleSystem> SparkParticles;
    eng::Ref<eng::AudioSource> ExplodeAudio;

    static void describe(eng::TypeBuilder<AerialExplosion>& t);

    void onFrame() override;
};
