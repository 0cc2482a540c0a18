// Every text of the boot, lobby and stage scenes, in each of the four
// languages and at both text sizes, has glyphs in the game's font and fits:
// inside its box (a button's face, the box it is centred on, or its panel),
// and on the screen. Large text is laid out by the window's own rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/ep_lv_manager.h"
#include "effects/options.h"
#include "lobby/scenery.h"
#include "services/game_manager.h"
#include "platform/text.h"
#include "stage/mission_clear.h"
#include "stage/mission_manager.h"
#include "stage/payout_line.h"
#include "tests/game_world.h"

namespace {

constexpr int kPixels = 64;  // 3D labels rasterise at this em size

struct Placed {
    std::string where, text;
    const eng::TextLabel* label;
    int maxLines = 0;  // 0: as many as its box holds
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
        // An end panel's payout line, with figures longer than a stage pays.
        if (auto* p = o.getComponent<PAYOUT_LINE>())
            for (int language = 0; language < 4; ++language)
                if (auto* l = o.getComponent<eng::TextLabel>())
                    out.push_back({o.name(), PAYOUT_LINE::compose(p->form(language), 99999, 9.999f, 999990), l});
        if (auto* m = o.getComponent<CLEAR_MENT_2>())
            for (const std::string* s : {&m->K_text, &m->E_text, &m->J_text, &m->C_text, &m->K_protect_text,
                                         &m->E_protect_text, &m->J_protect_text, &m->C_protect_text,
                                         &m->K_rescue_text, &m->E_rescue_text, &m->J_rescue_text, &m->C_rescue_text})
                if (m->CLEAR_MENT_2_TXT) out.push_back({"CLEAR_MENT_2", *s, m->CLEAR_MENT_2_TXT.get()});
    });
    // The briefings, on the map's panel and on the clear panel (which shows the next stage's).
    // The map's panel has room for two lines above the plane's row, the clear panel for three above its buttons.
    std::vector<std::pair<const eng::TextLabel*, int>> briefings;
    if (const MISSION_MANAGER* panel = MISSION_MANAGER::instance.get(); panel && panel->K_TALK_TXT)
        briefings.push_back({panel->K_TALK_TXT.get(), 2});
    w.forEachObject([&](eng::SceneObject& o) {
        if (auto* c = o.isTemplate() ? nullptr : o.getComponent<MISSION_CLEAR>(); c && c->K_TALK_TXT)
            briefings.push_back({c->K_TALK_TXT.get(), 3});
    });
    // Every status line of the cloud save, in its bar.
    if (const GameManager* platform = GameManager::instance.get(); platform && platform->Status_Display)
        for (const char* s : {"Signing In...", "Sign In Successful. :)", "Sign In Failed. :(", "Saving...",
                              "Save Successful.", "Save Failed.", "Loading...", "Loading Successful",
                              "Failed To Load Data. Using Default"})
            out.push_back({"status line", s, platform->Status_Display.get(), 1});
    const EP_LV_MANAGER* stages = EP_LV_MANAGER::instance.get();
    for (const auto& [where, lines] : briefings)
        for (const auto* texts : {&stages->K_text, &stages->E_text, &stages->J_text, &stages->C_text})
            for (int n = 1; n <= 43 && n < static_cast<int>(texts->size()); ++n) {  // 43: the flight home
                EXPECT_FALSE((*texts)[n].empty()) << "briefing of stage " << n;
                out.push_back({"briefing " + std::to_string(n), (*texts)[n], where, lines});
            }
    return out;
}

bool boxy(const eng::SceneObject& o) {
    const eng::UiShape* s = o.getComponent<eng::UiShape>();
    if (!s) return false;
    const eng::UiShapeKind k = s->kind();
    return k == eng::UiShapeKind::Panel || k == eng::UiShapeKind::Button || k == eng::UiShapeKind::Circle;
}

// The box a label must stay inside: its button's face, a kit box it is centred
// on, or the panel of the nearest enclosing group; null for free texts.
const eng::SceneObject* boxOf(const eng::TextLabel& label) {
    // A label carrying its own background (the status bar) stays inside it.
    if (const eng::SceneObject* own = label.object().findChild("BG"); own && boxy(*own)) return own;
    const eng::SceneObject* parent = label.object().parent();
    if (!parent) return nullptr;
    if (const eng::SceneObject* face = parent->findChild("BG")) return face;
    const eng::Vec3 at = label.transform().localPosition();
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const eng::SceneObject* c = parent->child(i);
        const eng::Vec3 p = c->transform().localPosition();
        if (c != &label.object() && boxy(*c) && std::abs(p.x - at.x) < 0.05f && std::abs(p.y - at.y) < 0.05f) return c;
    }
    for (const eng::SceneObject* group = parent; group; group = group->parent())
        for (const char* name : {"PANEL_BG", "BACK"})
            if (const eng::SceneObject* p = group->findChild(name); p && boxy(*p)) return p;
    return nullptr;
}

}  // namespace

TEST(LobbyTexts, EveryTextHasGlyphsAndFitsItsButtonAndTheScreen) {
    auto font = platform::findFont({SKY_ASSET_DIR});
    if (!font) GTEST_SKIP() << "no font covering the four languages";
    platform::FontSet fonts;
    ASSERT_TRUE(fonts.open(*font));
    for (const float textScale : {1.0f, effects::kLargeTextScale})
    for (const char* scene : {"LOGO", "LOBBY", "A_STAGE_1", "A_STAGE_43", "ENDING"}) {
        SCOPED_TRACE("text scale " + std::to_string(textScale));
        auto w = gametest::makeWorld(std::string("texts_") + scene);
        // As the game runs them: after the boot scene, whose stage tables every later scene then reads.
        ASSERT_TRUE(w->loadSceneNow("LOGO"));
        ASSERT_TRUE(w->loadSceneNow(scene));
        gametest::frames(*w, 1);
        // The clear panel takes its place before the camera only when shown.
        std::vector<eng::SceneObject*> clears;
        w->forEachObject([&](eng::SceneObject& o) {
            if (!o.isTemplate() && o.getComponent<MISSION_CLEAR>()) clears.push_back(&o);
        });
        for (eng::SceneObject* c : clears) c->setActive(true);
        gametest::frames(*w, 1);
        const eng::Camera* cam = w->mainCamera();
        ASSERT_NE(cam, nullptr);
        const float aspect = static_cast<float>(w->screen().width) / static_cast<float>(w->screen().height);
        int grown = 0, texts = 0;  // at large text, most labels have the room to grow
        for (const Placed& p : textsOf(*w)) {
            if (p.text.empty()) continue;
            SCOPED_TRACE(std::string(scene) + " " + p.where + ": " + p.text);
            EXPECT_TRUE(fonts.missingGlyphs(p.text).empty());
            // Each text as the label would show it (the briefings take turns on one label).
            const platform::LabelLayout layout = platform::layoutLabel(*p.label, textScale, kPixels, [&](int wrap) {
                const platform::TextImage i = fonts.render(wrap ? fonts.wrap(p.text, kPixels, wrap) : p.text, kPixels, 1);
                return std::pair(i.width, i.height);
            });
            const float unit = layout.unit;
            const int wrap = layout.wrap;
            ++texts;
            if (unit > p.label->characterSize / kPixels * std::abs(p.label->transform().lossyScale().y) * 1.001f) ++grown;
            const std::string shown = wrap ? fonts.wrap(p.text, kPixels, wrap) : p.text;
            const platform::TextImage img = fonts.render(shown, kPixels, p.label->alignment);
            const float width = img.width * unit, height = img.height * unit;
            if (wrap) {
                EXPECT_LE(width, p.label->maxWidth * 1.001f) << "wrapped as: " << shown;
            }
            if (p.maxLines) {
                EXPECT_LE(std::count(shown.begin(), shown.end(), '\n') + 1, p.maxLines) << "wrapped as: " << shown;
            }
            // Inside its box, measured in the box's own units (it spans -0.5 .. 0.5).
            if (const eng::SceneObject* box = boxOf(*p.label)) {
                SCOPED_TRACE("box " + box->name());
                const eng::Vec3 c = box->transform().inverseTransformPoint(p.label->transform().position());
                const eng::Vec3 size = box->transform().lossyScale();
                const float w = width / std::abs(size.x), h = height / std::abs(size.y);
                const float left = p.label->alignment == 0 ? c.x : p.label->alignment == 2 ? c.x - w : c.x - w / 2;
                EXPECT_GE(left, -0.5f + 0.02f);
                EXPECT_LE(left + w, 0.5f - 0.02f);
                EXPECT_LE(h, 1.0f + 1e-3f) << "taller than its box";
            }
            // On the screen: the visible width at the label's depth.
            const eng::Vec3 local = cam->transform().inverseTransformPoint(p.label->transform().position());
            const float halfW = local.z * std::tan(glm::radians(cam->fieldOfView) / 2) * aspect;
            const float left = p.label->alignment == 0 ? local.x : p.label->alignment == 2 ? local.x - width
                                                                                          : local.x - width / 2;
            EXPECT_GE(left, -halfW);
            EXPECT_LE(left + width, halfW);
        }
        if (textScale > 1) {
            EXPECT_GT(grown * 2, texts) << grown << " of " << texts << " texts grew";
        }
    }
}

// Large text grows by the scale where its room allows, up to the room where it does not,
// and never below its own size.
TEST(TextSize, GrowsIntoItsRoomAndNeverShrinks) {
    struct Case {
        float natural, room, expected;
    };
    const Case cases[] = {{2, 0, 1.2f}, {2, 3, 1.2f}, {2, 2.2f, 1.1f}, {2, 2, 1}, {2, 1.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.natural) + " wide in " + std::to_string(c.room));
        EXPECT_NEAR(platform::grownTextSize(1, 1.2f, c.natural, c.room), c.expected, 1e-5f);
        EXPECT_EQ(platform::grownTextSize(1, 1, c.natural, c.room), 1) << "normal text is its own size";
    }
}

// Wrapping keeps every word whole, breaks ideographs and kana anywhere but
// never puts closing punctuation at the head of a line, and loses no text.
TEST(TextWrap, LinesFitAndKeepEveryCharacterInOrder) {
    auto font = platform::findFont({SKY_ASSET_DIR});
    if (!font) GTEST_SKIP() << "no font covering the four languages";
    platform::FontSet fonts;
    ASSERT_TRUE(fonts.open(*font));
    const char* texts[] = {
        "Stage 1: Break through the coastal line and destroy the fortress battery!",
        "1 스테이지: 해안 방어선을 돌파하고 요새 포대를 파괴하라!",
        "ステージ1：海岸防衛線を突破し、要塞砲台を破壊せよ！",
        "第1关：突破海岸防线，摧毁要塞炮台！",
        "Supercalifragilisticexpialidocious",  // one word wider than the line stays whole
        "two\nlines",
    };
    for (const char* text : texts) {
        for (const int width : {90, 160, 400}) {
            SCOPED_TRACE(std::string(text) + " in " + std::to_string(width));
            const std::string wrapped = fonts.wrap(text, 24, width);
            std::string joined, line;
            auto endLine = [&] {
                // A line of several pieces must fit; one word may not break, so it may not.
                const std::vector<char32_t> head = platform::decodeUtf8(line);
                const bool ideographs = head.size() > 1 && head[0] >= 0x3040 && head[0] <= 0x9FFF;
                if (line.find(' ') != std::string::npos || ideographs) {
                    EXPECT_LE(fonts.lineWidth(line, 24), width) << "line: " << line;
                }
                const std::vector<char32_t> cps = platform::decodeUtf8(line);
                if (!cps.empty()) {
                    for (char32_t c : U"，。、！？：；）") EXPECT_NE(cps.front(), c) << "line: " << line;
                }
                line.clear();
            };
            for (char c : wrapped) {
                if (c == '\n') {
                    endLine();
                    continue;
                }
                line += c;
                if (c != ' ') joined += c;
            }
            endLine();
            std::string plain;
            for (const char* p = text; *p; ++p)
                if (*p != ' ' && *p != '\n') plain += *p;
            EXPECT_EQ(joined, plain);
        }
    }
}
