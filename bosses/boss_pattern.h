#pragma once
// The pattern every boss follows: it watches its parts, advances through
// phases by named sequences, and ends in a finale that hands the stage to the
// stage-clear object. These are the routines the bosses share; each boss
// calls them from its own sequences, so its code stays a list of its steps.
//
//     eng::Sequence BOSS_43::Paten2() {
//         boss::stop(*this, "Paten1");
//         co_await boss::watch(*this, "Paten2", 1.0f, boss::allFallen(WP4, WP5, WP6));
//         boss::show(WP7, WP8, WP9);
//         boss::handOver(*this, "Paten2", "Paten3");
//     }
#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "stage/main_ctrl.h"

namespace boss {

// Lists of slots and steps are plain arguments, not braced lists: GCC 12
// rejects a braced list inside a co_await expression.

// A part, weapon, effect or group slot of a boss, wired in the scene.
using Slot = eng::Ref<eng::SceneObject>;

inline constexpr float kReleasedRigSpeed = 1.3f;  // the rig's speed after a mid-stage boss

// ---- the fallen test: destroyed, or never set in the scene; an inactive part stands
// A part may be wired as its object or as its transform.
template <class R>
concept PartRef = std::same_as<R, Slot> || std::same_as<R, eng::Ref<eng::Transform>>;
bool fallen(const Slot& part);
bool fallen(const eng::Ref<eng::Transform>& part);
bool allFallen(const PartRef auto&... parts) { return (fallen(parts) && ...); }
bool anyFallen(const PartRef auto&... parts) { return (fallen(parts) || ...); }
bool allStand(const PartRef auto&... parts) { return !anyFallen(parts...); }

// ---- transition actions; a slot that is empty or gone makes its action do nothing
void setActive(const Slot& object, bool on);
void show(const std::same_as<Slot> auto&... objects) { (setActive(objects, true), ...); }
void hide(const std::same_as<Slot> auto&... objects) { (setActive(objects, false), ...); }
void detach(const Slot& object);         // to the scene root, keeping its world placement
void release(const Slot& object);        // detach, then show (a coin reward)
void enableCollider(const Slot& part);   // a waiting part becomes hittable
void blackEmission(const Slot& object);  // its renderer's "_EmissionColor" to black
void blackEmission(const eng::Ref<eng::Renderer>& renderer);
void trigger(const eng::Ref<eng::Animator>& animator, const std::string& name);
void enable(const eng::Ref<eng::Animator>& animator);
void enable(const eng::Ref<eng::Component>& behaviour);  // a mover or another behaviour

// ---- the rig
eng::Ref<MAIN_CTRL> findRig(eng::World& world);          // the rig on "MAIN_CTRL", if any
eng::Ref<eng::Transform> findPlayer(eng::World& world);  // "PLAYER_PLANE", if any
// The opening of a boss that keeps the rig: MC from "MAIN_CTRL", its speed saved.
void keepRig(eng::World& world, eng::Ref<MAIN_CTRL>& MC, float& ORIGINAL_SPEED);
void holdRig(const eng::Ref<MAIN_CTRL>& rig);     // Speed = 0
void releaseRig(const eng::Ref<MAIN_CTRL>& rig);  // Speed = 1.3, the stage flies on
void clearStage(const Slot& missionClear);        // its activation starts the stage clear

// ---- sequences by name
void stop(eng::Component& boss, std::string_view name);
// A watch loop that passed: start the successor (its first step runs now), then stop itself.
void handOver(eng::Component& boss, std::string_view self, std::string_view successor);

// One test of a watch loop, run at the start of each run of the sequence
// `self`. Passed: returns at once and the caller carries out its transition.
// Not passed: waits `period` seconds, starts a fresh run of `self` by name and
// never returns, so the caller's transition only follows a passing test.
eng::Sequence watch(eng::Component& boss, std::string_view self, float period, bool passed);

// An attack cycle: each step's action, then its wait; then a fresh run of `self`.
// A step with no wait (0) runs straight into the next.
struct Step {
    std::function<void()> action;
    float wait;
};
eng::Sequence cycle(eng::Component& boss, std::string_view self, std::vector<Step> steps);
template <std::same_as<Step>... S>
eng::Sequence cycle(eng::Component& boss, std::string_view self, S... steps) {
    return cycle(boss, self, std::vector<Step>{std::move(steps)...});
}

// Finale explosions: each object is shown, then `gap` seconds pass.
eng::Sequence explode(float gap, std::vector<Slot> explosions);
template <std::same_as<Slot>... S>
eng::Sequence explode(float gap, const S&... explosions) {
    return explode(gap, std::vector<Slot>{explosions...});
}

// ---- movement
// One step of a waypoint chase toward `marker` at `speed`, applied along the
// mover's own axes (a rotated root moves accordingly).
void chase(eng::Transform& mover, const eng::Transform& marker, float speed, float dt);
// Index of the marker in `path` whose object is `touched`, in the path's order; -1 when none.
int markerIndex(const eng::SceneObject& touched,
                std::initializer_list<std::reference_wrapper<const eng::Ref<eng::Transform>>> path);
// Calls `arrived` with the index of every marker of `path` whose object is
// `touched`, in the path's order: a marker that fills two slots acts twice.
void eachMarker(const eng::SceneObject& touched, std::initializer_list<std::reference_wrapper<const eng::Ref<eng::Transform>>> path,
                const std::function<void(int)>& arrived);

// A marker of a flagged path: chased while its flag is on, and on arrival its
// flag passes to the next marker's.
struct Leg {
    const eng::Ref<eng::Transform>& marker;
    float speed;
    bool& on;
    bool& next;
};
// Chases every leg whose flag is on; with several flags on, the moves add up.
void chaseLegs(eng::Transform& mover, std::initializer_list<Leg> legs, float dt);
// Arrival: for each leg whose marker is `touched`, in order, its flag goes to the next leg.
void passLegs(const eng::SceneObject& touched, std::initializer_list<Leg> legs);

// One step of the turn-until rule about `axis` (0 x, 1 y, 2 z): turns by -omega
// while the angle's integer part is at least `limit`, and off an exact 0.
void turnUntil(eng::Transform& body, int axis, float limit, float omega, float dt);
// The mirror rule: turns by -omega while the integer part is at most `limit`, and off an exact 0.
void turnWhileAtMost(eng::Transform& body, int axis, float limit, float omega, float dt);
// Blends `turner` toward looking from `from` at `marker` by rate × dt, clamped to 0 ... 1.
void lookAlong(eng::Transform& turner, const eng::Vec3& from, const eng::Transform& marker, float rate, float dt);

// ---- other behaviours by their registered name (trackers and spinners of the assembly)
void enableNamed(const Slot& object, std::string_view typeName);

}  // namespace boss
