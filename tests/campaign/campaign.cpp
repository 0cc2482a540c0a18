/*
 * Plays the game stage by stage, starting the headless game as its own process and tapping through
 * hangar and map. For each try, Runner reads the save, builds a tap script from the pixels Layout
 * finds, runs the game, then reads its printed result, save and lobby dump. The dump decides which
 * planes the next visit picks, and the data folder carries levels, coins and progress from run to
 * run. A failure is put in r_.error and ends the campaign; a stage without a scene ends it without
 * an error.
 */
#include "tests/campaign/campaign.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/headless.h"
#include "data/stage_number.h"
#include "hangar/pp_lv_up.h"
#include "lobby/scene_lookup.h"

namespace fs = std::filesystem;

namespace campaign {

namespace {

// The stage whose first clear makes the hangar show each plane: 0 always, kSceneSets
// as the lobby scene has it, kNever for the number without a hangar level.
constexpr int kNever = -1, kSceneSets = -2;
// Indexed by plane number; planes count from 1, so entry 0 only fills the gap.
constexpr int kMainOpensAt[12] = {kNever, kSceneSets, 0, 6, 14, 18, kNever, 23, 28, kSceneSets, 36, 32};
constexpr int kWingOpensAt[12] = {kNever, kSceneSets, 0, 11, 17, 21, kNever, kSceneSets, 26, 30, 34, 38};

constexpr float kMapHeight = 24;   // the lobby rig's height on the map screen
constexpr long kLobbyReady = 200;  // frames from the start until the hangar answers taps
// Frames from one finger-down to the next; the finger lifts one frame after it goes down.
constexpr long kTapGap = 12;
constexpr long kToMap = 140;       // the rig's move from the hangar to the map
constexpr long kPageGap = 20;
// Stages 1 to 7 are on page 0, stages 8 to 14 on page 1.
constexpr int kPerPage = 7;

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Quotes a path for a POSIX shell. A quote inside closes the word, follows escaped and opens it
// again: it's becomes 'it'\''s'.
std::string shellWord(const fs::path& p) {
    std::string s = "'";
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// Searches depth first, a parent before its children, and the first match wins. The result points
// into the given Json, so it holds only while that is kept unchanged.
const eng::Json* findObject(const eng::Json& objects, const std::string& name) {
    if (!objects.is_array()) return nullptr;
    for (const eng::Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const eng::Json* hit = findObject(o["children"], name)) return hit;
    }
    return nullptr;
}

std::string slotName(bool main, int plane) {
    char name[32];
    std::snprintf(name, sizeof name, main ? "LV_BUTTEON%02d" : "LV_MINI_BUTTEON%02d", plane);
    return name;
}

// Screen pixels of the scenes' buttons, read from the scenes as a player sees them.
class Layout {
public:
    // A world of its own with a separate data folder, so looking up buttons leaves the campaign's
    // save alone.
    explicit Layout(const Settings& s) {
        app::Options o;
        o.assetRoots = s.assetRoots;
        o.dataDir = (s.out / "layout").string();
        world_ = app::makeWorld(o);
    }
    bool hasScene(const std::string& name) const { return world_->hasScene(name); }
    std::optional<eng::Vec2> pixel(const std::string& scene, const std::string& name, bool onMap = false) {
        // The same object has another pixel once the rig is raised, so map lookups get their own
        // key. Only hits are stored; a failed lookup is tried again.
        const std::string key = scene + "/" + name + (onMap ? "@map" : "");
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        if (world_->activeSceneName() != scene && !world_->loadSceneNow(scene)) return std::nullopt;
        // Set on each uncached lookup, since an earlier one may have left the rig at the other
        // height.
        if (eng::SceneObject* rig = world_->find("LOBBY_RIG"))
            rig->transform().setLocalPosition({0, onMap ? kMapHeight : 0, 0});
        eng::SceneObject* o = lobby::findAny(*world_, name);
        if (!o || !world_->mainCamera()) return std::nullopt;
        const eng::Vec3 p = world_->mainCamera()->worldToScreenPoint(o->transform().position());
        return cache_[key] = eng::Vec2(p.x, p.y);
    }

private:
    std::unique_ptr<eng::World> world_;
    std::map<std::string, eng::Vec2> cache_;
};

struct Script {
    eng::Json events = eng::Json::array();
    long frame = 0;
    // The gap counts from the previous tap's down event and must be above 1, or the new down would
    // not come after the old up.
    void tap(eng::Vec2 at, long after = kTapGap) {
        frame += after;
        events.push_back({{"frame", frame}, {"pointer", "down"}, {"x", at.x}, {"y", at.y}});
        events.push_back({{"frame", frame + 1}, {"pointer", "up"}, {"x", at.x}, {"y", at.y}});
    }
};

// playsIn fills this by position, so the order of the fields must match the list there.
struct Play {
    std::string scene;
    bool cleared = false;
    float seconds = 0, score = 0, energy = 0, fullEnergy = 0;
    float bossSeconds = 0;
};

float number(std::string s) {
    // "1,234" becomes 1234. An optional part that did not match arrives empty and counts as 0,
    // because stof would throw on it.
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s.empty() ? 0 : std::stof(s);
}

// The runner's line for each play that ended and was left.
std::vector<Play> playsIn(const std::string& out) {
    // Numbers are written with thousands separators: "1,234".
    static const std::regex line(R"(^stage (\S+) (cleared|lost|still going) at ([0-9.]+) s game time, )"
                                 R"(score (\d{1,3}(?:,\d{3})*)(, energy (\d{1,3}(?:,\d{3})*) of (\d{1,3}(?:,\d{3})*))?)"
                                 R"((, boss \S+ woke at [0-9.]+ s, (?:fell|stood) ([0-9.]+) s)?)");
    std::vector<Play> plays;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        // Groups 5 and 8 wrap the whole optional energy and boss parts, so they are skipped; 6, 7
        // and 9 hold the numbers. A play still going counts as not cleared, like a lost one.
        plays.push_back({m[1], m[2] == "cleared", std::stof(m[3]), number(m[4]), number(m[6]), number(m[7]),
                         number(m[9])});
    }
    return plays;
}

// The newest plane the lobby shows: the one opened last, the higher number among equals.
int newestShown(const eng::Json& lobby, bool main) {
    const int* opensAt = main ? kMainOpensAt : kWingOpensAt;
    // Compares the opening stage first, then the number. kSceneSets is negative and is raised to
    // 0, level with planes open from the start. Main plane 10 (stage 36) outranks 11 (stage 32)
    // when both are shown.
    auto rank = [&](int n) { return std::pair(std::max(opensAt[n], 0), n); };
    // Also the answer when the lobby shows no plane or did not parse.
    int best = 1;
    for (int n = 1; n <= 11; ++n)
        if (opensAt[n] != kNever && slotShown(lobby, main, n) && rank(n) > rank(best)) best = n;
    return best;
}

class Runner {
public:
    // The old data folder is removed so that the campaign starts without a save. The folders for
    // runs and saves stay, and files of the same name are overwritten.
    Runner(const Settings& s, std::FILE* report) : s_(s), report_(report), layout_(s) {
        fs::create_directories(s.out / "runs");
        fs::create_directories(s.out / "saves");
        data_ = s.out / "data";
        fs::remove_all(data_);
        fs::create_directories(data_);
    }

    // Good for one call, as the result is moved out at the end.
    Result go() {
        const auto start = std::chrono::steady_clock::now();
        std::fprintf(report_, "%5s %5s %9s %11s %7s %8s %9s %6s %5s %5s %7s\n", "stage", "tries", "game s", "energy",
                     "score", "coins", "purse", "bought", "stars", "plane", "boss s");
        if (chooseLanguage())
            for (int k = 1; k <= s_.lastStage && r_.error.empty(); ++k) {
                if (!layout_.hasScene("A_STAGE_" + std::to_string(k))) {
                    r_.firstMissing = k;
                    break;
                }
                stage(k);
            }
        // This run can fail too, so the error is reported only after it.
        if (r_.error.empty()) finalLobby();
        r_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r_.error.empty()) std::fprintf(report_, "campaign stopped: %s\n", r_.error.c_str());
        if (r_.firstMissing)
            std::fprintf(report_, "A_STAGE_%d and after have no scene yet; the campaign ran the %zu before\n",
                         r_.firstMissing, r_.stages.size());
        const auto cleared = std::count_if(r_.stages.begin(), r_.stages.end(), [](const StageResult& st) { return st.cleared; });
        std::fprintf(report_, "campaign: %td of %d stages cleared, %.1f s wall time\n", cleared, s_.lastStage,
                     r_.wallSeconds);
        return std::move(r_);
    }

private:
    // Runs the game once; its stdout, or nullopt (r_.error set) when it failed.
    std::optional<std::string> runGame(const std::string& name, const std::string& args, const Script* script,
                                       std::uint64_t seedOffset = 0) {
        // The stem for this run's taps, lobby dump, output and log. The args text goes into the
        // command unquoted, so it must already be fit for the shell.
        const fs::path base = s_.out / "runs" / name;
        std::string cmd = shellWord(s_.game) + " --headless --data-dir " + shellWord(data_) + " --seed " +
                          std::to_string(s_.seed + seedOffset) + " --dump " + shellWord(base.string() + "_lobby.json") + " " + args;
        for (const std::string& root : s_.assetRoots) cmd += " --assets " + shellWord(root);
        if (script) {
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the game starts.
            std::ofstream(base.string() + "_taps.json") << script->events.dump();
            cmd += " --input " + shellWord(base.string() + "_taps.json");
        }
        cmd += " > " + shellWord(base.string() + ".out") + " 2> " + shellWord(base.string() + ".log");
        const int code = std::system(cmd.c_str());
        if (code != 0) {
            r_.error = name + ": the game exited with " + std::to_string(code) + "; see " + base.string() + ".log";
            return std::nullopt;
        }
        // Parsed without exceptions: a broken dump gives a value that is no object, which
        // slotShown takes as nothing shown. A failed run leaves lobby_ as it was.
        lobby_ = eng::Json::parse(readText(base.string() + "_lobby.json"), nullptr, false);
        return readText(base.string() + ".out");
    }

    // Read from disk on each call, because the game process is what writes the save.
    std::optional<data::PlayerData> record() {
        std::string why;
        auto rec = data::recordFromJson(readText(data_ / "save"), &why);
        if (!rec) r_.error = "the save does not read back: " + why;
        return rec;
    }

    // Turns a missing button into r_.error, so callers can look up several and test them together.
    // If more than one is missing, the last is named.
    std::optional<eng::Vec2> at(const std::string& scene, const std::string& name, bool onMap = false) {
        auto p = layout_.pixel(scene, name, onMap);
        if (!p) r_.error = "no '" + name + "' in the scene " + scene;
        return p;
    }

    bool chooseLanguage() {
        Script taps;
        auto english = at("LOGO", "LANG_E");
        if (!english) return false;
        taps.tap(*english, 90);  // the panel opens after 1 s
        if (!runGame("language", "--frames 400", &taps)) return false;
        auto rec = record();
        if (rec && rec->LANGUAGE != 1) r_.error = "the language tap did not choose English";
        return rec && r_.error.empty();
    }

    // A visit per try: hangar, map, launch, flight, back to the lobby from the end panel.
    void stage(int k) {
        // Score, energy and times are those of the last try, while coinsGained and levelsBought
        // add up over the tries.
        StageResult res;
        res.stage = k;
        const std::string scene = "A_STAGE_" + std::to_string(k);
        while (!res.cleared && res.tries < s_.maxTries) {
            auto before = record();
            if (!before) return;
            Script taps;
            // tap adds its gap first, so starting from 200 - 12 = 188 puts the first tap on frame
            // 200.
            taps.frame = kLobbyReady - kTapGap;
            if (!shop(*before, res, taps) || !toStage(*before, k, taps)) return;
            // Another seed each try, as no two flights of a player are the same.
            const auto out = runGame(scene + "_try_" + std::to_string(res.tries + 1),
                                     "--autoplay --stages 1 --frames " + std::to_string(s_.maxFramesPerStage), &taps,
                                     res.tries);
            if (!out) return;
            auto after = record();
            if (!after) return;
            const std::vector<Play> plays = playsIn(*out);
            // The taps must have led to exactly one flight, and in this scene. Only then is the
            // try counted.
            if (plays.size() != 1 || plays[0].scene != scene) {
                r_.error = scene + ": the visit flew " +
                           (plays.empty() ? std::string("nothing") : plays[0].scene + " (" + std::to_string(plays.size()) + " plays)") +
                           "; see " + (s_.out / "runs").string();
                return;
            }
            const Play& p = plays[0];
            ++res.tries;
            res.cleared = p.cleared;
            res.gameSeconds = p.seconds;
            res.score = p.score;
            res.energy = p.energy;
            res.fullEnergy = p.fullEnergy;
            res.bossSeconds = p.bossSeconds;
            // Measured from the purse after shopping, so spending is not taken for a loss: 1000
            // coins, 300 spent and 900 in the save make a gain of 200.
            res.coinsGained += after->coin - purseAfterShop_;
            res.purse = after->coin;
            res.stars = starsOf(*after, k);
            if (res.cleared && after->FINAL_NUM < k) {
                r_.error = scene + " was cleared but FINAL_NUM stayed " + std::to_string(after->FINAL_NUM);
                return;
            }
        }
        // Reached when the stage is cleared or the tries are used up. The result is stored and
        // printed before the error below is set, so a stage that was not cleared still has its
        // row.
        fs::copy_file(data_ / "save", s_.out / "saves" / ("after_" + std::to_string(k)),
                      fs::copy_options::overwrite_existing);
        r_.stages.push_back(res);
        std::fprintf(report_, "%5d %5d %9.1f %5.0f/%5.0f %7.0f %8.0f %9.0f %6d %5d %2d+%-2d %7.1f\n", k, res.tries,
                     res.gameSeconds, res.energy, res.fullEnergy, res.score, res.coinsGained, res.purse,
                     res.levelsBought, res.stars, res.plane, res.wing, res.bossSeconds);
        // Makes the row visible while the next stages are flown.
        std::fflush(report_);
        if (!res.cleared) r_.error = scene + " was not cleared in " + std::to_string(res.tries) + " tries";
    }

    // Hangar: the newest plane of each kind, then as many levels as the purse buys, main first.
    bool shop(const data::PlayerData& rec, StageResult& res, Script& taps) {
        // Loses nothing: each try plays the newest planes, the levels the purse now buys added.
        res.plane = newestShown(lobby_, true);
        res.wing = newestShown(lobby_, false);
        auto mainSlot = at("LOBBY", slotName(true, res.plane));
        auto wingSlot = at("LOBBY", slotName(false, res.wing));
        auto mainPanel = at("LOBBY", "PP_LV_UP"), wingPanel = at("LOBBY", "PP_LV_MINI_UP");
        auto mainBuy = at("LOBBY", "COIN_PRISE"), wingBuy = at("LOBBY", "MINI_COIN_PRISE");
        if (!mainSlot || !wingSlot || !mainPanel || !wingPanel || !mainBuy || !wingBuy) return false;
        taps.tap(*mainSlot);
        taps.tap(*wingSlot);
        // The whole script is written before the game runs, so purse and levels are followed here
        // to know how many buy taps to send.
        float purse = rec.coin;
        // Each plane has its own level field in the save; the hangar functions give the member
        // pointer to it.
        int mainLevel = rec.*hangar::mainLevelField(res.plane), wingLevel = rec.*hangar::wingLevelField(res.wing);
        auto buy = [&](eng::Vec2 panel, eng::Vec2 button, int& level, float (*price)(int)) {
            taps.tap(panel);
            // price(level) is the cost of the step from level to level + 1. Say the prices are 100
            // and 150 and the purse 240: one level is bought and 140 is left. The price must stay
            // above 0, or the loop would not end.
            while (purse >= price(level)) {
                purse -= price(level);
                ++level;
                ++res.levelsBought;
                taps.tap(button);
            }
            taps.tap(panel);  // closed again: the two panels share a place
        };
        buy(*mainPanel, *mainBuy, mainLevel, hangar::mainPrice);
        // Runs on what the main plane left, since both calls draw on the same purse.
        buy(*wingPanel, *wingBuy, wingLevel, hangar::wingPrice);
        purseAfterShop_ = purse;
        return true;
    }

    // Map: to the stage's page by the page buttons, the stage, the launch.
    bool toStage(const data::PlayerData& rec, int k, Script& taps) {
        // NEXT is looked up in the hangar view, the others with the rig at map height.
        auto next = at("LOBBY", "NEXT"), up = at("LOBBY", "PAGE_UP", true), down = at("LOBBY", "PAGE_DOWN", true);
        auto button = at("LOBBY", "A_STAGE_" + std::to_string(k), true), start = at("LOBBY", "STAGE_START", true);
        if (!next || !up || !down || !button || !start) return false;
        taps.tap(*next);
        // The map opens on the page of the stage last launched.
        int shown = (data::stageNumberOf(rec.ST_NUMBER_d).value_or(1) - 1) / kPerPage;
        // Pages count from 0: stage 7 gives 6 / 7 = 0, stage 8 gives 7 / 7 = 1.
        const int wanted = (k - 1) / kPerPage;
        // The first tap on the map has to wait for the rig, whichever tap it is. From page 0 to
        // stage 15, PAGE_UP is tapped after 140 and 20 frames and the stage after 20 more; if the
        // page is already right, the stage button gets the 140.
        long wait = kToMap;
        for (; shown < wanted; ++shown, wait = kPageGap) taps.tap(*up, wait);
        for (; shown > wanted; --shown, wait = kPageGap) taps.tap(*down, wait);
        taps.tap(*button, wait);
        taps.tap(*start, kPageGap);
        return true;
    }

    void finalLobby() {
        // One more start without taps, so the result holds the record and lobby as they stand
        // after the last stage.
        if (!runGame("final_lobby", "--frames 300", nullptr)) return;
        r_.record = record();
        r_.lobby = lobby_;
    }

    // Held by reference, so the settings must outlive the runner.
    const Settings& s_;
    std::FILE* report_;
    Layout layout_;
    // Handed to each run, so the save of one visit is the start of the next.
    fs::path data_;
    eng::Json lobby_;        // the lobby as the last run left it
    float purseAfterShop_ = 0;  // the purse once the visit's hangar is done
    Result r_;
};

// Negative entries are skipped, so planes the scene itself shows are not listed. A finalNum of 14
// gives main planes 2, 3 and 4, and wing planes 2 and 3.
std::vector<int> opened(const int (&opensAt)[12], int finalNum) {
    std::vector<int> out;
    for (int n = 1; n <= 11; ++n)
        if (opensAt[n] >= 0 && opensAt[n] <= finalNum) out.push_back(n);
    return out;
}

}  // namespace

std::vector<int> mainPlanesOpen(int finalNum) { return opened(kMainOpensAt, finalNum); }
std::vector<int> wingPlanesOpen(int finalNum) { return opened(kWingOpensAt, finalNum); }

// A slot that is not in the dump, or has no "active" entry, counts as not shown.
bool slotShown(const eng::Json& lobby, bool main, int plane) {
    if (!lobby.is_object()) return false;
    const eng::Json* o = findObject(lobby["objects"], slotName(main, plane));
    return o && o->value("active", false);
}

// Adds up all eight rows, the H_ ones included. An entry counts only when it is exactly 1.
int starsStored(const data::PlayerData& r) {
    int n = 0;
    for (const auto* row : {&r.ST_CLEAR_1_NUMBER, &r.ST_CLEAR_2_NUMBER, &r.ST_CLEAR_3_NUMBER, &r.ST_CLEAR_4_NUMBER,
                            &r.H_ST_CLEAR_1_NUMBER, &r.H_ST_CLEAR_2_NUMBER, &r.H_ST_CLEAR_3_NUMBER,
                            &r.H_ST_CLEAR_4_NUMBER})
        for (auto v : *row) n += v == 1;
    return n;
}

// Gives 0 to 4, from the rows without H_. The stage number is the index itself, with no 1 taken
// off, and must lie within the rows.
int starsOf(const data::PlayerData& r, int stage) {
    return (r.ST_CLEAR_1_NUMBER[stage] == 1) + (r.ST_CLEAR_2_NUMBER[stage] == 1) + (r.ST_CLEAR_3_NUMBER[stage] == 1) +
           (r.ST_CLEAR_4_NUMBER[stage] == 1);
}

Result run(const Settings& settings, std::FILE* report) { return Runner(settings, report).go(); }

}  // namespace campaign
