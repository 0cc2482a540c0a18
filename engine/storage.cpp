#include "engine/storage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <fcntl.h>

#include "engine/json_io.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace eng {

Storage::Storage(fs::path dir) : dir_(std::move(dir)) {}

fs::path Storage::defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "aerowake";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/aerowake";
    return fs::path("data");
}

std::optional<fs::path> Storage::pathOf(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        logError("storage: refused file name '" + std::string(name) + "'");
        return std::nullopt;
    }
    return dir_ / fs::path(std::string(name));
}

bool Storage::exists(std::string_view name) const {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Storage::readText(std::string_view name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    auto size = fs::file_size(*p, ec);
    if (ec || size > kMaxFileBytes) {
        logError("storage: '" + p->string() + "' is unreadable or larger than the limit");
        return std::nullopt;
    }
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Storage::writeText(std::string_view name, std::string_view text) {
    auto p = pathOf(name);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const fs::path tmp = p->string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logError("storage: cannot write '" + tmp.string() + "'");
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), p->c_str()) == 0;
    if (!ok) {
        logError("storage: writing '" + p->string() + "' failed; the old file is untouched");
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Storage::rename(std::string_view from, std::string_view to) {
    auto a = pathOf(from), b = pathOf(to);
    if (!a || !b) return false;
    std::error_code ec;
    fs::rename(*a, *b, ec);
    return !ec;
}

bool Storage::remove(std::string_view name) {
    auto p = pathOf(name);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

// ---- preferences

namespace {
constexpr const char* kPrefsFile = "prefs.json";
}

Preferences::Preferences(Storage& storage) : storage_(storage) { reload(); }

void Preferences::reload() {
    strings_.clear();
    ints_.clear();
    auto text = storage_.readText(kPrefsFile);
    if (!text) return;
    std::string err;
    auto j = parseJsonBounded(*text, &err);
    if (!j || !j->is_object()) {
        logError("preferences: '" + std::string(kPrefsFile) + "' ignored: " + (j ? "not an object" : err));
        return;
    }
    if (auto s = j->find("strings"); s != j->end() && s->is_object())
        for (auto& [k, v] : s->items())
            if (v.is_string()) strings_[k] = v.get<std::string>();
    if (auto s = j->find("ints"); s != j->end() && s->is_object())
        for (auto& [k, v] : s->items())
            if (v.is_number_integer()) ints_[k] = static_cast<int>(v.get<long long>());
}

bool Preferences::hasKey(std::string_view key) const { return strings_.count(key) || ints_.count(key); }

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string(fallback) : it->second;
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

void Preferences::setString(std::string_view key, std::string_view value) {
    ints_.erase(std::string(key));
    strings_[std::string(key)] = std::string(value);
    save();
}

void Preferences::setInt(std::string_view key, int value) {
    strings_.erase(std::string(key));
    ints_[std::string(key)] = value;
    save();
}

void Preferences::deleteKey(std::string_view key) {
    strings_.erase(std::string(key));
    ints_.erase(std::string(key));
    save();
}

void Preferences::save() {
    Json j = {{"strings", Json::object()}, {"ints", Json::object()}};
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    storage_.writeText(kPrefsFile, j.dump(1));
}

}  // namespace eng
