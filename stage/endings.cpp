/*
 * Runs the endings through triggers, frame updates and timed sequences. The sweep acts on whatever
 * touches it and leaves the flight of the coins to their own component. In the in-stage ending,
 * triggers and the sequence only set flags and references, and onFrame does the pulling and
 * growing from them. The ending scene is driven by its sequences alone, started according to its
 * flags.
 */
#include "stage/endings.h"

#include "stage/chase.h"
#include "stage/coin.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "stage/scene_lookup.h"

namespace {
using stage::componentOf;
}  // namespace

// ---------------------------------------------------------------- FINAL_END

void FINAL_END::describe(eng::TypeBuilder<FINAL_END>& t) { t.field("C_TARGET", &FINAL_END::C_TARGET); }

void FINAL_END::onActivate() {
    // Detached first, so that the scale set below is no longer multiplied by a parent's. Only z
    // survives from the old place; x becomes 0 and y becomes -20.
    object().setParent(nullptr);
    const eng::Vec3 at = transform().position();
    transform().setPosition({0, stage::kSweepDepth, at.z});
    transform().setRotation(eng::quatFromEuler(eng::Vec3(0)));
    transform().setLocalScale(eng::Vec3(stage::kSweepScale));
}

void FINAL_END::onStart() {
    if (eng::SceneObject* plane = world().find("PLAYER_PLANE")) C_TARGET = plane->transform();
}

void FINAL_END::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE") || other.compareTag("EP_MISSLE")) {
        world().destroy(other);
    } else if (other.compareTag("COIN")) {
        // The collider that enters sits on a child of the coin, while the component that moves it
        // is on the root, hence the search through the parents.
        if (COIN_CTRL* coin = other.getComponentInParent<COIN_CTRL>()) {
            coin->enemyMoveSpeed = stage::kSweepCoinSpeed;
            coin->target = C_TARGET;
        }
    }
}

// ---------------------------------------------------------------- ENDING_INGAME

void ENDING_INGAME::describe(eng::TypeBuilder<ENDING_INGAME>& t) {
    t.field("SQ", &ENDING_INGAME::SQ)
        .field("SQ_1", &ENDING_INGAME::SQ_1)
        .field("BOX_TOUCH", &ENDING_INGAME::BOX_TOUCH)
        .field("TREE_TOUCH", &ENDING_INGAME::TREE_TOUCH)
        .field("TREE", &ENDING_INGAME::TREE)
        .field("TREE_BIG_START", &ENDING_INGAME::TREE_BIG_START)
        .field("TREE_TR", &ENDING_INGAME::TREE_TR)
        .field("TREE_TR_1", &ENDING_INGAME::TREE_TR_1)
        .field("PP999", &ENDING_INGAME::PP999)
        .field("Speed", &ENDING_INGAME::Speed);
    // onTriggerEnter starts the sequence by this name, so the two strings must stay the same.
    t.sequence("Paten1", &ENDING_INGAME::Paten1);
}

void ENDING_INGAME::onTriggerEnter(eng::SceneObject& other) {
    // There is no tag test here, so whatever enters starts the first leg; the second leg below
    // answers only to "Player".
    if (SQ) {
        if (PC_CTRL_COORDINATE* chase = componentOf<PC_CTRL_COORDINATE>(world(), "PLAYER_PLANE")) chase->Speed = 0;
        takePlane();
        if (PP_CTRL* ctrl = componentOf<PP_CTRL>(world(), "PLAYER_CTRL")) ctrl->TIME_SPEED_STOP = 1;
        world().time().timeScale = 1;
        BOX_TOUCH = true;
    }
    if (SQ_1 && other.compareTag("Player")) {
        takePlane();
        // The first leg may run on another trigger's component; left running it would pull against this one.
        for (ENDING_INGAME* leg : world().liveComponentsOf<ENDING_INGAME>()) leg->BOX_TOUCH = false;
        TREE_TOUCH = true;
        startSequence("Paten1");
    }
}

void ENDING_INGAME::onFrame() {
    const float dt = world().time().deltaTime;
    // Speed is in units per second: at 11 and 60 frames a second, a step is about 0.18 units.
    if (BOX_TOUCH && PP999 && TREE_TR) stage::chaseStep(*PP999, TREE_TR->position(), Speed, dt);
    if (TREE_TOUCH && PP999 && TREE_TR_1) stage::chaseStep(*PP999, TREE_TR_1->position(), Speed, dt);
    if (TREE_BIG_START && TREE) {
        eng::Transform& tree = TREE->transform();
        // Grows by 1 per second on all three axes, though only x is tested. The test comes before
        // the step, so the last one may pass the limit: from 2.5 with a frame of 0.02 s the tree
        // ends at 2.52.
        if (tree.localScale().x <= stage::kTreeFullScale) tree.setLocalScale(tree.localScale() + eng::Vec3(dt));
    }
}

void ENDING_INGAME::takePlane() {
    // If the plane is not found, the earlier reference stays.
    if (eng::SceneObject* plane = world().find("PLAYER_PLANE")) PP999 = plane->transform();
}

// The growth starts 2 s after the trigger and the crawl at 4 s. The second wait is a fixed time
// and does not check whether the tree has reached full size.
eng::Sequence ENDING_INGAME::Paten1() {
    co_await eng::wait(2);
    TREE_BIG_START = true;
    co_await eng::wait(2);
    if (MAIN_CTRL* rig = componentOf<MAIN_CTRL>(world(), "MAIN_CTRL")) rig->Speed = stage::kEndingCrawlSpeed;
}

// ---------------------------------------------------------------- ENDING

void ENDING::describe(eng::TypeBuilder<ENDING>& t) {
    t.field("Stage_Scene", &ENDING::Stage_Scene)
        .field("SCENE", &ENDING::SCENE)
        .field("TIME", &ENDING::TIME)
        .field("BLACK_SCREEN", &ENDING::BLACK_SCREEN)
        .field("SQ", &ENDING::SQ);
    t.sequence("Paten1", &ENDING::Paten1).sequence("Paten2", &ENDING::Paten2);
}

void ENDING::onStart() {
    // The two flags are independent; with both set, both sequences are started.
    if (SCENE) startSequence("Paten1");
    if (SQ) startSequence("Paten2");
}

eng::Sequence ENDING::Paten1() {
    co_await eng::wait(2);
    if (BLACK_SCREEN) BLACK_SCREEN->setActive(true);
    // With the default TIME of 1 the load comes 3 s after the start: 2 s of pause, then 1 s under
    // the black screen.
    co_await eng::wait(TIME);
    // An ending that names no loadable scene lifts its black screen rather than leave the player in the dark.
    if (!world().loadScene(Stage_Scene) && BLACK_SCREEN) BLACK_SCREEN->setActive(false);
}

eng::Sequence ENDING::Paten2() { co_await eng::wait(1); }
