/*
 * Stores named text files in one data directory, with preferences built on top as one JSON file. A
 * write checks the name, then takes or confirms the directory's lock, and goes to durableWrite
 * either at once or through the queue of a writer thread. Operations on a file first wait for a
 * queued write of the same name, so a caller sees its own earlier writes in order. The queue, the
 * name in progress, the stop flag and the failure list are shared under the writer's mutex, and
 * failures are logged later from the calling side.
 */
#include "engine/storage.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/json_io.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

constexpr const char* kLockFile = ".lock";
constexpr const char* kTemporaryMark = ".tmp.";

std::string osError(int err) { return std::strerror(err); }

// Unique across processes (the pid) and within one (the counter), so two
// writers never share, truncate or rename each other's temporary.
std::string temporaryFor(const fs::path& target) {
    // Atomic because the writer thread and the calling thread both make temporaries. In process
    // 4321 the first one for prefs.json is "prefs.json.tmp.4321.0".
    static std::atomic<unsigned> counter{0};
    return target.string() + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// Only the file's own temporaries, named as temporaryFor names them.
bool isOurTemporary(const std::string& file) {
    // The last mark counts, so a target whose own name contains the mark still parses.
    // "a.json.tmp.812.3" leaves the tail "812.3", digits on both sides of the dot, and matches;
    // "a.tmp.old" leaves "old" and does not.
    const auto mark = file.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::string tail = file.substr(mark + std::strlen(kTemporaryMark));
    const auto dot = tail.find('.');
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dot != std::string::npos && digits(std::string_view(tail).substr(0, dot)) &&
           digits(std::string_view(tail).substr(dot + 1));
}

// Makes a rename in `dir` survive a power cut.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already taken place, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary, write, sync, rename, sync the directory: a crash at any point leaves
// the old file or the new one under `target`.
bool durableWrite(const fs::path& target, std::string_view text, std::string* error) {
    const std::string tmp = temporaryFor(target);
    // O_EXCL makes an existing file an error instead of truncating it. The temporary lies beside
    // its target because rename cannot cross file systems.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write '" + tmp + "': " + osError(errno);
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    int err = 0;
    while (left > 0 && err == 0) {
        const ssize_t n = ::write(fd, data, left);
        // Interrupted before a byte was written: try again with the same data and length.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC stands in for it; without an error here
            // the loop would spin.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        // The system may take less than it was given: 4096 of 10000 bytes leaves 5904 for the next
        // turn.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // Some write errors show up at close, so they count too, but an earlier error is kept as the
    // cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        *error = "writing '" + target.string() + "' failed (" + osError(err) + "); the old file is untouched";
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

}  // namespace

// One thread that writes queued files in the order they were asked for.
struct Storage::Writer {
    struct Job {
        std::string name;
        fs::path target;
        std::string text;
    };

    std::mutex m;
    std::condition_variable wake;  // a job or the stop arrived
    std::condition_variable done;  // a job finished
    std::deque<Job> queue;
    std::string current;  // name being written; empty when idle
    bool stop = false;
    std::vector<std::string> failures;  // logged by the owner's thread, which owns the log
    std::thread thread;

    void run() {
        std::unique_lock lock(m);
        for (;;) {
            // The condition is tested under the lock, so a job queued before the wait began is not
            // missed and a spurious wakeup does no harm.
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (queue.empty()) return;  // stopping, and everything asked for is written
            Job job = std::move(queue.front());
            queue.pop_front();
            // Set before the lock is released: the job has left the queue, and without this
            // pending() would call it finished while it is still being written.
            current = job.name;
            // Disk work runs unlocked, so callers can go on queueing files meanwhile.
            lock.unlock();
            std::string error;
            const bool ok = durableWrite(job.target, job.text, &error);
            lock.lock();
            if (!ok) failures.push_back(std::move(error));
            current.clear();
            // Wakes every waiter, because each may wait for something else: one name in waitFor,
            // the whole queue in flush.
            done.notify_all();
        }
    }

    // The caller must hold m. An empty current can mean idle because pathOf refuses empty names
    // before they reach the queue.
    bool pending(std::string_view name) const {
        if (!current.empty() && current == name) return true;
        for (const Job& j : queue)
            if (j.name == name) return true;
        return false;
    }
};

Storage::Storage(fs::path dir) : dir_(std::move(dir)) {}

Storage::~Storage() {
    if (writer_ && writer_->thread.joinable()) {
        {
            // Set under the mutex, or the writer could test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(writer_->m);
            writer_->stop = true;
        }
        writer_->wake.notify_all();
        // The thread empties its queue before it returns, so the join also waits for the remaining
        // writes. The failure report and the release of the directory lock have to come after it.
        writer_->thread.join();
    }
    reportWriterFailures();
    closeDirectory();
}

// A variable that is set but empty counts as unset. With neither available, the result is relative
// to the working directory.
fs::path Storage::defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "aerowake";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/aerowake";
    return fs::path("data");
}

void Storage::setDirectory(fs::path dir) {
    // Queued jobs carry full paths into the old directory, so they must land before its lock is
    // dropped.
    flush();
    closeDirectory();
    // Sends the next write through open() again, and the new directory may log a refusal of its
    // own.
    access_ = Access::Unchecked;
    reason_.clear();
    refusalSaid_ = false;
    dir_ = std::move(dir);
}

void Storage::closeDirectory() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
}

Storage::DirectoryCheck Storage::open() {
    // Ready and Busy are final until setDirectory; Unchecked and Unwritable run the whole check
    // again.
    if (access_ == Access::Ready || access_ == Access::Busy) return {access_, reason_};
    std::string where = dir_.string();  // built in place: GCC 12 misreads "'" + string&& as an overlapping copy
    where.insert(where.begin(), '\'');
    where.push_back('\'');
    // The common exit for failures: drops the lock file if it was opened, keeps the reason for
    // later callers and logs it once per directory, however often a write is tried.
    auto refuse = [&](Access why, std::string reason) -> DirectoryCheck {
        closeDirectory();
        access_ = why;
        reason_ = std::move(reason);
        if (!refusalSaid_) {
            logError("storage: " + reason_ + "; progress will not be saved");
            refusalSaid_ = true;
        }
        return {access_, reason_};
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return refuse(Access::Unwritable, "cannot create the data directory " + where + ": " + ec.message());
    if (!fs::is_directory(dir_, ec)) return refuse(Access::Unwritable, "the data directory " + where + " is not a directory");
    // The descriptor stays open as long as the directory is in use, because the lock lives and
    // dies with it.
    lockFd_ = ::open((dir_ / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return refuse(Access::Unwritable, "cannot write in the data directory " + where + ": " + osError(errno));
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the game.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since building the message may change errno.
        const int err = errno;
        if (err == EWOULDBLOCK)
            return refuse(Access::Busy, "the game is already running with the data in " + where + "; this copy does not write");
        return refuse(Access::Unwritable, "cannot lock the data directory " + where + ": " + osError(err));
    }
    // The lock file may be left from a time the directory was writable: prove it still is.
    const std::string probe = temporaryFor(dir_ / kLockFile);
    // The probe is named like a temporary, so one left by a crash before the unlink is cleared by
    // a later sweep.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return refuse(Access::Unwritable, "cannot write in the data directory " + where + ": " + osError(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    // Holding the lock, no other game is writing here: temporaries left are from a crash.
    for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isOurTemporary(it->path().filename().string())) fs::remove(it->path(), ec);
    access_ = Access::Ready;
    reason_.clear();
    return {access_, reason_};
}

bool Storage::mayWrite() {
    if (access_ == Access::Ready) return true;
    if (access_ != Access::Busy) open();  // an unwritable directory may have been mended since
    return access_ == Access::Ready;
}

void Storage::waitFor(std::string_view name) const {
    if (!writer_) return;
    {
        std::unique_lock lock(writer_->m);
        // The wait gives up the mutex while it sleeps, which lets the writer finish. Jobs run in
        // order, so this also sits out those queued ahead of the name.
        writer_->done.wait(lock, [&] { return !writer_->pending(name); });
    }
    // Called outside the block above because it takes the same mutex, which is not recursive.
    reportWriterFailures();
}

void Storage::flush() {
    if (!writer_) return;
    {
        std::unique_lock lock(writer_->m);
        // Both parts are needed: a job being written is no longer in the queue.
        writer_->done.wait(lock, [&] { return writer_->queue.empty() && writer_->current.empty(); });
    }
    reportWriterFailures();
}

bool Storage::writing(std::string_view name) const {
    if (!writer_) return false;
    std::lock_guard lock(writer_->m);
    return writer_->pending(name);
}

void Storage::reportWriterFailures() const {
    if (!writer_) return;
    std::vector<std::string> failures;
    {
        std::lock_guard lock(writer_->m);
        // Takes the list in one step and leaves it empty, so each failure is logged once and the
        // writer is not held up by logging.
        failures.swap(writer_->failures);
    }
    for (const std::string& f : failures) logError("storage: " + f);
}

// Keeps a name joined to the directory inside it: no separators and no "." or "..". A NUL is
// refused because it would cut the path short in system calls that take C strings.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<fs::path> Storage::pathOf(std::string_view name) const {
    if (!isPlainFileName(name)) {
        logError("storage: refused file name '" + std::string(name) + "'");
        return std::nullopt;
    }
    return dir_ / fs::path(std::string(name));
}

bool Storage::exists(std::string_view name) const {
    // The check comes before the wait, so a refused name costs no waiting. A file still in the
    // queue counts once its write has ended.
    auto p = pathOf(name);
    if (!p) return false;
    waitFor(name);
    std::error_code ec;
    return fs::is_regular_file(*p, ec);
}

std::optional<std::string> Storage::readText(std::string_view name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    waitFor(name);
    std::error_code ec;
    // A missing file is an ordinary result and is not logged, unlike one over the size limit,
    // which is turned down before anything is loaded.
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
    if (!p || !mayWrite()) return false;
    waitFor(name);  // an older queued text must not land after this one
    std::string error;
    if (!durableWrite(*p, text, &error)) {
        logError("storage: " + error);
        return false;
    }
    return true;
}

// True means queued, not written: a later disk error appears in the log at one of the next calls
// that report failures.
bool Storage::writeTextLater(std::string_view name, std::string text) {
    auto p = pathOf(name);
    if (!p || !mayWrite()) return false;
    if (!writer_) {
        writer_ = std::make_unique<Writer>();
        // Started with the first queued file. The thread holds a plain pointer to the Writer,
        // which is valid because the destructor joins it before the Writer is freed.
        writer_->thread = std::thread([w = writer_.get()] { w->run(); });
    }
    reportWriterFailures();
    {
        std::lock_guard lock(writer_->m);
        auto& q = writer_->queue;
        for (auto it = q.begin(); it != q.end(); ++it)
            if (it->name == name) {
                // At most one waiting job exists per name, so one erase is enough: with A and B
                // queued, a new A gives B, A. A job already being written is out of the queue and
                // finishes first.
                q.erase(it);  // never started: the newer text takes its turn at the back
                break;
            }
        q.push_back({std::string(name), std::move(*p), std::move(text)});
    }
    writer_->wake.notify_one();
    return true;
}

bool Storage::rename(std::string_view from, std::string_view to) {
    auto a = pathOf(from), b = pathOf(to);
    if (!a || !b || !mayWrite()) return false;
    // A late write to the old name would bring that file back, and one to the new name would
    // replace what was just moved there.
    waitFor(from);
    waitFor(to);
    std::error_code ec;
    fs::rename(*a, *b, ec);
    return !ec;
}

// Returns the name the file was kept under, which differs from the one asked for when that is
// taken.
std::optional<std::string> Storage::moveAside(std::string_view name, std::string_view aside) {
    auto from = pathOf(name);
    if (!from || !pathOf(aside) || !mayWrite()) return std::nullopt;
    waitFor(name);
    for (int i = 0; i < 10000; ++i) {
        // With "old.json" as the wanted name, the tries run "old.json", "old.json.1", "old.json.2"
        // and so on.
        const std::string candidate = i == 0 ? std::string(aside) : std::string(aside) + "." + std::to_string(i);
        const fs::path to = dir_ / candidate;
        // A hard link is made only where nothing is: no kept copy is ever replaced.
        if (::link(from->c_str(), to.c_str()) == 0) {
            ::unlink(from->c_str());
            syncDirectory(dir_);
            return candidate;
        }
        const int err = errno;
        if (err == EEXIST) continue;
        std::error_code ec;
        // Rename replaces an existing target, which link refuses to do, so this path first checks
        // that the name is free.
        if ((err == EPERM || err == ENOTSUP || err == EOPNOTSUPP) && !fs::exists(to, ec)) {  // no hard links here
            fs::rename(*from, to, ec);
            if (!ec) return candidate;
        }
        logError("storage: cannot keep '" + from->string() + "' aside as '" + to.string() + "': " + osError(err));
        return std::nullopt;
    }
    logError("storage: no free name to keep '" + from->string() + "' aside");
    return std::nullopt;
}

bool Storage::remove(std::string_view name) {
    auto p = pathOf(name);
    if (!p || !mayWrite()) return false;
    // Otherwise a queued write could create the file again after its removal. The result is also
    // false when there was no such file.
    waitFor(name);
    std::error_code ec;
    return fs::remove(*p, ec);
}

// ---- preferences

namespace {
constexpr const char* kPrefsFile = "prefs.json";
}

Preferences::Preferences(Storage& storage) : storage_(storage) { reload(); }

void Preferences::reload() {
    // Cleared first, so a missing or unreadable file leaves the preferences empty and the getters
    // give their fallbacks.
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
    // Entries of the wrong type are skipped one by one, so a single bad value does not cost the
    // others.
    if (auto s = j->find("strings"); s != j->end() && s->is_object())
        for (auto& [k, v] : s->items())
            if (v.is_string()) strings_[k] = v.get<std::string>();
    if (auto s = j->find("ints"); s != j->end() && s->is_object())
        for (auto& [k, v] : s->items())
            if (v.is_number_integer()) ints_[k] = static_cast<int>(v.get<long long>());
}

bool Preferences::hasKey(std::string_view key) const { return strings_.count(key) || ints_.count(key); }

// Looks among strings alone: a key last set as an int gives the fallback here.
std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string(fallback) : it->second;
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

void Preferences::setString(std::string_view key, std::string_view value) {
    // Setting a key also sets its type: the int of the same name goes, so the two maps do not both
    // answer for it.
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

// Writes out both maps whole on each change. In a burst of changes, a version still waiting in the
// queue is replaced by the newer one, so few reach the disk. If the directory refuses writes, the
// values still hold in memory.
void Preferences::save() {
    Json j = {{"strings", Json::object()}, {"ints", Json::object()}};
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    storage_.writeTextLater(kPrefsFile, j.dump(1));
}

}  // namespace eng
