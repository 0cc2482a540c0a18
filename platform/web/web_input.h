#pragma once
// The page's input as the engine reads it, by the desktop's rules: the mouse or the first finger
// is the one pointer, in pixels of the world's screen; a press on a bar beside the picture is
// outside the game, a drag that leaves it is held at its edge, a second finger is ignored.
// Positions arrive in CSS pixels of the canvas.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "platform/pointer_gate.h"
#include "platform/presentation.h"

namespace platform {

class WebInput : public eng::InputSource {
public:
    using Owner = PointerGate::Owner;

    // CSS size of the canvas and the pixel size of the screen the world draws to.
    void setSizes(double cssW, double cssH, int screenW, int screenH);
    void setPicture(const PixelRect& picture) { picture_ = picture; }
    // While the autopilot holds the pointer, only keys come from the player.
    void setKeysOnly(bool on) { keysOnly_ = on; }

    void mouse(eng::InputEvent::Kind kind, double cssX, double cssY);
    void touch(eng::InputEvent::Kind kind, long id, double cssX, double cssY);
    // A key by its DOM name ("Escape", " ", "F3"); false for keys the game does not know.
    bool key(bool down, std::string_view name);
    void back();  // the browser's back gesture or key: the game's back, as Escape
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    eng::Vec2 fromCss(double x, double y) const;
    PixelRect picture() const;
    void pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p);

    std::vector<eng::InputEvent> queue_;
    double cssW_ = 1, cssH_ = 1;
    int screenW_ = 1, screenH_ = 1;
    PixelRect picture_;
    PointerGate gate_;  // what holds the pointer down
    long finger_ = -1;
    bool keysOnly_ = false;
};

// The autopilot's pointer with the player's keys beside it.
class PilotAndKeys : public eng::InputSource {
public:
    PilotAndKeys(std::shared_ptr<eng::InputSource> pilot, std::shared_ptr<eng::InputSource> player)
        : pilot_(std::move(pilot)), player_(std::move(player)) {}
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override {
        pilot_->poll(frame, out);
        player_->poll(frame, out);
    }

private:
    std::shared_ptr<eng::InputSource> pilot_, player_;
};

}  // namespace platform
