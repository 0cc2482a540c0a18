/*
 * Turns, spins and moves objects frame by frame, with steps scaled by the elapsed time. The
 * look-at classes find their target by object name on start and keep a reference that is tested
 * before each use, so a missing target simply leaves the object's heading alone. LOOKAT3 and
 * ROTATE_WAIT add a self-restarting sequence that changes the flags or the speed their per-frame
 * code reads.
 */
#include "enemies/trackers.h"

#include <algorithm>

namespace tracking {

void smoothTurn(eng::Transform& t, const eng::Vec3& target, float factor) {
    const eng::Vec3 to = target - t.position();
    // The test is on the squared length, so it catches distances below a millionth of a unit,
    // where no direction can be derived.
    if (glm::dot(to, to) < 1e-12f) return;  // on the target: no heading to take
    const eng::Quat look = eng::lookRotation(to, eng::kUp);
    // The factor is the share of the remaining turn taken in this call: speed 5 at 0.02 s gives
    // 0.1, a tenth of the way, so the turn slows as it nears the target. The clamp stops a long
    // frame from swinging past it.
    t.setRotation(eng::nlerp(t.rotation(), look, std::clamp(factor, 0.0f, 1.0f)));
}

eng::Ref<eng::Transform> transformOf(eng::World& w, const char* name) {
    if (eng::SceneObject* o = w.find(name)) return eng::Ref<eng::Transform>(o->transform());
    return {};
}

void SmoothLook::onFrame() {
    if (PP) smoothTurn(transform(), PP->position(), world().time().deltaTime * speed);
}

void Spin::onStep() {
    const float step = SPEED * world().time().deltaTime;
    // Each turn is about the object's own axes as the previous one left them, so with several axes
    // switched on the order X, Y, Z affects the result.
    if (X) transform().rotate({step, 0, 0}, eng::Space::Self);
    if (Y) transform().rotate({0, step, 0}, eng::Space::Self);
    if (Z) transform().rotate({0, 0, step}, eng::Space::Self);
}

}  // namespace tracking

// ================================================================ LOOKAT1

void LOOKAT1::describe(eng::TypeBuilder<LOOKAT1>& t) { t.field("MC_TARGET", &LOOKAT1::MC_TARGET); }

void LOOKAT1::onStart() { MC_TARGET = tracking::transformOf(world(), "MAIN_CTRL"); }

void LOOKAT1::onFrame() {
    if (MC_TARGET) transform().lookAt(MC_TARGET->position(), eng::kUp);
}

// ================================================================ LOOKAT2, EP_LOOKAT

void LOOKAT2::onStart() {
    // A target already set in the scene is kept here, while EP_LOOKAT replaces it on every start.
    if (!PP) PP = tracking::transformOf(world(), "PLAYER_PLANE");
}

void EP_LOOKAT::onStart() { PP = tracking::transformOf(world(), "PLAYER_PLANE"); }

// ================================================================ LOOKAT3

void LOOKAT3::describe(eng::TypeBuilder<LOOKAT3>& t) {
    t.field("PP", &LOOKAT3::PP)
        .field("speed", &LOOKAT3::speed)
        .field("EP_speed", &LOOKAT3::EP_speed)
        .field("WAIT_1", &LOOKAT3::WAIT_1)
        .field("WAIT_2", &LOOKAT3::WAIT_2)
        .field("LOOKAT_ON", &LOOKAT3::LOOKAT_ON)
        .field("MOVE_ON", &LOOKAT3::MOVE_ON);
    t.sequence("LOOKAT_ON_1", &LOOKAT3::LOOKAT_ON_1);
}

void LOOKAT3::onStart() {
    PP = tracking::transformOf(world(), "PLAYER_PLANE");
    if (LOOKAT_ON) startSequence("LOOKAT_ON_1");
}

void LOOKAT3::onActivate() {
    if (!started() || !LOOKAT_ON) return;
    // The old run is stopped first, since two runs would both write LOOKAT_ON and break the
    // rhythm.
    stopSequence("LOOKAT_ON_1");
    startSequence("LOOKAT_ON_1");
}

void LOOKAT3::onFrame() {
    if (!LOOKAT_ON) return;
    const float dt = world().time().deltaTime;
    if (PP) tracking::smoothTurn(transform(), PP->position(), dt * speed);
    if (MOVE_ON) transform().translate({0, 0, EP_speed * dt}, eng::Space::Self);
}

eng::Sequence LOOKAT3::LOOKAT_ON_1() {
    // LOOKAT_ON gates both the turning and the forward motion in onFrame. With WAIT_1 = 1 and
    // WAIT_2 = 0.5 a round lasts 4.5 s, 3 s of it active.
    for (int burst = 0; burst < 3; ++burst) {
        LOOKAT_ON = true;
        co_await eng::wait(WAIT_1);
        LOOKAT_ON = false;
        co_await eng::wait(WAIT_2);
    }
    LOOKAT_ON = true;
    // Forward motion ends with the first round; later rounds only turn, unless MOVE_ON is set
    // again from elsewhere.
    MOVE_ON = false;
    startSequence("LOOKAT_ON_1");
}

// ================================================================ TRACKING

void TRACKING::describe(eng::TypeBuilder<TRACKING>& t) {
    t.field("target", &TRACKING::target).field("SPEED", &TRACKING::SPEED);
}

// Detached so that a moving parent does not add its motion to the chase.
void TRACKING::onStart() { object().setParent(nullptr, true); }

void TRACKING::onFrame() {
    if (!target) {
        world().destroy(object());
        return;
    }
    const eng::Vec3 t = target->position();
    // The chase aims at the point below or above the target at the fixed height kGround, so the
    // target's own height has no influence.
    const eng::Vec3 ground{t.x, kGround, t.z};
    // moveTowards lands exactly on the point once it is within reach.
    transform().setPosition(eng::moveTowards(transform().position(), ground, SPEED * world().time().deltaTime));
}

// ================================================================ ROTATE_WAIT

void ROTATE_WAIT::describe(eng::TypeBuilder<ROTATE_WAIT>& t) {
    describeSpin(t);
    t.field("WAIT_1", &ROTATE_WAIT::WAIT_1);
    t.sequence("SPEED_WAIT_1", &ROTATE_WAIT::SPEED_WAIT_1);
}

void ROTATE_WAIT::onStart() { startSequence("SPEED_WAIT_1"); }

eng::Sequence ROTATE_WAIT::SPEED_WAIT_1() {
    co_await eng::wait(WAIT_1);
    // There is one flip per two waits, so after the first WAIT_1 each direction lasts 2 * WAIT_1.
    // With SPEED 30 and WAIT_1 = 1 the angle goes from 0 to 30, back to -30 and up to 30 again,
    // which makes the starting pose the middle of the swing.
    SPEED = -SPEED;
    co_await eng::wait(WAIT_1);
    startSequence("SPEED_WAIT_1");
}

// ================================================================ MOVE, Movement

void MOVE::describe(eng::TypeBuilder<MOVE>& t) { t.field("SPEED", &MOVE::SPEED); }

void MOVE::onFrame() { transform().translate({0, 0, -SPEED * world().time().deltaTime}, eng::Space::Self); }

void Movement::describe(eng::TypeBuilder<Movement>& t) { t.field("movementVector", &Movement::movementVector); }

void Movement::onFrame() {
    // This adds to the world position, so the object's rotation does not bend the path, unlike
    // MOVE, which goes backwards along its own axis.
    transform().setPosition(transform().position() + movementVector * world().time().deltaTime);
}

// ================================================================ RASER

void RASER::describe(eng::TypeBuilder<RASER>& t) {
    t.field("Raybody", &RASER::Raybody)
        .field("ScaleDistance", &RASER::ScaleDistance)
        .field("RayResult", &RASER::RayResult)
        .field("LAYERMASK", &RASER::LAYERMASK);
}

void RASER::onFrame() {
    const eng::Ray ray{transform().position(), transform().forward()};
    // A miss reads as an empty hit record: distance 0 at the world origin.
    const eng::RayHit hit = world().raycast(ray, kReach, LAYERMASK).value_or(eng::RayHit{});
    // The z scale takes the distance directly: a hit 12 units away gives 12, which fits a beam
    // that is one unit long at scale 1 and has an unscaled parent.
    if (ScaleDistance) ScaleDistance->transform().setLocalScale({1, 1, hit.distance});
    if (RayResult) RayResult->transform().setPosition(hit.point);
}
