#pragma once
// The selected-plane spawner on "PP_SELECT_MG": puts copies of the chosen main and
// wing plane under "PLAYER_PLANE" when the stage starts, and swaps them on request.
//
// A swap requested while another swap of the same kind is still pending replaces it:
// the latest request wins, so the rig always ends with one copy of each kind.
#include <string>
#include <string_view>

#include "data/pp_nomar.h"
#include "engine/engine.h"

class PP_SELECT_MG : public eng::Component {
public:
    using Plane = eng::Ref<eng::SceneObject>;

    int PPN = 0;                      // main plane number to fly
    int MINI_PPN = 0;                 // wing plane number to fly
    eng::Ref<eng::Transform> PC;      // "PLAYER_PLANE", parent and spawn point of the planes
    bool KING_PLAY = false;           // this scene flies special plane 99
    bool KING_PLAY_ENDING = false;    // this scene flies special plane 999
    Plane PP;                         // the last main-plane copy found
    Plane PP01, PP02, PP03, PP04, PP05, PP06, PP07, PP08, PP09, PP10, PP11, PP99, PP999;  // main plane templates
    Plane MINI_PP;                    // the last wing-plane copy found
    Plane MINI_PP01, MINI_PP02, MINI_PP03, MINI_PP04, MINI_PP05, MINI_PP06, MINI_PP07, MINI_PP08, MINI_PP09,
        MINI_PP10, MINI_PP11;         // wing plane templates
    bool PP07_ON = false;             // raised from outside: swap to main plane 7
    bool PP11_ON = false;             // raised from outside: swap to main plane 11
    eng::Ref<PP_NOMAR> PN;            // the scene's selection recorder
    Plane BUTTEON01, BUTTEON02, BUTTEON03, BUTTEON04, BUTTEON05, BUTTEON06, BUTTEON07, BUTTEON08, BUTTEON09,
        BUTTEON10, BUTTEON11, BUTTEON99;  // button objects, carried for the scene
    Plane MINI_BUTTEON01, MINI_BUTTEON02, MINI_BUTTEON03, MINI_BUTTEON04, MINI_BUTTEON05, MINI_BUTTEON06,
        MINI_BUTTEON07, MINI_BUTTEON08, MINI_BUTTEON09, MINI_BUTTEON010, MINI_BUTTEON011;
    bool PP01_ON = false, PP02_ON = false, PP03_ON = false, SELECT_CHECK = false;  // carried for the scene

    static void describe(eng::TypeBuilder<PP_SELECT_MG>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence PP_CHANGE_1() { return swapMain(1); }
    eng::Sequence PP_CHANGE_2() { return swapMain(2); }
    eng::Sequence PP_CHANGE_3() { return swapMain(3); }
    eng::Sequence PP_CHANGE_4() { return swapMain(4); }
    eng::Sequence PP_CHANGE_5() { return swapMain(5); }
    eng::Sequence PP_CHANGE_6() { return swapMain(6); }
    eng::Sequence PP_CHANGE_7() { return swapMain(7); }
    eng::Sequence PP_CHANGE_8() { return swapMain(8); }
    eng::Sequence PP_CHANGE_9() { return swapMain(9); }
    eng::Sequence PP_CHANGE_10() { return swapMain(10); }
    eng::Sequence PP_CHANGE_11() { return swapMain(11); }
    eng::Sequence PP_CHANGE_99() { return swapMain(99); }
    eng::Sequence PP_CHANGE_999() { return swapMain(999); }
    eng::Sequence MINI_PP_CHANGE_1() { return swapWing(1); }
    eng::Sequence MINI_PP_CHANGE_2() { return swapWing(2); }
    eng::Sequence MINI_PP_CHANGE_3() { return swapWing(3); }
    eng::Sequence MINI_PP_CHANGE_4() { return swapWing(4); }
    eng::Sequence MINI_PP_CHANGE_5() { return swapWing(5); }
    eng::Sequence MINI_PP_CHANGE_6() { return swapWing(6); }
    eng::Sequence MINI_PP_CHANGE_7() { return swapWing(7); }
    eng::Sequence MINI_PP_CHANGE_8() { return swapWing(8); }
    eng::Sequence MINI_PP_CHANGE_9() { return swapWing(9); }
    eng::Sequence MINI_PP_CHANGE_10() { return swapWing(10); }
    eng::Sequence MINI_PP_CHANGE_11() { return swapWing(11); }
    eng::Sequence MINI_PP_CHANGE_99() { return swapWing(99); }
    eng::Sequence MINI_PP_CHANGE_999() { return swapWing(999); }

private:
    eng::Sequence swapMain(int n);
    eng::Sequence swapWing(int n);
    void startSwap(std::string_view prefix, int n);
    void stopOtherSwaps(std::string_view prefix, int n);
    Plane takeOutCopies(std::string_view copyName);
    void spawnPlane(int n, std::string_view copyName);  // plane n's template, or plane 1's when it has none
    void flyingPlaneOne(std::string_view copyName, int n) const;  // logs the fallback
    const Plane& mainTemplate(int n) const;
    const Plane& wingTemplate(int n) const;
};

namespace hangar {
inline constexpr std::string_view kMainSwap = "PP_CHANGE_";
inline constexpr std::string_view kWingSwap = "MINI_PP_CHANGE_";
inline constexpr std::string_view kMainCopy = "PLAYER_PLANE_0(Clone)";
inline constexpr std::string_view kWingCopy = "MINI_PLAYER_PLANE_0(Clone)";

// The swap sequence a tapped button starts ("BUTTEON07" -> "PP_CHANGE_7"), or empty.
std::string swapForButton(std::string_view objectName);
}  // namespace hangar
