/*
 * Switches enemy groups on when an object tagged "EP_START" touches their spawner. EP_CTRL mirrors
 * the group's path first if LEFT_ON is set, then lets Paten1 activate the group after Shotrate
 * seconds, while EP_HIDE_TRUE activates its group within the contact itself.
 */
#include "enemies/ep_ctrl.h"

#include "enemies/ep_003.h"

namespace {
// Height flips too: a point at (2, 1, z) goes to (-2, -1, z).
const eng::Vec3 kMirrored{0, 0, 180};  // a half turn about the flight axis swaps left and right
}

void EP_CTRL::describe(eng::TypeBuilder<EP_CTRL>& t) {
    t.field("EP", &EP_CTRL::EP)
        .field("Shotrate", &EP_CTRL::Shotrate)
        .field("Creat", &EP_CTRL::Creat)
        .field("EP_Count", &EP_CTRL::EP_Count)
        .field("EP_Count_Max", &EP_CTRL::EP_Count_Max)
        .field("on", &EP_CTRL::on)
        .field("READY_ON", &EP_CTRL::READY_ON)
        .field("LEFT_ON", &EP_CTRL::LEFT_ON);
    t.hears({"EP_START"});
    t.sequence("Paten1", &EP_CTRL::Paten1);
}

void EP_CTRL::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("EP_START")) return;
    if (LEFT_ON && EP)
        if (EP_003_ASS* carrier = EP->getComponentInChildren<EP_003_ASS>(); carrier && carrier->target_ALL)
            carrier->target_ALL->setLocalEulerAngles(kMirrored);
    startSequence("Paten1");
    on = true;
}

eng::Sequence EP_CTRL::Paten1() {
    co_await eng::wait(Shotrate);
    // Tested after the wait, since the group may have gone in the meantime.
    if (EP) EP->setActive(true);
}

void EP_HIDE::onStart() { object().setActive(false); }

void EP_HIDE_TRUE::describe(eng::TypeBuilder<EP_HIDE_TRUE>& t) {
    t.field("ALL", &EP_HIDE_TRUE::ALL);
    t.hears({"EP_START"});
}

void EP_HIDE_TRUE::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_START") && ALL) ALL->setActive(true);
}
