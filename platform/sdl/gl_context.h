#pragma once
// The SDL window and its OpenGL context: desktop 3.3 core where the driver
// has it, OpenGL ES 3.0 otherwise (phones, some software drivers).
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowRequest {
    std::string title = "Aerowake";
    int width = 584;   // window size in screen coordinates
    int height = 1200;
    bool hidden = false;
    bool resizable = true;
};

class GlWindow {
public:
    // Null (logged) when SDL video or a usable context cannot be had.
    static std::unique_ptr<GlWindow> open(const WindowRequest& request, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    bool es() const { return es_; }  // the context is OpenGL ES
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    void setVsync(bool on);
    void swap();
    const std::string& description() const { return description_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    std::string description_;
};

// Fits a logical size into the usable desktop area, keeping its aspect.
void fitToDesktop(int& width, int& height);

}  // namespace platform
