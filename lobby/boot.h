#pragma once
// The boot scene: on to the lobby after a short pause, or first the language
// panel while no language has been chosen; the language buttons of both scenes.
#include "engine/engine.h"

class LOGO : public eng::Component {
public:
    eng::Ref<eng::SceneObject> BLACK_SCREEN;    // fade to black before the lobby loads
    eng::Ref<eng::SceneObject> LANGUAGE_PANEL;  // offered on a first start

    static void describe(eng::TypeBuilder<LOGO>& t);
    void onStart() override;

    eng::Sequence Paten1();  // 1 s, fade, 0.7 s, "LOBBY"
    eng::Sequence Paten2();  // 1 s, then the language panel
};

class LANGUAGE_PANEL : public eng::Component {
public:
    bool K = false, E = false, J = false, C = false;  // the language this button sets
    bool LOGO_SCENE = false;                          // in the boot scene
    bool LOBBY_SCENE = false;                         // in the lobby's settings
    eng::Ref<::LOGO> LOGO;                            // the boot component

    static void describe(eng::TypeBuilder<LANGUAGE_PANEL>& t);
    void onPointerTap() override;
};

namespace lobby {
inline constexpr int kNoLanguage = 99;
inline constexpr float kBootPause = 1.0f, kBootFade = 0.7f;
}  // namespace lobby
