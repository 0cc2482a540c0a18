#include "data/player_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <map>
#include <type_traits>

#include "data/scaling.h"
#include "data/stage_number.h"
#include "engine/json_io.h"
#include "engine/log.h"

namespace data {

namespace {

// A save is a couple of kilobytes; anything far larger is not ours. Nesting is held to
// the engine's bound for all outside JSON: unknown keys may hold anything within it.
constexpr eng::JsonLimits kSaveLimits{256u << 10};

// A number too wide for its field (coin 1e39, TOTAL_SCORE 2^31) is read as the nearest
// value the field holds, and remembered here (by key: what the file said, what it was
// read as) until the field's range rule has had its say, so the log tells one line per
// field with what the file held.
struct Widened {
    std::string was, now;
};
using WideValues = std::map<std::string, Widened, std::less<>>;

// The reading of one field: its key (for the log) and where wide values are told.
struct Reading {
    std::string key;
    WideValues* wide;
    void widened(const eng::Json& j, std::string now) const { (*wide)[key] = {j.dump(), std::move(now)}; }
};

bool readInt(const eng::Json& j, std::int32_t& out, const Reading& at) {
    constexpr std::int32_t kLo = std::numeric_limits<std::int32_t>::min(), kHi = std::numeric_limits<std::int32_t>::max();
    auto saturate = [&](bool high) {
        out = high ? kHi : kLo;
        at.widened(j, std::to_string(out));
        return true;
    };
    if (j.is_number_float()) {  // 2.0 is an integer written another way; 2.5 is not
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        if (d < kLo || d > kHi) return saturate(d > 0);
        out = static_cast<std::int32_t>(d);
        return true;
    }
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kHi)) return saturate(true);
        out = static_cast<std::int32_t>(u);
        return true;
    }
    const auto v = j.get<std::int64_t>();
    if (v < kLo || v > kHi) return saturate(v > 0);
    out = static_cast<std::int32_t>(v);
    return true;
}

bool readValue(const eng::Json& j, std::int32_t& out, const Reading& at) { return readInt(j, out, at); }

bool readValue(const eng::Json& j, float& out, const Reading& at) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    // The largest float is written "3.4028235e+38", which as a double lies just above it:
    // whatever rounds to a finite float is that float; beyond that the number is too wide.
    constexpr double kTop = std::numeric_limits<float>::max();
    constexpr double kRoundsToTop = kTop + 0x1p103;  // half a step of the float grid up there
    out = static_cast<float>(std::clamp(d, -kTop, kTop));
    if (std::fabs(d) >= kRoundsToTop) {
        char buf[32];
        at.widened(j, std::string(buf, std::to_chars(buf, buf + sizeof buf, out).ptr));
    }
    return true;
}

bool readValue(const eng::Json& j, std::string& out, const Reading&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// Another length is brought to the table size: missing entries 0, extra entries
// dropped unread, whatever they hold.
bool readValue(const eng::Json& j, StarRow& out, const Reading& at) {
    if (!j.is_array()) return false;
    StarRow row{};
    for (std::size_t i = 0; i < j.size() && i < row.size(); ++i)
        if (!readInt(j[i], row[i], {at.key + "[" + std::to_string(i) + "]", at.wide})) return false;
    out = row;
    return true;
}

// ---- ranges: a value that fits its field but that no play can produce is brought
// into range with a logged reason, so one odd value never costs the whole record.

// Tells each value brought into range once, with what the file held: a wide value by
// its original text, not the value it was first narrowed to.
class RangeNotes {
public:
    explicit RangeNotes(WideValues wide) : wide_(std::move(wide)) {}
    // Wide values the range rules left as narrowed (TOTAL_SCORE 2^31 is the top counter).
    void tellTheRest() {
        for (const auto& [key, w] : wide_) say(key, w.was, w.now);
        wide_.clear();
    }
    void operator()(const char* key, const std::string& was, const std::string& now) {
        if (auto it = wide_.find(key); it != wide_.end()) {
            say(key, it->second.was, now);
            wide_.erase(it);
            return;
        }
        say(key, was, now);
    }

private:
    static void say(std::string_view key, const std::string& was, const std::string& now) {
        eng::logWarning("record: \"" + std::string(key) + "\" " + was + " is out of range; read as " + now);
    }
    WideValues wide_;
};

void clampTo(RangeNotes& note, const char* key, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
    if (v >= lo && v <= hi) return;
    const std::int32_t to = v < lo ? lo : hi;
    note(key, std::to_string(v), std::to_string(to));
    v = to;
}

template <class Allowed>
void oneOf(RangeNotes& note, const char* key, std::int32_t& v, std::int32_t fallback, Allowed allowed) {
    if (allowed(v)) return;
    note(key, std::to_string(v), std::to_string(fallback));
    v = fallback;
}

bool isPlaneChoice(std::int32_t n) { return n == 0 || isPlaneNumber(n); }

constexpr std::int32_t kLastStageSlot = kStageSlots - 1;

void keepInRange(PlayerData& r, RangeNotes& note) {
    constexpr std::int32_t kCounterMax = std::numeric_limits<std::int32_t>::max();
    if (!(r.coin >= 0)) {
        note("coin", std::to_string(r.coin), "0");
        r.coin = 0;
    }
    clampTo(note, "TOTAL_SCORE", r.TOTAL_SCORE, 0, kCounterMax);
    clampTo(note, "STAR_TOTAL", r.STAR_TOTAL, 0, kCounterMax);
    forEachRecordField(r, [&](const char* key, auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>)
            if (std::string_view(key).ends_with("_LV")) clampTo(note, key, field, 0, kMaxLevel);
    });
    // An unknown choice counts as plane 1, as "none chosen yet" does.
    oneOf(note, "PP_NUMBER", r.PP_NUMBER, 1, isPlaneChoice);
    oneOf(note, "MINI_PP_NUMBER", r.MINI_PP_NUMBER, 1, isPlaneChoice);
    clampTo(note, "FINAL_ST_NUM", r.FINAL_ST_NUM, 0, kLastStageSlot);
    clampTo(note, "FINAL_NUM", r.FINAL_NUM, 0, kLastStageSlot);
    if (!r.ST_NUMBER_d.empty()) {
        const std::string_view name = r.ST_NUMBER_d;
        const std::optional<int> n =
            name.starts_with(kStagePrefix) ? parseStageNumber(name.substr(kStagePrefix.size())) : std::nullopt;
        if (!n || *n < 1 || *n > kLastStageSlot) {
            note("ST_NUMBER_d", "\"" + r.ST_NUMBER_d + "\"", "empty");
            r.ST_NUMBER_d.clear();
        }
    }
    // An unknown language asks the player again.
    oneOf(note, "LANGUAGE", r.LANGUAGE, 99, [](std::int32_t l) { return (l >= 0 && l <= 3) || l == 99; });
    oneOf(note, "Stage_difficulty", r.Stage_difficulty, 0, [](std::int32_t d) { return d == 0 || d == 1; });
}

eng::Json writeValue(std::int32_t v) { return v; }
// Written with the shortest digits that read back as the same float ("973.48",
// not the double expansion "973.47998046875").
eng::Json writeValue(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}
eng::Json writeValue(const std::string& v) { return v; }
eng::Json writeValue(const StarRow& row) {
    eng::Json a = eng::Json::array();
    for (std::int32_t v : row) a.push_back(v);
    return a;
}

}  // namespace

std::int32_t addSaturating(std::int32_t counter, double amount) {
    if (std::isnan(amount)) return counter;
    const double sum = static_cast<double>(counter) + std::trunc(amount);
    if (sum >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (sum <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

float addToPurse(float purse, float amount) {
    if (std::isnan(amount)) return purse;
    const double sum = static_cast<double>(purse) + static_cast<double>(amount);
    constexpr double kTop = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(sum, -kTop, kTop));
}

bool isPlaneNumber(std::int32_t n) { return (n >= 1 && n <= 11) || n == 99 || n == 999; }

std::int32_t planeToFly(std::int32_t choice) { return choice == 0 ? 1 : choice; }

PlayerData initialRecord() {
    PlayerData r;
    r.coin = 400;
    r.PP02_LV = 2;
    return r;
}

eng::Json recordToJsonValue(const PlayerData& record) {
    eng::Json j = eng::Json::object();
    forEachRecordField(record, [&](const char* key, const auto& field) { j[key] = writeValue(field); });
    return j;
}

std::string recordToJson(const PlayerData& record) { return recordToJsonValue(record).dump(); }

bool applyRecordJson(const eng::Json& object, PlayerData& into, std::string* error) {
    if (!object.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    PlayerData next = into;  // applied whole or not at all
    std::string bad;
    WideValues wide;
    forEachRecordField(next, [&](const char* key, auto& field) {
        if (!bad.empty()) return;
        auto it = object.find(key);
        if (it != object.end() && !readValue(*it, field, Reading{key, &wide})) bad = key;
    });
    if (!bad.empty()) {
        if (error) *error = "value of \"" + bad + "\" does not fit its field";
        return false;
    }
    RangeNotes notes(std::move(wide));
    keepInRange(next, notes);
    notes.tellTheRest();
    into = std::move(next);
    return true;
}

std::optional<PlayerData> recordFromJson(std::string_view text, std::string* error) {
    auto j = eng::parseJsonBounded(text, error, kSaveLimits);
    if (!j) return std::nullopt;
    PlayerData record;
    if (!applyRecordJson(*j, record, error)) return std::nullopt;
    return record;
}

}  // namespace data
