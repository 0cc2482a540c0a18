// The committed sounds and music loops, read back through the game's decoder,
// and the mixer at the sample level: seamless loops, the sound switch and the
// separate music and effects volumes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "effects/sound.h"
#include "platform/audio_mixer.h"
#include "tests/game_world.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = SKY_ASSET_DIR;

// A path that cannot be opened yields an empty vector instead of an error. decodeOgg refuses empty
// input, so a missing sound shows up as a failure in decoded().
std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike readBytes, this throws when the file is missing or malformed, because parse() rejects
// empty input. GoogleTest then reports the exception as a failure of the running test.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// Records a decoding failure without ending the test and hands back an empty clip, so a caller
// looping over many names still reaches the others.
platform::Clip decoded(const std::string& name) {
    std::string error;
    auto clip = platform::decodeOgg(readBytes(kAssets / "sounds" / (name + ".ogg")), &error);
    if (!clip) ADD_FAILURE() << name << ": " << error;
    return clip ? *clip : platform::Clip{};
}

TEST(OggSounds, MusicLoopsDecodeToWholeBarsOfStereoAndEffectsToMono) {
    const auto manifest = readJson(kAssets / "sounds" / "music.json");
    const std::set<std::string> themes = {"music_fields", "music_desert", "music_snow", "music_sea", "music_city",
                                          "music_fortress", "music_night", "music_lobby"};
    std::set<std::string> listed;
    for (const auto& [name, m] : manifest.items()) {
        SCOPED_TRACE(name);
        listed.insert(name);
        const platform::Clip c = decoded(name);
        EXPECT_EQ(c.channels, 2);
        EXPECT_EQ(c.rate, m["rate"].get<int>());
        // Frames in one bar. The length is checked twice, against the frame count the manifest
        // states and against bars times this product, so the manifest must agree with itself as
        // well as with the file.
        const auto bar = m["stepsPerBar"].get<size_t>() * m["framesPerStep"].get<size_t>();
        // Sample-exact: any frame more or less and the beat drifts on every pass.
        EXPECT_EQ(c.frames(), m["frames"].get<size_t>());
        EXPECT_EQ(c.frames(), m["bars"].get<size_t>() * bar);
        const double secondsLong = static_cast<double>(c.frames()) / c.rate;
        EXPECT_GE(secondsLong, 20.0);
        EXPECT_LE(secondsLong, 40.0);
        // The tails folded back onto the start: the seam is no louder a step than the music itself.
        float seam = 0, inside = 0;
        // Samples are interleaved, so each channel is followed on its own with a stride of two.
        // The seam is the jump from the last frame back to the first: size() - 2 + ch is channel
        // ch of the last frame.
        for (size_t ch = 0; ch < 2; ++ch) {
            seam = std::max(seam, std::abs(c.samples[ch] - c.samples[c.samples.size() - 2 + ch]));
            // Starts at the second frame so that i - 2 is the same channel one frame earlier; for
            // ch = 1 the first pair compared is samples 3 and 1.
            for (size_t i = 2 + ch; i < c.samples.size(); i += 2)
                inside = std::max(inside, std::abs(c.samples[i] - c.samples[i - 2]));
        }
        EXPECT_LT(seam, 0.1f);
        EXPECT_LE(seam, inside);
    }
    // Comparing whole sets catches a theme missing from the manifest as well as an extra one that
    // is not in the list above.
    EXPECT_EQ(listed, themes);

    for (const char* name : {"shot_vulcan", "shot_spread", "shot_missile", "laser", "hit", "explosion",
                             "explosion_large", "coin", "pickup", "button", "alarm", "engine_loop"}) {
        SCOPED_TRACE(name);
        const platform::Clip c = decoded(name);
        EXPECT_EQ(c.channels, 1);
        EXPECT_EQ(c.rate, 22050);
        EXPECT_GT(c.frames(), 500u);
        // Shorter than two seconds at 22050 frames a second.
        EXPECT_LT(c.frames(), 22050u * 2);
    }
}

TEST(OggSounds, BrokenStreamsAreRefusedWithAReason) {
    auto good = readBytes(kAssets / "sounds" / "button.ogg");
    auto cut = good;
    cut.resize(good.size() / 3);  // headers only, or less
    auto scrambled = good;
    // Flips bits in every seventh byte, beginning with byte 0, so the damage reaches the stream's
    // opening signature as well as the data behind it. XOR with a non-zero value changes each byte
    // it touches.
    for (size_t i = 0; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
    const std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [what, bytes] : {std::pair<const char*, std::vector<std::uint8_t>>{"empty", {}},
                                      {"a wav", wav}, {"scrambled", scrambled}}) {
        std::string error;
        EXPECT_FALSE(platform::decodeOgg(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::string error;
    auto partial = platform::decodeOgg(cut, &error);  // what survives may decode, but never past the data
    if (partial) {
        EXPECT_LT(partial->frames(), decoded("button").frames());
    }
}

// Every clip a scene or template names is a committed sound, and music is heard as music.
TEST(OggSounds, EverySoundTheGameNamesExists) {
    std::set<std::string> missing;
    int musicSources = 0;
    // Held in a std::function captured by reference so the lambda can call itself. It descends
    // into every object member and array element, so an AudioSource is found at whatever depth it
    // is nested.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "AudioSource" && j.contains("clip")) {
                const std::string clip = j["clip"];
                if (!fs::exists(kAssets / "sounds" / (clip + ".ogg"))) missing.insert(clip);
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                if (clip.rfind("music_", 0) == 0) {
                    ++musicSources;
                    EXPECT_TRUE(j.value("music", false) && j.value("loop", false)) << clip;
                }
            }
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    for (const char* dir : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(kAssets / dir))
            if (e.path().extension() == ".json") walk(readJson(e.path()));
    // The message is evaluated only when the expectation fails, so begin() is not dereferenced on
    // an empty set.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    EXPECT_GE(musicSources, 1);
}

// Drives the mixer without an audio device. Tests ask sources in world_ to play, call sync() to
// carry those requests into the mixer, then pull samples with run(). A play or stop has no effect
// on the mixer until the next sync().
class LoopMixTest : public ::testing::Test {
protected:
    void SetUp() override { world_ = gametest::makeWorld("platform_loop_mix"); }

    // Leaves the source silent; the test decides when to call play(). The world owns the
    // component, so the reference must not outlive world_.
    eng::AudioSource& source(const std::string& clip, bool music, bool loop) {
        auto& s = world_->createObject(clip + "_speaker").addComponent<eng::AudioSource>();
        s.clip = clip;
        s.music = music;
        s.loop = loop;
        return s;
    }

    // Returns interleaved stereo, two floats a frame. The last block is shortened to fit: 200
    // frames in blocks of 23 make eight full blocks and one of 16.
    std::vector<float> run(platform::Mixer& mixer, int frames, int block) {
        std::vector<float> all;
        std::vector<float> out;
        for (int done = 0; done < frames; done += block) {
            const int n = std::min(block, frames - done);
            // Filled with a value far outside the expected output, so a frame the mixer skips, or
            // adds to instead of overwriting, stands out.
            out.assign(static_cast<size_t>(n) * 2, 9.0f);
            mixer.mix(out.data(), n);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }

    std::unique_ptr<eng::World> world_;
};

TEST_F(LoopMixTest, ALoopWrapsWithoutAGapAtTheClipsRateAndResampled) {
    // At the clip's own rate every output frame is the clip's frame, round and round.
    platform::Mixer exact(1000);
    platform::Clip ramp;
    ramp.rate = 1000;
    ramp.channels = 2;
    const size_t n = 37;
    for (size_t i = 0; i < n; ++i) ramp.samples.insert(ramp.samples.end(), {0.01f * i, -0.02f * i});
    exact.addClip("ramp", ramp);
    auto& looped = source("ramp", true, true);
    looped.play();
    exact.sync(*world_);
    const auto out = run(exact, 200, 23);  // blocks that end neither on nor with the wrap
    for (size_t f = 0; f < 200; ++f) {
        // f % n is the expected clip frame: output frame 36 is the last of the ramp and frame 37
        // must be frame 0 again. The 200 frames cover five full passes and 15 frames of a sixth.
        ASSERT_FLOAT_EQ(out[2 * f], 0.01f * (f % n)) << "frame " << f;
        ASSERT_FLOAT_EQ(out[2 * f + 1], -0.02f * (f % n)) << "frame " << f;
    }

    // The next mixer syncs the same world, so the ramp is stopped to leave the sine as the only
    // source playing.
    looped.stop();

    // Resampled, a loop of whole cycles plays as one unbroken wave across the seam, which sits at its peak.
    platform::Mixer resampled(48000);
    platform::Clip sine;
    sine.rate = 22050;
    const double hz = 441;  // 50 samples a cycle, 10 cycles a loop
    for (int i = 0; i < 500; ++i) sine.samples.push_back(static_cast<float>(0.5 * std::cos(2 * M_PI * hz * i / 22050)));
    resampled.addClip("sine", sine);
    source("sine", false, true).play();
    resampled.sync(*world_);
    // Integer division gives 108 frames a cycle, so 3240 in all. One pass lasts about 1088.4
    // output frames, which means the run crosses the seam twice.
    const int frames = 48000 / 441 * 10 * 3;  // three passes
    const auto wave = run(resampled, frames, 512);
    for (int f = 0; f < frames; ++f) {
        const double expected = 0.5 * std::cos(2 * M_PI * hz * f / 48000);
        ASSERT_NEAR(wave[2 * f], expected, 0.005) << "frame " << f;
    }
}

TEST_F(LoopMixTest, ClipsFromTheAssetsStartOnceDecodedAndAMissingOneNever) {
    platform::Mixer mixer(48000);
    auto& music = source("music_fields", true, true);
    music.play();
    auto& missing = source("no_such_sound", false, false);
    missing.play();
    missing.playOneShot("no_such_sound");
    music.playOneShot("coin");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Clips may take several syncs to become ready, so this polls. The deadline turns a clip that
    // never arrives into a failed assertion below instead of a hang.
    while (mixer.activeVoices() < 2 && std::chrono::steady_clock::now() < giveUp) {
        mixer.sync(*world_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(mixer.activeVoices(), 2u) << "the loop and the coin, nothing for the missing sound";
    float peak = 0;
    for (float x : run(mixer, 4800, 480)) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.05f);

    // Played again while its clip is known, a loop restarts at once; a stop before it is ready plays nothing.
    music.play();
    mixer.sync(*world_);
    // The restarted loop must replace its old voice, not add one. The coin still counts because
    // only 4800 frames, a tenth of a second, have been mixed.
    EXPECT_EQ(mixer.activeVoices(), 2u);
    auto& late = source("music_night", true, true);
    late.play();
    mixer.sync(*world_);
    late.stop();
    // Keeps syncing for at least 100 ms, so a clip that becomes ready after the stop would show up
    // as a third voice. Nothing is mixed meanwhile, so the other two cannot run out and hide it.
    for (int i = 0; i < 50; ++i) {
        mixer.sync(*world_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(mixer.activeVoices(), 2u);
}

TEST_F(LoopMixTest, TheSoundSwitchSilencesMusicAndEffectsAndMusicResumesWhereItWas) {
    platform::Mixer mixer(1000);
    platform::Clip level;
    level.rate = 1000;
    level.samples.assign(1000, 0.25f);
    mixer.addClip("level", level);
    source("level", true, true).play();
    auto& effect = source("level", false, false);
    effect.play();
    mixer.sync(*world_);
    // The preference has to be in place before the component is added and the frame runs, as that
    // is what applies it to the world; the sync after it passes the state to the mixer.
    world_->preferences().setString(effects::kSoundSwitchKey, "OFF");
    world_->createObject("SWITCH").addComponent<AOUDIO_STOP>();
    gametest::frames(*world_, 1);
    mixer.sync(*world_);
    EXPECT_EQ(mixer.activeVoices(), 2u);
    for (float s : run(mixer, 300, 64)) ASSERT_EQ(s, 0.0f);

    // Effects that happen while sound is off are not saved up to burst out later.
    for (int i = 0; i < 5; ++i) {
        effect.playOneShot("level");
        source("level", false, false).play();
        mixer.sync(*world_);
    }
    EXPECT_EQ(mixer.activeVoices(), 2u);

    world_->audio().paused = false;  // the pause panel's switch turned back on
    mixer.sync(*world_);
    const auto out = run(mixer, 10, 10);
    // Two voices at 0.25 each add up to 0.5. Any of the ten plays requested during the silence
    // would raise the sum if it started now.
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "both are heard again, from where they were";
    EXPECT_EQ(mixer.activeVoices(), 2u) << "the effect did not run out while sound was off";
}

TEST_F(LoopMixTest, MusicAndEffectsVolumesScaleOnlyTheirOwnSourcesAndAreKept) {
    platform::Mixer mixer(1000);
    platform::Clip left, right;  // one on each side, so one mix shows both
    left.rate = right.rate = 1000;
    left.channels = right.channels = 2;
    // A single stereo frame, looped, gives a constant level, so every output frame can be compared
    // with the same number.
    left.samples = {0.8f, 0.0f};
    right.samples = {0.0f, 0.8f};
    mixer.addClip("left", left);
    mixer.addClip("right", right);
    source("left", true, true).play();
    source("right", false, true).play();
    struct Case {
        const char* what;
        // The marker -1 means the key is not written at all, which is why the out-of-range case
        // uses -0.4 instead.
        double music, effects;  // stored as numbers 0..1, or -1 for no key
        int musicPercent;       // the earlier percent key, or -1 for none
        float heardMusic, heardEffects;
    };
    const Case cases[] = {{"defaults", -1, -1, -1, 0.8f * 0.7f, 0.8f},
                          {"set", 0.5, 0.25, -1, 0.4f, 0.2f},
                          {"music off", 0, 1, -1, 0.0f, 0.8f},
                          {"hostile", -0.4, 10, -1, 0.0f, 0.8f},
                          {"an earlier version's percent", -1, -1, 50, 0.4f, 0.8f},
                          {"the number wins over the percent", 0.25, -1, 50, 0.2f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& prefs = world_->preferences();
        // Preferences outlast one pass of the loop, so all three keys are cleared to keep a case
        // from inheriting the one before.
        for (const char* key : {effects::kMusicVolumeKey, effects::kEffectsVolumeKey, effects::kMusicPercentKey})
            prefs.deleteKey(key);
        if (c.music != -1) prefs.setNumber(effects::kMusicVolumeKey, c.music);
        if (c.effects != -1) prefs.setNumber(effects::kEffectsVolumeKey, c.effects);
        if (c.musicPercent != -1) prefs.setInt(effects::kMusicPercentKey, c.musicPercent);
        // 70 and 100 are the default percentages for music and effects. With no keys stored, music
        // is heard at 0.8 * 0.7 = 0.56 and effects at the full 0.8; stored values are limited to
        // 0..1, so 10 also gives 0.8.
        effects::applySoundVolumes(*world_, 70, 100);
        mixer.sync(*world_);
        const auto out = run(mixer, 4, 4);
        // Indices 6 and 7 are the left and right samples of the fourth and last frame, that is
        // music and effects.
        EXPECT_NEAR(out[6], c.heardMusic, 1e-5f);
        EXPECT_NEAR(out[7], c.heardEffects, 1e-5f);
    }

    // A volume the player sets is heard at once and kept for the next start.
    effects::setMusicVolume(*world_, 0.3f);
    // Above the range on purpose: it is heard as 1.0 and must also be stored as 1.0, as the last
    // check shows.
    effects::setEffectsVolume(*world_, 1.3f);
    mixer.sync(*world_);
    const auto out = run(mixer, 2, 2);
    EXPECT_NEAR(out[0], 0.8f * 0.3f, 1e-5f);
    EXPECT_NEAR(out[1], 0.8f, 1e-5f);
    world_->preferences().reload();
    // The fallback of -1 makes an unsaved key fail. 0.3f is not exactly 0.3 as a double, hence the
    // tolerance, while 1.0 can be compared exactly.
    EXPECT_NEAR(world_->preferences().getNumber(effects::kMusicVolumeKey, -1), 0.3, 1e-6);
    EXPECT_EQ(world_->preferences().getNumber(effects::kEffectsVolumeKey, -1), 1.0);
}

}  // namespace
