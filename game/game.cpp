#include "game/game.h"

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/pp_nomar.h"
#include "effects/backgrounds.h"
#include "effects/fade.h"
#include "effects/small_effects.h"
#include "effects/sound.h"
#include "effects/sq_bg_1.h"
#include "effects/time_manager.h"
#include "hangar/pp_select_mg.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "stage/screen_limit.h"

namespace game {

void registerComponents(eng::ComponentRegistry& registry) {
    registry.add<DataManager>("DataManager");
    registry.add<EP_LV_MANAGER>("EP_LV_MANAGER");
    registry.add<PP_NOMAR>("PP_NOMAR");
    registry.add<MAIN_CTRL>("MAIN_CTRL");
    registry.add<PP_CTRL>("PP_CTRL");
    registry.add<PC_CTRL_COORDINATE>("PC_CTRL_COORDINATE");
    registry.add<screen_limit>("screen_limit");
    registry.add<PC_CTRL>("PC_CTRL");
    registry.add<PP_SELECT_MG>("PP_SELECT_MG");

    // presentation effects
    registry.add<BG_RETURN>("BG_RETURN");
    registry.add<BG_HIDE>("BG_HIDE");
    registry.add<BG_MOVE>("BG_MOVE");
    registry.add<SQ_BG_1>("SQ_BG_1");
    registry.add<FADE>("FADE");
    registry.add<FADE_1>("FADE_1");
    registry.add<TimeManager>("TimeManager");
    registry.add<SETACTIVE>("SETACTIVE");
    registry.add<AOUDIO_PUBLIC>("AOUDIO_PUBLIC");
    registry.add<AOUDIO_PUBLIC_PLAY>("AOUDIO_PUBLIC_PLAY");
    registry.add<AOUDIO_PUBLIC_PLAY_2>("AOUDIO_PUBLIC_PLAY_2");
    registry.add<AOUDIO_STOP>("AOUDIO_STOP");
    registry.add<AUDIO_PLAY_0>("AUDIO_PLAY_0");
    registry.add<SortingLayerInMeshRenderer>("SortingLayerInMeshRenderer");
    registry.add<FATHER_LINK>("FATHER_LINK");
    registry.add<SCALE>("SCALE");
    registry.add<SLIDE>("SLIDE");
}

}  // namespace game
