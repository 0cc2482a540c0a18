// The desktop window through the offscreen video driver: the letterbox and the
// pointer follow every size the window takes, the player's keys reach the
// game (also under the autopilot), and a hidden window stops the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/headless.h"
#include "app/launch.h"
#include "effects/options.h"
#include "engine/engine.h"
#include "platform/sdl/desktop_x11.h"
#include "platform/sdl/gl_context.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window_app.h"
#include "tests/temp_dir.h"

namespace {

// Fixture that gives each test its own SDL session and at most one live game. Tests queue SDL
// events and then call step() on the game, so input takes effect only at the next frame, and
// checks on the world follow that step.
class DesktopWindow : public ::testing::Test {
protected:
    // The last argument 0 leaves a value already set in the environment alone, so a run can pick
    // another driver. Otherwise no display or sound device is needed.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    // The game goes first because it owns the window, which must be destroyed while SDL is still
    // running.
    void TearDown() override {
        game_.reset();
        SDL_Quit();
    }

    // Starts the game on a scene. With the default data name and no autoplay the data directory is
    // a fresh one; a name of its own, or autoplay, takes the kept directory, which lets a second
    // open() in the same test find what the first one saved.
    void open(const std::string& scene, bool autoplay = false, const std::string& data = "window") {
        app::Options o;
        o.scene = scene;
        o.autoplay = autoplay;
        o.assetRoots = {std::string(SKY_TEST_DIR "/assets")};
        o.dataDir = (autoplay || data != "window" ? testdirs::kept(data) : testdirs::fresh(data)).string();
        // Starts at -1 so that a failure message shows whether open() filled in an exit code.
        int code = -1;
        game_ = platform::GameWindow::open(app::platformLaunch(o), &code);
        ASSERT_TRUE(game_) << "exit code " << code;
    }

    // Queues one event without processing it. Key types use only sym; other types are filled in as
    // a left button event at x, y in window coordinates. No modifier is set, so a chord such as
    // Alt+Enter has to be built by hand.
    static void push(Uint32 type, SDL_Keycode sym = 0, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            e.key.keysym.sym = sym;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    // Press and release are both queued before the next step, so a single frame receives the whole
    // tap.
    void key(SDL_Keycode sym) {
        push(SDL_KEYDOWN, sym);
        push(SDL_KEYUP, sym);
    }

    eng::ViewRect viewport() { return game_->world().mainCamera()->viewport; }
    // Where a screen pixel falls in the picture: (0, 0) its top left, (1, 1) its bottom right.
    eng::Vec2 inPicture(eng::Vec2 p) {
        // The rectangle is in drawable pixels and is read at the time of the call, so the result
        // follows the latest resize. A point on a bar gives a value below 0 or above 1.
        const platform::PixelRect r = platform::pictureRect(game_->world());
        return {(p.x - r.x) / r.width, (p.y - r.y) / r.height};
    }

    std::unique_ptr<platform::GameWindow> game_;
};

TEST_F(DesktopWindow, OpensAsAPortraitWindowTitledWithTheGamesName) {
    open("SPINE_SCREEN");
    int w = 0, h = 0;
    game_->window().windowSize(w, h);
    EXPECT_GT(h, w);
    // The tolerance absorbs rounding to whole pixels: 447 / 918 is 0.4869, against 0.4867 for 584
    // / 1200.
    EXPECT_NEAR(static_cast<float>(w) / h, 584.0f / 1200.0f, 0.01f);
    EXPECT_STREQ(SDL_GetWindowTitle(game_->window().window()), "Aerowake");
    EXPECT_TRUE(SDL_GetWindowFlags(game_->window().window()) & SDL_WINDOW_RESIZABLE);

    // The height is 1080 * 0.85 = 918 and the width follows from the proportions: 918 * 584 / 1200
    // = 446.8, rounded to 447. The usable height of 1040 leaves room for it.
    const platform::WindowSize fit = platform::portraitWindowSize(1080, 1920, 1040);
    EXPECT_EQ(fit.height, 918);  // 85 % of the monitor
    EXPECT_EQ(fit.width, 447);
    // With only 800 usable, 918 no longer fits, so the usable height sets the size instead of the
    // 85 % share.
    const platform::WindowSize cramped = platform::portraitWindowSize(1080, 1920, 800);  // a tall panel takes the room
    EXPECT_EQ(cramped.height, 760);
}

TEST_F(DesktopWindow, ADataDirectoryThatCannotBeWrittenIsToldToThePlayerAndTheGameStillPlays) {
    // A regular file stands where a parent directory is needed, so creating the data directory
    // fails for any user, root included, which permission bits would not guarantee.
    const std::filesystem::path file = testdirs::fresh("window_blocked") / "a_file";
    std::ofstream(file) << "x";
    app::Options o;
    o.scene = "SPINE_SCREEN";
    o.assetRoots = {std::string(SKY_TEST_DIR "/assets")};
    o.dataDir = (file / "data").string();  // a path under a regular file
    int code = -1;
    game_ = platform::GameWindow::open(app::platformLaunch(o), &code);
    ASSERT_TRUE(game_) << "exit code " << code;
    // A desktop player sees no log: the notice itself names the folder and what the system said.
    EXPECT_NE(game_->notice().find("Progress cannot be saved"), std::string::npos) << game_->notice();
    EXPECT_NE(game_->notice().find("'" + (file / "data").string() + "'"), std::string::npos) << game_->notice();
    EXPECT_NE(game_->notice().find("Not a directory"), std::string::npos) << game_->notice();
    // The notice must stand by itself and not send the player to a log.
    EXPECT_EQ(game_->notice().find("the log"), std::string::npos) << game_->notice();
    EXPECT_TRUE(game_->step());

    // The first game is closed before another opens. The second has a writable directory, which
    // shows that the notice comes from the failure and is not always there.
    game_.reset();
    open("SPINE_SCREEN");
    EXPECT_TRUE(game_->notice().empty());
}

// The save is checked as it is written, on the writer; the player is told on the next frame.
TEST_F(DesktopWindow, AFolderTakenByAnotherGameWhilePlayingIsToldToThePlayer) {
    open("SPINE_SCREEN");
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(game_->notice().empty());
    // Removing the lock under a running game stands in for another process taking the folder over.
    std::filesystem::remove(game_->world().storage().directory() / ".lock");
    // A changed preference gives the storage something to write; the flush then performs the write
    // during which the missing lock is noticed. The notice appears only after the following step.
    game_->world().preferences().setInt("MUSIC_VOLUME", 30);
    game_->world().storage().flush();
    ASSERT_TRUE(game_->step());
    EXPECT_NE(game_->notice().find("not saved"), std::string::npos) << game_->notice();
    EXPECT_NE(game_->notice().find("'" + game_->world().storage().directory().string() + "'"), std::string::npos) << game_->notice();
    EXPECT_NE(game_->notice().find(".lock file was removed"), std::string::npos) << game_->notice();
}

TEST_F(DesktopWindow, EveryResizeFitsTheLetterboxAgainAndThePointerMapsThroughIt) {
    open("SPINE_SCREEN");
    struct Case {
        const char* what;
        int w, h;
        eng::ViewRect expected;
        bool bars;  // beside or above the picture
        int barX, barY;
    };
    // The expected rectangles are fractions of the window. For 600 x 800 the full height is used:
    // the picture is 800 * 584 / 1200 = 389.3 wide, 0.6489 of 600, and the rest is split into two
    // bars of 0.1756. For 400 x 1000 the width is the limit: 400 * 1200 / 584 = 821.9 high, with
    // bars of 0.0890 above and below.
    const Case cases[] = {
        {"the game's own proportions", 584, 1200, {0, 0, 1, 1}, false, 0, 0},
        {"3 : 4", 600, 800, {0.1755556f, 0, 0.6488889f, 1}, true, 40, 400},
        {"a landscape monitor", 1600, 900, {0.363125f, 0, 0.27375f, 1}, true, 1500, 100},
        {"taller than the game", 400, 1000, {0, 0.0890411f, 1, 0.8219178f}, true, 200, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetWindowSize(game_->window().window(), c.w, c.h);
        // The new size reaches the world's screen and the camera's viewport during this step, so
        // everything below depends on it.
        ASSERT_TRUE(game_->step());
        int dw, dh;
        game_->window().drawableSize(dw, dh);
        ASSERT_EQ(dw, c.w) << "the offscreen driver resizes at once";
        EXPECT_EQ(game_->world().screen().width, dw);
        EXPECT_EQ(game_->world().screen().height, dh);
        const eng::ViewRect v = viewport();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(v.width, c.expected.width, 1e-5f);
        EXPECT_NEAR(v.height, c.expected.height, 1e-5f);

        // Press at the picture's top-left pixel, drag past its bottom-right corner, release there.
        const platform::PixelRect r = platform::pictureRect(game_->world());
        // Rounding up keeps the press inside the picture when its edge falls between pixels. At
        // 600 x 800 the left edge is 105.33, so the press lands on 106, which is 0.0017 of the
        // picture's width and within the tolerance.
        push(SDL_MOUSEBUTTONDOWN, 0, static_cast<int>(std::ceil(r.x)), static_cast<int>(std::ceil(r.y)));
        ASSERT_TRUE(game_->step());
        const eng::Input& in = game_->world().input();
        ASSERT_TRUE(in.pointerPressed());
        EXPECT_NEAR(inPicture(in.pointerPosition()).x, 0, 0.01f);
        EXPECT_NEAR(inPicture(in.pointerPosition()).y, 0, 0.01f);
        // The release lies outside the window itself. Because the press began on the picture, the
        // release is still delivered, with its position clamped to the edge.
        push(SDL_MOUSEBUTTONUP, 0, c.w + 50, c.h + 50);
        ASSERT_TRUE(game_->step());
        ASSERT_TRUE(in.pointerReleased());
        EXPECT_NEAR(inPicture(in.pointerPosition()).x, 1, 0.01f) << "a drag off the picture is held at its edge";
        EXPECT_NEAR(inPicture(in.pointerPosition()).y, 1, 0.01f);
        // The bar points lie well clear of the picture: at 1600 x 900 it spans x 581 to 1019, so
        // 1500 is on the right bar.
        if (c.bars) {
            push(SDL_MOUSEBUTTONDOWN, 0, c.barX, c.barY);
            ASSERT_TRUE(game_->step());
            EXPECT_FALSE(in.pointerPressed()) << "a press on a bar is outside the game";
            push(SDL_MOUSEBUTTONUP, 0, c.barX, c.barY);
            ASSERT_TRUE(game_->step());
            // A release whose press was ignored must be ignored too, or the game would see a
            // finger lift that never came down.
            EXPECT_FALSE(in.pointerReleased());
        }
    }
}

TEST_F(DesktopWindow, HighDensityDrawableIsTheScreenAndWindowPointsScaleToIt) {
    open("SPINE_SCREEN");
    struct Case {
        int windowW, windowH, scale;
        eng::ViewRect expected;
    };
    // Here the window size and the drawable size differ by a whole factor, as on a high-density
    // display. The expected fractions equal those of an unscaled window, since scaling both sides
    // leaves the proportions unchanged.
    const Case cases[] = {
        {584, 1200, 2, {0, 0, 1, 1}},
        {600, 800, 2, {0.1755556f, 0, 0.6488889f, 1}},
        {800, 450, 3, {0.363125f, 0, 0.27375f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowW);
        const int dw = c.windowW * c.scale, dh = c.windowH * c.scale;
        // Sizes are handed to present() directly rather than read from the window, so no
        // high-density display is needed.
        game_->present(c.windowW, c.windowH, dw, dh);
        game_->world().frame(1.0f / 60);
        game_->present(c.windowW, c.windowH, dw, dh);
        EXPECT_EQ(game_->world().screen().width, dw);
        const eng::ViewRect v = viewport();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.width, c.expected.width, 1e-5f);
        EXPECT_NEAR(v.height, c.expected.height, 1e-5f);

        // The window's centre point is the drawable's centre pixel; the picture's left edge in
        // window points lands on its left edge in pixels.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = c.windowW / 2;
        e.button.y = c.windowH / 2;
        // The events go straight to the input object, bypassing SDL's queue and step(); poll()
        // below then returns them in the order they were handled.
        game_->input().handle(e);
        e.type = SDL_MOUSEBUTTONUP;
        // For 800 x 450 at scale 3 the left edge is 290.5 points, rounded up to 291, which maps to
        // pixel 873. The picture starts at pixel 871.5, so the error is 1.5 / 657 = 0.002 of its
        // width.
        e.button.x = static_cast<int>(std::ceil(c.expected.x * c.windowW));
        e.button.y = 0;
        game_->input().handle(e);
        std::vector<eng::InputEvent> got;
        game_->input().poll(0, got);
        ASSERT_EQ(got.size(), 2u);
        // Exact equality is possible because every window size in the table is even: 450 / 2 = 225
        // points, times 3 gives 675, half of 1350.
        EXPECT_EQ(got[0].position, eng::Vec2(dw / 2, dh / 2));
        EXPECT_NEAR(inPicture(got[1].position).x, 0, 0.01f);
    }
}

TEST_F(DesktopWindow, EscapePausesAndResumesTheStageWhileTheAutopilotFlies) {
    open("A_STAGE_1", true, "window_escape");
    eng::World& w = game_->world();
    // These frames give the autopilot time to put its finger down, which the checks before the
    // first Escape require.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(game_->step());
    eng::SceneObject* panel = nullptr;
    // The search reaches inactive objects as well, which matters because the panel is hidden until
    // the pause.
    w.forEachObject([&](eng::SceneObject& o) {
        if (o.name() == "POUSE_PANNEL") panel = &o;
    });
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf());
    ASSERT_TRUE(w.input().pointerHeld()) << "the autopilot has the finger down";

    key(SDLK_ESCAPE);
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(w.time().timeScale, 0);
    // Taken after the pausing frame, so the exact comparison below covers only frames that ran
    // wholly paused.
    const double pausedAt = w.time().time;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->step());
    EXPECT_EQ(w.time().time, pausedAt) << "the autopilot cannot restart time while paused";

    key(SDLK_ESCAPE);
    ASSERT_TRUE(game_->step());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.time().timeScale, 1) << "the finger is down, so full speed again";
    // Game time is compared after one more full frame, since the frame that handled Escape may not
    // have advanced it.
    ASSERT_TRUE(game_->step());
    EXPECT_GT(w.time().time, pausedAt);

    key(SDLK_F3);
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(game_->overlay());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(game_->step()) << "closing the window ends the loop under the autopilot too";
}

TEST_F(DesktopWindow, FullScreenTogglesWithF11AndAltEnterAndIsRemembered) {
    // A data name of its own keeps the preference across the two open() calls in this test.
    open("SPINE_SCREEN", false, "window_full");
    ASSERT_FALSE(game_->fullScreen());
    key(SDLK_F11);
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(game_->fullScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(game_->window().window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(game_->world().preferences().getInt(platform::kFullScreenKey), 1);
    // The bars and the fit follow the full-screen drawable.
    int dw, dh;
    game_->window().drawableSize(dw, dh);
    ASSERT_TRUE(game_->step());
    EXPECT_EQ(game_->world().screen().width, dw);
    // The viewport holds fractions, so each is multiplied by its drawable side to compare the
    // picture's shape in pixels.
    EXPECT_NEAR(viewport().width * dw / (viewport().height * dh), 584.0f / 1200.0f, 0.01f);

    game_.reset();
    open("SPINE_SCREEN", false, "window_full");
    EXPECT_TRUE(game_->fullScreen()) << "the next start opens full screen";
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
    ASSERT_TRUE(game_->step());
    EXPECT_FALSE(game_->fullScreen());
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(game_->world().preferences().getInt(platform::kFullScreenKey, -1), 0);
    EXPECT_FALSE(game_->world().input().keyPressed(eng::Key::Escape));

    // The options screen's switch asks through the engine; the window answers at its next frame, once.
    effects::setFullScreen(game_->world(), true);
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(game_->fullScreen());
    // The request is cleared once answered; if it stayed set, it would override a later F11 at
    // every frame.
    EXPECT_FALSE(game_->world().screen().windowFullScreenRequest.has_value());
    EXPECT_EQ(game_->world().preferences().getInt(platform::kFullScreenKey, -1), 1);
    effects::setFullScreen(game_->world(), false);
    ASSERT_TRUE(game_->step());
    EXPECT_FALSE(game_->fullScreen());
}

TEST_F(DesktopWindow, AHiddenWindowStopsTheGameUntilItIsShownAgain) {
    open("SPINE_SCREEN");
    ASSERT_TRUE(game_->step());
    const double before = game_->world().time().time;
    SDL_HideWindow(game_->window().window());
    // A hidden window pauses the simulation but must not end the loop, so step() still returns
    // true.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game_->step());
    EXPECT_FALSE(game_->simulating());
    EXPECT_EQ(game_->world().time().time, before);
    SDL_ShowWindow(game_->window().window());
    ASSERT_TRUE(game_->step());
    EXPECT_TRUE(game_->simulating());
    EXPECT_GT(game_->world().time().time, before);
}

// A real X server with no window manager on it (Xvfb), where SDL's full screen is only a request nobody takes.
class DesktopWithoutWindowManager : public DesktopWindow {
protected:
    // This hides the base class's version, so the offscreen driver is not requested here. Any
    // failure below leaves display_ empty, which SetUp() turns into a skip.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // CI runs two test trees at once: one Xvfb of ours at a time, so two servers never race for a display.
        lock_ = ::open("/tmp/aerowake_xvfb.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        // Blocks until no other process holds the lock. The descriptor is close-on-exec, so the X
        // server does not inherit it and cannot keep the lock alive.
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
        int fds[2];
        if (::pipe(fds) != 0) return;
        server_ = ::fork();
        if (server_ == 0) {
            ::close(fds[0]);
            // The server is given the pipe's write end by number. That descriptor has no
            // close-on-exec flag, so it survives the exec.
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stderr);  // the server's start-up chatter
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char number[16] = {};
        // Blocks until the server reports or the write end is closed everywhere. The parent must
        // close its own copy first; otherwise a failed exec would never produce the end of file
        // that makes n zero.
        const ssize_t n = ::read(fds[0], number, sizeof number - 1);  // the server writes its display once it is up
        ::close(fds[0]);
        // Drops the trailing newline: reading "99\n" gives n = 3 and the display ":99".
        if (n > 0) display_ = ":" + std::string(number, number + n - (number[n - 1] == '\n'));
    }
    static void TearDownTestSuite() {
        // The check also matters for a failed fork: kill() with -1 would signal every process this
        // user may signal.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
        display_.clear();
        if (lock_ >= 0) ::close(lock_);  // and the lock with it
        lock_ = -1;
    }
    void SetUp() override {
        if (display_.empty()) GTEST_SKIP() << "no X server: Xvfb did not start (tools/install-deps installs it)";
        if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
        setenv("DISPLAY", display_.c_str(), 1);
        // Override priority is needed because an SDL_VIDEODRIVER environment variable, such as the
        // one the base suite sets, would win over a normal hint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        DesktopWindow::TearDown();  // SDL_Quit drops the hint too
        if (savedDisplay_.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", savedDisplay_.c_str(), 1);
    }
    // Steps until the X server has the window at w x h (the server answers between frames); false after 2 s.
    bool stepUntilServerSize(int w, int h) {
        // A hundred rounds with 20 ms pauses make up the limit, plus the time of the frames
        // themselves. It also gives up at once if the game's loop ends.
        for (int i = 0; i < 100; ++i) {
            if (!game_->step()) return false;
            int sw = 0, sh = 0;
            if (platform::serverWindowSize(game_->window().window(), sw, sh) && sw == w && sh == h) return true;
            SDL_Delay(20);
        }
        return false;
    }

    // Static because one server serves the whole suite; only the saved DISPLAY belongs to a single
    // test.
    static inline pid_t server_ = -1;
    static inline int lock_ = -1;  // held while this suite's X server runs
    static inline std::string display_;
    std::string savedDisplay_;
};

TEST_F(DesktopWithoutWindowManager, FullScreenFillsTheScreenWithABorderlessWindowAndSaysSo) {
    open("SPINE_SCREEN", false, "x11_full");
    SDL_Window* window = game_->window().window();
    ASSERT_FALSE(platform::fullScreenIsHonoured(window));
    ASSERT_TRUE(game_->step());
    int w0 = 0, h0 = 0;
    // The size before the switch is kept to check that leaving full screen restores it.
    ASSERT_TRUE(platform::serverWindowSize(window, w0, h0));

    key(SDLK_F11);
    // The queued F11 is handled by the first step inside this wait. Asking the server, not SDL,
    // proves that the real window changed.
    ASSERT_TRUE(stepUntilServerSize(1024, 768)) << "the X window itself fills the screen";
    EXPECT_TRUE(game_->fullScreen());
    EXPECT_TRUE(game_->fillsScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
    EXPECT_NE(game_->flash().find("window manager"), std::string::npos) << game_->flash();
    EXPECT_EQ(game_->world().preferences().getInt(platform::kFullScreenKey), 1);
    // The picture is fitted to the window as the server has it, and the pointer maps through it.
    ASSERT_TRUE(game_->step());
    EXPECT_EQ(game_->world().screen().width, 1024);
    EXPECT_EQ(game_->world().screen().height, 768);
    // At 1024 x 768 the picture is 768 * 584 / 1200 = 373.8 wide and starts at 325.1, so (512 -
    // 325.1) / 373.8 = 0.5.
    const eng::Vec2 centre = inPicture({512, 384});
    EXPECT_NEAR(centre.x, 0.5f, 0.01f);
    EXPECT_NEAR(centre.y, 0.5f, 0.01f);

    key(SDLK_F11);
    ASSERT_TRUE(stepUntilServerSize(w0, h0)) << "back to the window it was";
    EXPECT_FALSE(game_->fullScreen());
    EXPECT_FALSE(game_->fillsScreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
}

}  // namespace
