#pragma once
// Enemy targets: energy scaled to the difficulty, hit flash and shake, death
// with explosion and coin, removal behind the play area; the flash-only
// target, the escalating flash colour and the empty marker component.
#include "engine/engine.h"

// ---- the energy of one enemy target
class EP_ENERGY : public eng::Component {
public:
    eng::Ref<eng::SceneObject> monster;    // main body: flashes, shakes, destroyed at death
    eng::Ref<eng::SceneObject> monster_1;  // optional second body: flashes only
    eng::Ref<eng::SceneObject> monster_2;  // optional third body: flashes, destroyed with the target
    float EP_ENEGY = 0;                    // energy left; scaled on start, lowered by player bullets
    float DAMAGE = 0;                      // body-contact damage to the player; scaled on start
    eng::Ref<eng::SceneObject> bob;        // explosion, an inactive child released at death
    eng::Ref<eng::SceneObject> Coin;       // coin drop, an inactive child released at death
    float LIFE_TIME = 0;                   // seconds since start; death refused below kMinLife
    bool VIBRATION_ON = false;             // true while VIBRATION runs
    bool DESTROY_NO = false;               // survives "EP_END"
    float R = 155;                         // flash colour, 0..255 per channel
    float G = 66;
    float B = 0;

    static constexpr float kMinLife = 1.2f;  // a target younger than this cannot die

    static void describe(eng::TypeBuilder<EP_ENERGY>& t);

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onDeactivate() override;

    void Hit_White();   // show the flash colour on every set body
    void Hit_Return();  // end the flash

    eng::Sequence VIBRATION();  // small shake of the main body

private:
    void die();
    void setEmission(const eng::Color& c);

    eng::Ref<eng::Renderer> EP_BODY_EMI;    // first renderer of monster
    eng::Ref<eng::Renderer> EP_BODY_EMI_1;  // of monster_1, when set
    eng::Ref<eng::Renderer> EP_BODY_EMI_2;  // of monster_2, when set
};

// ---- shifts one target's flash colour towards red as its energy falls
class EP_RED : public eng::Component {
public:
    eng::Ref<EP_ENERGY> EPE;  // the watched target
    float EPE_MEMORY = 0;     // the energy taken as 100 %

    static void describe(eng::TypeBuilder<EP_RED>& t);

    void onStart() override;
    void onActivate() override;

    eng::Sequence Paten1();  // waits for 60 %
    eng::Sequence Paten2();  // waits for 30 %

private:
};

// ---- flash-only target: up to five bodies, no energy
class EP_assistant : public eng::Component {
public:
    eng::Ref<eng::SceneObject> monster;  // required
    eng::Ref<eng::SceneObject> monster_1;
    eng::Ref<eng::SceneObject> monster_2;
    eng::Ref<eng::SceneObject> monster_3;
    eng::Ref<eng::SceneObject> monster_4;
    eng::Ref<eng::SceneObject> monster_5;  // declared, not used
    eng::Ref<eng::SceneObject> monster_6;  // declared, not used
    eng::Ref<eng::SceneObject> monster_7;  // declared, not used
    bool VIBRATION_ON = false;             // not read

    static void describe(eng::TypeBuilder<EP_assistant>& t);

    void onStart() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    void Hit_White();
    void Hit_Return();

private:
    eng::Ref<eng::Renderer> EP_BODY_EMI;
    eng::Ref<eng::Renderer> EP_BODY_EMI_1;
    eng::Ref<eng::Renderer> EP_BODY_EMI_2;
    eng::Ref<eng::Renderer> EP_BODY_EMI_3;
    eng::Ref<eng::Renderer> EP_BODY_EMI_4;
};

// ---- component without fields or behaviour
class EP_DAMAGE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<EP_DAMAGE>&) {}
};

namespace enemies {
// The first renderer on an object or its descendants, inactive ones included.
eng::Renderer* firstRenderer(const eng::Ref<eng::SceneObject>& body);
// Writes the renderer's own material, so other targets sharing the material stay dark.
void setEmission(const eng::Ref<eng::Renderer>& renderer, const eng::Color& c);
}  // namespace enemies
