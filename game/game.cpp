#include "game/game.h"
#include "game/watch_button.h"

#include "bosses/boss_004.h"
#include "bosses/boss_005.h"
#include "bosses/boss_01.h"
#include "bosses/boss_02.h"
#include "bosses/boss_03.h"
#include "bosses/boss_010.h"
#include "bosses/boss_019.h"
#include "bosses/boss_022.h"
#include "bosses/boss_23.h"
#include "bosses/boss_023.h"
#include "bosses/boss_026.h"
#include "bosses/boss_028.h"
#include "bosses/boss_032.h"
#include "bosses/boss_033.h"
#include "bosses/boss_034.h"
#include "bosses/boss_039.h"
#include "bosses/boss_042.h"
#include "bosses/boss_06.h"
#include "bosses/boss_07.h"
#include "bosses/boss_08.h"
#include "bosses/boss_11.h"
#include "bosses/boss_30.h"
#include "bosses/boss_43.h"
#include "bosses/boss_49.h"
#include "bosses/boss_99.h"
#include "bosses/boss_weapons.h"
#include "bosses/boss_course.h"
#include "bosses/king_01.h"
#include "bosses/boss_crystal.h"
#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/pp_nomar.h"
#include "effects/backgrounds.h"
#include "effects/fade.h"
#include "effects/fx_pool.h"
#include "effects/options.h"
#include "effects/small_effects.h"
#include "effects/sound.h"
#include "effects/sound_board.h"
#include "effects/sq_bg_1.h"
#include "effects/time_manager.h"
#include "enemies/ep_002.h"
#include "enemies/ep_003.h"
#include "enemies/ep_004.h"
#include "enemies/ep_ctrl.h"
#include "enemies/ep_wait.h"
#include "hangar/pp_select_mg.h"
#include "stage/coin.h"
#include "stage/count_up.h"
#include "stage/hud_gauges.h"
#include "stage/next_stage_line.h"
#include "stage/payout_line.h"
#include "stage/hover_zones.h"
#include "stage/items.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "stage/pp_energy.h"
#include "stage/screen_limit.h"

// combat
#include "enemies/ep_effects.h"
#include "enemies/ep_energy.h"
#include "enemies/ep_missle.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"

// stage clear, failure, pause, end menu and endings
#include "stage/dead_pannel.h"
#include "stage/endings.h"
#include "stage/ep_end.h"
#include "stage/mc_button.h"
#include "stage/mission_clear.h"
#include "stage/mission_manager.h"
#include "stage/pouse.h"

// trackers and movers, special player weapons, texture animation
#include "effects/tile_animation.h"
#include "enemies/curve_line.h"
#include "enemies/stage_props.h"
#include "enemies/trackers.h"
#include "weapons/pp_rotate.h"
#include "weapons/special_weapons.h"

// boot, lobby, hangar, stage map and settings
#include "data/settings_buttons.h"
#include "hangar/pp_lv_up.h"
#include "hangar/hangar_stand.h"
#include "lobby/boot.h"
#include "lobby/loading_card.h"
#include "lobby/next_scene.h"
#include "lobby/scenery.h"
#include "lobby/controls_menu.h"
#include "lobby/options_screen.h"
#include "lobby/screen_only.h"
#include "lobby/settings.h"
#include "lobby/stage_map.h"
#include "services/game_manager.h"
#include "services/platform_buttons.h"
#include "services/score_boards.h"
#include "services/test_panel.h"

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

    // combat: enemy energy and effects, player bullets and launchers, enemy missiles
    registry.add<EP_ENERGY>("EP_ENERGY");
    registry.add<EP_RED>("EP_RED");
    registry.add<EP_assistant>("EP_assistant");
    registry.add<EP_DAMAGE>("EP_DAMAGE");
    registry.add<DESTROY>("DESTROY");
    registry.add<BOOM>("BOOM");
    registry.add<AerialExplosion>("AerialExplosion");
    registry.add<PP_MISSLE_POOL>("PP_MISSLE_POOL");
    registry.add<PP_MISSLE_0>("PP_MISSLE_0");
    registry.add<PP_MISSLE_0_HIDE>("PP_MISSLE_0_HIDE");
    registry.add<PP_MISSLE_002>("PP_MISSLE_002");
    registry.add<PP_MISSLE>("PP_MISSLE");
    registry.add<PP_MISSLE_P>("PP_MISSLE_P");
    registry.add<PP_MISSLE_TURN>("PP_MISSLE_TURN");
    registry.add<PP_MISSLE_04>("PP_MISSLE_04");
    registry.add<PP_MISSLE_008>("PP_MISSLE_008");
    registry.add<PP_MISSLE_DELET>("PP_MISSLE_DELET");
    registry.add<EP_MISSLE>("EP_MISSLE");
    registry.add<EP_MISSLE_0>("EP_MISSLE_0");
    registry.add<EP_MISSLE_0_HIDE>("EP_MISSLE_0_HIDE");
    registry.add<EP_MISSLE_HIDE>("EP_MISSLE_HIDE");
    registry.add<EP_MISSLE_HIDE_0>("EP_MISSLE_HIDE_0");
    registry.add<EP_MISSLE_MOVE>("EP_MISSLE_MOVE");
    registry.add<EP_MISSLE_LIFE>("EP_MISSLE_LIFE");
    registry.add<EP_MISSLE_00>("EP_MISSLE_00");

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
    registry.add<COLOUR_SAFE>("COLOUR_SAFE");
    // ---- effect pool and sound board
    registry.add<FX_POOL>("FX_POOL");
    registry.add<FX_RECIPE>("FX_RECIPE");
    registry.add<FX_PLAY>("FX_PLAY");
    registry.add<FX_TWINKLE>("FX_TWINKLE");
    registry.add<MUZZLE_FX>("MUZZLE_FX");
    registry.add<SOUND_BOARD>("SOUND_BOARD");
    registry.add<SOUND_CUE>("SOUND_CUE");
    registry.add<AOUDIO_PUBLIC_PLAY>("AOUDIO_PUBLIC_PLAY");
    registry.add<AOUDIO_PUBLIC_PLAY_2>("AOUDIO_PUBLIC_PLAY_2");
    registry.add<AOUDIO_STOP>("AOUDIO_STOP");
    registry.add<AUDIO_PLAY_0>("AUDIO_PLAY_0");
    registry.add<SortingLayerInMeshRenderer>("SortingLayerInMeshRenderer");
    registry.add<FATHER_LINK>("FATHER_LINK");
    registry.add<SCALE>("SCALE");
    registry.add<SLIDE>("SLIDE");

    // part-phase bosses
    registry.add<BOSS_004>("BOSS_004");
    registry.add<BOSS_010>("BOSS_010");
    registry.add<BOSS_019>("BOSS_019");
    registry.add<BOSS_022>("BOSS_022");
    registry.add<BOSS_023>("BOSS_023");
    registry.add<BOSS_026>("BOSS_026");
    registry.add<BOSS_028>("BOSS_028");
    registry.add<BOSS_032>("BOSS_032");
    registry.add<BOSS_033>("BOSS_033");
    registry.add<BOSS_034>("BOSS_034");
    registry.add<BOSS_039>("BOSS_039");
    registry.add<BOSS_07>("BOSS_07");
    registry.add<BOSS_11>("BOSS_11");
    registry.add<BOSS_30>("BOSS_30");
    registry.add<BOSS_43>("BOSS_43");
    registry.add<BOSS_49>("BOSS_49");
    registry.add<BOSs_99>("BOSs_99");
    registry.add<BOSS_CRYSTAL>("BOSS_CRYSTAL");

    // boss parts and weapons, gunships, walkers, trains, animated and turning bosses
    registry.add<BOSS_MISSLE_0>("BOSS_MISSLE_0");
    registry.add<BOSS_010_WP>("BOSS_010_WP");
    registry.add<BOSs_038_EYE>("BOSs_038_EYE");
    registry.add<BOSS_STOP>("BOSS_STOP");
    registry.add<CA_003>("CA_003");
    registry.add<CA_ENERGY>("CA_ENERGY");
    registry.add<BOSS_COURSE>("BOSS_COURSE");
    registry.add<BOSS01>("BOSS01");
    registry.add<BOSS_02>("BOSS_02");
    registry.add<BOSS_031>("BOSS_031");
    registry.add<BOSS_23>("BOSS_23");
    registry.add<BOSS_36>("BOSS_36");
    registry.add<BOSS_03>("BOSS_03");
    registry.add<BOSS_03_01>("BOSS_03_01");
    registry.add<BOSS_17>("BOSS_17");
    registry.add<BOSS_005>("BOSS_005");
    registry.add<BOSS_009>("BOSS_009");
    registry.add<BOSS_042>("BOSS_042");
    registry.add<BOSS_MOON>("BOSS_MOON");
    registry.add<BOSS_06>("BOSS_06");
    registry.add<BOSS_06_wp>("BOSS_06_wp");
    registry.add<BOSS_08>("BOSS_08");
    registry.add<KING_01>("KING_01");

    // player energy, coins and pickups, enemy spawners and patterns
    registry.add<PP_ENERGY>("PP_ENERGY");
    registry.add<PP_ENERGY_MINI>("PP_ENERGY_MINI");
    registry.add<COIN>("COIN");
    registry.add<COIN_CTRL>("COIN_CTRL");
    registry.add<COIN_MANAGER>("COIN_MANAGER");
    registry.add<COIN_MANY>("COIN_MANY");
    registry.add<COIN_PLUS_TEST>("COIN_PLUS_TEST");
    registry.add<POW_ITEM>("POW_ITEM");
    registry.add<LIFE_ITEM>("LIFE_ITEM");
    registry.add<ITEM_MOVE>("ITEM_MOVE");
    registry.add<PP_GET>("PP_GET");
    registry.add<NPC_COIN>("NPC_COIN");
    registry.add<EP_CTRL>("EP_CTRL");
    registry.add<EP_HIDE>("EP_HIDE");
    registry.add<EP_HIDE_TRUE>("EP_HIDE_TRUE");
    registry.add<EP_002>("EP_002");
    registry.add<EP_003>("EP_003");
    registry.add<EP_003_ASS>("EP_003_ASS");
    registry.add<EP02_asiist>("EP02_asiist");
    registry.add<EP_WAIT>("EP_WAIT");
    registry.add<EP_004>("EP_004");

    // stage clear, failure, pause, end menu and endings
    registry.add<MISSION_CLEAR>("MISSION_CLEAR");
    registry.add<COUNT_UP>("COUNT_UP");
    registry.add<STAGE_PROGRESS>("STAGE_PROGRESS");
    registry.add<BOSS_GAUGE>("BOSS_GAUGE");
    registry.add<PAYOUT_LINE>("PAYOUT_LINE");
    registry.add<NEXT_STAGE_LINE>("NEXT_STAGE_LINE");
    registry.add<GET_TR>("GET_TR");
    registry.add<EP_END>("EP_END");
    registry.add<EP_END_PLUS>("EP_END_PLUS");
    registry.add<EP_END_minus>("EP_END_minus");
    registry.add<MISSION_MANAGER>("MISSION_MANAGER");
    registry.add<CLEAR_MENT_2>("CLEAR_MENT_2");
    registry.add<DEAD_PANNEL>("DEAD_PANNEL");
    registry.add<POUSE>("POUSE");
    registry.add<POUSE_LOW>("POUSE_LOW");
    registry.add<MC_BUTTON>("MC_BUTTON");
    registry.add<WATCH_BUTTON>("WATCH_BUTTON");
    registry.add<FINAL_END>("FINAL_END");
    registry.add<ENDING_INGAME>("ENDING_INGAME");
    registry.add<ENDING>("ENDING");

    // trackers and movers, special player weapons, texture animation
    registry.add<LOOKAT1>("LOOKAT1");
    registry.add<LOOKAT2>("LOOKAT2");
    registry.add<EP_LOOKAT>("EP_LOOKAT");
    registry.add<LOOKAT3>("LOOKAT3");
    registry.add<TRACKING>("TRACKING");
    registry.add<ROTATE>("ROTATE");
    registry.add<ROTATE_WAIT>("ROTATE_WAIT");
    registry.add<MOVE>("MOVE");
    registry.add<Movement>("Movement");
    registry.add<RASER>("RASER");
    registry.add<LINE_POINT>("LINE_POINT");
    registry.add<LINE_RENDER>("LINE_RENDER");
    registry.add<RANDOM>("RANDOM");
    registry.add<SHADOW>("SHADOW");
    registry.add<CITY_NPC>("CITY_NPC");
    registry.add<CITY_NPC_BOX>("CITY_NPC_BOX");
    registry.add<STAGE_9>("STAGE_9");
    registry.add<GUIDED_MISSLE_0>("GUIDED_MISSLE_0");
    registry.add<LOOKAT>("LOOKAT");
    registry.add<PP_05_HIDE>("PP_05_HIDE");
    registry.add<HIDE>("HIDE");
    registry.add<LINE_SCALE>("LINE_SCALE");
    registry.add<PP99_MANAGER>("PP99_MANAGER");
    registry.add<PP_ROTATE>("PP_ROTATE");
    registry.add<PP_ROTATE1>("PP_ROTATE1");
    registry.add<PP_ROTATE2>("PP_ROTATE2");
    registry.add<TileAnimation>("TileAnimation");
    registry.add<UV_MOVE_00>("UV_MOVE_00");

    // boot, lobby, hangar, stage map and settings
    registry.add<GameManager>("GameManager");
    registry.add<LOGO>("LOGO");
    registry.add<LANGUAGE_PANEL>("LANGUAGE_PANEL");
    registry.add<NEXT_SCENE>("NEXT_SCENE");
    registry.add<LOADING_CARD>("LOADING_CARD");
    registry.add<MOVE_SLIDE>("MOVE_SLIDE");
    registry.add<SETTING_1>("SETTING_1");
    registry.add<OPTION_SLIDER>("OPTION_SLIDER");
    registry.add<OPTION_SWITCH>("OPTION_SWITCH");
    registry.add<OPTION_CONTROLS>("OPTION_CONTROLS");
    registry.add<UI_SCALE>("UI_SCALE");
    registry.add<CONTROLS_MENU>("CONTROLS_MENU");
    registry.add<CONTROLS_KEY>("CONTROLS_KEY");
    registry.add<PP_LV_UP>("PP_LV_UP");
    registry.add<HANGAR_STAND>("HANGAR_STAND");
    registry.add<PP_SELECT_UI>("PP_SELECT_UI");
    registry.add<MINI_PP_SELECT_UI>("MINI_PP_SELECT_UI");
    registry.add<STAGE_BUTTEN>("STAGE_BUTTEN");
    registry.add<STAGE_SELECT>("STAGE_SELECT");
    registry.add<STAGE_PAGE>("STAGE_PAGE");
    registry.add<H_STAGE>("H_STAGE");
    registry.add<LOBBY_PP_ANI>("LOBBY_PP_ANI");
    registry.add<LOBBY_MISSLE>("LOBBY_MISSLE");
    registry.add<TALK>("TALK");
    registry.add<SCREEN_ONLY>("SCREEN_ONLY");
    registry.add<TALK_L>("TALK_L");
    registry.add<TARLK_GIRL>("TARLK_GIRL");
    registry.add<NPC_ANI_CTRL>("NPC_ANI_CTRL");
    registry.add<URL_RATING>("URL_RATING");
    registry.add<UI_BUTTON>("UI_BUTTON");
    registry.add<save1>("save1");
    registry.add<LOAD1>("LOAD1");
    registry.add<delete_>("delete");
    registry.add<SAVE_DELETE>("SAVE_DELETE");

    // games platform: leaderboard, sign buttons, diagnostics
    registry.add<Leaderboard>("Leaderboard");
    registry.add<STAGE_BOARD>("STAGE_BOARD");
    registry.add<BOARD_SCREEN>("BOARD_SCREEN");
    registry.add<ACHIEVEMENT_SCREEN>("ACHIEVEMENT_SCREEN");
    registry.add<Logout>("Logout");
    registry.add<testlogin>("testlogin");
    registry.add<Test>("Test");
}

}  // namespace game
