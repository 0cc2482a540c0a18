#pragma once
// The application's private storage directory: whole-file text reads and
// atomic whole-file writes, and a small string/integer preference store.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Storage {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    explicit Storage(std::filesystem::path dir = defaultDirectory());
    static std::filesystem::path defaultDirectory();  // $XDG_DATA_HOME/<game> or ~/.local/share/<game>

    const std::filesystem::path& directory() const { return dir_; }
    void setDirectory(std::filesystem::path dir) { dir_ = std::move(dir); }

    // Names are plain file names inside the directory; anything else is refused.
    bool exists(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;  // nullopt if missing, unreadable or too big
    // Writes a temporary file, flushes it to disk and renames it over the old
    // one, so a crash leaves either the old or the new file, never a torn one.
    bool writeText(std::string_view name, std::string_view text);
    bool rename(std::string_view from, std::string_view to);
    bool remove(std::string_view name);

private:
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;
    std::filesystem::path dir_;
};

// Persisted in the storage directory as "prefs.json", rewritten on each change.
class Preferences {
public:
    explicit Preferences(Storage& storage);
    void reload();

    bool hasKey(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void deleteKey(std::string_view key);

private:
    void save();
    Storage& storage_;
    std::map<std::string, std::string, std::less<>> strings_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace eng
