#pragma once
// Small one-purpose components of the lobby (demonstration fire, dialogue panels,
// the guide's face, background characters, the store link) and the stage's
// one-shot blast button.
#include <string>

#include "engine/engine.h"

class LOBBY_PP_ANI : public eng::Component {
public:
    float SPEED = 0;             // forward speed of the shots
    float DELEY_TIME = 0.5f;     // seconds between shots
    float START_DELEY_TIME = 0;  // seconds between the shots of Paten2
    eng::Ref<eng::SceneObject> WP1, WP2, WP3, WP4;

    static void describe(eng::TypeBuilder<LOBBY_PP_ANI>& t);
    void onStart() override { startSequence("Paten1"); }
    void onActivate() override {
        if (started()) startSequence("Paten1");
    }
    void onFrame() override;
    eng::Sequence Paten1();
    eng::Sequence Paten2();
};

class LOBBY_MISSLE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<LOBBY_MISSLE>&) {}
    void onTriggerEnter(eng::SceneObject& other) override;
};

class TALK : public eng::Component {
public:
    eng::Ref<eng::Transform> FATHER;

    static void describe(eng::TypeBuilder<TALK>& t) { t.field("FATHER", &TALK::FATHER); }
    void onStart() override;
};

class TALK_L : public eng::Component {
public:
    std::string K_text, E_text, J_text, C_text;
    eng::Ref<eng::TextLabel> K_TALK_TXT;

    static void describe(eng::TypeBuilder<TALK_L>& t);
    void onStart() override;
};

class TARLK_GIRL : public eng::Component {
public:
    eng::Ref<eng::SceneObject> FACE_PART_1, FACE_PART_2;
    float FACE_PART_1_HIDE_TIME = 0.2f, FACE_PART_1_ENABLE_TIME = 0.2f, FACE_PART_1_LONG_TIME = 1;
    float FACE_PART_2_HIDE_TIME = 0.2f, FACE_PART_2_ENABLE_TIME = 0.2f, FACE_PART_2_LONG_TIME = 1;

    static void describe(eng::TypeBuilder<TARLK_GIRL>& t);
    void onActivate() override;
    eng::Sequence Paten1();
    eng::Sequence Paten2();
};

class NPC_ANI_CTRL : public eng::Component {
public:
    bool IDEL_ON = false, SWIM_ON = false, WALK_ON = false, RUN_ON = false;

    static void describe(eng::TypeBuilder<NPC_ANI_CTRL>& t);
    void onStart() override;

private:
    eng::Ref<eng::Animator> animator;
};

class URL_RATING : public eng::Component {
public:
    std::string packageId;  // the application's package id (a setting of the scene)

    static void describe(eng::TypeBuilder<URL_RATING>& t);
    void onPointerTap() override { RatingApp(); }
    void RatingApp();
};

class UI_BUTTON : public eng::Component {
public:
    eng::Ref<eng::TextLabel> level;
    int TOUCH_COUNT = 0;
    eng::Ref<eng::SceneObject> BOOM_1;  // template
    eng::Ref<eng::SceneObject> BOOM_2;
    eng::Ref<eng::Transform> MC;
    eng::Ref<eng::Collider> HIDE_1;
    eng::Ref<eng::SceneObject> HIDE_2;

    static void describe(eng::TypeBuilder<UI_BUTTON>& t);
    void onStart() override;
    void onPointerTap() override;
    eng::Sequence Paten0();
};

namespace lobby {
// "market://details?id=" and the id, or empty for an id that is not dotted letters, digits and underscores.
std::string storeLink(std::string_view packageId);
}  // namespace lobby
