#include "game/game.h"

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/pp_nomar.h"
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
}

}  // namespace game
