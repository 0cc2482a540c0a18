#pragma once
// The settings panel's cloud upload, cloud download and reload-from-file buttons,
// and the two test-build cheat buttons (full energy, triple speed).
#include <string_view>

#include "engine/engine.h"
#include "stage/pp_ctrl.h"
#include "stage/pp_energy.h"

class save1 : public eng::Component {
public:
    static void describe(eng::TypeBuilder<save1>&) {}
    void onPointerDown() override;
};

class LOAD1 : public eng::Component {
public:
    static void describe(eng::TypeBuilder<LOAD1>&) {}
    void onPointerDown() override;
};

// Registered as "delete"; the name is a keyword here.
class delete_ : public eng::Component {
public:
    eng::Ref<eng::TextLabel> level;  // shows "good" after a good reload

    static void describe(eng::TypeBuilder<delete_>& t);
    void onPointerDown() override;
};

class SAVE_DELETE : public eng::Component {
public:
    eng::Ref<PP_ENERGY> PP;   // found on use
    eng::Ref<PP_CTRL> PP_C;   // found on use
    bool ENERGY_FULL = false;
    bool SPEED_UP = false;

    static void describe(eng::TypeBuilder<SAVE_DELETE>& t);
    void onCreate() override;
    void onPointerTap() override;
};

namespace data {
// Preference that shows the cheat buttons in a player's build (1: shown).
inline constexpr std::string_view kTestButtonsPreference = "DEV_TEST_BUTTONS";
}  // namespace data
