#pragma once
// The menu buttons of the end panels: replay the stage, go on to the next one
// or return to the lobby, each after a short slow-motion fade to black.
#include <string>

#include "engine/engine.h"
#include "stage/mission_clear.h"
#include "stage/pp_ctrl.h"

class MC_BUTTON : public eng::Component {
public:
    bool REPLAY = false;                    // this button replays the stage
    bool NEXT_STGAGE = false;               // this button goes on to the next stage
    bool LOBBY_STGAGE = false;              // this button returns to the lobby
    std::string NOW_Stage_Scene;            // scene replayed
    std::string NEXT_Stage_Scene;           // scene of the next stage
    eng::Ref<MISSION_CLEAR> MC;             // the clear panel
    eng::Ref<PP_CTRL> PP_C;                 // "PLAYER_CTRL", found on use
    eng::Ref<eng::SceneObject> BLACK_SCREEN;  // the full-screen fade, third child of "Canvas_TOP"

    static void describe(eng::TypeBuilder<MC_BUTTON>& t);

    void onStart() override;
    void onPointerTap() override;

    eng::Sequence REPLAY_C();       // fade, then load NOW_Stage_Scene
    eng::Sequence NEXT_STGAGE_C();  // fade, then load NEXT_Stage_Scene
    eng::Sequence LOBBY_C();        // fade, then load "LOBBY"

private:
    eng::Sequence fadeAndLoad(std::string scene);
    void undoTransition();

    // What a tap changed, put back when its scene cannot be loaded.
    struct Before {
        float timeScale = 1;
        float timeSpeed = 1, timeSpeedStop = 0.1f;
        float fadeAlpha = 0;
        bool blackActive = false;
        std::string stageName;
    };
    Before before_;
    bool leaving_ = false;  // a transition is under way; further taps wait for its outcome
};

namespace stage {
inline constexpr float kMenuTimeScale = 0.1f;    // the game crawls while the screen goes black
inline constexpr float kMenuFadeSpeed = 17;      // the black screen's fade speed
inline constexpr float kMenuFadeDelay = 0.05f;
inline constexpr float kMenuFadeHold = 0.07f;    // 0.7 s of real time at the menu's time scale
}  // namespace stage
