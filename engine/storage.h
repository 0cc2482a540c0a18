#pragma once
// The application's private storage directory: whole-file text reads,
// durable whole-file writes (now, or later on a writer thread of its own), a
// lock on the directory so one game writes it at a time, and a small
// string/integer preference store.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A name that can only mean a file of one folder: not empty, not "." or "..",
// no separators, no NUL. Storage files and catalogued asset names use it.
bool isPlainFileName(std::string_view name);

// Temporary, write, sync, rename, sync the folder: a crash at any point leaves the old
// file or the new one. The rename replaces whatever is at `file`, a link included, without
// following it. `about` is added after the path in a failure's text.
bool writeFileDurably(const std::filesystem::path& file, std::string_view text, std::string* error,
                      std::string_view about = {});
// A name writeFileDurably gives its temporaries: what a crash leaves, safe to remove while
// nothing writes the folder.
bool isTemporaryName(std::string_view fileName);

class Storage {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    enum class Access {
        Unchecked,   // nothing written yet
        Ready,       // the directory is ours to write
        Busy,        // another running game holds it; this one never writes
        Unwritable,  // the directory cannot be made or written
        Lost,        // was Ready, but the lock file there is no longer the one this store locked
                     // (deleted, or the folder removed or replaced): another game may be writing
                     // there, so nothing is written while it lasts
    };
    struct DirectoryCheck {
        Access access = Access::Unchecked;
        std::string reason;  // for Busy and Unwritable: what the OS said, with the path
    };

    explicit Storage(std::filesystem::path dir = defaultDirectory());
    ~Storage();  // waits for every queued write
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    static std::filesystem::path defaultDirectory();  // $XDG_DATA_HOME/<game> or ~/.local/share/<game>

    const std::filesystem::path& directory() const { return dir_; }
    void setDirectory(std::filesystem::path dir);

    // Makes the directory, proves a file can be written there and takes its lock
    // (held until this store goes; the OS drops it if the process dies). The
    // first write does this on its own; start-up calls it to tell the player.
    // A directory another game holds stays refused for the life of this store.
    // A symbolic link on the way that leads nowhere is named with its target.
    DirectoryCheck open();
    // Cheap enough for every frame. Lost is found by a write (each write first checks
    // that the locked file is still the one in the folder) and ends when a later write
    // finds it is again (the folder moved away and back).
    Access access() const;
    // Why the directory was refused (Busy, Unwritable), with its path and what the OS said; empty otherwise.
    const std::string& refusal() const { return reason_; }

    // Names are plain file names inside the directory; anything else is refused.
    // Reads, renames and removals first wait for a queued write of the same name.
    bool exists(std::string_view name) const;
    // Nullopt if missing, unreadable or too big; never reads more than the limit, however
    // the file grows meanwhile.
    std::optional<std::string> readText(std::string_view name) const;
    // Writes a uniquely named temporary file, flushes it to disk and renames it
    // over the old one, so a crash leaves either the old or the new file. A file
    // that is a symbolic link is written where the link points and stays a link.
    bool writeText(std::string_view name, std::string_view text);
    // The same write done in order by the writer thread; a newer text replaces
    // one of the same name that has not started. False only when refused now;
    // a write that fails later is logged by the next call on this store. A text
    // the lock check stops is held (the newest per name) and written by the first
    // write that finds the lock ours again, or at the store's end if it is then.
    bool writeTextLater(std::string_view name, std::string text);
    void flush();  // returns once every queued write is on disk (or has failed)
    bool writing(std::string_view name) const;  // a queued write of `name` is not yet done; never waits
    bool rename(std::string_view from, std::string_view to);
    // Renames `name` to `aside`, or `aside`.1, .2, ... whichever is free: never
    // over an existing file. The name used, or nullopt.
    std::optional<std::string> moveAside(std::string_view name, std::string_view aside);
    bool remove(std::string_view name);

private:
    struct Writer;
    struct LockId {
        std::filesystem::path file;
        unsigned long long device = 0, inode = 0;
    };
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;
    bool mayWrite(bool checkLock);  // checkLock: on the caller's thread (never for writeTextLater)
    void startWriter();
    void waitFor(std::string_view name) const;
    void reportWriterFailures() const;
    void closeDirectory();

    std::filesystem::path dir_;
    std::unique_ptr<Writer> writer_;
    Access access_ = Access::Unchecked;
    std::string reason_;
    bool refusalSaid_ = false;
    int lockFd_ = -1;
    LockId lock_;
    std::atomic<bool> lockLost_{false};  // set and cleared by whichever thread checks before a write
};

// Persisted in the storage directory as "prefs.json", rewritten on each change.
// A file that cannot be read whole (bad JSON, a value of the wrong kind or out of
// range, too deep, too big) keeps every key that can be read, and the file as it
// was is kept aside ("prefs.json.unreadable", .1, ...) before the first rewrite.
class Preferences {
public:
    explicit Preferences(Storage& storage);
    void reload();

    bool hasKey(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    double getNumber(std::string_view key, double fallback = 0) const;  // finite numbers only
    bool getBool(std::string_view key, bool fallback = false) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void setNumber(std::string_view key, double value);  // a value that is not finite is refused, logged
    void setBool(std::string_view key, bool value);
    void deleteKey(std::string_view key);
    // A value of its own at the top of the file beside the sections ("strings", "ints", "numbers",
    // "bools"; the key map is one), as JSON text; nullopt while the file has none. The text given must
    // be JSON (it is refused, logged, otherwise).
    std::optional<std::string> jsonValue(std::string_view key) const;
    void setJsonValue(std::string_view key, std::string_view jsonText);
    // A true/false value getBool reads in place of the kept one until cleared, never saved: a
    // replay's recorded options while it plays. setBool meanwhile changes the kept value only.
    void overlayBool(std::string_view key, bool value);
    void clearOverlay(std::string_view key);

private:
    void save();
    Storage& storage_;
    bool keepAside_ = false;        // the file on disk holds what was not read
    bool asideFailureSaid_ = false;
    std::map<std::string, std::string, std::less<>> strings_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, double, std::less<>> numbers_;
    std::map<std::string, bool, std::less<>> bools_;
    void erase(std::string_view key);
    std::map<std::string, std::string, std::less<>> values_;  // top-level keys, as JSON text
    std::map<std::string, bool, std::less<>> boolOverlay_;
};

}  // namespace eng
