/*
 * Writes the loading text on activation, then runs two clocks each frame. One counts from
 * activation and fills the bar; the other counts unbroken full black and shows the parts once it
 * reaches DELAY. Activation resets both and hides the parts, so the card can be used again.
 */
#include "lobby/loading_card.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/stage_number.h"
#include "lobby/scene_lookup.h"

void LOADING_CARD::describe(eng::TypeBuilder<LOADING_CARD>& t) {
    t.field("DELAY", &LOADING_CARD::DELAY)
        .field("EXPECTED", &LOADING_CARD::EXPECTED)
        .field("NS", &LOADING_CARD::NS)
        .field("BAR", &LOADING_CARD::BAR)
        .field("LOADING_TXT", &LOADING_CARD::LOADING_TXT)
        .field("PARTS", &LOADING_CARD::PARTS)
        .field("K_text", &LOADING_CARD::K_text)
        .field("E_text", &LOADING_CARD::E_text)
        .field("J_text", &LOADING_CARD::J_text)
        .field("C_text", &LOADING_CARD::C_text);
}

void LOADING_CARD::onActivate() {
    fade_ = object().getComponentInParent<FADE>();
    elapsed_ = black_ = 0;
    wasBlack_ = false;
    show(false);
    if (!LOADING_TXT) return;
    const data::PlayerData* record = data::record();
    // Without a record index 1 is used; an index without a text falls back to E_text.
    const std::string* format = lobby::textFor(record ? record->LANGUAGE : 1, K_text, E_text, J_text, C_text);
    std::string text = format ? *format : E_text;
    const std::string number = NS ? data::stageSceneSuffix(NS->Stage_Scene) : "";
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, number);
    LOADING_TXT->text = text;
}

void LOADING_CARD::onFrame() {
    const float dt = world().time().deltaTime;  // the launch waits in the same time
    elapsed_ += dt;
    // Counted from the frame after the one that turned the screen black: that one was spent fading.
    const bool black = !fade_ || fade_->color.a >= 1;
    // With frames of 0.2 s the black frames count 0, 0.2 and 0.4, so a DELAY of 0.3 is met on the
    // third. A frame short of full black starts the count again.
    black_ = black && wasBlack_ ? black_ + dt : 0;
    wasBlack_ = black;
    if (!showing_ && black_ >= DELAY) show(true);
    // The bar also fills while hidden, so the card can appear with it part full.
    if (BAR) BAR->fillAmount = EXPECTED > 0 ? std::clamp(elapsed_ / EXPECTED, 0.0f, 1.0f) : 1;
}

void LOADING_CARD::show(bool on) {
    showing_ = on;
    for (const eng::Ref<eng::SceneObject>& part : PARTS) lobby::setActive(part, on);
}
