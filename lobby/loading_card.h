#pragma once
// The card over the launch's black screen: what is loading and how far along it is.
// It waits until the screen has been black for a moment, so a quick change of
// scene never flashes it.
#include <string>

#include "effects/fade.h"
#include "engine/engine.h"
#include "lobby/next_scene.h"

class LOADING_CARD : public eng::Component {
public:
    float DELAY = 0.3f;      // seconds of full black before the card shows
    float EXPECTED = 2.43f;  // seconds from the card's activation to the stage's load: the launch less the fade's indicator delay
    eng::Ref<NEXT_SCENE> NS;             // the stage being launched
    eng::Ref<eng::UiImage> BAR;          // the progress bar, filled from the left
    eng::Ref<eng::UiText> LOADING_TXT;   // "Loading stage {0}..."
    std::vector<eng::Ref<eng::SceneObject>> PARTS;  // what shows once the card does
    std::string K_text, E_text, J_text, C_text;     // "{0}" is the stage number

    static void describe(eng::TypeBuilder<LOADING_CARD>& t);
    void onActivate() override;
    void onFrame() override;

    bool showing() const { return showing_; }

private:
    void show(bool on);
    eng::Ref<FADE> fade_;  // the black screen it stands on
    float elapsed_ = 0, black_ = 0;
    bool showing_ = false, wasBlack_ = false;
};
