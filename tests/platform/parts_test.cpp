// The platform pieces that work without a screen: meshes, sound mixing, WAV
// reading, input mapping and font coverage.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/headless.h"
#include "engine/engine.h"
#include "platform/audio_mixer.h"
#include "platform/meshes.h"
#include "platform/scene_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sky.h"
#include "platform/text.h"
#include "tests/temp_dir.h"

namespace {

using eng::MeshShape;
using eng::Vec3;

// Each shape is built once and checked for its bounds, unit normals, whole triangles and winding.
// A change to a shape's size has to be made in the table here as well.
TEST(PrimitiveMeshes, HaveTheDocumentedSizeAndOutwardWindingThatAgreesWithNormals) {
    struct Case {
        MeshShape shape;
        Vec3 lo, hi;
    };
    // Cylinder and capsule are two units tall, from -1 to 1, while the other solids fit a unit
    // cube and the quad is flat in z.
    const Case cases[] = {
        {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const auto m = platform::buildMesh(c.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            // The tolerance leaves room for round shapes, whose flat facets may stop slightly
            // short of the true radius.
            EXPECT_NEAR(lo[k], c.lo[k], 0.02f);
            EXPECT_NEAR(hi[k], c.hi[k], 0.02f);
        }
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            // The order of the corners decides which way this product points: (0,0,0), (1,0,0),
            // (0,1,0) gives +z, so the three normals together must lean towards +z. A triangle
            // without area gives zero and is counted as inward too.
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    // The quad faces a camera that looks along +z.
    EXPECT_LT(platform::buildMesh(MeshShape::Quad).vertices[0].normal.z, 0);
}

// Builds a 16-bit PCM file in memory: a 44-byte header, then the samples, interleaved when there
// are several channels. Three mono samples make 50 bytes. The rejection test patches bytes by
// their offset, so the header layout must stay as it is.
std::vector<std::uint8_t> wav16(const std::vector<std::int16_t>& samples, int rate, int channels) {
    // Written into a buffer of the file's final size: growing a vector from empty here trips
    // false bounds warnings in GCC 12.
    std::vector<std::uint8_t> b(44 + samples.size() * 2);
    // All three writers below store at this position and move it on, so the order of the calls is
    // the layout of the file. Together they must write exactly the bytes allotted above.
    size_t at = 0;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { b[at++] = v & 0xff; b[at++] = static_cast<std::uint8_t>(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(t[i]); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out the tag and the size field themselves, hence 36 and not 44.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // A 16-byte format chunk with format 1, plain PCM. The last value is bytes per second: 22050
    // Hz in stereo gives 22050 * 2 * 2 = 88200.
    tag("fmt "); u32(16); u16(1); u16(static_cast<std::uint16_t>(channels)); u32(rate); u32(rate * 2 * channels);
    u16(static_cast<std::uint16_t>(2 * channels)); u16(16);
    tag("data"); u32(dataBytes);
    // The cast keeps the bit pattern of negative samples: -16384 becomes 0xC000 and is stored as
    // 00 C0.
    for (auto s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(WavDecoding, ReadsPcmAndMixesChannelsDown) {
    std::string error;
    // Four samples in two channels are two frames. The first averages 16384 and -16384 to silence,
    // the second keeps full level.
    auto clip = platform::decodeWav(wav16({16384, -16384, 32767, 32767}, 22050, 2), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->rate, 22050);
    ASSERT_EQ(clip->samples.size(), 2u);
    EXPECT_NEAR(clip->samples[0], 0.0f, 1e-4f);
    EXPECT_NEAR(clip->samples[1], 1.0f, 1e-3f);
}

// Every broken file but the empty one is the good file with a single change, so the reason
// reported can be traced to that change.
TEST(WavDecoding, RejectsBrokenFilesWithAReason) {
    auto good = wav16({1, 2, 3}, 22050, 1);
    auto truncated = good;
    // The data chunk still announces 6 bytes, but only 2 of them are left.
    truncated.resize(good.size() - 4);
    auto notWave = good;
    for (int i = 0; i < 4; ++i) notWave.at(8 + i) = static_cast<std::uint8_t>("AVI "[i]);
    auto adpcm = good;
    // Byte 20 is the low byte of the format number, which is 1 for plain PCM.
    adpcm[20] = 2;
    auto noData = good;
    // Byte 36 starts the data tag. Renamed, the chunk keeps a valid size, so what the file lacks
    // is sound data and not structure.
    std::memcpy(&noData[36], "junk", 4);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {{"empty", {}, "RIFF"}, {"not wave", notWave, "RIFF"}, {"truncated", truncated, "past the end"},
                          {"compressed", adpcm, "supported"}, {"no data", noData, "no data"}};
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(platform::decodeWav(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// Gives each test a world with one audio source and a mixer that knows one clip. Play, pause and
// stop are called on the source and reach the mixer at the next sync, so the tests sync before
// they listen.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.dataDir = testdirs::kept("platform_mixer_data").string();
        world_ = app::makeWorld(options);
        platform::Clip c;
        c.rate = 1000;
        c.samples.assign(100, 0.5f);  // a tenth of a second of constant level
        mixer_.addClip("tone", c);
        auto& obj = world_->createObject("Speaker");
        source_ = &obj.addComponent<eng::AudioSource>();
        source_->clip = "tone";
    }

    // Peak of the next n output frames.
    float level(int frames) {
        // Two samples per frame, filled with 9 beforehand: a sample the mixer fails to write would
        // show up as a peak of 9. Every call also moves playback on by the frames it asks for.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 9.0f);
        mixer_.mix(out.data(), frames);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }

    std::unique_ptr<eng::World> world_;
    // The mixer runs at the clip's own rate of 1000, so one output frame uses up one clip frame
    // and the frame counts in the tests are positions in the clip.
    platform::Mixer mixer_{1000};
    // Points into an object the world owns, so it is valid only as long as world_ is.
    eng::AudioSource* source_ = nullptr;
};

TEST_F(MixerTest, PlaysAtItsVolumeEndsUnlessLoopingAndHonoursPauses) {
    EXPECT_EQ(level(10), 0.0f) << "nothing plays before play()";
    source_->volume = 0.5f;
    source_->play();
    mixer_.sync(*world_);
    // The clip's level of 0.5 times the volume of 0.5.
    EXPECT_NEAR(level(50), 0.25f, 1e-4f);
    EXPECT_NEAR(level(60), 0.25f, 1e-4f);  // runs out inside this block
    EXPECT_EQ(level(10), 0.0f) << "a clip that is not looping ends";

    source_->loop = true;
    source_->play();
    mixer_.sync(*world_);
    // 250 frames run through the 100-frame clip two and a half times.
    EXPECT_NEAR(level(250), 0.25f, 1e-4f);
    EXPECT_NEAR(level(10), 0.25f, 1e-4f) << "a looping clip goes on past its length";

    source_->pause();
    mixer_.sync(*world_);
    EXPECT_EQ(level(10), 0.0f);
    // The source's own pause is lifted in the same step that sets the global one, so the silence
    // that follows can only come from the global pause.
    source_->unpause();
    world_->audio().paused = true;
    mixer_.sync(*world_);
    EXPECT_EQ(level(10), 0.0f) << "the global pause silences everything";
    world_->audio().paused = false;
    mixer_.sync(*world_);
    EXPECT_GT(level(10), 0.0f);

    source_->stop();
    mixer_.sync(*world_);
    EXPECT_EQ(level(10), 0.0f);
}

TEST_F(MixerTest, PlayAgainRestartsOneShotsLayerAndDisabledSourcesFallSilent) {
    source_->volume = 0.3f;
    source_->play();
    mixer_.sync(*world_);
    // Leaves ten of the clip's hundred frames.
    level(90);
    source_->play();  // restarts: a full clip is left, not ten frames
    mixer_.sync(*world_);
    EXPECT_GT(level(95), 0.0f);
    // This count is what proves the restart: after 95 more frames a voice with only ten left would
    // have ended. One voice and not two shows that play() replaces the running voice.
    EXPECT_EQ(mixer_.activeVoices(), 1u);

    source_->playOneShot("tone");
    source_->playOneShot("tone");
    mixer_.sync(*world_);
    // The sync has to empty the queue, or the same one-shots would start again at the next one.
    EXPECT_TRUE(source_->pendingOneShots().empty());
    EXPECT_EQ(mixer_.activeVoices(), 3u);
    // Only two frames are read because the restarted clip has just five left, and all three voices
    // must still sound: 3 * 0.15 = 0.45.
    EXPECT_NEAR(level(2), 3 * 0.5f * 0.3f, 1e-4f) << "one-shots add to the playing clip";

    // A looping voice doesn't run out by itself, so only disabling the source can end it. The 200
    // frames below outlast the one-shots in any case.
    source_->loop = true;
    source_->play();
    mixer_.sync(*world_);
    source_->setEnabled(false);
    mixer_.sync(*world_);
    level(200);
    EXPECT_EQ(mixer_.activeVoices(), 0u);
}

TEST(SdlInputMapping, MouseAndFirstFingerBecomeThePointerInScreenPixels) {
    platform::SdlInput in;
    in.setSizes(292, 600, 584, 1200);  // a window at half the drawable size
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    EXPECT_TRUE(in.handle(e));
    // SDL can send a touch a second time as a mouse event marked with this id. Taking both would
    // press the pointer twice.
    e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch
    EXPECT_FALSE(in.handle(e));
    e.type = SDL_MOUSEBUTTONUP;  // the mouse lets go of the pointer before a finger takes it
    e.button.which = 0;
    EXPECT_TRUE(in.handle(e));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so this one is 0.5 * 584 = 292 across
    // and 0.25 * 1200 = 300 down.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    in.handle(f);
    f.tfinger.fingerId = 8;  // a second finger does not steer
    in.handle(f);
    // This is finger 8 lifting. Finger 7 still holds the pointer, so no release may come from it.
    f.type = SDL_FINGERUP;
    in.handle(f);
    f.tfinger.fingerId = 7;
    // The release carries its own position: 0.1 * 584 = 58.4, with the height unchanged.
    f.tfinger.x = 0.1f;
    in.handle(f);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F3;
    in.handle(k);
    k.key.keysym.sym = SDLK_F7;  // no key of the game's
    EXPECT_FALSE(in.handle(k));
    k.key.keysym.sym = SDLK_a;
    in.handle(k);
    k.key.keysym.sym = SDLK_KP_4;
    in.handle(k);
    SDL_Event pad{};  // a pad's button and its left stick, as its game controller reports them
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    in.handle(pad);
    pad.type = SDL_CONTROLLERAXISMOTION;
    pad.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    pad.caxis.value = -32768;
    in.handle(pad);

    std::vector<eng::InputEvent> got;
    in.poll(0, got);
    using K = eng::InputEvent::Kind;
    // Two events from the mouse, two from the first finger, three keys, one pad button and one
    // stick move. The mouse copy, the second finger and F7 add nothing.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0].kind, K::PointerDown);
    // Mouse positions arrive in window units and are doubled here, from (100, 50), to match the
    // drawable.
    EXPECT_EQ(got[0].position, eng::Vec2(200, 100));
    EXPECT_EQ(got[1].kind, K::PointerUp);
    EXPECT_EQ(got[2].kind, K::PointerDown);
    EXPECT_EQ(got[2].position, eng::Vec2(292, 300));
    EXPECT_EQ(got[3].kind, K::PointerUp);
    EXPECT_EQ(got[3].position, eng::Vec2(58.4f, 300));
    EXPECT_EQ(got[4].kind, K::KeyDown);
    EXPECT_EQ(got[4].key, eng::Key::F3);
    EXPECT_EQ(got[5].key, eng::Key::A);
    EXPECT_EQ(got[6].key, eng::Key::Keypad4);
    EXPECT_EQ(got[7].kind, K::KeyDown);
    EXPECT_EQ(got[7].key, eng::Key::PadB);
    EXPECT_EQ(got[8].kind, K::StickMove);
    EXPECT_EQ(got[8].position, eng::Vec2(0, -1)) << "full tilt up, held within the range";
    got.clear();
    in.poll(1, got);
    EXPECT_TRUE(got.empty()) << "events are handed over once";
}

TEST(GameFont, CoversKoreanJapaneseChineseAndLatin) {
    auto path = platform::findFont({SKY_ASSET_DIR});
    ASSERT_TRUE(path) << "install fonts-wqy-microhei";
    platform::FontSet fonts;
    ASSERT_TRUE(fonts.open(*path));
    for (const char* text : {"한국어 게임 시작", "日本語のテキスト、カタカナ", "中文简体 繁體", "English 0123456789 !?,."}) {
        EXPECT_TRUE(fonts.missingGlyphs(text).empty()) << text;
        const auto img = fonts.render(text, 24, 1);
        // Wider than the em size of 24, so more than a single character was drawn.
        EXPECT_GT(img.width, 24) << text;
        int inked = 0;
        // Every fourth byte from the third on is a pixel's alpha; pixels more than half opaque
        // count as ink. This catches text that has a size but comes out blank.
        for (size_t i = 3; i < img.rgba.size(); i += 4) inked += img.rgba[i] > 128;
        EXPECT_GT(inked, 50) << text;
    }
    // The "A" is covered, so exactly one code point is left to report.
    EXPECT_EQ(fonts.missingGlyphs("A\U0001F9FF").size(), 1u) << "a code point outside the font is reported";
}

TEST(SortingLayers, DrawInTheirFixedOrderAndUnknownNamesWithDefault) {
    EXPECT_LT(platform::sortingLayerRank("Background"), platform::sortingLayerRank("Default"));
    EXPECT_LT(platform::sortingLayerRank("Default"), platform::sortingLayerRank("Effects"));
    EXPECT_LT(platform::sortingLayerRank("Effects"), platform::sortingLayerRank("UI"));
    EXPECT_EQ(platform::sortingLayerRank("NoSuchLayer"), platform::sortingLayerRank("Default"));
}

}  // namespace

// Where a blob shadow lands and how it looks, from hostile values too.
TEST(BlobShadows, GrowFadeAndSoftenWithHeightAndRefuseWhatCannotCastOne) {
    eng::RenderSettings rs;
    rs.groundHeight = -1;
    // With the ground at -1 and the sun straight overhead, a caster's height is its y plus 1 and
    // its blob lies directly below it.
    rs.sunDirection = {0, -1, 0};
    const float nan = std::nanf("");
    struct Case {
        float radius;
        Vec3 at;
        bool casts;
    };
    // In turn: no radius, a negative one, one that is not a number, a caster below the ground, a
    // position that is not a number, and a caster far too high.
    const Case none[] = {{0, {0, 0, 0}, false},      {-1, {0, 0, 0}, false},       {nan, {0, 0, 0}, false},
                         {1, {0, -3, 0}, false},     {1, {nan, 0, 0}, false},      {1, {0, 1e9f, 0}, false}};
    for (const Case& c : none) {
        platform::BlobInstance b{};
        EXPECT_EQ(platform::blobShadow(c.radius, c.at, rs, b), c.casts) << c.radius << " at y " << c.at.y;
    }
    platform::BlobInstance low{}, high{}, huge{};
    // This caster sits exactly on the ground, which still counts: its blob keeps the full radius.
    // The next one is five units up.
    ASSERT_TRUE(platform::blobShadow(1, {2, -1, 5}, rs, low));
    ASSERT_TRUE(platform::blobShadow(1, {2, 4, 5}, rs, high));
    EXPECT_EQ(low.x, 2);
    EXPECT_EQ(low.z, 5);
    EXPECT_EQ(low.radius, 1);
    EXPECT_GT(high.radius, low.radius);
    EXPECT_LT(high.darkness, low.darkness);
    EXPECT_GT(high.softness, low.softness);
    // A slanting sun throws the blob along its way, but never far off.
    rs.sunDirection = {1, -1, 0};
    // The caster is 2 above the ground and the sun moves one across for each one down, so the blob
    // lands at x = 2.
    ASSERT_TRUE(platform::blobShadow(1, {0, 1, 0}, rs, low));
    EXPECT_FLOAT_EQ(low.x, 2);
    rs.sunDirection = {1, -0.01f, 0};
    // At this slant the blob would land 2 / 0.01 = 200 away, and the radius is absurdly large.
    // Both must come back within fixed limits.
    ASSERT_TRUE(platform::blobShadow(1e30f, {0, 1, 0}, rs, huge));
    EXPECT_LE(huge.x, 6);
    EXPECT_LE(huge.radius, 50);
}
