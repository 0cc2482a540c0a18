#include "game/replay.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "data/scaling.h"
#include "data/stage_number.h"
#include "engine/engine.h"
#include "engine/json_io.h"
#include "game/version.h"

namespace game {

namespace {

constexpr std::string_view kGameName = "aerowake";
// root object, the events list, one event: nothing of the format nests deeper
constexpr int kReplayDepth = 3;


const char* endName(ReplayResult::End e) {
    switch (e) {
        case ReplayResult::End::Cleared: return "cleared";
        case ReplayResult::End::Lost: return "lost";
        case ReplayResult::End::Left: return "left";
    }
    return "left";
}

// The shortest text that reads back as the same float.
void appendFloat(std::string& out, float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

template <class T>
void appendInt(std::string& out, T v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

void appendLevels(std::string& out, const std::array<std::int32_t, 11>& levels) {
    out += '[';
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i) out += ',';
        appendInt(out, levels[i]);
    }
    out += ']';
}

// ---- reading

struct Refused {
    std::string why;
};

const eng::Json& member(const eng::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) throw Refused{std::string("\"") + key + "\" is missing"};
    return *it;
}

std::int64_t integer(const eng::Json& v, const std::string& what, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo) return static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i >= lo && i <= hi) return i;
    } else {
        throw Refused{what + " must be a whole number"};
    }
    throw Refused{what + " must be within " + std::to_string(lo) + " ... " + std::to_string(hi)};
}

const eng::Json& array(const eng::Json& v, const std::string& what, std::size_t most) {
    if (!v.is_array()) throw Refused{what + " must be a list"};
    if (v.size() > most) throw Refused{what + " holds " + std::to_string(v.size()) + " entries; at most " + std::to_string(most) + " are read"};
    return v;
}

std::array<std::int32_t, 11> levels(const eng::Json& v, const char* what) {
    const eng::Json& list = array(v, what, 11);
    if (list.size() != 11) throw Refused{std::string(what) + " must hold 11 levels"};
    std::array<std::int32_t, 11> out{};
    for (std::size_t i = 0; i < 11; ++i)
        out[i] = static_cast<std::int32_t>(integer(list[i], std::string(what) + " entry " + std::to_string(i + 1), 0, data::kMaxLevel));
    return out;
}

std::int32_t plane(const eng::Json& v, const char* what) {
    const auto n = static_cast<std::int32_t>(integer(v, what, 0, 999));
    if (n != 0 && !data::isPlaneNumber(n)) throw Refused{std::string(what) + " " + std::to_string(n) + " is no plane of the game"};
    return n;
}

float pixel(const eng::Json& v, const std::string& what) {
    if (!v.is_number()) throw Refused{what + " must be a number"};
    const double d = v.get<double>();
    if (!(std::abs(d) <= kMaxReplayPixel)) throw Refused{what + " must be a pixel within +-1000000"};
    return static_cast<float>(d);
}

Replay parse(const eng::Json& j) {
    if (!j.is_object()) throw Refused{"a replay is one JSON object"};
    const eng::Json& game = member(j, "game");
    if (!game.is_string() || game.get<std::string>() != kGameName) throw Refused{"this is not a replay of this game"};
    const std::int64_t format = integer(member(j, "format"), "\"format\"", 0, 1'000'000);
    if (format != kReplayFormat)
        throw Refused{"replay format " + std::to_string(format) + "; this game reads format " + std::to_string(kReplayFormat)};
    const eng::Json& version = member(j, "version");
    if (!version.is_string()) throw Refused{"\"version\" must be text"};
    Replay r;
    r.version = version.get<std::string>();
    if (r.version != kGameVersion)
        throw Refused{"recorded by version " + (r.version.size() > 40 ? r.version.substr(0, 40) + "..." : r.version) +
                      "; this is version " + std::string(kGameVersion) + ", and a replay plays back only in the version that recorded it"};

    const eng::Json& stage = member(j, "stage");
    if (!stage.is_string()) throw Refused{"\"stage\" must be a stage's scene name"};
    r.stage.stage = stage.get<std::string>();
    const std::optional<int> n = data::stageNumberOf(r.stage.stage);
    if (!r.stage.stage.starts_with(data::kStagePrefix) || !n || *n < 1 || *n >= data::kStageSlots)
        throw Refused{"\"stage\" must be \"A_STAGE_\" and a stage number 1 ... " + std::to_string(data::kStageSlots - 1)};
    r.stage.difficulty = static_cast<std::int32_t>(integer(member(j, "difficulty"), "\"difficulty\"", 0, 1));
    r.seed = static_cast<std::uint64_t>(0);
    const eng::Json& seed = member(j, "seed");
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        throw Refused{"\"seed\" must be a whole number 0 ... 18446744073709551615"};
    r.seed = seed.get<std::uint64_t>();
    r.stage.mainPlane = plane(member(j, "main_plane"), "\"main_plane\"");
    r.stage.wingPlane = plane(member(j, "wing_plane"), "\"wing_plane\"");
    r.stage.mainLevels = levels(member(j, "main_levels"), "\"main_levels\"");
    r.stage.wingLevels = levels(member(j, "wing_levels"), "\"wing_levels\"");
    r.stage.progress = static_cast<std::int32_t>(integer(member(j, "progress"), "\"progress\"", 0, data::kStageSlots - 1));
    // Files written before the field was kept were flown with the default, shake on.
    if (auto shake = j.find("screen_shake"); shake != j.end()) {
        if (!shake->is_boolean()) throw Refused{"\"screen_shake\" must be true or false"};
        r.screenShake = shake->get<bool>();
    }
    r.frames = static_cast<std::uint32_t>(integer(member(j, "frames"), "\"frames\"", 1, kMaxReplayFrames));

    const eng::Json& times = array(member(j, "frame_times"), "\"frame_times\"", r.frames);
    std::uint64_t counted = 0;
    r.frameTimes.reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::string at = "\"frame_times\" entry " + std::to_string(i + 1);
        const eng::Json& run = array(times[i], at, 2);
        if (run.size() != 2) throw Refused{at + " must be [frames, seconds]"};
        const auto count = static_cast<std::uint32_t>(integer(run[0], at + " frames", 1, kMaxReplayFrames));
        if (!run[1].is_number()) throw Refused{at + " seconds must be a number"};
        const double seconds = run[1].get<double>();
        if (!(seconds >= 0 && seconds <= kMaxFrameSeconds)) throw Refused{at + " seconds must be within 0 ... 0.25"};
        counted += count;
        if (counted > r.frames) throw Refused{"\"frame_times\" gives more frames than \"frames\" (" + std::to_string(r.frames) + ")"};
        r.frameTimes.push_back({count, static_cast<float>(seconds)});
    }
    if (counted != r.frames)
        throw Refused{"\"frame_times\" gives " + std::to_string(counted) + " frames of " + std::to_string(r.frames) + ": the file is cut short"};

    const eng::Json& events = array(member(j, "events"), "\"events\"", kMaxReplayEvents);
    r.events.reserve(events.size());
    std::uint32_t last = 1;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = "event " + std::to_string(i + 1);
        const eng::Json& e = array(events[i], at, 4);
        if (e.size() < 3 || !e[1].is_string()) throw Refused{at + " must be [frame, kind, ...]"};
        const auto frame = static_cast<std::uint32_t>(integer(e[0], at + " frame", 1, r.frames));
        if (frame < last) throw Refused{at + " is at frame " + std::to_string(frame) + ", before the event ahead of it (frame " + std::to_string(last) + ")"};
        last = frame;
        const std::string kind = e[1].get<std::string>();
        if (kind == "d" || kind == "m" || kind == "u") {
            if (e.size() != 4) throw Refused{at + ": a pointer event is [frame, kind, x, y]"};
            Replay::Event ev{frame, {}};
            ev.event.kind = kind == "d" ? eng::InputEvent::Kind::PointerDown
                                        : kind == "m" ? eng::InputEvent::Kind::PointerMove : eng::InputEvent::Kind::PointerUp;
            ev.event.position = {pixel(e[2], at + " x"), pixel(e[3], at + " y")};
            r.events.push_back(ev);
        } else if (kind == "kd" || kind == "ku") {
            if (e.size() != 3 || !e[2].is_string()) throw Refused{at + ": a key event is [frame, kind, key name]"};
            const std::optional<eng::Key> key = replayKeyFromName(e[2].get<std::string>());
            if (!key) throw Refused{at + ": no key is named '" + e[2].get<std::string>().substr(0, 40) + "'"};
            Replay::Event ev{frame, {}};
            ev.event.kind = kind == "kd" ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp;
            ev.event.key = *key;
            r.events.push_back(ev);
        } else if (kind == "s") {
            if (e.size() != 4) throw Refused{at + ": a screen size is [frame, \"s\", width, height]"};
            const int w = static_cast<int>(integer(e[2], at + " width", 1, kMaxReplayScreen));
            const int h = static_cast<int>(integer(e[3], at + " height", 1, kMaxReplayScreen));
            r.screens.push_back({frame, w, h});
        } else {
            throw Refused{at + ": unknown kind '" + kind.substr(0, 40) + "'"};
        }
    }
    if (r.screens.empty() || r.screens.front().frame != 1) throw Refused{"the screen's size at frame 1 is missing"};

    const eng::Json& result = member(j, "result");
    if (!result.is_object()) throw Refused{"\"result\" must be an object"};
    const eng::Json& end = member(result, "end");
    const std::string endText = end.is_string() ? end.get<std::string>() : "";
    if (endText == "cleared") r.result.end = ReplayResult::End::Cleared;
    else if (endText == "lost") r.result.end = ReplayResult::End::Lost;
    else if (endText == "left") r.result.end = ReplayResult::End::Left;
    else throw Refused{"\"result\" \"end\" must be \"cleared\", \"lost\" or \"left\""};
    constexpr std::int64_t kBig = std::int64_t{1} << 53;
    r.result.score = integer(member(result, "score"), "\"result\" \"score\"", -kBig, kBig);
    r.result.coins = integer(member(result, "coins"), "\"result\" \"coins\"", -kBig, kBig);
    const eng::Json& stars = array(member(result, "stars"), "\"result\" \"stars\"", 4);
    if (stars.size() != 4) throw Refused{"\"result\" \"stars\" must hold 4 entries"};
    for (std::size_t i = 0; i < 4; ++i) r.result.stars[i] = integer(stars[i], "\"result\" star " + std::to_string(i + 1), 0, 1) == 1;
    return r;
}

}  // namespace

// The engine's key names, which the key map in the preferences uses too.
std::string_view replayKeyName(eng::Key key) {
    const char* name = eng::keyName(key);
    return name ? std::string_view(name) : std::string_view();
}

std::optional<eng::Key> replayKeyFromName(std::string_view name) { return eng::keyFromName(name); }

std::string describe(const ReplayResult& r) {
    std::string out = endName(r.end);
    out += ", score " + eng::formatN0(static_cast<double>(r.score)) + ", coins " + eng::formatN0(static_cast<double>(r.coins));
    if (r.end == ReplayResult::End::Cleared) {
        out += ", stars";
        for (int i = 0; i < 4; ++i)
            if (r.stars[static_cast<std::size_t>(i)]) out += " " + std::to_string(i + 1);
    }
    return out;
}

bool sameInput(const Replay& a, const Replay& b) {
    auto sameEvents = [](const Replay::Event& x, const Replay::Event& y) {
        return x.frame == y.frame && x.event.kind == y.event.kind && x.event.position == y.event.position && x.event.key == y.event.key;
    };
    const data::WatchedStage &s = a.stage, &t = b.stage;
    return s.stage == t.stage && s.difficulty == t.difficulty && s.mainPlane == t.mainPlane && s.wingPlane == t.wingPlane &&
           s.mainLevels == t.mainLevels && s.wingLevels == t.wingLevels && s.progress == t.progress && a.seed == b.seed &&
           a.screenShake == b.screenShake &&
           a.frames == b.frames && a.frameTimes == b.frameTimes && a.screens == b.screens && a.result == b.result &&
           std::equal(a.events.begin(), a.events.end(), b.events.begin(), b.events.end(), sameEvents);
}

std::string replayToJson(const Replay& r) {
    std::string out;
    out.reserve(256 + r.frameTimes.size() * 14 + r.events.size() * 24 + r.screens.size() * 20);
    out += "{\"game\":\"";
    out += kGameName;
    out += "\",\"format\":";
    appendInt(out, kReplayFormat);
    out += ",\"version\":" + eng::Json(r.version).dump();
    out += ",\n\"stage\":" + eng::Json(r.stage.stage).dump();
    out += ",\"difficulty\":";
    appendInt(out, r.stage.difficulty);
    out += ",\"seed\":";
    appendInt(out, r.seed);
    out += ",\"main_plane\":";
    appendInt(out, r.stage.mainPlane);
    out += ",\"wing_plane\":";
    appendInt(out, r.stage.wingPlane);
    out += ",\n\"main_levels\":";
    appendLevels(out, r.stage.mainLevels);
    out += ",\"wing_levels\":";
    appendLevels(out, r.stage.wingLevels);
    out += ",\"progress\":";
    appendInt(out, r.stage.progress);
    out += r.screenShake ? ",\"screen_shake\":true" : ",\"screen_shake\":false";
    out += ",\n\"result\":{\"end\":\"";
    out += endName(r.result.end);
    out += "\",\"score\":";
    appendInt(out, r.result.score);
    out += ",\"coins\":";
    appendInt(out, r.result.coins);
    out += ",\"stars\":[";
    for (std::size_t i = 0; i < 4; ++i) out += (i ? "," : "") + std::string(r.result.stars[i] ? "1" : "0");
    out += "]},\n\"frames\":";
    appendInt(out, r.frames);
    out += ",\n\"frame_times\":[";
    for (std::size_t i = 0; i < r.frameTimes.size(); ++i) {
        out += i ? ",[" : "[";
        appendInt(out, r.frameTimes[i].count);
        out += ',';
        appendFloat(out, r.frameTimes[i].seconds);
        out += ']';
    }
    out += "],\n\"events\":[";
    // Screen sizes go among the events at their frames, ahead of the frame's input.
    std::size_t s = 0;
    bool first = true;
    auto open = [&](std::uint32_t frame, const char* kind) {
        out += first ? "\n[" : ",\n[";
        first = false;
        appendInt(out, frame);
        out += ",\"";
        out += kind;
        out += "\",";
    };
    auto screensUpTo = [&](std::uint64_t frame) {
        for (; s < r.screens.size() && r.screens[s].frame <= frame; ++s) {
            open(r.screens[s].frame, "s");
            appendInt(out, r.screens[s].width);
            out += ',';
            appendInt(out, r.screens[s].height);
            out += ']';
        }
    };
    for (const Replay::Event& e : r.events) {
        screensUpTo(e.frame);
        using K = eng::InputEvent::Kind;
        switch (e.event.kind) {
            case K::PointerDown:
            case K::PointerMove:
            case K::PointerUp:
                open(e.frame, e.event.kind == K::PointerDown ? "d" : e.event.kind == K::PointerMove ? "m" : "u");
                appendFloat(out, e.event.position.x);
                out += ',';
                appendFloat(out, e.event.position.y);
                out += ']';
                break;
            case K::KeyDown:
            case K::KeyUp:
                open(e.frame, e.event.kind == K::KeyDown ? "kd" : "ku");
                out += '"';
                out += replayKeyName(e.event.key);
                out += "\"]";
                break;
            case K::StickMove:
            case K::PadConnected:
            case K::PadDisconnected:
                break;  // the keys' and pads' layer has made pointer events of them already
        }
    }
    screensUpTo(~std::uint64_t{0});
    out += "]}\n";
    return out;
}

std::optional<Replay> replayFromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Replay> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxReplayBytes)
        return fail("the file is " + std::to_string(text.size()) + " bytes; a replay is at most " + std::to_string(kMaxReplayBytes) + " bytes");
    std::string why;
    eng::JsonLimits limits;
    limits.maxBytes = kMaxReplayBytes;
    limits.maxDepth = kReplayDepth;
    const std::optional<eng::Json> j = eng::parseJsonBounded(text, &why, limits);
    if (!j) return fail("not a replay (" + why + ")");
    try {
        return parse(*j);
    } catch (const Refused& r) {
        return fail(r.why);
    }
}

std::optional<Replay> readReplayFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Replay> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    // A link could lead anywhere (a device, a file that changes while read); a shared file is a plain one.
    if (S_ISLNK(st.st_mode)) return fail("is a symbolic link; give the file it points to");
    if (!S_ISREG(st.st_mode)) return fail("is not a plain file");
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReplayBytes)
        return fail("is " + std::to_string(st.st_size) + " bytes; a replay is at most " + std::to_string(kMaxReplayBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::string text(kMaxReplayBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return replayFromJson(text, error);
}

}  // namespace game
