/*
 * Fills a label with the number of the stage after the current one each time it is activated: the
 * number is parsed from the scene's name, raised by one and written into the form of the player's
 * language.
 */
#include "stage/next_stage_line.h"

#include "data/data_manager.h"
#include "data/stage_number.h"

void NEXT_STAGE_LINE::describe(eng::TypeBuilder<NEXT_STAGE_LINE>& t) {
    t.field("K_text", &NEXT_STAGE_LINE::K_text)
        .field("E_text", &NEXT_STAGE_LINE::E_text)
        .field("J_text", &NEXT_STAGE_LINE::J_text)
        .field("C_text", &NEXT_STAGE_LINE::C_text);
}

const std::string& NEXT_STAGE_LINE::form(int language) const {
    switch (language) {
        case 0: return K_text;
        case 2: return J_text;
        case 3: return C_text;
        default: return E_text;
    }
}

std::string NEXT_STAGE_LINE::compose(const std::string& form, int stage) {
    std::string out = form;
    // Only the first {n} is replaced, and a form without one is returned unchanged.
    if (const size_t at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, eng::formatN0(stage));
    return out;
}

void NEXT_STAGE_LINE::onActivate() {
    eng::TextLabel* label = object().getComponent<eng::TextLabel>();
    if (!label) return;
    // The same stage number the panel reads, from the scene's name; none (a test scene), no heading.
    const std::optional<int> n = data::parseStageNumber(data::stageSceneSuffix(world().activeSceneName()));
    const data::PlayerData* record = data::record();
    // Scene stage 7 writes 8; without a record, language 1 picks the English form.
    label->text = n && *n > 0 ? compose(form(record ? record->LANGUAGE : 1), *n + 1) : std::string();
}
