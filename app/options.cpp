/*
 * Turns the command line into an Options value and finds the directory the game's assets are read
 * from. parseOptions walks the arguments once, filling a local Options, and stops at the first bad
 * one with a message, so a caller gets either a complete set or nothing. Both the desktop main and
 * the web page go through it, the page after turning URL parameters into arguments. The help text
 * calls gameAssetDirectory, so it shows the asset path that makeWorld adds to its roots.
 */
#include "app/options.h"

#include <charconv>
#include <system_error>

#include "engine/storage.h"

#ifndef SKY_ASSET_DIR
// Used when the build defines no path of its own; being relative, it is resolved against the
// working directory.
#define SKY_ASSET_DIR "assets"
#endif

namespace app {

std::filesystem::path gameAssetDirectory() {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls below report failure through ec instead of throwing,
    // so a missing /proc simply leads to the fallback.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed, the executable is <prefix>/bin/aerowake: wherever the package was unpacked, the assets are
        // <prefix>/share/aerowake/assets. A build in the source tree reads the tree's own.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "aerowake" / "assets";
        // Looks for the scenes folder inside, not just the assets directory, before choosing the
        // installed path. A failed lookup counts as false and falls through.
        if (fs::is_directory(installed / "scenes", ec)) return installed;
    }
    // Returned without checking that it exists.
    return SKY_ASSET_DIR;
}

std::string usage() {
    // The leading std::string makes each + below a string concatenation; two bare literals cannot
    // be added.
    return std::string("usage: aerowake [options]\n"
           "  --headless          run without a window (also the default when there is no display)\n"
           "  --scene NAME        scene to start (default: the boot scene)\n"
           "  --frames N          headless: frames to run (default 600)\n"
           "  --until OBJECT      headless: stop once the named object is active\n"
           "  --dt SECONDS        headless: frame time (default 1/60)\n"
           "  --input FILE        scripted input, a JSON array of events (pointer, keys, gamepad; README)\n"
           "  --data-dir DIR      private storage directory (save, preferences; default ") +
           eng::Storage::defaultDirectory().string() + ")\n"
           "  --seed N            seed of the game's random generator (default 1)\n"
           "  --dump FILE         write every object and field as JSON at the end (headless, or a window's --frames N)\n"
           "  --screenshot FILE   write a PNG of frame N (--frames, default 1) and quit; offscreen without a display\n"
           "  --window WxH        the window's size in pixels (a screenshot's too; default 584x1200 for a screenshot)\n"
           "  --autoplay          let the autopilot fly; with --input it has the finger in the stages (and taps\n"
           "                      the end panel's lobby button), the file's taps play outside them\n"
           "  --careless          with --autoplay: the pilot never dodges (a stage should beat it)\n"
           "  --stages N          headless: stop once N stage visits are over (back out of the stage scene)\n"
           "  --assets DIR        an extra asset root (scenes/, templates/), searched after the game's own\n"
           "                      (" + gameAssetDirectory().string() + ")\n"
           "  --replay FILE       watch a replay (a file from replays/ in the data directory); headless, it\n"
           "                      says whether the run ended as recorded (exit 6 when not)\n"
           "  --help              this text\n"
           "keys in the window: drag, the arrows or WASD (or a gamepad's stick) to steer; in menus they move the\n"
           "  focus and Enter presses; Escape pauses (back where there is a back button), F11 or Alt+Enter\n"
           "  full screen, F3 frame figures; the keys are remapped on the CONTROLS screen\n";
}

// Repeating an option keeps the last value, except --assets, which collects every directory in
// order. error may be null.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](std::string why) -> std::optional<Options> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--frames -5" reaches the number
        // check. Moving i on keeps the loop from reading the value as an option; a still refers to
        // the option's name.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--careless") o.careless = true;
        else if (a == "--scene") { if (!value(o.scene)) return fail("--scene needs a name"); }
        else if (a == "--until") { if (!value(o.until)) return fail("--until needs an object name"); }
        else if (a == "--input") { if (!value(o.inputFile)) return fail("--input needs a file"); }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a directory"); }
        else if (a == "--dump") { if (!value(o.dumpFile)) return fail("--dump needs a file"); }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return fail("--screenshot needs a file"); }
        else if (a == "--replay") { if (!value(o.replayFile)) return fail("--replay needs a file"); }
        else if (a == "--assets") { if (!value(v)) return fail("--assets needs a directory"); o.assetRoots.push_back(v); }
        else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size such as 584x1200");
            const size_t x = v.find('x');
            int w = 0, h = 0;
            const char* end = v.data() + v.size();
            // Each number must fill its whole side of the x: "584x1200" splits at index 3 into 584
            // and 1200, while "584x1200px" stops early and is refused.
            const bool ok = x != std::string::npos &&
                            std::from_chars(v.data(), v.data() + x, w).ptr == v.data() + x &&
                            std::from_chars(v.data() + x + 1, end, h).ptr == end;
            // An empty or overflowing side leaves its 0 in place, so the lower limit catches
            // "x1200" too.
            if (!ok || w < 16 || h < 16 || w > 16384 || h > 16384)
                return fail("--window needs a size such as 584x1200 (16 to 16384 pixels a side)");
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            // Negative numbers are refused because -1 in the field means the option was not given;
            // 0 is accepted.
            if (ec != std::errc() || p != v.data() + v.size() || o.frames < 0) return fail("--frames needs a non-negative integer");
        } else if (a == "--stages") {
            if (!value(v)) return fail("--stages needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.stages);
            // Starts at 1, since the headless loop applies this stop only to values above 0.
            if (ec != std::errc() || p != v.data() + v.size() || o.stages < 1) return fail("--stages needs a positive integer");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            // The seed is unsigned, so from_chars itself rejects a minus sign, and a number beyond
            // 64 bits sets ec.
            if (ec != std::errc() || p != v.data() + v.size()) return fail("--seed needs a non-negative integer");
        } else if (a == "--dt") {
            if (!value(v)) return fail("--dt needs seconds");
            try {
                size_t used = 0;
                o.dt = std::stof(v, &used);
                // Written as !(dt > 0) so that NaN is refused as well; used catches trailing text
                // such as "0.5s".
                if (used != v.size() || !(o.dt > 0) || o.dt > 1) return fail("--dt must be in (0, 1] seconds");
            } catch (...) {
                return fail("--dt needs seconds");
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if (!o.replayFile.empty() && (o.autoplay || !o.inputFile.empty() || !o.scene.empty()))
        return fail("--replay plays its own stage with its own input: it does not go with --scene, --input or --autoplay");
    return o;
}

}  // namespace app
