/*
 * Gives lobby objects small independent behaviours, mostly driven by scene settings and by
 * sequences that wait between steps. The looping sequences end by starting themselves again under
 * their own name, so one pass of the code is one round of the animation. LOBBY_PP_ANI switches
 * shots on and moves them, while LOBBY_MISSLE switches its own object off at a trigger. The rest
 * run once at start or answer a tap, and missing references make the step that needs them do
 * nothing.
 */
#include "lobby/scenery.h"

#include <cctype>

#include "data/data_manager.h"
#include "lobby/scene_lookup.h"


// ---- demonstration fire

void LOBBY_PP_ANI::describe(eng::TypeBuilder<LOBBY_PP_ANI>& t) {
    t.field("SPEED", &LOBBY_PP_ANI::SPEED)
        .field("DELEY_TIME", &LOBBY_PP_ANI::DELEY_TIME)
        .field("START_DELEY_TIME", &LOBBY_PP_ANI::START_DELEY_TIME)
        .field("WP1", &LOBBY_PP_ANI::WP1)
        .field("WP2", &LOBBY_PP_ANI::WP2)
        .field("WP3", &LOBBY_PP_ANI::WP3)
        .field("WP4", &LOBBY_PP_ANI::WP4);
    t.sequence("Paten1", &LOBBY_PP_ANI::Paten1).sequence("Paten2", &LOBBY_PP_ANI::Paten2);
}

void LOBBY_PP_ANI::onFrame() {
    // Scaled by the frame time, so speed doesn't depend on frame rate: SPEED 10 over 0.02 s moves
    // a shot 0.2.
    const float step = SPEED * world().time().deltaTime;
    for (const auto* shot : {&WP1, &WP2, &WP3, &WP4})
        if (*shot && (*shot)->activeSelf()) (*shot)->transform().translate({0, 0, step});
}

// One round of fire: after each delay the next shot goes back to its parent's origin and is
// switched on. With the default 0.5 s a shot comes round again every 2 s.
eng::Sequence LOBBY_PP_ANI::Paten1() {
    for (const auto* shot : {&WP1, &WP2, &WP3, &WP4}) {
        co_await eng::wait(DELEY_TIME);
        if (*shot) {
            (*shot)->transform().setLocalPosition({0, 0, 0});
            (*shot)->setActive(true);
        }
    }
    startSequence("Paten1");
}

eng::Sequence LOBBY_PP_ANI::Paten2() {
    lobby::setActive(WP1, true);
    for (const auto* shot : {&WP2, &WP3, &WP4}) {
        co_await eng::wait(START_DELEY_TIME);
        lobby::setActive(*shot, true);
    }
}

void LOBBY_MISSLE::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_START") || other.compareTag("EP_END")) object().setActive(false);
}

// ---- dialogue

void TALK::onStart() {
    eng::SceneObject* camera = world().find("Main Camera");
    if (!camera) return;
    FATHER = camera->transform();
    object().setParent(camera, true);
    eng::Vec3 p = transform().localPosition();
    // Only x is fixed; y and z stay as the reparenting left them.
    p.x = 0.8f;
    transform().setLocalPosition(p);
}

void TALK_L::describe(eng::TypeBuilder<TALK_L>& t) {
    t.field("K_text", &TALK_L::K_text)
        .field("E_text", &TALK_L::E_text)
        .field("J_text", &TALK_L::J_text)
        .field("C_text", &TALK_L::C_text)
        .field("K_TALK_TXT", &TALK_L::K_TALK_TXT);
}

void TALK_L::onStart() {
    const data::PlayerData* record = data::record();
    if (!record || !K_TALK_TXT) return;
    // An index without a language gives null, and the label then keeps its present text.
    if (const std::string* text = lobby::textFor(record->LANGUAGE, K_text, E_text, J_text, C_text))
        K_TALK_TXT->text = *text;
}

// ---- the guide's face

void TARLK_GIRL::describe(eng::TypeBuilder<TARLK_GIRL>& t) {
    t.field("FACE_PART_1", &TARLK_GIRL::FACE_PART_1)
        .field("FACE_PART_2", &TARLK_GIRL::FACE_PART_2)
        .field("FACE_PART_1_HIDE_TIME", &TARLK_GIRL::FACE_PART_1_HIDE_TIME)
        .field("FACE_PART_1_ENABLE_TIME", &TARLK_GIRL::FACE_PART_1_ENABLE_TIME)
        .field("FACE_PART_1_LONG_TIME", &TARLK_GIRL::FACE_PART_1_LONG_TIME)
        .field("FACE_PART_2_HIDE_TIME", &TARLK_GIRL::FACE_PART_2_HIDE_TIME)
        .field("FACE_PART_2_ENABLE_TIME", &TARLK_GIRL::FACE_PART_2_ENABLE_TIME)
        .field("FACE_PART_2_LONG_TIME", &TARLK_GIRL::FACE_PART_2_LONG_TIME);
    t.sequence("Paten1", &TARLK_GIRL::Paten1).sequence("Paten2", &TARLK_GIRL::Paten2);
}

void TARLK_GIRL::onActivate() {
    startSequence("Paten1");
    startSequence("Paten2");
}

// Off, on, then off for the long pause; the defaults make a round of 0.2 + 0.2 + 1 = 1.4 s.
eng::Sequence TARLK_GIRL::Paten1() {
    lobby::setActive(FACE_PART_1, false);
    co_await eng::wait(FACE_PART_1_HIDE_TIME);
    lobby::setActive(FACE_PART_1, true);
    co_await eng::wait(FACE_PART_1_ENABLE_TIME);
    lobby::setActive(FACE_PART_1, false);
    co_await eng::wait(FACE_PART_1_LONG_TIME);
    startSequence("Paten1");
}

eng::Sequence TARLK_GIRL::Paten2() {
    // Two short flashes before the long pause, so a default round takes 2 * 0.4 + 1 = 1.8 s and
    // drifts against Paten1.
    for (int blink = 0; blink < 2; ++blink) {
        lobby::setActive(FACE_PART_2, false);
        co_await eng::wait(FACE_PART_2_HIDE_TIME);
        lobby::setActive(FACE_PART_2, true);
        co_await eng::wait(FACE_PART_2_ENABLE_TIME);
    }
    lobby::setActive(FACE_PART_2, false);
    co_await eng::wait(FACE_PART_2_LONG_TIME);
    startSequence("Paten2");
}

// ---- background characters

void NPC_ANI_CTRL::describe(eng::TypeBuilder<NPC_ANI_CTRL>& t) {
    t.field("IDEL_ON", &NPC_ANI_CTRL::IDEL_ON)
        .field("SWIM_ON", &NPC_ANI_CTRL::SWIM_ON)
        .field("WALK_ON", &NPC_ANI_CTRL::WALK_ON)
        .field("RUN_ON", &NPC_ANI_CTRL::RUN_ON);
}

void NPC_ANI_CTRL::onStart() {
    animator = object().getComponent<eng::Animator>();
    if (!animator) return;
    // The flags are independent, so several set at once fire several triggers in this order.
    const std::pair<bool, const char*> triggers[] = {{IDEL_ON, "IDLE"}, {SWIM_ON, "SWIM"}, {WALK_ON, "WALK"}, {RUN_ON, "RUN"}};
    for (const auto& [on, name] : triggers)
        if (on) animator->setTrigger(name);
}

// ---- store link

namespace lobby {
// Builds the link only from a well-formed id, else returns empty: "a.b_1" is accepted, while
// "a..b" fails at its second dot. The unsigned char parameter matters because isalnum is undefined
// for negative values.
std::string storeLink(std::string_view id) {
    const auto part = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return {};
    for (size_t i = 0; i < id.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        // Reading i - 1 stays in range because a leading dot was rejected above.
        if (!(part(c) || (c == '.' && id[i - 1] != '.'))) return {};
    }
    return "market://details?id=" + std::string(id);
}
}  // namespace lobby

void URL_RATING::describe(eng::TypeBuilder<URL_RATING>& t) {
    t.field("packageId", &URL_RATING::packageId);
    t.call("RatingApp", &URL_RATING::RatingApp);
}

void URL_RATING::RatingApp() {
    const std::string link = lobby::storeLink(packageId);
    if (link.empty()) {
        eng::logWarning("store link: the package id setting is not a package id");
        return;
    }
    eng::openExternalLink(link);
}

// ---- one-shot blast button

void UI_BUTTON::describe(eng::TypeBuilder<UI_BUTTON>& t) {
    t.field("level", &UI_BUTTON::level)
        .field("TOUCH_COUNT", &UI_BUTTON::TOUCH_COUNT)
        .field("BOOM_1", &UI_BUTTON::BOOM_1)
        .field("BOOM_2", &UI_BUTTON::BOOM_2)
        .field("MC", &UI_BUTTON::MC)
        .field("HIDE_1", &UI_BUTTON::HIDE_1)
        .field("HIDE_2", &UI_BUTTON::HIDE_2);
    t.sequence("Paten0", &UI_BUTTON::Paten0);
}

void UI_BUTTON::onStart() {
    // A rig found by name replaces the scene's MC; otherwise that setting stays.
    if (eng::SceneObject* rig = world().find("MAIN_CTRL")) MC = rig->transform();
}

void UI_BUTTON::onPointerTap() {
    if (BOOM_2) {
        // Placed 11 ahead of the rig in z at height 0: a rig at (2, 5, 30) gives (2, 0, 41).
        // Without a rig the blast stays where it is.
        const eng::Vec3 at = MC ? eng::Vec3(MC->position().x, 0, MC->position().z + 11) : BOOM_2->transform().position();
        BOOM_2->transform().setPosition(at);
        BOOM_2->setParent(nullptr, true);
        BOOM_2->setActive(true);
    }
    if (BOOM_1) world().spawn(*BOOM_1, transform().position(), transform().rotation(), object().parent());
    TOUCH_COUNT += 1;
    if (level) level->text = std::to_string(TOUCH_COUNT);
    if (HIDE_1) HIDE_1->setEnabled(false);
    lobby::setActive(HIDE_2, false);
    startSequence("Paten0");
}

eng::Sequence UI_BUTTON::Paten0() {
    // The tap's effects are in place before time returns to normal speed.
    co_await eng::wait(0.005f);
    world().time().timeScale = 1;
}
