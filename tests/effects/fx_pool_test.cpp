// The effect pool and the sound board: effects emit into a few long-lived
// emitters that never grow, and each game event sounds its cue once, never
// while the sound is switched off.
#include <gtest/gtest.h>

#include "effects/fx_pool.h"
#include "effects/sound.h"
#include "effects/sound_board.h"
#include "tests/game_world.h"

namespace {

unsigned plays(const char* cue) {
    const SOUND_BOARD* board = SOUND_BOARD::instance.get();
    const SOUND_CUE* c = board ? board->cue(cue) : nullptr;
    return c ? c->plays() : 0;
}

}  // namespace

TEST(EffectPool, PlayedPastItsCapacityRecyclesWithoutGrowing) {
    auto w = gametest::makeWorld("fx_pool_recycle");
    ASSERT_TRUE(w->loadSceneNow("FX_EVENTS"));
    gametest::frames(*w, 1);
    FX_POOL* pool = FX_POOL::instance.get();
    ASSERT_NE(pool, nullptr);
    eng::ParticleSystem* fire = pool->emitter("FIRE");
    ASSERT_NE(fire, nullptr);
    const size_t capacity = fire->capacity();
    ASSERT_GT(capacity, 0u);
    const auto* store = fire->particles().data();
    // The finale throws far more than the store holds; the pool keeps its size and its memory.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(pool->play("EXPLOSION_BOSS_FINALE", {0, 0, static_cast<float>(i)}));
        gametest::frames(*w, 1);
    }
    EXPECT_EQ(fire->capacity(), capacity);
    EXPECT_EQ(fire->particles().data(), store);
    EXPECT_EQ(fire->particles().size(), static_cast<size_t>(fire->maxParticles));
    // The newest blast is always shown: the last burst is all there, at its place.
    size_t fresh = 0;
    for (const auto& p : fire->particles()) fresh += p.age <= gametest::kFrame * 1.5f;
    EXPECT_EQ(fresh, 60u);
    EXPECT_FALSE(pool->play("NO_SUCH_EFFECT", {0, 0, 0}));
}

TEST(EffectSounds, EachGameEventSoundsItsCueOnceAndNothingWhenSwitchedOff) {
    const struct {
        const char* cue;
        const char* event;
    } cues[] = {{"shot_missile", "the launcher fires"}, {"hit", "a bullet strikes"},
                {"explosion", "the target dies"},    {"coin", "the plane takes a coin"},
                {"pickup", "the plane takes an item"}};
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "sound off" : "sound on");
        auto w = gametest::makeWorld(off ? "fx_sounds_off" : "fx_sounds_on");
        ASSERT_TRUE(w->loadSceneNow("FX_EVENTS"));
        w->audio().paused = off;
        // Past the target's young time, then one shot; the pickups happen in the first frames.
        gametest::frames(*w, 80);
        eng::SceneObject* gun = nullptr;
        w->forEachObject([&](eng::SceneObject& o) {
            if (o.name() == "GUN") gun = &o;
        });
        ASSERT_NE(gun, nullptr);
        gun->setActive(true);
        gametest::frames(*w, 20);
        for (const auto& c : cues) EXPECT_EQ(plays(c.cue), off ? 0u : 1u) << c.cue << " when " << c.event;
    }
}

TEST(EffectSounds, RapidCallsWithinTheCooldownSoundOnceAndTheVoicesTakeTurns) {
    auto w = gametest::makeWorld("fx_sounds_cooldown");
    ASSERT_TRUE(w->loadSceneNow("FX_EVENTS"));
    gametest::frames(*w, 1);
    SOUND_CUE* cue = SOUND_BOARD::instance->cue("shot_vulcan");
    ASSERT_NE(cue, nullptr);
    auto voices = cue->object().getComponentsInChildren<eng::AudioSource>(true);
    ASSERT_GE(voices.size(), 2u);
    // Twelve guns firing in one frame are one shot to the ear.
    for (int i = 0; i < 12; ++i) effects::playSound("shot_vulcan");
    EXPECT_EQ(cue->plays(), 1u);
    // Past the cooldown the next voice sounds, so a ringing shot is not cut off.
    gametest::frames(*w, 10);
    EXPECT_TRUE(effects::playSound("shot_vulcan"));
    EXPECT_EQ(voices[0]->playCount(), 1u);
    EXPECT_EQ(voices[1]->playCount(), 1u);
    EXPECT_FALSE(effects::playSound("no_such_cue"));
}

TEST(EffectSounds, EveryControlTapClicksOnceAndNotWithSoundOff) {
    for (bool off : {false, true}) {
        for (const char* control : {"PAUSE", "MENU", "LANGUAGE"}) {
            SCOPED_TRACE(testing::Message() << control << (off ? ", sound off" : ", sound on"));
            auto w = gametest::makeWorld("fx_taps");
            ASSERT_TRUE(w->loadSceneNow("FX_TAPS"));
            gametest::frames(*w, 1);
            w->audio().paused = off;
            w->tap(*w->find(control));
            EXPECT_EQ(AOUDIO_PUBLIC::instance->audioSource_3->playCount(), off ? 0u : 1u);
        }
    }
}
