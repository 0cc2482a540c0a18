// The Debian package as a player gets it: packed by CPack from this build,
// unpacked into a scratch root (no root rights needed), and the game in it
// started headless, reading its installed assets and saving in the XDG data
// folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/temp_dir.h"

#ifdef SKY_HAS_PLATFORM_TESTS

namespace fs = std::filesystem;

namespace {

// The icon files, the desktop entry, its Icon line and the metainfo file are all looked up by this
// one id, because a desktop finds an icon by the name its entry gives.
constexpr const char* kId = "org.aerowake.Aerowake";

struct Shell {
    int code = -1;
    std::string out;
};

Shell sh(const fs::path& dir, const std::string& name, const std::string& cmd) {
    const fs::path out = dir / (name + ".out");
    // The output redirection comes first and 2>&1 second, so error messages land in the same file.
    // Each step passes its own name, which keeps a later step from overwriting an earlier one's
    // output.
    const int status = std::system((cmd + " > " + out.string() + " 2>&1").c_str());
    // std::system gives a wait status, not an exit code: an exit with 1 arrives as 256 on Linux. A
    // shell ended by a signal has no exit code and becomes -1, so it can't pass for success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(out)};
}

TEST(Package, InstallsTheGameWithItsDesktopEntryIconsAndMetadataAndTheInstalledGameStarts) {
    const fs::path dir = testdirs::fresh("package");
    const Shell packed = sh(dir, "cpack", std::string(SKY_CPACK) + " --config " SKY_BUILD_DIR "/CPackConfig.cmake -B " + (dir / "out").string());
    ASSERT_EQ(packed.code, 0) << packed.out;
    fs::path deb;
    // The package is found by its extension, so the test doesn't depend on the file name CPack
    // gives it.
    for (const auto& e : fs::directory_iterator(dir / "out"))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << packed.out;

    // Asked for several fields, dpkg-deb prints each with its name in front, which is why the
    // searches below include "Package: " and "Section: ".
    const Shell fields = sh(dir, "fields", "dpkg-deb -f " + deb.string() + " Package Section Depends");
    ASSERT_EQ(fields.code, 0) << fields.out;
    EXPECT_NE(fields.out.find("Package: aerowake"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: games"), std::string::npos) << fields.out;
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libepoxy0", "fonts-wqy-microhei"})
        EXPECT_NE(fields.out.find(needed), std::string::npos) << needed << " in " << fields.out;

    const fs::path root = dir / "root";
    // Plain extraction runs no maintainer scripts and records nothing in the system's package
    // database.
    const Shell unpacked = sh(dir, "unpack", "dpkg -x " + deb.string() + " " + root.string());
    ASSERT_EQ(unpacked.code, 0) << unpacked.out;
    const fs::path usr = root / "usr", share = usr / "share";
    EXPECT_TRUE(fs::is_regular_file(usr / "bin/aerowake"));
    EXPECT_TRUE(fs::is_regular_file(share / "aerowake/assets/scenes/LOGO.json"));
    for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps" / (std::string(kId) + ".png"))) << size;
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (std::string(kId) + ".svg")));

    // The menu entry starts the installed executable and names the installed icon.
    const std::string entry = testdirs::readText(share / "applications" / (std::string(kId) + ".desktop"));
    // The line breaks on both sides make this match a whole line: "TryExec=aerowake" or
    // "Exec=aerowake --help" would not do.
    EXPECT_NE(entry.find("\nExec=aerowake\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + std::string(kId) + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Aerowake\n"), std::string::npos) << entry;
    const fs::path metainfo = share / "metainfo" / (std::string(kId) + ".metainfo.xml");
    const Shell valid = sh(dir, "appstream", "appstreamcli validate --no-net " + metainfo.string());
    EXPECT_EQ(valid.code, 0) << valid.out;

    // A scene only the installed assets hold starts: the game reads those, not the tree it was built from.
    fs::copy_file(share / "aerowake/assets/scenes/A_STAGE_1.json", share / "aerowake/assets/scenes/INSTALLED_ONLY.json");
    // Without the display variables the run is the same on a desktop as on a build machine. Leak
    // detection is off so that, in an address sanitizer build, a leak report can't change the exit
    // code checked below.
    const std::string game = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" +
                             (dir / "xdg").string() + " HOME=" + (dir / "home").string() + " " + (usr / "bin/aerowake").string();
    const Shell help = sh(dir, "help", game + " --help");
    EXPECT_EQ(help.code, 0) << help.out;
    EXPECT_NE(help.out.find("(" + fs::canonical(share / "aerowake/assets").string() + ")"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("default " + (dir / "xdg/aerowake").string() + ")"), std::string::npos) << help.out;
    const Shell run = sh(dir, "run", game + " --scene INSTALLED_ONLY --autoplay --frames 120");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("headless: scene INSTALLED_ONLY, 120 frames"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(dir / "xdg/aerowake/.lock")) << "the data folder is the XDG one";
    // HOME points into the scratch folder too, so a fallback to the XDG default under it would
    // show up here.
    EXPECT_FALSE(fs::exists(dir / "home/.local/share/aerowake"));
}

}  // namespace

#endif
