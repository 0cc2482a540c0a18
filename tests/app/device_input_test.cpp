// Keys and a gamepad as the device layer hands them to the game, in the shipped
// scenes: stage 1 is steered by the drag the keys make and lifting every key is
// the lifted finger's slow motion; the mouse and the keys never fight; a remapped
// key steers and the old one no longer does; the pause panel and the boot's
// language panel are walked by focus.
#include <gtest/gtest.h>

#include <functional>

#include "app/device_input.h"
#include "engine/controls.h"
#include "tests/game_world.h"

namespace {

using Kind = eng::InputEvent::Kind;
using eng::Key;

// One world with a DeviceInput between it and a scripted source. The script is shared, so events a
// test adds reach the world only through DeviceInput, as real device events would.
struct Rig {
    std::unique_ptr<eng::World> world;
    std::shared_ptr<eng::ScriptedInput> script = std::make_shared<eng::ScriptedInput>();
    std::shared_ptr<app::DeviceInput> devices;

    // The input source is set before the scene loads, and two frames then run so that the scene
    // has settled before the first event. With keepData the folder left by an earlier Rig of the
    // same name is used again.
    Rig(const std::string& name, const std::string& scene, bool keepData = false)
        : world(gametest::makeWorld("devices_" + name, keepData)) {
        devices = std::make_shared<app::DeviceInput>(*world, script);
        world->setInputSource(devices);
        EXPECT_TRUE(world->loadSceneNow(scene));
        run(2);
    }
    // Events are stamped for the frame after the current one, so nothing added takes effect until
    // the next run(). Events added between two runs all land in the same frame.
    std::uint64_t next() const { return world->time().frame + 1; }
    void run(int n) { gametest::frames(*world, n); }
    void add(eng::InputEvent e) { script->add(next(), e); }
    void key(Key k, bool down) { add({down ? Kind::KeyDown : Kind::KeyUp, {0, 0}, k}); }
    void stick(float x, float y) { add({Kind::StickMove, {x, y}, Key::Space}); }
    void pointer(Kind kind, eng::Vec2 p) { add({kind, p, Key::Space}); }
    // The key is down for exactly one frame. The release is played in the first of the settle
    // frames, so a default tap takes 1 + 3 = 4 frames.
    void tap(Key k, int settle = 3) {
        key(k, true);
        run(1);
        key(k, false);
        run(settle);
    }
    // The steering target, not the plane that follows it; 0 when the scene has no PLAYER_CTRL.
    float targetX() {
        eng::SceneObject* p = world->find("PLAYER_CTRL");
        return p ? p->transform().position().x : 0;
    }
    float scale() const { return world->time().timeScale; }
    // Empty when nothing has the focus, so a test can compare names without a null check.
    std::string focused() const { return devices->focused() ? devices->focused()->name() : ""; }
};

// One way of each device to steer left, then right, then to let go.
struct Steering {
    const char* what;
    std::function<void(Rig&)> left, right, none;
};

TEST(DeviceInput, EachDeviceSteersLeftAndRightAsADragAndLettingGoIsSlowMotion) {
    // The lambdas capture l and r by value because they are called long after keys() has returned.
    // In "right" the old key goes up and the new one down in the same frame, so no frame passes
    // with nothing held and time stays at full speed.
    auto keys = [](Key l, Key r) {
        return Steering{eng::keyName(l), [=](Rig& g) { g.key(l, true); },
                        [=](Rig& g) { g.key(l, false), g.key(r, true); }, [=](Rig& g) { g.key(r, false); }};
    };
    // The stick's "none" is a slight tilt (0.1, 0.05) instead of an exact zero: a stick resting a
    // little off centre has to count as let go.
    const Steering cases[] = {
        keys(Key::Left, Key::Right),
        keys(Key::A, Key::D),
        keys(Key::PadLeft, Key::PadRight),
        {"stick", [](Rig& g) { g.stick(-1, 0); }, [](Rig& g) { g.stick(0.9f, 0.1f); }, [](Rig& g) { g.stick(0.1f, 0.05f); }},
    };
    for (const Steering& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each device, so a drag or time scale left by one case cannot carry
        // over to the next.
        Rig r(std::string("steer_") + c.what, "A_STAGE_1");
        c.left(r);
        r.run(2);
        EXPECT_TRUE(r.world->input().pointerHeld()) << "a held key is a finger down";
        EXPECT_EQ(r.scale(), 1);
        // With the 2 frames above this makes 42 frames held, the 0.7 s of the message at 60 frames
        // a second.
        r.run(40);
        EXPECT_LT(r.targetX(), -5) << "0.7 s hold reaches the left side";
        EXPECT_GE(r.targetX(), -6.2f) << "within the drag's limits";
        c.right(r);
        r.run(20);
        // Sampled a third of the way through the hold: the target must still be moving right after
        // it, and end past 5. Starting below -5, it crosses more than 10 units in 60 frames.
        const float mid = r.targetX();
        r.run(40);
        EXPECT_GT(r.targetX(), mid);
        EXPECT_GT(r.targetX(), 5);
        EXPECT_EQ(r.scale(), 1);
        c.none(r);
        r.run(2);
        EXPECT_FALSE(r.world->input().pointerHeld());
        EXPECT_FLOAT_EQ(r.scale(), 0.1f) << "nothing held: slow motion";
        // Slow motion must not let the target drift: ten more frames may move it by 0.05 at most.
        const float still = r.targetX();
        r.run(10);
        EXPECT_NEAR(r.targetX(), still, 0.05f);
    }
}

TEST(DeviceInput, ConfirmAndThePadsFaceButtonsHoldTimeAtFullSpeedWithoutMoving) {
    // These keys count as a finger resting on the screen: full speed while held, slow motion two
    // frames after release, and a target that stays at the centre.
    for (Key hold : {Key::Enter, Key::PadA, Key::PadRightShoulder}) {
        SCOPED_TRACE(eng::keyName(hold));
        Rig r(std::string("hold_") + eng::keyName(hold), "A_STAGE_1");
        r.key(hold, true);
        r.run(30);
        EXPECT_EQ(r.scale(), 1);
        EXPECT_NEAR(r.targetX(), 0, 0.01f);
        r.key(hold, false);
        r.run(2);
        EXPECT_FLOAT_EQ(r.scale(), 0.1f);
    }
}

TEST(DeviceInput, TheMouseAndTheKeysNeverFightForThePointer) {
    Rig r("fight", "A_STAGE_1");
    // The keys take the pointer first. The mouse then presses and moves 400 pixels to the right,
    // which would pull the target right if it were let through.
    r.key(Key::Left, true);
    r.run(20);
    const float x = r.targetX();
    // A press and a wild drag while the keys steer are dropped: the target does not jump.
    r.pointer(Kind::PointerDown, {100, 600});
    r.run(1);
    r.pointer(Kind::PointerMove, {500, 600});
    r.run(1);
    EXPECT_LT(r.targetX(), x) << "still going left under the keys";
    // The mouse's press was dropped, so its release has to be dropped too; otherwise it would end
    // a drag it does not own.
    r.pointer(Kind::PointerUp, {500, 600});
    r.run(1);
    EXPECT_TRUE(r.world->input().pointerHeld()) << "the mouse's release does not lift the keys' drag";
    r.key(Key::Left, false);
    r.run(1);
    EXPECT_FALSE(r.world->input().pointerHeld());
    // Now the mouse has it, and a key held meanwhile waits for it to lift.
    r.pointer(Kind::PointerDown, {292, 900});
    r.run(1);
    // The key goes down while the mouse is holding, in the same frame as a 92 pixel drag to the
    // left. Only the drag may count until the mouse lifts.
    r.key(Key::Right, true);
    r.pointer(Kind::PointerMove, {200, 900});
    r.run(5);
    const float dragged = r.targetX();
    r.pointer(Kind::PointerUp, {200, 900});
    r.run(1);
    EXPECT_LT(dragged, -5.5f) << "the drag moved it, the key did not";
    // Right has been down since before the release and no new press is sent, so the held key must
    // be picked up from its state.
    r.run(20);
    EXPECT_GT(r.targetX(), dragged) << "once the mouse lifts, the key held steers";
}

TEST(DeviceInput, UnpluggingThePadLetsGoOfItsStick) {
    Rig r("unplug", "A_STAGE_1");
    r.add({Kind::PadConnected, {0, 0}, Key::Space});
    r.stick(-1, 0);
    r.run(10);
    EXPECT_EQ(r.scale(), 1);
    // The script never sends the stick back to centre. Only the disconnect can end the steering,
    // and it must also clear the stick's last value of (-1, 0).
    r.add({Kind::PadDisconnected, {0, 0}, Key::Space});
    r.run(2);
    EXPECT_FLOAT_EQ(r.scale(), 0.1f);
    EXPECT_EQ(r.world->input().stick(), eng::Vec2(0, 0));
}

TEST(DeviceInput, ARemappedKeySteersTheOldOneNoLongerDoesAndTheMapIsKept) {
    {
        Rig r("remap", "A_STAGE_1");
        eng::Controls c = r.world->input().controls();
        // Assigning a key takes it from the action that had it. D moves from Right's second slot
        // to Left's, which leaves Right with the arrow alone.
        c.assign(eng::Action::Left, 0, Key::J);
        c.assign(eng::Action::Left, 1, Key::D);  // taken from "right"
        // The map goes to two places: the live input, so it steers at once, and the preferences,
        // so the next world reads it.
        r.world->input().controls() = c;
        eng::writeControls(r.world->preferences(), c);
        EXPECT_FALSE(c.bound(eng::Action::Right, Key::D));
        r.key(Key::Left, true);
        r.run(20);
        EXPECT_NEAR(r.targetX(), 0, 0.01f) << "the arrow no longer steers";
        // Slow motion needs a first press that counts. The unbound arrow is none, so the scale is
        // still 1 here and not 0.1.
        EXPECT_FLOAT_EQ(r.scale(), 1) << "time was never started by a press";
        r.key(Key::Left, false);
        r.key(Key::J, true);
        r.run(20);
        EXPECT_LT(r.targetX(), -3);
        // Written out before this block destroys the first world, since the second one opens the
        // same data folder and reads the map from there.
        r.world->storage().flush();
    }
    Rig again("remap", "A_STAGE_1", /*keepData=*/true);
    const eng::Controls& kept = again.world->input().controls();
    EXPECT_EQ(kept.key(eng::Action::Left, 0), Key::J);
    EXPECT_EQ(kept.key(eng::Action::Left, 1), Key::D);
    EXPECT_EQ(kept.key(eng::Action::Right, 0), Key::Right);
    EXPECT_EQ(kept.key(eng::Action::Right, 1), std::nullopt);
}

TEST(DeviceInput, EscapePausesFocusGoesToThePanelAndConfirmTapsIt) {
    Rig r("pause", "A_STAGE_1");
    // Right stays down through the whole pause, so the lifted drag checked below comes from the
    // menu opening and not from a key release.
    r.key(Key::Right, true);
    r.run(10);
    r.tap(Key::Escape);
    EXPECT_EQ(r.scale(), 0);
    EXPECT_EQ(r.devices->mode(), app::DeviceInput::Mode::Menu);
    EXPECT_FALSE(r.world->input().pointerHeld()) << "the keys' drag was lifted for the menu";
    ASSERT_NE(r.focused(), "");
    eng::SceneObject* ring = r.world->find("FOCUS_RING");
    ASSERT_NE(ring, nullptr) << "the focus is drawn";
    // Walk to the pause button (it resumes) and confirm.
    for (int i = 0; i < 4 && r.focused() != "POUSE"; ++i) r.tap(Key::Up);
    ASSERT_EQ(r.focused(), "POUSE");
    // Released before confirming, so that the stage resumes with nothing held. Were it still down,
    // the slow motion expected below would not be the right outcome.
    r.key(Key::Right, false);
    r.tap(Key::Enter);
    EXPECT_FALSE(r.world->find("POUSE_PANNEL")) << "resumed";
    EXPECT_FLOAT_EQ(r.scale(), 0.1f) << "resumed with nothing held";
    EXPECT_EQ(r.devices->mode(), app::DeviceInput::Mode::Steering);
    // Checked through the pointer taken while paused: the ring object is still there after
    // resuming, only inactive.
    EXPECT_FALSE(ring->activeSelf());
    // The pad's B is back: it pauses too.
    r.tap(Key::PadB);
    EXPECT_EQ(r.scale(), 0);
}

TEST(DeviceInput, TheFirstKeyShowsTheFocusTheNextMoveItAndAClickHidesIt) {
    Rig r("logo", "LOGO");
    r.run(90);  // the language panel opens after a second
    EXPECT_EQ(r.world->find("FOCUS_RING"), nullptr);
    // The first press only brings the focus up on LANG_K; it does not move it. The next one, S as
    // the second key for down, goes on to LANG_E.
    r.tap(Key::Down);
    EXPECT_EQ(r.focused(), "LANG_K");
    r.tap(Key::S);
    EXPECT_EQ(r.focused(), "LANG_E");
    r.tap(Key::Down);
    r.tap(Key::Up);
    EXPECT_EQ(r.focused(), "LANG_E");
    r.stick(0, 0.8f);  // the stick moves the focus once per push
    // The push lasts three frames and must still count as one step, from LANG_E to LANG_J.
    r.run(3);
    r.stick(0, 0);
    r.run(1);
    EXPECT_EQ(r.focused(), "LANG_J");
    r.pointer(Kind::PointerDown, {10, 10});
    r.run(1);
    r.pointer(Kind::PointerUp, {10, 10});
    r.run(1);
    EXPECT_FALSE(r.devices->ringShown());
    EXPECT_FALSE(r.world->find("FOCUS_RING"));
}

TEST(DeviceInput, TheControlsScreenTakesTheNextKeyForTheFocusedSlotAndKeepsIt) {
    Rig r("controls_screen", "CONTROLS");
    // Slots are named KEY_action_slot, so KEY_0_0 is the first key of Left. A missing slot or
    // label reads as "?", which fails the comparison instead of crashing.
    auto label = [&](const char* slot) {
        eng::SceneObject* o = r.world->find(slot);
        eng::TextLabel* t = o ? o->getComponentInChildren<eng::TextLabel>() : nullptr;
        return t ? t->text : std::string("?");
    };
    EXPECT_EQ(label("KEY_0_0"), "Left");
    EXPECT_EQ(label("KEY_4_1"), "Num Enter");
    r.tap(Key::Down);  // shows the focus on the first slot
    ASSERT_EQ(r.focused(), "KEY_0_0");
    // Enter opens the slot for a new key. The same press must not be taken as that key, and
    // neither is a second Enter, so the slot goes on showing "...".
    r.tap(Key::Enter);
    EXPECT_EQ(label("KEY_0_0"), "...") << "waits for a key; the Enter that chose it is not taken";
    r.tap(Key::Enter);
    EXPECT_EQ(label("KEY_0_0"), "...") << "Enter only confirms";
    // While a slot is waiting, Escape only ends the waiting. It closes the screen when no slot
    // waits, as the end of this test shows.
    r.tap(Key::Escape);
    EXPECT_EQ(label("KEY_0_0"), "Left") << "back keeps the slot";
    EXPECT_EQ(r.world->activeSceneName(), "CONTROLS") << "and does not leave the screen";
    r.tap(Key::Enter);
    r.tap(Key::J);
    EXPECT_EQ(label("KEY_0_0"), "J");
    EXPECT_EQ(r.world->input().controls().key(eng::Action::Left, 0), Key::J);
    r.world->storage().flush();
    // Read through a new Preferences on the flushed storage, which shows that the map was stored
    // and not only changed in the live input.
    EXPECT_EQ(eng::readControls(eng::Preferences(r.world->storage())).key(eng::Action::Left, 0), Key::J) << "kept";
    r.tap(Key::Left);  // the arrow no longer moves the focus; J does
    EXPECT_EQ(r.focused(), "KEY_0_0");
    r.tap(Key::D);
    EXPECT_EQ(r.focused(), "KEY_0_1");
    // Five settle frames instead of three, to leave time for the change of scene.
    r.tap(Key::Escape, 5);
    EXPECT_EQ(r.world->activeSceneName(), "LOBBY") << "back closes the screen";
}

TEST(DeviceInput, AKeyMapInThePreferencesIsReadAsFarAsItMakesSense) {
    struct Case {
        const char* what;
        const char* controls;
        eng::Action action;
        std::array<std::optional<Key>, 2> expect;
    };
    // A listed action gets its valid names in order, up to two, and unused slots stay empty.
    // ["Nope", "J", "J"] gives J and nothing. An unlisted action keeps its defaults except keys
    // taken elsewhere: confirm on W leaves Up with the arrow only.
    const Case cases[] = {
        {"a good map", R"({"left": ["J", "H"]})", eng::Action::Left, {Key::J, Key::H}},
        {"an action left out keeps its defaults", R"({"left": ["J"]})", eng::Action::Up, {Key::Up, Key::W}},
        {"a default key another action took is not kept twice", R"({"confirm": ["W"]})", eng::Action::Up, {Key::Up, std::nullopt}},
        {"an unknown name and a key twice are dropped", R"({"left": ["Nope", "J", "J"]})", eng::Action::Left, {Key::J, std::nullopt}},
        {"a pad button is not a key", R"({"left": ["PadA", "J"]})", eng::Action::Left, {Key::J, std::nullopt}},
        {"more than two keys", R"({"left": ["J", "H", "G"]})", eng::Action::Left, {Key::J, Key::H}},
        {"not a list", R"({"left": "J"})", eng::Action::Left, {Key::Left, Key::A}},
        {"not an object", R"(["J"])", eng::Action::Left, {Key::Left, Key::A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = testdirs::fresh("controls_prefs");
        eng::Storage store(dir);
        // The controls sit next to an unrelated string, which must survive both a bad map and the
        // writing back.
        ASSERT_TRUE(store.writeText("prefs.json", std::string(R"({"strings": {"AOUDIO_STOP": "ON"}, "controls": )") +
                                                      c.controls + "}"));
        eng::Preferences prefs(store);
        const eng::Controls read = eng::readControls(prefs);
        EXPECT_EQ(read.keys[static_cast<size_t>(c.action)], c.expect);
        EXPECT_EQ(prefs.getString("AOUDIO_STOP"), "ON") << "the rest of the file stands";
        // What is written back reads as the same map.
        eng::writeControls(prefs, read);
        // The second Preferences reads from the store anew, and the whole map is compared, not
        // just the case's action.
        store.flush();
        eng::Preferences again(store);
        EXPECT_EQ(eng::readControls(again), read);
        EXPECT_EQ(again.getString("AOUDIO_STOP"), "ON");
    }
}

}  // namespace
