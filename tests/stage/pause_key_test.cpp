// Escape (the back key) on a stage works the pause button without a finger.
#include <gtest/gtest.h>

#include "tests/stage/clear_stage.h"

using cleartest::Stage;

namespace {

// Queues a press on the given frame and its release on the next. Nothing happens until the world
// runs, so a test can script its whole input first.
void escape(Stage& s, std::uint64_t frame) {
    s.finger->add(frame, {cleartest::Kind::KeyDown, {0, 0}, eng::Key::Escape});
    s.finger->add(frame + 1, {cleartest::Kind::KeyUp, {0, 0}, eng::Key::Escape});
}

TEST(PauseKey, EscapePausesAndResumesAtATenthUntilTheNextTouch) {
    Stage s("pause_key");
    escape(s, 3);
    s.tap(6, cleartest::kEmptySky);  // paused, a touch cannot restart time
    // Time is still stopped on frame 8, so only this second press, and not the touch on frame 6,
    // can bring it back.
    escape(s, 10);
    s.finger->add(20, {cleartest::Kind::PointerDown, cleartest::kEmptySky, eng::Key::Space});

    s.runTo(3);
    EXPECT_TRUE(s.shown("PANNEL"));
    EXPECT_EQ(s.w->time().timeScale, 0);
    s.runTo(8);
    EXPECT_EQ(s.w->time().timeScale, 0);
    s.runTo(10);
    EXPECT_FALSE(s.shown("PANNEL"));
    EXPECT_FLOAT_EQ(s.w->time().timeScale, 0.1f) << "the finger is up";
    s.runTo(20);
    EXPECT_EQ(s.w->time().timeScale, 1);
}

TEST(PauseKey, DoesNothingOnceTheEndPanelHasHiddenThePauseButton) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "lost");
        Stage s(cleared ? "pause_key_clear" : "pause_key_loss");
        cleared ? s.activateClear() : s.activateFailure();
        const float scale = s.w->time().timeScale;
        // Input frames count from the start of the world, so the press is placed relative to the
        // frame reached after the panel was opened.
        escape(s, s.w->time().frame + 2);
        s.runTo(s.w->time().frame + 4);
        EXPECT_FALSE(s.shown("PANNEL"));
        EXPECT_EQ(s.w->time().timeScale, scale);
    }
}

}  // namespace
