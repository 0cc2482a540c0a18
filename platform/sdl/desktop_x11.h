#pragma once
// What SDL does not tell about an X11 desktop. Kept apart from the other
// platform files because Xlib's macros (None, Bool, Status, Window) would
// clash with their names.
struct SDL_Window;

namespace platform {

// False when the window is on X11 and no running window manager there takes full-screen requests: SDL then
// reports the window at the screen's size while the X window keeps its own, which leaves it black or cropped with
// the pointer mapped wrongly. True on any other video driver, which does full screen itself.
bool fullScreenIsHonoured(SDL_Window* window);

// The window's size as the X server has it (SDL's own figures may be what it asked for); false off X11.
bool serverWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace platform
