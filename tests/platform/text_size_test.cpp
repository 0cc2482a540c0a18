// Every text of the boot, lobby and stage scenes reads at the smallest window a
// player gets by default: the portrait window the game opens on a 1366 x 768
// monitor. A text's size is its em (the font size) in the window's pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/presentation.h"
#include "stage/mission_clear.h"
#include "tests/game_world.h"

namespace {
constexpr float kSmallestPx = 12;

bool underCamera(const eng::SceneObject& o, const eng::SceneObject& camera) {
    for (const eng::SceneObject* p = o.parent(); p; p = p->parent())
        if (p == &camera) return true;
    return false;
}
}  // namespace

TEST(TextSize, NoTextIsSmallerThanTwelvePixelsInTheDefaultWindowOfA1366By768Monitor) {
    const platform::WindowSize win = platform::portraitWindowSize(768, 1366, 768 - 40);  // a panel's strip off
    ASSERT_LT(win.height, 700) << "the window is the one the game opens there";
    for (const char* scene : {"LOGO", "LOBBY", "A_STAGE_1", "A_STAGE_43", "ENDING"}) {
        SCOPED_TRACE(scene);
        auto w = gametest::makeWorld(std::string("text_size_") + scene);
        ASSERT_TRUE(w->loadSceneNow("LOGO"));
        w->screen().setResolution(win.width, win.height, false);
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
        // The drawable is the window (the headless screen is the scene's 584-wide request); the picture is
        // the camera's share of it.
        const float pictureH = win.height * cam->viewport.height, pictureW = win.width * cam->viewport.width;
        const float tanHalf = std::tan(glm::radians(cam->fieldOfView) / 2);
        int texts = 0;
        w->forEachObject([&](eng::SceneObject& o) {
            if (o.isTemplate()) return;
            if (const eng::TextLabel* l = o.getComponent<eng::TextLabel>()) {
                const eng::Vec3 at = l->transform().position();
                const eng::Vec3 local = cam->transform().inverseTransformPoint(at);
                // Behind the camera or past its far plane: parked until shown (the map previews wait at z 999).
                if (local.z <= cam->nearClip || local.z >= cam->farClip) return;
                float depth = local.z;
                if (!underCamera(o, cam->object())) {
                    // A label of the stage's world (an item's letter) is measured where the camera looks, at its
                    // own height; one under the ground (the platform's status line, kept from the lobby) is unseen.
                    if (at.y < w->renderSettings().groundHeight) return;
                    const eng::Vec3 ahead = cam->transform().forward();
                    if (ahead.y < -0.1f) depth = (at.y - cam->transform().position().y) / ahead.y;
                }
                const float em = l->characterSize * std::abs(l->transform().lossyScale().y);
                const float px = em / (2 * depth * tanHalf) * pictureH;
                ++texts;
                EXPECT_GE(px, kSmallestPx) << o.name() << " \"" << l->text << "\" is " << px << " px";
            }
            if (const eng::UiText* t = o.getComponent<eng::UiText>()) {
                ++texts;
                const float px = t->fontSize * pictureW / 584;
                EXPECT_GE(px, kSmallestPx) << o.name() << " \"" << t->text << "\" is " << px << " px";
            }
        });
        EXPECT_GT(texts, 0);
    }
}
