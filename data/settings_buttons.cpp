/*
 * Turns presses on the settings buttons into calls on two singletons: GameManager for the cloud,
 * DataManager for the file reload. The cheats write straight into components found in the running
 * scene.
 */
#include "data/settings_buttons.h"

#include "data/data_manager.h"
#include "services/game_manager.h"

namespace {
void cloudLoad(bool uploadAfter) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    // Set before Load starts, so the load finds the choice between upload and plain download
    // already made.
    manager->SAVE_ON = uploadAfter;
    manager->Load();
}
}  // namespace

void save1::onPointerDown() { cloudLoad(true); }

void LOAD1::onPointerDown() { cloudLoad(false); }

void delete_::describe(eng::TypeBuilder<delete_>& t) { t.field("level", &delete_::level); }

void delete_::onPointerDown() {
    DataManager* store = DataManager::instance.get();
    // A failed reload leaves the label's old text standing.
    if (store && store->LoadData() && level) level->text = "good";
}

void SAVE_DELETE::describe(eng::TypeBuilder<SAVE_DELETE>& t) {
    t.field("PP", &SAVE_DELETE::PP)
        .field("PP_C", &SAVE_DELETE::PP_C)
        .field("ENERGY_FULL", &SAVE_DELETE::ENERGY_FULL)
        .field("SPEED_UP", &SAVE_DELETE::SPEED_UP);
}

// Cheats stay out of a player's hands unless a developer turned them on.
void SAVE_DELETE::onCreate() {
    if (world().preferences().getInt(data::kTestButtonsPreference, 0) != 1) object().setActive(false);
}

void SAVE_DELETE::onPointerTap() {
    // The two flags work independently, and a missing object or component just skips its cheat.
    if (ENERGY_FULL)
        if (eng::SceneObject* plane = world().find("PLAYER_PLANE_0(Clone)"))
            if ((PP = plane->getComponent<PP_ENERGY>())) PP->PP_ENEGY = 99999;
    if (SPEED_UP)
        if (eng::SceneObject* ctrl = world().find("PLAYER_CTRL"))
            if ((PP_C = ctrl->getComponent<PP_CTRL>())) PP_C->TIME_SPEED = 3;
}
