#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {
fs::path freshDir(const std::string& name) {
    fs::path d = testdirs::fresh("storage_" + name);
    fs::remove_all(d);
    return d;
}
}  // namespace

TEST(Storage, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    eng::Storage s(freshDir("write"));
    ASSERT_TRUE(s.writeText("save", "{\"coin\":1}"));
    ASSERT_TRUE(s.writeText("save", "{}"));
    EXPECT_EQ(*s.readText("save"), "{}");
    for (auto& e : fs::directory_iterator(s.directory())) EXPECT_EQ(e.path().filename(), "save");
}

TEST(Storage, FailedWriteKeepsTheOldFile) {
    eng::Storage s(freshDir("fail"));
    ASSERT_TRUE(s.writeText("save", "old"));
    fs::create_directory(s.directory() / "save.tmp");  // the temporary cannot be created
    eng::LogCapture log;
    EXPECT_FALSE(s.writeText("save", "new"));
    EXPECT_EQ(*s.readText("save"), "old");
    EXPECT_TRUE(log.contains("cannot write"));
}

TEST(Storage, RefusesNamesThatLeaveTheDirectoryAndOversizeFiles) {
    eng::Storage s(freshDir("names"));
    eng::LogCapture log;
    for (const char* bad : {"../escape", "/etc/passwd", "a/b", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.writeText(bad, "x"));
        EXPECT_FALSE(s.readText(bad));
    }
    EXPECT_FALSE(fs::exists(s.directory().parent_path() / "escape"));
    fs::create_directories(s.directory());
    std::ofstream(s.directory() / "huge") << std::string(eng::Storage::kMaxFileBytes + 1, 'x');
    EXPECT_FALSE(s.readText("huge"));
}

TEST(Preferences, PersistAcrossInstancesAndSurviveACorruptFile) {
    eng::Storage s(freshDir("prefs"));
    {
        eng::Preferences p(s);
        p.setInt("AOUDIO_STOP", 1);
        p.setString("PP_NUMBER", "3");
    }
    eng::Preferences again(s);
    EXPECT_EQ(again.getInt("AOUDIO_STOP"), 1);
    EXPECT_EQ(again.getString("PP_NUMBER"), "3");
    EXPECT_EQ(again.getInt("MISSING", 7), 7);
    again.deleteKey("AOUDIO_STOP");
    EXPECT_FALSE(eng::Preferences(s).hasKey("AOUDIO_STOP"));

    ASSERT_TRUE(s.writeText("prefs.json", "{not json"));
    eng::LogCapture log;
    eng::Preferences broken(s);
    EXPECT_FALSE(broken.hasKey("PP_NUMBER"));
    EXPECT_TRUE(log.contains("prefs.json"));
}

TEST(ScriptedInput, ReadsTheTimelineAndRejectsMalformedEvents) {
    std::string error;
    auto ok = eng::ScriptedInput::fromJson(
        R"([{"frame": 2, "pointer": "down", "x": 10, "y": 20}, {"frame": 4, "key": "Space"}])", &error);
    ASSERT_TRUE(ok) << error;
    eng::Input input;
    std::vector<eng::InputEvent> ev;
    for (std::uint64_t f = 1; f <= 5; ++f) {
        ev.clear();
        ok->poll(f, ev);
        input.beginFrame(ev);
        EXPECT_EQ(input.pointerPressed(), f == 2) << f;
        EXPECT_EQ(input.pointerHeld(), f >= 2) << f;
        EXPECT_EQ(input.keyPressed(eng::Key::Space), f == 4) << f;
    }
    EXPECT_EQ(input.pointerPosition(), eng::Vec2(10, 20));
    for (const char* bad : {"{}", "[{\"pointer\":\"down\",\"x\":1,\"y\":1}]", "[{\"frame\":1,\"pointer\":\"drag\",\"x\":1,\"y\":1}]",
                            "[{\"frame\":1,\"pointer\":\"down\"}]", "[{\"frame\":-1,\"key\":\"Space\"}]", "[{\"frame\":1,\"key\":\"F13\"}]",
                            "[{\"frame\":1,\"pointer\":\"down\",\"x\":1e300,\"y\":1}]", "[{\"frame\":1,\"pointer\":\"move\",\"x\":1,\"y\":-1e39}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::ScriptedInput::fromJson(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PointerInput, ATapWithinOneFrameIsPressHeldAndReleased) {
    eng::Input input;
    using K = eng::InputEvent::Kind;
    input.beginFrame({{K::PointerDown, {1, 1}}, {K::PointerUp, {1, 1}}});
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());
    input.beginFrame({});
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FALSE(input.pointerReleased());
}

TEST(Formatting, N0GroupsThousandsAndRounds) {
    const std::pair<double, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {12345.6, "12,346"},
                                                   {-1234567, "-1,234,567"}, {-0.2, "0"},
                                                   {1e20, "100,000,000,000,000,000,000"}, {-1e20, "-100,000,000,000,000,000,000"}};
    for (auto [v, s] : cases) EXPECT_EQ(eng::formatN0(v), s) << v;
}
