/*
 * Lowers and turns a falling boss body step by step, and spawns its wreckage, then its blast,
 * wherever the body is at each moment.
 */
#include "bosses/gunship.h"

namespace boss {

void sink(const eng::Ref<eng::Transform>& body, float speed, float dt) {
    if (!body) return;
    body->translate(eng::Vec3(0, -1, 0) * 4.0f * speed * dt);
    // Not scaled by dt, so the spin follows the step rate: 50 steps turn it 75°.
    body->rotate({0, 1.5f, 0});
}

eng::Sequence wreck(eng::Component& boss, const eng::Ref<eng::Transform>& body, const Slot& wreckage, const Slot& blast) {
    if (body && wreckage) boss.world().spawn(*wreckage, body->position(), boss.transform().rotation());
    co_await eng::wait(3.0f);
    if (body && blast) {
        boss.world().spawn(*blast, body->position(), body->rotation());
        blast->transform().setLocalScale({1, 1, 1});
    }
    co_await eng::wait(0.2f);
}

}  // namespace boss
