#include "services/games_platform.h"

namespace services {

void Deliveries::post(std::uint64_t callFrame, int delay, std::function<void()> fn, bool twice) {
    const std::uint64_t due = callFrame + 1 + static_cast<std::uint64_t>(delay < 0 ? 0 : delay);
    if (twice) queue_.push_back({due, fn});
    queue_.push_back({due, std::move(fn)});
}

void Deliveries::pump(std::uint64_t frame) {
    // A completion may call the platform again; what it posts waits for a later pump.
    std::vector<Entry> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= frame) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& e : due) e.fn();
}

bool validId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    // Never a hidden name: the local platform keeps its lock and temporaries there.
    return id.front() != '.' && id.front() != '-';
}

}  // namespace services
