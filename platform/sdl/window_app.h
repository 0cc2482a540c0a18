#pragma once
// The windowed game: SDL window, OpenGL drawing, sound and touch around the
// world's frame loop.
//
// On a desktop the game's full-screen request becomes a portrait
// presentation: a resizable window that opens at a portrait size fitting the
// monitor, and the player's own full screen (F11 or Alt+Enter, remembered in
// the preferences) that pillarboxes the picture between bars. The real
// drawable size is the game's screen at every moment, so the game's letterbox
// follows every resize, monitor move and mode change.
#include <chrono>
#include <memory>

#include "engine/camera.h"
#include "engine/storage.h"
#include "platform/audio_mixer.h"
#include "platform/launch.h"
#include "platform/sdl/sdl_audio.h"

struct SDL_KeyboardEvent;

namespace eng {
class World;
}

namespace platform {

class FrontRequests;
class GlWindow;
class SceneRenderer;
class SdlInput;

// Preference key of the player's full-screen choice: 1 full screen, 0 a window.
inline constexpr const char* kFullScreenKey = eng::kFullScreenKey;

class GameWindow {
public:
    // SDL video must be up. Null with *exitCode set (1 no window or renderer, 2 bad input or scene, 5 another game
    // holds the data folder: that game is asked to come to the front, and the reason is printed).
    static std::unique_ptr<GameWindow> open(const Launch& options, int* exitCode);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One pass of the loop: window events, a frame of the game (none while the window is hidden or
    // minimised), a draw and a swap. False once the player closed the window.
    bool step();
    // Gives the world the window's sizes: the drawable is the screen, the pointer maps through the picture.
    void present(int windowW, int windowH, int drawableW, int drawableH);
    // The player's choice, kept in the preferences. Where no window manager takes full screen (X11 without one),
    // the window is made borderless and as big as the screen instead, and the player is told so.
    void setFullScreen(bool on);
    // --screenshot: every frame simulated, only the last few drawn; writes the PNG, returns the exit code.
    int screenshot();

    bool fullScreen() const { return fullScreen_; }
    bool fillsScreen() const { return filling_; }  // full screen as a borderless window the size of the screen
    const std::string& flash() const { return flash_; }  // the last passing word over the game
    bool simulating() const { return !hidden_; }
    bool overlay() const { return overlay_; }
    const std::string& notice() const { return notice_; }  // why progress is not saved, if it is not
    eng::World& world() { return *world_; }
    GlWindow& window() { return *window_; }
    SdlInput& input() { return *input_; }

private:
    explicit GameWindow(const Launch& options);
    bool windowKey(const SDL_KeyboardEvent& key);  // F3, F11, Alt+Enter; true when it was one
    void presentReal();
    void fillScreen();
    void leaveFill();
    void comeToFront();  // another start with the same data asked for this window
    void draw();
    void pace(std::chrono::steady_clock::time_point start);

    Launch options_;
    std::unique_ptr<eng::World> world_;
    std::shared_ptr<SdlInput> input_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<SceneRenderer> renderer_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<FrontRequests> front_;
    int appliedW_ = 0, appliedH_ = 0;  // the screen size last handed to the world
    bool fullScreen_ = false, hidden_ = false, overlay_ = false;
    bool filling_ = false;                             // full screen by the window's own size
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // the window before it filled the screen
    std::string flash_;                                // a passing word over the game, until flashUntil_
    std::chrono::steady_clock::time_point flashUntil_{};
    eng::Orientation orientation_ = eng::Orientation::Portrait;  // as hinted at start
    std::chrono::steady_clock::time_point last_;
    double frameMs_ = 0, drawMs_ = 0;
    std::string notice_;  // over the game while progress cannot be saved
    eng::Storage::Access noticeFor_ = eng::Storage::Access::Unchecked;  // the store's state notice_ tells
};

// The game in a window until the player closes it (or --frames N pass); returns the exit code.
int runWindow(const Launch& options);
// --screenshot: simulates frames 1 .. N without drawing except the last few, draws those in a
// hidden window (offscreen when there is no display) and writes the PNG; returns the exit code.
int runScreenshot(const Launch& options);

}  // namespace platform
