// Every text of the boot and lobby scenes, in each of the four languages, has
// glyphs in the game's font and fits: inside its button, and on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "data/ep_lv_manager.h"
#include "lobby/scenery.h"
#include "platform/text.h"
#include "stage/mission_manager.h"
#include "tests/game_world.h"

namespace {

constexpr int kPixels = 64;  // 3D labels rasterise at this em size

struct Placed {
    std::string where, text;
    const eng::TextLabel* label;
};

// The texts a label may show: its own, and those components write into it.
std::vector<Placed> textsOf(eng::World& w) {
    std::vector<Placed> out;
    w.forEachObject([&](eng::SceneObject& o) {
        if (o.isTemplate()) return;
        if (auto* l = o.getComponent<eng::TextLabel>()) out.push_back({o.name(), l->text, l});
        if (auto* t = o.getComponent<TALK_L>())
            for (const std::string* s : {&t->K_text, &t->E_text, &t->J_text, &t->C_text}) {
                EXPECT_FALSE(s->empty()) << o.name() << " lacks a language";
                if (t->K_TALK_TXT) out.push_back({o.name(), *s, t->K_TALK_TXT.get()});
            }
        if (auto* m = o.getComponent<CLEAR_MENT_2>())
            for (const std::string* s : {&m->K_text, &m->E_text, &m->J_text, &m->C_text, &m->K_protect_text,
                                         &m->E_protect_text, &m->J_protect_text, &m->C_protect_text,
                                         &m->K_rescue_text, &m->E_rescue_text, &m->J_rescue_text, &m->C_rescue_text})
                if (m->CLEAR_MENT_2_TXT) out.push_back({"CLEAR_MENT_2", *s, m->CLEAR_MENT_2_TXT.get()});
    });
    const MISSION_MANAGER* panel = MISSION_MANAGER::instance.get();
    const EP_LV_MANAGER* stages = EP_LV_MANAGER::instance.get();
    if (panel && stages && panel->K_TALK_TXT)
        for (const auto* texts : {&stages->K_text, &stages->E_text, &stages->J_text, &stages->C_text})
            for (int n = 1; n <= 42 && n < static_cast<int>(texts->size()); ++n) {
                EXPECT_FALSE((*texts)[n].empty()) << "briefing of stage " << n;
                out.push_back({"briefing " + std::to_string(n), (*texts)[n], panel->K_TALK_TXT.get()});
            }
    return out;
}

}  // namespace

TEST(LobbyTexts, EveryTextHasGlyphsAndFitsItsButtonAndTheScreen) {
    auto font = platform::findFont({SKY_ASSET_DIR});
    if (!font) GTEST_SKIP() << "no font covering the four languages";
    platform::FontSet fonts;
    ASSERT_TRUE(fonts.open(*font));
    for (const char* scene : {"LOGO", "LOBBY"}) {
        auto w = gametest::makeWorld(std::string("texts_") + scene);
        ASSERT_TRUE(w->loadSceneNow(scene));
        gametest::frames(*w, 1);
        const eng::Camera* cam = w->mainCamera();
        ASSERT_NE(cam, nullptr);
        const float aspect = static_cast<float>(w->screen().width) / static_cast<float>(w->screen().height);
        for (const Placed& p : textsOf(*w)) {
            if (p.text.empty()) continue;
            SCOPED_TRACE(std::string(scene) + " " + p.where + ": " + p.text);
            EXPECT_TRUE(fonts.missingGlyphs(p.text).empty());
            const platform::TextImage img = fonts.render(p.text, kPixels, p.label->alignment);
            const float unit = p.label->characterSize / kPixels * std::abs(p.label->transform().lossyScale().y);
            const float width = img.width * unit;
            // Inside a button: the button's face.
            const eng::SceneObject* parent = p.label->object().parent();
            if (const eng::SceneObject* face = parent ? parent->findChild("BG") : nullptr) {
                EXPECT_LE(width, face->transform().lossyScale().x * 0.95f);
            }
            // On the screen: the visible width at the label's depth.
            const eng::Vec3 local = cam->transform().inverseTransformPoint(p.label->transform().position());
            const float halfW = local.z * std::tan(glm::radians(cam->fieldOfView) / 2) * aspect;
            const float left = p.label->alignment == 0 ? local.x : p.label->alignment == 2 ? local.x - width
                                                                                          : local.x - width / 2;
            EXPECT_GE(left, -halfW);
            EXPECT_LE(left + width, halfW);
        }
    }
}
