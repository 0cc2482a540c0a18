/*
 * Stores small files durably in one locked data directory, and keeps the game's preferences in one
 * of them. Storage::open takes an flock on a lock file and remembers its device and inode; writes
 * go ahead only while that same file is still in place. Text is written at once by writeText, or
 * queued by writeTextLater for a single writer thread, which holds back texts while the lock is
 * lost. Readers and direct writers first wait for queued work on the same name. Preferences loads
 * its JSON file into typed maps and queues the whole file again after each change.
 */
#include "engine/storage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/json_io.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
// Appended, not added: GCC 12 at -O3 misreads the bounds of a sum of a literal and a path's text.
std::string notTheGamesAnyMore(const std::filesystem::path& target) {
    std::string text = "'";
    text += target.string();
    text += "' not written: the folder is not this game's any more";
    return text;
}

constexpr const char* kLockFile = ".lock";
constexpr const char* kTemporaryMark = ".tmp.";

std::string osError(int err) { return std::strerror(err); }

// Makes a rename in `dir` survive a power cut.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: by now the rename has succeeded, so a failure here is not passed on.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a write of `target` lands: the file itself, or where its symbolic links lead
// (a player may have made the save a link into a folder of their own).
std::optional<fs::path> writeTargetOf(const fs::path& target, std::string* error) {
    fs::path p = target;
    // The hop limit ends a cycle such as a -> b -> a. A link to a missing file is followed too,
    // and the write then creates that file.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            *error = "cannot read the symbolic link '" + p.string() + "': " + ec.message();
            return std::nullopt;
        }
        // A relative link counts from the folder that holds it: /save/p.json -> ../x/p.json gives
        // /save/../x/p.json.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    *error = "'" + target.string() + "' is a loop of symbolic links; not written";
    return std::nullopt;
}

// Temporary, write, sync, rename, sync the directory: a crash at any point leaves
// the old file or the new one under `target`.
bool durableWrite(const fs::path& target, std::string_view text, std::string* error) {
    // The rename must land on the real file; renaming onto the link would replace the link itself
    // with a plain file.
    const std::optional<fs::path> real = writeTargetOf(target, error);
    if (!real) return false;
    const std::string via = *real == target ? "" : " (where the symbolic link '" + target.string() + "' points)";
    return writeFileDurably(*real, text, error, via);
}

// Empty while the file at `file` is still the one locked (same device and inode);
// otherwise what became of it. Deleting ".lock" or the folder lets another game lock
// a new file there, and then two games would write one folder.
std::string lockChange(const fs::path& file, unsigned long long device, unsigned long long inode) {
    struct stat st {};
    // Checked by path, not through the open descriptor: a descriptor goes on describing the locked
    // file even after its name is deleted or replaced.
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "is gone" : "cannot be checked (" + osError(errno) + ")";
    if (static_cast<unsigned long long>(st.st_dev) != device || static_cast<unsigned long long>(st.st_ino) != inode)
        return "is another file now";
    return {};
}

std::string lockLostMessage(const fs::path& file, const std::string& change) {
    return "'" + file.string() + "' " + change + ", not the file this game locked: another copy of the game may be writing '" +
           file.parent_path().string() + "', so progress is not saved from now on (the game keeps it, and writes it if the folder is its own again)";
}

std::string lockBackMessage(const fs::path& file) {
    std::string text = "'";  // appended, as above
    text += file.string();
    text += "' is the file this game locked again; saving resumes";
    return text;
}

// The first symbolic link along `dir` that leads nowhere, with its target; nullopt when none.
std::optional<std::pair<fs::path, fs::path>> danglingLinkOn(const fs::path& dir) {
    // Tests each prefix in turn: for /a/b/c with /a/b linking to a missing /x, it returns /a/b and
    // /x. This lets open() name the link at fault.
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(prefix, ec);
        if (!fs::exists(st)) return std::nullopt;  // from here on it can be made
        if (!fs::is_symlink(st) || fs::exists(prefix, ec)) continue;
        return std::pair{prefix, fs::read_symlink(prefix, ec)};
    }
    return std::nullopt;
}

}  // namespace

namespace {
// Unique across processes (the pid) and within one (the counter), so two
// writers never share, truncate or rename each other's temporary.
std::string temporaryFor(const fs::path& target) {
    // The first temporary of process 812 for prefs.json is "prefs.json.tmp.812.0", the next one
    // ends in ".1".
    static std::atomic<unsigned> counter{0};
    return target.string() + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
}
}  // namespace

// Recognizes exactly the shape temporaryFor makes: "prefs.json.tmp.812.0" matches, while
// "prefs.json.tmp.old", "a.tmp.1.2.3" and a bare ".tmp.1.2" do not. open() deletes what matches,
// so widening this test would delete other files.
bool isTemporaryName(std::string_view file) {
    const auto mark = file.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view tail = file.substr(mark + std::strlen(kTemporaryMark));
    const auto dot = tail.find('.');
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dot != std::string_view::npos && digits(tail.substr(0, dot)) && digits(tail.substr(dot + 1));
}

bool writeFileDurably(const fs::path& file, std::string_view text, std::string* error, std::string_view about) {
    // The temporary sits beside its target because a rename replaces a file atomically only within
    // one file system.
    const std::string tmp = temporaryFor(file);
    // O_EXCL fails rather than reuse an existing file, and mode 0600 gives access to the owner
    // alone.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write '" + tmp + "'" + std::string(about) + ": " + osError(errno);
        return false;
    }
    int err = 0;
    // write may take only part of the text, so the loop goes on from what was taken; a signal's
    // interruption is simply retried.
    for (std::size_t done = 0; done < text.size() && err == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a full disk; otherwise the loop could spin forever
        // without progress.
        if (n <= 0) err = n < 0 ? errno : ENOSPC;
        else done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // The file is closed even after an earlier error, but the first error is the one reported.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err != 0) {
        *error = "writing '" + file.string() + "'" + std::string(about) + " failed (" + osError(err) + "); the old file is untouched";
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(file.parent_path());
    return true;
}

// One thread that writes queued files in the order they were asked for.
struct Storage::Writer {
    struct Job {
        std::string name;
        fs::path target;
        std::string text;
        // A copy of the lock identity at the time of asking, so the writer thread never reads
        // Storage's own lock_.
        LockId lock;
    };
    struct Report {
        LogLevel level;
        std::string text;
    };

    explicit Writer(std::atomic<bool>& lostFlag) : lost(lostFlag) {}

    std::mutex m;
    std::condition_variable wake;  // a job or the stop arrived
    std::condition_variable done;  // a job finished
    std::deque<Job> queue;
    std::deque<Job> held;  // stopped by the lock check, in the order asked; one per name
    std::string current;   // name being written; empty when idle
    bool stop = false;
    std::vector<Report> reports;  // logged by the owner's thread, which owns the log
    // Lets access() ask whether there is something to log without taking the mutex.
    std::atomic<bool> reportsWaiting{false};
    // Storage's lockLost_, shared with mayWrite. Both sides change it with exchange, so each loss
    // or return is logged once, by whichever thread sees it first.
    std::atomic<bool>& lost;
    std::thread thread;

    void report(LogLevel level, std::string text) {  // m held
        reports.push_back({level, std::move(text)});
        reportsWaiting.store(true, std::memory_order_release);
    }

    // Held texts go back to the front of the queue, before anything asked after them;
    // one whose name is queued again has been replaced by the newer text.
    void releaseHeld() {  // m held
        // Taken from the back and pushed to the front, which keeps the order: held [a, b] before
        // queue [c] becomes [a, b, c].
        while (!held.empty()) {
            Job job = std::move(held.back());
            held.pop_back();
            if (!queued(job.name)) queue.push_front(std::move(job));
        }
        wake.notify_one();
    }

    void hold(Job job) {  // m held
        // A newer text of the same name replaces the held one and takes the last place.
        for (auto it = held.begin(); it != held.end(); ++it)
            if (it->name == job.name) {
                held.erase(it);
                break;
            }
        held.push_back(std::move(job));
    }

    // Runs on the writer thread. The mutex is held except during the lock check and the disk
    // write, so callers can go on queuing while the disk is slow.
    void run() {
        std::unique_lock lock(m);
        bool lastTry = false;  // at the end, held texts get one more check
        for (;;) {
            // A stop alone does not end the loop: the queue is drained first.
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (queue.empty()) {
                // On shutdown the held texts get one more chance. If the lock file is back, they
                // are queued and the loop goes on; lastTry prevents a second round should the lock
                // vanish again.
                if (!held.empty() && !lastTry) {
                    lastTry = true;
                    const LockId id = held.front().lock;
                    lock.unlock();
                    const bool ours = lockChange(id.file, id.device, id.inode).empty();
                    lock.lock();
                    if (ours) {
                        releaseHeld();
                        continue;
                    }
                }
                for (const Job& j : held) report(LogLevel::Error, notTheGamesAnyMore(j.target));
                held.clear();
                return;  // stopping, and everything asked for is written
            }
            Job job = std::move(queue.front());
            queue.pop_front();
            // Set before the mutex is released, so pending() still finds the name once the job has
            // left the queue.
            current = job.name;
            lock.unlock();
            const std::string change = lockChange(job.lock.file, job.lock.device, job.lock.inode);
            lock.lock();
            if (!change.empty()) {
                // exchange returns the previous state, so only the first stopped job reports the
                // loss.
                if (!lost.exchange(true)) report(LogLevel::Error, lockLostMessage(job.lock.file, change));
                hold(std::move(job));
            } else {
                if (lost.exchange(false)) report(LogLevel::Info, lockBackMessage(job.lock.file));
                if (!held.empty()) {
                    // Nothing is written in this round; the loop comes back for the held texts
                    // first. If one of them has this job's name, releaseHeld drops it, as the
                    // older text.
                    queue.push_front(std::move(job));  // behind the held texts, which were asked first
                    releaseHeld();
                } else {
                    lock.unlock();
                    std::string error;
                    const bool ok = durableWrite(job.target, job.text, &error);
                    lock.lock();
                    if (!ok) report(LogLevel::Error, std::move(error));
                }
            }
            // Done for held jobs as well: a text stopped by the lock check is no longer pending,
            // so waitFor and flush return instead of blocking until the lock comes back.
            current.clear();
            done.notify_all();
        }
    }

    bool queued(std::string_view name) const {
        for (const Job& j : queue)
            if (j.name == name) return true;
        return false;
    }
    // Covers the job being written and those queued, not the held ones.
    bool pending(std::string_view name) const { return (!current.empty() && current == name) || queued(name); }
};

Storage::Storage(fs::path dir) : dir_(std::move(dir)) {}

Storage::~Storage() {
    // The thread is joined before the directory is closed, because its last writes still need the
    // lock.
    if (writer_ && writer_->thread.joinable()) {
        {
            std::lock_guard lock(writer_->m);
            // Set under the mutex; otherwise the thread could test the condition, miss the
            // notification and sleep forever, and the join would hang.
            writer_->stop = true;
        }
        writer_->wake.notify_all();
        writer_->thread.join();
    }
    reportWriterFailures();
    closeDirectory();
}

fs::path Storage::defaultDirectory() {
    // A variable that is set but empty counts as unset. The last resort is a folder relative to
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "aerowake";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/aerowake";
    return fs::path("data");
}

void Storage::setDirectory(fs::path dir) {
    // Queued texts must land in the old directory while its lock is still held. Texts that remain
    // held are given up in closeDirectory and then reported; after that the state starts afresh,
    // and the next open() examines the new directory.
    flush();
    closeDirectory();
    reportWriterFailures();
    lockLost_ = false;
    access_ = Access::Unchecked;
    reason_.clear();
    refusalSaid_ = false;
    dir_ = std::move(dir);
}

void Storage::closeDirectory() {
    if (writer_) {  // held texts waited for this lock, which is going
        std::lock_guard lock(writer_->m);
        for (const Writer::Job& j : writer_->held)
            writer_->report(LogLevel::Error, notTheGamesAnyMore(j.target));
        writer_->held.clear();
    }
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
}

Storage::Access Storage::access() const {
    if (writer_ && writer_->reportsWaiting.load(std::memory_order_acquire)) reportWriterFailures();
    // Lost is worked out on each call and not stored in access_, so the state returns to Ready by
    // itself once the lock file is found again.
    return access_ == Access::Ready && lockLost_.load() ? Access::Lost : access_;
}

// Ready and Busy are final until setDirectory; after any other result, each call tries again from
// the start. The lock is taken before anything else is changed in the directory, because the
// cleanup of old temporaries relies on being the only game there.
Storage::DirectoryCheck Storage::open() {
    if (access_ == Access::Ready && access() == Access::Lost)
        return {Access::Lost, lockLostMessage(lock_.file, "has changed")};
    if (access_ == Access::Ready || access_ == Access::Busy) return {access_, reason_};
    std::string where = dir_.string();  // built in place: GCC 12 misreads "'" + string&& as an overlapping copy
    where.insert(where.begin(), '\'');
    where.push_back('\'');
    auto refuse = [&](Access why, std::string reason) -> DirectoryCheck {
        closeDirectory();
        access_ = why;
        reason_ = std::move(reason);
        // Retries can fail repeatedly, so the refusal is logged once per directory; the caller
        // still gets the reason each time.
        if (!refusalSaid_) {
            logError("storage: " + reason_ + "; progress will not be saved");
            refusalSaid_ = true;
        }
        return {access_, reason_};
    };
    // Checked before create_directories, whose failure message would name only the whole directory
    // and not the link.
    if (const auto link = danglingLinkOn(dir_)) {
        const std::string target = "'" + link->second.string() + "', which does not exist";
        return refuse(Access::Unwritable, link->first == dir_ ? "the data directory " + where + " is a symbolic link to " + target
                                                              : "the data directory " + where + " lies under '" +
                                                                    link->first.string() + "', a symbolic link to " + target);
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return refuse(Access::Unwritable, "cannot create the data directory " + where + ": " + ec.message());
    if (!fs::is_directory(dir_, ec)) return refuse(Access::Unwritable, "the data directory " + where + " is not a directory");
    lockFd_ = ::open((dir_ / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return refuse(Access::Unwritable, "cannot write in the data directory " + where + ": " + osError(errno));
    // LOCK_NB makes a second copy fail at once with EWOULDBLOCK instead of waiting for the first
    // to exit.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK)
            return refuse(Access::Busy, "the game is already running with the data in " + where + "; this copy does not write");
        return refuse(Access::Unwritable, "cannot lock the data directory " + where + ": " + osError(err));
    }
    struct stat locked {};
    // Taken from the descriptor, so the identity is that of the file actually locked, even if the
    // name has changed hands meanwhile.
    if (::fstat(lockFd_, &locked) != 0) return refuse(Access::Unwritable, "cannot check the lock in " + where + ": " + osError(errno));
    lock_ = {dir_ / kLockFile, static_cast<unsigned long long>(locked.st_dev), static_cast<unsigned long long>(locked.st_ino)};
    lockLost_ = false;
    // The lock file may be left from a time the directory was writable: prove it still is.
    const std::string probe = temporaryFor(dir_ / kLockFile);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return refuse(Access::Unwritable, "cannot write in the data directory " + where + ": " + osError(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    // Holding the lock, no other game is writing here: temporaries left are from a crash.
    for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isTemporaryName(it->path().filename().string())) fs::remove(it->path(), ec);
    access_ = Access::Ready;
    reason_.clear();
    return {access_, reason_};
}

// Every changing operation passes here first. With checkLock the lock file is examined now, for
// callers that touch the disk themselves; without it, only the directory's state counts.
bool Storage::mayWrite(bool checkLock) {
    if (access_ != Access::Ready && access_ != Access::Busy) open();  // an unwritable directory may have been mended since
    if (access_ != Access::Ready) return false;
    if (!checkLock) return true;  // the writer checks before it writes
    if (const std::string change = lockChange(lock_.file, lock_.device, lock_.inode); !change.empty()) {
        if (!lockLost_.exchange(true)) logError("storage: " + lockLostMessage(lock_.file, change));
        return false;
    }
    if (lockLost_.exchange(false)) logInfo("storage: " + lockBackMessage(lock_.file));
    if (writer_) {  // what the check stopped lands before this
        // The released texts are queued again, so a caller must call waitFor after mayWrite, not
        // before, to have its own write land last.
        std::lock_guard lock(writer_->m);
        if (!writer_->held.empty()) writer_->releaseHeld();
    }
    return true;
}

void Storage::startWriter() {
    // The thread starts with the first queued text and then serves until Storage is destroyed,
    // across changes of directory.
    if (writer_) return;
    writer_ = std::make_unique<Writer>(lockLost_);
    writer_->thread = std::thread([w = writer_.get()] { w->run(); });
}

void Storage::waitFor(std::string_view name) const {
    if (!writer_) return;
    {
        std::unique_lock lock(writer_->m);
        // Returns when the text has been written, has failed or was held back by the lock check;
        // it does not promise that the text is on disk.
        writer_->done.wait(lock, [&] { return !writer_->pending(name); });
    }
    reportWriterFailures();
}

void Storage::flush() {
    if (!writer_) return;
    {
        std::unique_lock lock(writer_->m);
        // Held texts do not count, so a lost lock cannot block this forever.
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
    std::vector<Writer::Report> reports;
    {
        std::lock_guard lock(writer_->m);
        // Swapped out under the mutex and logged after it is released, so logging never holds up
        // the writer. The flag is cleared under the same mutex that report() runs under, so no
        // later report goes unnoticed.
        reports.swap(writer_->reports);
        writer_->reportsWaiting.store(false, std::memory_order_relaxed);
    }
    for (const Writer::Report& r : reports) log(r.level, "storage: " + r.text);
}

bool isPlainFileName(std::string_view name) {
    // A name has to be a single path component: "prefs.json" passes, while "a/b", ".." and names
    // with a backslash or a null character are refused, so joining it to dir_ stays in that
    // directory.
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
    auto p = pathOf(name);
    if (!p) return false;
    // A text queued a moment ago may not have its file yet; waiting makes it count.
    waitFor(name);
    std::error_code ec;
    return fs::is_regular_file(*p, ec);
}

// Gives nullopt both for a missing file and for one that cannot be read; only the second is
// logged. Callers tell them apart with exists().
std::optional<std::string> Storage::readText(std::string_view name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    waitFor(name);
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logError("storage: cannot read '" + p->string() + "': " + osError(errno));
        return std::nullopt;
    }
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        ::close(fd);
        logError("storage: '" + p->string() + "' " + why);
        return std::nullopt;
    };
    const std::string tooBig = "is larger than the limit of " + std::to_string(kMaxFileBytes) + " bytes";
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot be read: " + osError(errno));
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) return fail(tooBig);
    // The size said is only a hint (a file may grow while it is read): one byte past the
    // limit is the most ever read.
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        // The last request shrinks to what is left up to one byte past the limit. The size check
        // below keeps that amount at least 1, so a read of 0 always means the end of the file.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, kMaxFileBytes + 1 - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot be read: " + osError(errno));
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileBytes) return fail(tooBig);
    }
    ::close(fd);
    return text;
}

bool Storage::writeText(std::string_view name, std::string_view text) {
    auto p = pathOf(name);
    if (!p || !mayWrite(true)) return false;
    waitFor(name);  // an older queued text must not land after this one
    std::string error;
    if (!durableWrite(*p, text, &error)) {
        logError("storage: " + error);
        return false;
    }
    return true;
}

// With the writer thread, true means the text was queued, not written; a later failure appears
// only in the log. At most one text per name waits, so many saves in a row cost few writes.
bool Storage::writeTextLater(std::string_view name, std::string text) {
#ifdef SKY_NO_THREADS
    // Without threads (the browser) the text is written at once, the same durable way.
    return writeText(name, text);
#endif
    auto p = pathOf(name);
    if (!p || !mayWrite(false)) return false;
    startWriter();
    reportWriterFailures();
    {
        std::lock_guard lock(writer_->m);
        auto& held = writer_->held;
        for (auto it = held.begin(); it != held.end(); ++it)
            if (it->name == name) {
                held.erase(it);  // this newer text replaces it
                break;
            }
        auto& q = writer_->queue;
        // A text already being written is not in the queue: it finishes, and this one follows it.
        for (auto it = q.begin(); it != q.end(); ++it)
            if (it->name == name) {
                q.erase(it);  // never started: the newer text takes its turn at the back
                break;
            }
        q.push_back({std::string(name), std::move(*p), std::move(text), lock_});
    }
    writer_->wake.notify_one();
    return true;
}

bool Storage::rename(std::string_view from, std::string_view to) {
    auto a = pathOf(from), b = pathOf(to);
    if (!a || !b || !mayWrite(true)) return false;
    // Both names are waited for, so that no queued write recreates the source or overwrites the
    // renamed file afterwards.
    waitFor(from);
    waitFor(to);
    std::error_code ec;
    fs::rename(*a, *b, ec);
    return !ec;
}

// Returns the name actually used. With aside "p.bad" it tries "p.bad", "p.bad.1", "p.bad.2" and so
// on until one is free.
std::optional<std::string> Storage::moveAside(std::string_view name, std::string_view aside) {
    auto from = pathOf(name);
    if (!from || !pathOf(aside) || !mayWrite(true)) return std::nullopt;
    waitFor(name);
    for (int i = 0; i < 10000; ++i) {
        const std::string candidate = i == 0 ? std::string(aside) : std::string(aside) + "." + std::to_string(i);
        const fs::path to = dir_ / candidate;
        // A hard link is made only where nothing is: no kept copy is ever replaced.
        if (::link(from->c_str(), to.c_str()) == 0) {
            ::unlink(from->c_str());
            syncDirectory(dir_);
            return candidate;
        }
        // Saved at once, because the calls below may change errno.
        const int err = errno;
        if (err == EEXIST) continue;
        std::error_code ec;
        // No hard links here (the browser's file system answers EMLINK).
        if ((err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK) && !fs::exists(to, ec)) {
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
    if (!p || !mayWrite(true)) return false;
    waitFor(name);
    std::error_code ec;
    // Also false when there was no such file.
    return fs::remove(*p, ec);
}

// ---- preferences

namespace {
constexpr const char* kPrefsFile = "prefs.json";
}

Preferences::Preferences(Storage& storage) : storage_(storage) { reload(); }

void Preferences::reload() {
    strings_.clear();
    ints_.clear();
    numbers_.clear();
    bools_.clear();
    values_.clear();
    keepAside_ = false;
    const std::string file = std::string("preferences: '") + kPrefsFile + "'";
    auto text = storage_.readText(kPrefsFile);
    if (!text) {
        // A missing file is the normal first start and leaves everything empty; only one that
        // exists but gave no text is marked to be kept.
        if (storage_.exists(kPrefsFile)) {  // too big or unreadable: the store said why
            logError(file + " ignored; it is kept aside before the first change");
            keepAside_ = true;
        }
        return;
    }
    std::string err;
    std::vector<std::string> badTokens;
    auto j = parseJsonReadingBadTokensAsNull(*text, &err, &badTokens);
    if (!j || !j->is_object()) {
        logError(file + " ignored: " + (j ? "not an object" : err) + "; it is kept aside before the first change");
        keepAside_ = true;
        return;
    }
    for (const std::string& t : badTokens) logError(file + ": '" + t + "' is not a JSON value; read as none");
    // Anything left out of the maps would vanish at the next save, which rewrites the whole file.
    // Each drop therefore marks the current file to be kept aside first.
    auto dropped = [&](const std::string& where, const std::string& why) {
        logError(file + ": " + where + " " + why + "; dropped");
        keepAside_ = true;
    };
    // Assigned before the sections are read, so that a drop in any of them can still raise it.
    keepAside_ = !badTokens.empty();
    // A missing section is no error. The pointer leads into j and is valid only within this call.
    auto section = [&](const char* name) -> const Json* {
        auto s = j->find(name);
        if (s == j->end()) return nullptr;
        if (!s->is_object()) {
            dropped(std::string("\"") + name + "\"", "is not an object");
            return nullptr;
        }
        return &*s;
    };
    if (const Json* s = section("strings"))
        for (auto& [k, v] : s->items()) {
            if (v.is_string()) strings_[k] = v.get<std::string>();
            else dropped("\"strings\".\"" + k + "\"", v.is_null() ? "has no value" : "is not text");
        }
    if (const Json* s = section("ints"))
        for (auto& [k, v] : s->items()) {
            const std::string where = "\"ints\".\"" + k + "\"";
            // Tested first because is_number_integer also holds for unsigned values: 2^64 - 1 read
            // as int64 would be -1 and pass the range test below.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                dropped(where, v.dump() + " is out of range");  // read as int it would wrap, 2^32 to 0
            else if (v.is_number_integer() && (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                               v.get<std::int64_t>() > std::numeric_limits<int>::max()))
                dropped(where, v.dump() + " is out of range");
            else if (v.is_number_integer()) ints_[k] = static_cast<int>(v.get<std::int64_t>());
            else dropped(where, v.is_null() ? "has no value" : "is not an integer");
        }
    if (const Json* s = section("numbers"))
        for (auto& [k, v] : s->items()) {
            // A bad token was read as null above; a finite double is all a caller may get.
            if (v.is_number() && std::isfinite(v.get<double>())) numbers_[k] = v.get<double>();
            else dropped("\"numbers\".\"" + k + "\"", v.is_null() ? "has no value" : "is not a finite number");
        }
    if (const Json* s = section("bools"))
        for (auto& [k, v] : s->items()) {
            if (v.is_boolean()) bools_[k] = v.get<bool>();
            else dropped("\"bools\".\"" + k + "\"", v.is_null() ? "has no value" : "is not true or false");
        }
    // Other top-level entries are kept as JSON text and written back by save(), so keys this class
    // does not interpret survive a rewrite.
    for (auto& [k, v] : j->items())
        if (k != "strings" && k != "ints" && k != "numbers" && k != "bools" && !v.is_null()) values_[k] = v.dump();
}

std::optional<std::string> Preferences::jsonValue(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Preferences::setJsonValue(std::string_view key, std::string_view jsonText) {
    std::string err;
    auto v = parseJsonBounded(jsonText, &err);
    // Section names are refused because save() writes these values last, and one of them would
    // replace the whole section.
    if (!v || key == "strings" || key == "ints" || key == "numbers" || key == "bools") {
        logError("preferences: '" + std::string(key) + "' not set: " + (v ? "the name of a section" : err));
        return;
    }
    values_[std::string(key)] = v->dump();
    save();
}

// Looks at stored values only: neither overlays nor the entries of setJsonValue count.
bool Preferences::hasKey(std::string_view key) const {
    return strings_.count(key) || ints_.count(key) || numbers_.count(key) || bools_.count(key);
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string(fallback) : it->second;
}

// No conversion between kinds: a key stored as a number or as text gives the fallback here.
int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

double Preferences::getNumber(std::string_view key, double fallback) const {
    auto it = numbers_.find(key);
    return it == numbers_.end() ? fallback : it->second;
}

bool Preferences::getBool(std::string_view key, bool fallback) const {
    // An overlay hides the stored value from reads. It is never saved, and clearOverlay brings the
    // stored value back.
    if (auto o = boolOverlay_.find(key); o != boolOverlay_.end()) return o->second;
    auto it = bools_.find(key);
    return it == bools_.end() ? fallback : it->second;
}

void Preferences::overlayBool(std::string_view key, bool value) { boolOverlay_.insert_or_assign(std::string(key), value); }

void Preferences::clearOverlay(std::string_view key) {
    if (auto o = boolOverlay_.find(key); o != boolOverlay_.end()) boolOverlay_.erase(o);
}

// A key holds one kind of value: setting it as another kind replaces it.
void Preferences::erase(std::string_view key) {
    const std::string k(key);
    strings_.erase(k);
    ints_.erase(k);
    numbers_.erase(k);
    bools_.erase(k);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    erase(key);
    strings_[std::string(key)] = std::string(value);
    save();
}

void Preferences::setInt(std::string_view key, int value) {
    erase(key);
    ints_[std::string(key)] = value;
    save();
}

void Preferences::setNumber(std::string_view key, double value) {
    // Refused before erase, so the key keeps its earlier value.
    if (!std::isfinite(value)) {  // JSON has no such number: the file would not read back
        logError("preferences: '" + std::string(key) + "' refused a value that is not a finite number");
        return;
    }
    erase(key);
    numbers_[std::string(key)] = value;
    save();
}

void Preferences::setBool(std::string_view key, bool value) {
    erase(key);
    bools_[std::string(key)] = value;
    save();
}

void Preferences::deleteKey(std::string_view key) {
    erase(key);
    save();
}

// Writes the complete set of maps each time. Calls in quick succession replace one another in the
// storage queue, so the last state is the one that lands.
void Preferences::save() {
    // The file as it was holds what could not be read: it is kept before it is replaced.
    if (keepAside_ && storage_.exists(kPrefsFile)) {
        const std::optional<std::string> aside = storage_.moveAside(kPrefsFile, std::string(kPrefsFile) + ".unreadable");
        if (!aside) {
            if (!asideFailureSaid_) logError(std::string("preferences: '") + kPrefsFile + "' could not be kept aside; not overwriting it");
            asideFailureSaid_ = true;
            // The change stays in memory and keepAside_ stays set, so the next save tries again;
            // the message is logged only once.
            return;
        }
        logWarning(std::string("preferences: '") + kPrefsFile + "' as it was is kept as '" + *aside + "'");
    }
    keepAside_ = false;
    // "strings" and "ints" are written even when empty, "numbers" and "bools" only when they hold
    // something.
    Json j = {{"strings", Json::object()}, {"ints", Json::object()}};
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    if (!numbers_.empty()) j["numbers"] = Json::object();
    for (auto& [k, v] : numbers_) j["numbers"][k] = v;
    if (!bools_.empty()) j["bools"] = Json::object();
    for (auto& [k, v] : bools_) j["bools"][k] = v;
    for (auto& [k, v] : values_)
        if (auto parsed = parseJsonBounded(v, nullptr)) j[k] = std::move(*parsed);
    storage_.writeTextLater(kPrefsFile, j.dump(1));
}

}  // namespace eng
