#include "data/player_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <type_traits>

#include "engine/json_io.h"

namespace data {

namespace {

// A save is a couple of kilobytes; anything far larger or deeper is not ours.
constexpr eng::JsonLimits kSaveLimits{256u << 10, 8};

bool readInt(const eng::Json& j, std::int32_t& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    const auto s = j.get<std::int64_t>();
    if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(s);
    return true;
}

bool readValue(const eng::Json& j, std::int32_t& out) { return readInt(j, out); }

bool readValue(const eng::Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool readValue(const eng::Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// Another length is brought to the table size: missing entries 0, extra entries dropped.
bool readValue(const eng::Json& j, StarRow& out) {
    if (!j.is_array()) return false;
    StarRow row{};
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::int32_t v = 0;
        if (!readInt(j[i], v)) return false;
        if (i < row.size()) row[i] = v;
    }
    out = row;
    return true;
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
    forEachRecordField(next, [&](const char* key, auto& field) {
        if (!bad.empty()) return;
        auto it = object.find(key);
        if (it != object.end() && !readValue(*it, field)) bad = key;
    });
    if (!bad.empty()) {
        if (error) *error = "value of \"" + bad + "\" does not fit its field";
        return false;
    }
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
