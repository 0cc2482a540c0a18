#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kTouchDepth = 22;  // the depth at which a drag moves the steering target one to one sideways
constexpr float kHoldLine = 0.74f; // where on the screen (fraction of the height) the plane is kept
constexpr eng::Vec2 kFingerStart{292, 900};
constexpr float kEdge = 2;  // pixels from the screen's edge where the finger has run out of room
// How far (pixels) the plane must be off its holding line, and for how many frames on end, before a
// pinned finger takes a new grip: into the far half of the screen and for ten seconds, so the
// ordinary corrections of a fight never lift the finger, only a plane that has drifted away for good.
constexpr float kRegripSlack = 400;
constexpr std::uint64_t kRegripAfterFrames = 600;
}  // namespace

Autopilot::Autopilot(eng::World& world, AutopilotSettings settings) : world_(world), settings_(settings) {}

bool Autopilot::visible(const eng::SceneObject& o, const eng::Camera::ScreenProjection& view) const {
    if (!o.activeInHierarchy()) return false;
    const eng::Vec3 s = view.toScreen(o.transform().position());
    const eng::Screen& screen = world_.screen();
    return s.z > 0 && s.x >= 0 && s.x <= static_cast<float>(screen.width) && s.y >= 0 &&
           s.y <= static_cast<float>(screen.height);
}

std::optional<eng::Vec3> Autopilot::planePosition() const {
    for (const char* name : {"PLAYER_PLANE_0(Clone)", "PLAYER_PLANE"})
        if (eng::SceneObject* o = world_.find(name)) return o->transform().position();
    return std::nullopt;
}

float Autopilot::chooseTargetX(const eng::Vec3& plane) {
    const eng::Camera* cam = world_.mainCamera();
    if (!cam) return plane.x;
    // The camera stays where it is while the pilot looks: its projection is worked out once.
    const eng::Camera::ScreenProjection view = cam->screenProjection();
    // 1. Step aside from the nearest missile coming at the plane.
    if (settings_.dodge) {
        const eng::SceneObject* threat = nullptr;
        float nearest = 1e9f;
        world_.findAllWithTag("EP_MISSLE", found_);
        for (eng::SceneObject* m : found_) {
            if (!visible(*m, view)) continue;
            const eng::Vec3 p = m->transform().position();
            const float ahead = p.z - plane.z;
            if (ahead < -1 || ahead > settings_.dodgeWindowAhead || std::abs(p.x - plane.x) > settings_.dodgeHalfWidth) continue;
            if (ahead < nearest) {
                nearest = ahead;
                threat = m;
            }
        }
        if (threat) {
            const float mx = threat->transform().position().x;
            float side = plane.x >= mx ? 1.0f : -1.0f;
            if (std::abs(plane.x + side * settings_.dodgeStep) > 6.0f) side = -side;  // no room there: the other way
            return mx + side * settings_.dodgeStep;
        }
    }
    // 2. Pick up a coin or an item close ahead.
    for (const char* tag : {"ITEM", "COIN"}) {
        const eng::SceneObject* best = nullptr;
        float nearest = 1e9f;
        world_.findAllWithTag(tag, found_);
        for (eng::SceneObject* c : found_) {
            if (!visible(*c, view)) continue;
            const eng::Vec3 p = c->transform().position();
            const float ahead = p.z - plane.z;
            if (ahead < -0.5f || ahead > settings_.pickupRange) continue;
            if (ahead < nearest) {
                nearest = ahead;
                best = c;
            }
        }
        if (best) return best->transform().position().x;
    }
    // 3. Line up under the nearest enemy in view.
    return lineUpX(plane, view);
}

bool Autopilot::passedOver(const eng::SceneObject& e) const {
    for (int i = 0; i < kPassedOver; ++i)
        if (passedOver_[i].get() == &e && now_ < passedOverUntil_[i]) return true;
    return false;
}

float Autopilot::lineUpX(const eng::Vec3& plane, const eng::Camera::ScreenProjection& view) {
    const bool avoiding = avoided_ != nullptr && now_ < avoidUntil_;
    eng::SceneObject* best = nullptr;
    world_.findAllWithTag("ENEMY_PLANE", found_);
    // Enemies given up on lately come last: tried again only when nothing else is in view.
    for (bool again : {false, true}) {
        float nearest = 1e9f;
        for (eng::SceneObject* e : found_) {
            if (!visible(*e, view) || (avoiding && e == avoided_.get()) || passedOver(*e) != again) continue;
            const eng::Vec3 p = e->transform().position();
            const float d = std::abs(p.x - plane.x) + std::max(0.0f, p.z - plane.z) * 0.2f;
            if (p.z > plane.z && d < nearest) {
                nearest = d;
                best = e;
            }
        }
        if (best) break;
    }
    // Away from the enemy given up on, to the side with more room.
    auto aside = [&] { return avoidedX_ + (avoidedX_ <= 0 ? settings_.backOffStep : -settings_.backOffStep); };
    if (!best) {
        target_.reset();
        return avoiding ? aside() : plane.x;
    }
    if (best != target_.get()) {
        target_.reset(best);
        targetSince_ = now_;
    } else if (settings_.giveUpAfterFrames > 0 && now_ - targetSince_ >= settings_.giveUpAfterFrames) {
        avoided_.reset(best);
        passedOver_[nextPassedOver_].reset(best);
        passedOverUntil_[nextPassedOver_] = now_ + settings_.passOverFrames;
        nextPassedOver_ = (nextPassedOver_ + 1) % kPassedOver;
        avoidedX_ = best->transform().position().x;
        avoidUntil_ = now_ + settings_.backOffFrames;
        target_.reset();
        return aside();
    }
    return best->transform().position().x;
}

// A new scene: the finger is lifted and everything the pilot remembered is dropped.
void Autopilot::startOver(std::uint64_t frame, eng::Camera& cam, std::vector<eng::InputEvent>& out) {
    sceneCamera_.reset(&cam.object());
    firstFrame_ = frame;
    if (down_) {
        out.push_back({eng::InputEvent::Kind::PointerUp, finger_});
        down_ = false;
        firstFrame_ = frame + 1;  // the fresh start's first press comes next frame
    }
    finger_ = kFingerStart;
    target_.reset();
    avoided_.reset();
    avoidUntil_ = 0;
    for (auto& p : passedOver_) p.reset();
    passedOverUntil_.fill(0);
    panelSeen_ = panelTapped_ = false;
    pinnedFrames_ = 0;
}

// Back to the lobby from either end panel, from the clear panel once it has rated the run
// (its banner shows), from the failure panel once it has paid out; one tap, on the
// button's place on the screen.
void Autopilot::tapEndPanel(const eng::Camera& cam, std::vector<eng::InputEvent>& out) {
    using K = eng::InputEvent::Kind;
    eng::SceneObject* panel = world_.find("DEAD_PANNEL");
    if (!panel && world_.find("MISSION_CLEAR_IMG")) panel = world_.find("MISSION_CLEAR");
    if (!panel || panelTapped_) return;
    if (!panelSeen_) {
        panelSeen_ = true;
        panelSince_ = now_;
    }
    if (now_ - panelSince_ < settings_.panelSettleFrames) return;
    eng::SceneObject* target = panel->findChild("LOBBY_BUTTON");
    if (!target || !target->activeInHierarchy()) return;
    const eng::Vec3 at = cam.worldToScreenPoint(target->transform().position());
    if (!down_) {
        finger_ = {at.x, at.y};
        out.push_back({K::PointerDown, finger_});
        down_ = true;
        return;
    }
    out.push_back({K::PointerUp, finger_});
    down_ = false;
    panelTapped_ = true;
}

void Autopilot::poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) {
    using K = eng::InputEvent::Kind;
    eng::Camera* cam = world_.mainCamera();
    if (cam && &cam->object() != sceneCamera_.get()) {
        const bool lifted = down_;
        startOver(frame, *cam, out);
        if (lifted) return;
    }
    if (frame < firstFrame_) return;
    now_ = frame - firstFrame_;
    const auto plane = planePosition();
    // Once a panel ends the stage the finger is off the screen, to tap its buttons.
    const bool ended = world_.find("MISSION_CLEAR") || world_.find("DEAD_PANNEL");
    if (!cam || !plane || ended) {
        if (down_ && !(ended && panelSeen_)) {
            out.push_back({K::PointerUp, finger_});
            down_ = false;
            return;
        }
        if (ended && cam && settings_.tapThroughEndPanels) tapEndPanel(*cam, out);
        return;
    }
    const bool lifted = settings_.liftEveryFrames > 0 && now_ % settings_.liftEveryFrames < settings_.liftForFrames &&
                        now_ > settings_.liftEveryFrames;
    if (lifted) {
        if (down_) out.push_back({K::PointerUp, finger_});
        down_ = false;
        return;
    }
    if (!down_) {
        out.push_back({K::PointerDown, finger_});
        down_ = true;
        return;
    }
    // Where the finger must go for the plane to sit at the target: sideways one to
    // one at the touch depth; up and down to keep the plane on its holding line.
    const float dx = std::clamp(chooseTargetX(*plane), -6.0f, 6.0f) - plane->x;
    const eng::Vec3 under = cam->screenToWorldPoint(finger_, kTouchDepth);
    eng::Vec3 wanted = cam->worldToScreenPoint(under + eng::Vec3(dx, 0, 0));
    const float planeY = cam->worldToScreenPoint(*plane).y;
    const float height = static_cast<float>(world_.screen().height);
    const float holdY = kHoldLine * height;
    // A finger at the screen's edge can drag the plane no further that way (each hit's camera
    // kick leaves the plane a little higher for the same finger): lift it and put it down again
    // mid-screen, as a player does, rather than watch the plane drift off its line for good.
    const bool pinnedLow = finger_.y >= height - kEdge && planeY < holdY - kRegripSlack;
    const bool pinnedHigh = finger_.y <= kEdge && planeY > holdY + kRegripSlack;
    pinnedFrames_ = pinnedLow || pinnedHigh ? pinnedFrames_ + 1 : 0;
    if (pinnedFrames_ >= kRegripAfterFrames) {
        pinnedFrames_ = 0;
        out.push_back({K::PointerUp, finger_});
        down_ = false;
        finger_.y = 0.5f * height;
        return;
    }
    wanted.y = finger_.y + (holdY - planeY) * 0.5f;
    eng::Vec2 step(wanted.x - finger_.x, wanted.y - finger_.y);
    const float len = glm::length(step);
    if (len > settings_.maxDragPixelsPerFrame) step *= settings_.maxDragPixelsPerFrame / len;
    if (len < 0.5f) return;
    const eng::Screen& s = world_.screen();
    finger_.x = std::clamp(finger_.x + step.x, 1.0f, static_cast<float>(s.width - 1));
    finger_.y = std::clamp(finger_.y + step.y, 1.0f, static_cast<float>(s.height - 1));
    out.push_back({K::PointerMove, finger_});
}

}  // namespace app
