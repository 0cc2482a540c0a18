/*
 * Runs a component's named sequences and delayed calls, and recycles memory for coroutine frames.
 * A component's runs form a list from firstRun_ through nextOfOwner, which stopping, querying and
 * destruction walk. Starting a sequence links and schedules its run, then resumes it at once; each
 * Wait notes on the run when it is due. Delayed calls are kept as timers in the world, under names
 * registered with the type.
 */
#include "engine/component.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

// The copy has no object_ and no runs of its own, and its created_ and started_ flags are clear.
Component::Component(const Component& other)
    : Lifetime(other), type_(other.type_), enabled_(other.enabled_), isCollider_(other.isCollider_) {}

Component::~Component() {
    endLife();
    // Runs name this component as their owner and a Wait reaches the world through it, so they
    // must be stopped before it goes.
    stopAllSequences();
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::typeName() const { return type_->name; }

bool Component::live() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroyQueued_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On a template, or before there is an object, only the flag changes.
    if (object_ && !object_->isTemplate()) world().refreshLive(*object_);
}

// ---- sequences

void Component::startSequence(std::string_view name) {
    const auto* fn = type_ ? type_->sequence(name) : nullptr;
    if (!fn) {
        logError("startSequence: " + (type_ ? type_->name : std::string("?")) + " has no sequence '" + std::string(name) + "'");
        return;
    }
    // Only the object's state counts here: a disabled component on an active object can still
    // start a sequence.
    if (!object_ || !object_->activeInHierarchy()) {  // an inactive object runs no sequences
        logDebug("startSequence: '" + std::string(name) + "' not started, '" + (object_ ? object_->name() : "") + "' is inactive");
        return;
    }
    stopSequence(name);
    std::shared_ptr<SequenceRun> run = world().newRun();
    run->owner = this;
    run->name.assign(name);
    run->root = (*fn)(*this);
    // The promise, leaf and list links must be set before resumeRun(), because the first step may
    // already reach a Wait, which reads promise().run, or stop this sequence by name.
    run->root.handle().promise().run = run.get();
    run->leaf = run->root.handle();
    run->nextOfOwner = firstRun_;
    firstRun_ = run.get();
    world().scheduleRun(run);
    world().resumeRun(*run);
}

// The world's scheduler owns the runs; a component links the ones it is running,
// so starting a sequence costs it no list of its own.
void Component::stopSequence(std::string_view name) {
    // link is the address of the pointer leading to the run, so the head and later runs unlink the
    // same way.
    for (SequenceRun** link = &firstRun_; *link; link = &(*link)->nextOfOwner) {
        SequenceRun* run = *link;
        if (run->name != name) continue;
        *link = run->nextOfOwner;
        run->nextOfOwner = nullptr;
        // A sequence can stop itself while executing. Freeing its frame then would destroy the
        // code's own locals under it, so it is only marked.
        run->stopped = true;
        if (!run->executing) run->root.reset();  // suspended: safe to free now
        return;
    }
}

void Component::stopAllSequences() {
    // The list is detached first and next is read before the reset, since freeing a frame runs its
    // locals' destructors, which could call back into this component.
    SequenceRun* run = std::exchange(firstRun_, nullptr);
    while (run) {
        SequenceRun* next = std::exchange(run->nextOfOwner, nullptr);
        run->stopped = true;
        if (!run->executing) run->root.reset();
        run = next;
    }
}

bool Component::sequenceRunning(std::string_view name) const {
    for (const SequenceRun* run = firstRun_; run; run = run->nextOfOwner)
        if (run->name == name && !run->finished()) return true;
    return false;
}

// Unlinks without stopping, and does nothing for a run that a stop has already unlinked.
void Component::forgetRun(SequenceRun& run) {
    for (SequenceRun** link = &firstRun_; *link; link = &(*link)->nextOfOwner)
        if (*link == &run) {
            *link = run.nextOfOwner;
            run.nextOfOwner = nullptr;
            return;
        }
}

// ---- delayed calls

void Component::invoke(std::string_view name, float delaySeconds) {
    if (!type_ || !type_->call(name)) {
        logError("invoke: " + (type_ ? type_->name : std::string("?")) + " has no call '" + std::string(name) + "'");
        return;
    }
    world().addTimer(*this, name, delaySeconds);
}

void Component::cancelInvoke(std::string_view name) { world().cancelTimers(*this, name); }
void Component::cancelInvoke() { world().cancelTimers(*this, {}); }
bool Component::invokePending(std::string_view name) const { return world().hasTimer(*this, name); }

// ---- coroutine frames

namespace detail {
namespace {
constexpr std::size_t kGrain = 64;     // bytes per size class
constexpr std::size_t kClasses = 64;   // frames up to 4 KiB are kept for reuse

// Free blocks are linked through their own first bytes, so keeping one allocates nothing.
struct FramePool {
    void* heads[kClasses] = {};
    bool gone = false;
    ~FramePool() {
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        gone = true;
    }
};
FramePool& framePool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* allocateFrame(std::size_t bytes) {
    // Rounds up to whole 64-byte classes: 100 bytes give (100 + 63) / 64 = class 2, a 128-byte
    // block. Pooled blocks get the full class size so that any later frame of the class fits, and
    // freeFrame() needs the same byte count to find the same list.
    const std::size_t cls = std::max<std::size_t>(1, (bytes + kGrain - 1) / kGrain);
    FramePool& pool = framePool();
    if (cls >= kClasses || pool.gone) return ::operator new(bytes);
    void*& head = pool.heads[cls];
    if (!head) return ::operator new(cls * kGrain);
    void* p = head;
    head = *static_cast<void**>(p);
    return p;
}

void freeFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t cls = std::max<std::size_t>(1, (bytes + kGrain - 1) / kGrain);
    FramePool& pool = framePool();
    if (cls >= kClasses || pool.gone) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = pool.heads[cls];
    pool.heads[cls] = frame;
}
}  // namespace detail

// ---- waits

void Wait::await_suspend(Sequence::Handle h) const {
    SequenceRun* run = h.promise().run;
    run->leaf = h;
    const Time& t = run->owner->world().time();
    // A wait of 0.5 begun at time 10 in frame 600 records 10.5 and 601; a wait of zero still names
    // the next frame, not this one.
    run->wakeAt = t.time + static_cast<double>(seconds);
    run->wakeFrame = t.frame + 1;
}

}  // namespace eng
