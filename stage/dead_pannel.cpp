/*
 * Ends a lost stage when the panel is activated. It gives way if the clear panel is already open;
 * otherwise it goes back to the saved record, pays the stage's coins on top of that and fills in
 * the labels. The order matters: the reload has to come before the payout, or unsaved changes
 * would be carried into it.
 */
#include "stage/dead_pannel.h"

#include "data/data_manager.h"
#include "data/stage_number.h"
#include "stage/mission_clear.h"
#include "stage/payout.h"

void DEAD_PANNEL::describe(eng::TypeBuilder<DEAD_PANNEL>& t) {
    t.field("COIN_PLUS_TXT", &DEAD_PANNEL::COIN_PLUS_TXT)
        .field("COIN_TOTAL", &DEAD_PANNEL::COIN_TOTAL)
        .field("POUSE", &DEAD_PANNEL::POUSE)
        .field("NOW_Stage_NUMBER_TXT", &DEAD_PANNEL::NOW_Stage_NUMBER_TXT)
        .field("NOW_Stage_NUMBER_1_TXT", &DEAD_PANNEL::NOW_Stage_NUMBER_1_TXT)
        .field("MISSION_FAIL_TXT", &DEAD_PANNEL::MISSION_FAIL_TXT)
        .field("NO_TOUCH_BUTTON", &DEAD_PANNEL::NO_TOUCH_BUTTON)
        .field("Post", &DEAD_PANNEL::Post)
        .field("Coin_EDIT", &DEAD_PANNEL::Coin_EDIT)
        .field("COIN_EDIT_NUMBER", &DEAD_PANNEL::COIN_EDIT_NUMBER);
}

void DEAD_PANNEL::onActivate() {
    // The first end panel to open decides the stage: after the clear, a loss opens nothing.
    if (world().find(stage::kClearPanel)) {
        object().setActive(false);
        return;
    }
    // The difficulty is read from the record in memory, ahead of the reload below that may replace
    // it.
    data::PlayerData* record = data::record();
    if (record && record->Stage_difficulty == 1)
        for (const eng::Ref<eng::TextLabel>* label : {&NOW_Stage_NUMBER_TXT, &NOW_Stage_NUMBER_1_TXT, &MISSION_FAIL_TXT})
            if (*label) (*label)->color = stage::kHardTint;

    if (!POUSE) POUSE = world().find("POUSE");
    if (POUSE) POUSE->setActive(false);

    // What the stage changed without saving is dropped; an unreadable file leaves the record in memory.
    if (DataManager* store = DataManager::instance.get()) store->LoadData();
    // Fetched again so that nothing below relies on a pointer taken before the load.
    record = data::record();

    // Taken before the payout, because the paid amount is added separately below.
    if (record) COIN_TOTAL = record->coin;
    const float paid = stage::payOutStage(Coin_EDIT, COIN_EDIT_NUMBER);
    if (COIN_PLUS_TXT) COIN_PLUS_TXT->text = eng::formatN0(paid);
    COIN_TOTAL += paid;

    const std::string suffix = data::stageSceneSuffix(world().activeSceneName());
    const std::optional<int> n = data::parseStageNumber(suffix);
    // A suffix that does not parse as a number is shown as it stands.
    if (NOW_Stage_NUMBER_TXT) NOW_Stage_NUMBER_TXT->text = n ? eng::formatN0(*n) : suffix;

    if (!NO_TOUCH_BUTTON) NO_TOUCH_BUTTON = world().find("NO_TOUCH_BUTTON");
    if (NO_TOUCH_BUTTON) {
        const eng::Vec3 own = transform().position();
        // Only x takes the parking value; y and z come from the panel itself.
        NO_TOUCH_BUTTON->transform().setPosition({stage::kOutOfViewX, own.y, own.z});
    }

    if (!Post) Post = world().mainCamera();
    if (Post) Post->postProcessing = false;
}
