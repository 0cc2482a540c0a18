/*
 * Checks sound through play counts and the pause flag rather than by listening. The hub is reached
 * through a static instance that outlives scene loads, so the tests follow one hub across scenes
 * and also cover the case where there is none. Other tests switch objects on and off, since
 * activation is what triggers their sound, and load a scene with a stored sound setting. The last
 * one ties the hub to the first stage, its music and the boss's alarm.
 */
#include <gtest/gtest.h>

#include "effects/sound.h"
#include "tests/game_world.h"

namespace {
// Finds inactive roots too, which the players are until a test switches them on. Where two roots
// share a name, the first in the list is returned.
eng::SceneObject& rootNamed(eng::World& w, const char* name) {
    for (auto& r : w.roots())
        if (r->name() == name) return *r;
    throw std::runtime_error(name);
}
// Counts starts, so a sound that has already ended still shows.
unsigned plays(const eng::Ref<eng::AudioSource>& source) { return source->playCount(); }
}  // namespace

TEST(SoundHub, OneHubSurvivesSceneLoadsAndPlaysItsTracks) {
    auto w = gametest::makeWorld("fx_sound_hub");
    ASSERT_TRUE(w->loadSceneNow("FX_SOUND_A"));
    AOUDIO_PUBLIC* hub = AOUDIO_PUBLIC::instance.get();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(&hub->object(), w->find("AOUDIO_PUBLIC"));

    ASSERT_TRUE(w->loadScene("FX_SOUND_B"));
    // loadScene takes effect at the end of a frame, unlike loadSceneNow, so the new scene is there
    // only after this step.
    gametest::frames(*w, 1);
    ASSERT_EQ(w->activeSceneName(), "FX_SOUND_B");
    EXPECT_EQ(AOUDIO_PUBLIC::instance.get(), hub);  // the scene's own hub did not replace it
    int hubs = 0;
    // Adds one for each root that carries a hub: the kept one and the one this scene brought
    // along.
    for (auto& r : w->roots()) hubs += r->getComponent<AOUDIO_PUBLIC>() != nullptr;
    EXPECT_EQ(hubs, 2);

    rootNamed(*w, "PLAY_1").setActive(true);
    // No frame has run since the activation, so the track must start within setActive itself.
    EXPECT_EQ(plays(hub->audioSource_1), 1u);

    ASSERT_TRUE(w->loadScene("FX_SOUND_A"));
    gametest::frames(*w, 1);
    EXPECT_EQ(AOUDIO_PUBLIC::instance.get(), hub);
    hubs = 0;
    for (auto& r : w->roots()) hubs += r->getComponent<AOUDIO_PUBLIC>() != nullptr;
    EXPECT_EQ(hubs, 2);  // the kept hub and this scene's inert one; the other scene's went with it

    // Each activation of a hub player plays its track again.
    eng::SceneObject& play2 = rootNamed(*w, "PLAY_2");
    play2.setActive(true);
    // Without this the second setActive(true) would change nothing and the count would stay at 1.
    play2.setActive(false);
    play2.setActive(true);
    EXPECT_EQ(plays(hub->audioSource_2), 2u);
    hub->AOUDIO_PLAY_TRACK_3();
    EXPECT_EQ(plays(hub->audioSource_3), 1u);
    // Still the single play from the other scene: the hub's counts came through the load, and
    // tracks 2 and 3 did not touch it.
    EXPECT_EQ(plays(hub->audioSource_1), 1u);
}

TEST(SoundHub, PlayersWithoutAHubStaySilent) {
    auto w = gametest::makeWorld("fx_sound_nohub");
    ASSERT_TRUE(w->loadSceneNow("FX_SOUND_B"));
    rootNamed(*w, "AOUDIO_PUBLIC").setActive(false);
    w->destroy(rootNamed(*w, "AOUDIO_PUBLIC"));
    gametest::frames(*w, 1);
    // This scene was loaded first, so its hub was the one in use; with it gone the instance must
    // read as null.
    ASSERT_EQ(AOUDIO_PUBLIC::instance.get(), nullptr);
    rootNamed(*w, "PLAY_1").setActive(true);  // must not throw or crash
    gametest::frames(*w, 1);
}

TEST(OwnSound, PlaysOnEveryActivation) {
    auto w = gametest::makeWorld("fx_sound_own");
    ASSERT_TRUE(w->loadSceneNow("FX_SOUND_A"));
    eng::SceneObject& own = rootNamed(*w, "OWN_SOUND");
    for (int i = 0; i < 3; ++i) {
        own.setActive(true);
        gametest::frames(*w, 1);
        own.setActive(false);
    }
    EXPECT_EQ(own.getComponent<eng::AudioSource>()->playCount(), 3u);
}

TEST(EffectObject, SoundsAndSwitchesItselfOffSevenTenthsOfASecondAfterEachActivation) {
    auto w = gametest::makeWorld("fx_sound_setactive");
    ASSERT_TRUE(w->loadSceneNow("FX_SOUND_A"));
    eng::SceneObject& blast = rootNamed(*w, "BLAST");
    eng::AudioSource& sound = *blast.getComponent<eng::AudioSource>();
    for (unsigned round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        blast.setActive(true);
        EXPECT_EQ(sound.playCount(), round);
        // 39 frames stay below the 0.7 s and the 6 after them reach 0.75 s. The second round shows
        // that the delay starts afresh with each activation.
        gametest::frames(*w, 39);  // 0.65 s
        EXPECT_TRUE(blast.activeSelf());
        gametest::frames(*w, 6);
        EXPECT_FALSE(blast.activeSelf());
    }
    blast.setActive(true);
    gametest::frames(*w, 1);
    // Called after one frame, long before the delay is up, it switches the object off at once; the
    // object still exists and can be asked for its state.
    blast.getComponent<SETACTIVE>()->Destroy1();
    EXPECT_FALSE(blast.activeSelf());
}

TEST(SoundSwitch, PausesAllSoundOnStartOnlyWhenThePlayerSwitchedItOff) {
    struct Case {
        const char* what;
        const char* stored;  // null: no key
        bool paused;
    };
    const Case cases[] = {{"missing", nullptr, false}, {"on", "ON", false}, {"off", "OFF", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = gametest::makeWorld(std::string("fx_sound_switch_") + c.what);
        // Stored before the load, so the value is in place when the scene's start step reads it. A
        // missing key counts as sound on.
        if (c.stored) w->preferences().setString("AOUDIO_STOP", c.stored);
        ASSERT_TRUE(w->loadSceneNow("FX_SOUND_STOP"));
        EXPECT_FALSE(w->audio().paused);  // applied on start, not on load
        gametest::frames(*w, 1);
        EXPECT_EQ(w->audio().paused, c.paused);
        EXPECT_EQ(effects::soundSwitchedOff(*w), c.paused);
    }
}

// Stage 1 plays its theme as music, and the boss's arrival sounds the hub's alarm.
TEST(StageSounds, StageOnePlaysItsThemeAsMusicAndTheBossArrivesWithTheAlarm) {
    auto w = gametest::makeWorld("fx_stage1_sounds");
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
    gametest::frames(*w, 2);
    auto* music = gametest::componentOn<eng::AudioSource>(*w, "MUSIC");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "music_fields");
    EXPECT_TRUE(music->music && music->loop && music->isPlaying());

    AOUDIO_PUBLIC* hub = AOUDIO_PUBLIC::instance.get();
    ASSERT_NE(hub, nullptr);
    // Taken just before the boss appears, so that earlier plays of this source do not affect the
    // check.
    const unsigned before = plays(hub->audioSource_2);
    // Looked up through its holder, as the boss is still inactive at this point.
    eng::SceneObject* boss = rootNamed(*w, "BOSS_HOLDER").findChild("BOSS_010");
    ASSERT_NE(boss, nullptr);
    boss->setActive(true);
    EXPECT_EQ(plays(hub->audioSource_2), before + 1);
    // The scene's own hub (the kept one where this scene made it) taps with the button and warns with the alarm.
    auto* own = rootNamed(*w, "AOUDIO_PUBLIC").getComponent<AOUDIO_PUBLIC>();
    EXPECT_EQ(own->audioSource_2->clip, "alarm");
    EXPECT_EQ(own->audioSource_3->clip, "button");
}
