/*
 * Moves two walking bosses along a course of markers. Each physics step, Walker::step() chases the
 * marker that BS23 names and turns the body; touching a marker sets the next state and gait, which
 * is how the walk goes on. Rows of this table that both bosses share sit in commonRow(), the rest
 * in each boss's onTriggerEnter(). Beside this, Paten1 waits for the core to fall and runs the
 * finale. The animator is looked up in onCreate(), since opening() triggers it on start.
 */
#include "bosses/boss_23.h"

using namespace boss;

namespace {
constexpr float kTurnRate = 165;  // degrees per second of the body's half turns
constexpr float kFlySpin = 330;   // degrees per second in flight
constexpr float kRunAway = 15;    // the second walker's speed toward target555 at the end
}  // namespace

// Templated on the boss so that the shared members are registered with that boss's own builder.
template <class T>
void Walker::describeCourse(eng::TypeBuilder<T>& t) {
    t.field("BS23", &T::BS23)
        .field("patten_COUNT", &T::patten_COUNT)
        .field("BODY", &T::BODY)
        .field("BODY_ENERGY", &T::BODY_ENERGY)
        .field("target01", &T::target01)
        .field("target02", &T::target02)
        .field("target03", &T::target03)
        .field("target04", &T::target04)
        .field("target11", &T::target11)
        .field("target22", &T::target22)
        .field("target33", &T::target33)
        .field("target44", &T::target44)
        .field("target111", &T::target111)
        .field("target222", &T::target222)
        .field("target333", &T::target333)
        .field("target444", &T::target444)
        .field("target555", &T::target555)
        .field("target01_SPEED", &T::target01_SPEED)
        .field("target02_SPEED", &T::target02_SPEED)
        .field("target03_SPEED", &T::target03_SPEED)
        .field("target04_SPEED", &T::target04_SPEED)
        .field("target11_SPEED", &T::target11_SPEED)
        .field("target22_SPEED", &T::target22_SPEED)
        .field("target33_SPEED", &T::target33_SPEED)
        .field("target44_SPEED", &T::target44_SPEED)
        .field("target111_SPEED", &T::target111_SPEED)
        .field("target222_SPEED", &T::target222_SPEED)
        .field("target333_SPEED", &T::target333_SPEED)
        .field("target444_SPEED", &T::target444_SPEED)
        .field("target555_SPEED", &T::target555_SPEED)
        .field("target01_ON", &T::target01_ON)
        .field("target02_ON", &T::target02_ON)
        .field("target03_ON", &T::target03_ON)
        .field("target04_ON", &T::target04_ON)
        .field("target11_ON", &T::target11_ON)
        .field("target22_ON", &T::target22_ON)
        .field("target33_ON", &T::target33_ON)
        .field("target44_ON", &T::target44_ON)
        .field("LEFT_ROTATE_ON", &T::LEFT_ROTATE_ON)
        .field("FLY_ROTATE_ON", &T::FLY_ROTATE_ON);
}

namespace {
// Kept apart from describeCourse() so that BOSS_23 can register M_all between the two.
template <class T>
void describeTail(eng::TypeBuilder<T>& t) {
    t.field("BODY_ENERGY_OBJ", &T::BODY_ENERGY_OBJ)
        .field("DAMAGE_BOX", &T::DAMAGE_BOX)
        .field("WIND", &T::WIND)
        .field("BOSS_COIN", &T::BOSS_COIN)
        .field("MISSION_CL", &T::MISSION_CL);
    t.sequence("Paten1", &T::Paten1);
}
}  // namespace

void Walker::opening(eng::Component& boss) {
    trigger(animator, "RUN");
    boss.startSequence("Paten1");
}

void Walker::step(eng::Component& boss) {
    const float dt = boss.world().time().deltaTime;
    walk(boss.transform(), dt);
    turn(dt);
}

void Walker::walk(eng::Transform& root, float dt) {
    // Indexed by the value of BS23, so the entries must stay in the order of BOSS23_STATE, one for
    // each state: T11 is 4 and picks target11. Speeds are read anew each step, so a change made by
    // a sequence takes effect on the next one.
    const std::pair<const eng::Ref<eng::Transform>&, float> course[] = {
        {target01, target01_SPEED},   {target02, target02_SPEED},   {target03, target03_SPEED},
        {target04, target04_SPEED},   {target11, target11_SPEED},   {target22, target22_SPEED},
        {target33, target33_SPEED},   {target44, target44_SPEED},   {target111, target111_SPEED},
        {target222, target222_SPEED}, {target333, target333_SPEED}, {target444, target444_SPEED},
        {target555, target555_SPEED}};
    const auto& [marker, speed] = course[static_cast<int>(BS23)];
    // With no marker assigned the boss stands still, and as it then touches nothing new, the
    // course does not advance.
    if (marker) chase(root, *marker, speed, dt);
}

void Walker::turn(float dt) {
    if (!BODY) return;
    eng::Transform& body = BODY->transform();
    // The flight spin comes on top of the half-turn rule below, which runs in flight too. At a
    // step of 0.02 s it is 330 * 0.02 = 6.6 degrees.
    if (FLY_ROTATE_ON) body.rotate({0, -kFlySpin * dt, 0});
    // One of the two rules runs on every step, so flipping the flag at target02 is enough to start
    // the next half turn.
    if (LEFT_ROTATE_ON) turnUntil(body, 1, 180, kTurnRate, dt);
    else turnWhileAtMost(body, 1, 180, kTurnRate, dt);
}

void Walker::allSpeeds(float speed) {
    for (float* s : {&target01_SPEED, &target02_SPEED, &target03_SPEED, &target04_SPEED, &target11_SPEED,
                     &target22_SPEED, &target33_SPEED, &target44_SPEED, &target111_SPEED, &target222_SPEED,
                     &target333_SPEED, &target444_SPEED, &target555_SPEED})
        *s = speed;
}

void Walker::setState(BOSS23_STATE state, const char* gait) {
    BS23 = state;
    if (gait) trigger(animator, gait);
}

void Walker::land() {
    show(BODY_ENERGY_OBJ);
    hide(DAMAGE_BOX);
}

void Walker::endGroundLoop(const char* sideGait) {
    // The walk begins toward target01 with a count of 0. The first arrival sends it round the
    // ground loop and makes the count 1; the second finds 1, starts the side course and sets it
    // back to 0.
    if (patten_COUNT == 1) {
        setState(BOSS23_STATE::T11, sideGait);
        patten_COUNT = 0;
    } else {
        setState(BOSS23_STATE::T2, "WAIT");
        patten_COUNT += 1;
    }
    land();
}

// Marker indices in the course's order: 0 target01 ... 3 target04, 4 target11 ...
// 7 target44, 8 target111 ... 11 target444, 12 target555.
bool Walker::commonRow(int marker) {
    using S = BOSS23_STATE;
    // The marker touched decides the next state; BS23 is not consulted, so touching a marker out
    // of turn redirects the walk as well. Markers 0, 4, 7 and 12 return false and are left to the
    // caller.
    switch (marker) {
        case 1:
            setState(S::T3, "ROTATE");
            LEFT_ROTATE_ON = !LEFT_ROTATE_ON;
            return true;
        case 2: setState(S::T4, "WAIT"); return true;
        case 3: setState(S::T1, "RUN"); return true;
        // No gait is given, so the one triggered at target11 carries on.
        case 5: setState(S::T33, nullptr); return true;
        case 6: setState(S::T44, "RUN"); return true;
        case 8: setState(S::T222, "FLY"); return true;
        case 9: setState(S::T333, "FLY"); return true;
        case 10: setState(S::T444, "FLY"); return true;
        case 11: setState(S::T555, "RUN"); return true;
        default: return false;
    }
}

namespace {
template <class B>
void eachCourseMarker(B& b, const eng::SceneObject& touched, const std::function<void(int)>& row) {
    // The position in this list is the index passed to the row, so it must keep the order of the
    // course table and of the cases in commonRow().
    eachMarker(touched,
               {b.target01, b.target02, b.target03, b.target04, b.target11, b.target22, b.target33, b.target44,
                b.target111, b.target222, b.target333, b.target444, b.target555},
               row);
}
}  // namespace

// ================================================================ BOSS_23

void BOSS_23::describe(eng::TypeBuilder<BOSS_23>& t) {
    describeCourse(t);
    t.field("M_all", &BOSS_23::M_all);
    describeTail(t);
}

void BOSS_23::onCreate() { animator = object().getComponent<eng::Animator>(); }
void BOSS_23::onStart() { opening(*this); }
void BOSS_23::onStep() { step(*this); }

void BOSS_23::onTriggerEnter(eng::SceneObject& other) {
    using S = BOSS23_STATE;
    eachCourseMarker(*this, other, [&](int marker) {
        if (commonRow(marker)) return;
        switch (marker) {
            case 0:  // target01
                endGroundLoop(nullptr);
                break;
            case 4:  // target11
                setState(S::T22, "ROTATE");
                land();
                break;
            case 7:  // target44: take off
                // Everything switched here for the flight is switched back at target555; a change
                // to one row needs its counterpart in the other.
                FLY_ROTATE_ON = true;
                hide(M_all);
                setState(S::T111, "FLY");
                hide(BODY_ENERGY_OBJ);
                show(DAMAGE_BOX, WIND);
                break;
            case 12:  // target555: landed
                land();
                hide(WIND);
                FLY_ROTATE_ON = false;
                show(M_all);
                // The count was reset when the side course began, so a full ground loop comes
                // before the next one.
                setState(S::T1, "RUN");
                break;
        }
    });
}

eng::Sequence BOSS_23::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, fallen(BODY_ENERGY));
    // Zero speeds hold the boss in place whatever state a marker sets afterwards. Only the walk
    // stops; turn() has rates of its own.
    allSpeeds(0);
    if (animator) animator->setEnabled(false);
    co_await eng::wait(1.0f);
    release(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
    stop(*this, "Paten1");
}

// ================================================================ BOSS_36

void BOSS_36::describe(eng::TypeBuilder<BOSS_36>& t) {
    describeCourse(t);
    describeTail(t);
}

void BOSS_36::onCreate() { animator = object().getComponent<eng::Animator>(); }
void BOSS_36::onStart() { opening(*this); }
void BOSS_36::onStep() { step(*this); }

void BOSS_36::onTriggerEnter(eng::SceneObject& other) {
    using S = BOSS23_STATE;
    eachCourseMarker(*this, other, [&](int marker) {
        if (commonRow(marker)) return;
        switch (marker) {
            case 0:  // target01
                endGroundLoop("RUN");
                break;
            case 4: setState(S::T22, "ROTATE"); break;  // target11
            // Only BOSS_23 sets T111, so this walker is never sent into the flight loop.
            case 7: setState(S::T1, "RUN"); break;      // target44: no flight, back to the ground loop
            case 12: break;                             // target555: nothing
        }
    });
}

eng::Sequence BOSS_36::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, fallen(BODY_ENERGY));
    // Replaces the registered speed for target555. The other speeds stay as they are, and the boss
    // is still moving when the stage clears a second later.
    target555_SPEED = kRunAway;
    setState(BOSS23_STATE::T555, "RUN");
    release(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
    stop(*this, "Paten1");
}
