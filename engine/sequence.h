#pragma once
// Timed sequences: a component's named list of steps and waits, written as a
// C++20 coroutine.
//
//     eng::Sequence MAIN_CTRL::DAMAGE_PATTEN() {
//         DAMAGE_IMG->setActive(true);
//         co_await eng::wait(0.07f);
//         DAMAGE_IMG->setActive(false);
//     }
//
// A sequence may also co_await another Sequence to run it as a sub-routine
// (shared boss routines work this way); the sub-routine belongs to the same
// run and stops with it.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/free_list.h"

namespace eng {

class Component;
struct SequenceRun;

// Coroutine frames come from the free lists (free_list.h), so a sequence started
// every frame costs no heap allocation once the game has warmed up.

class Sequence {
public:
    struct promise_type {
        SequenceRun* run = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        static void* operator new(std::size_t bytes) { return detail::allocateFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { detail::freeFrame(frame, bytes); }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle handle() const { return handle_; }
    bool done() const { return !handle_ || handle_.done(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Awaiting a sequence runs it inside the current run.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().run = parent.promise().run;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

// One run of a named sequence, owned by the world's scheduler. The frame is
// only ever destroyed while suspended: a stop during a step marks the run and
// the scheduler frees it once the step is back at a wait.
struct SequenceRun {
    Component* owner = nullptr;
    std::string name;
    Sequence root;
    std::coroutine_handle<> leaf;  // the frame suspended at the current wait
    double wakeAt = 0;             // scaled game clock
    unsigned long long wakeFrame = 0;
    bool stopped = false;
    bool executing = false;
    SequenceRun* nextOfOwner = nullptr;  // the owner's next running sequence

    bool finished() const { return stopped || root.done(); }
};

// co_await wait(seconds): resume once that much scaled game time has passed,
// and never in the frame the wait began (so wait(0) means "next frame").
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
inline Wait wait(float seconds) { return Wait{seconds}; }

}  // namespace eng
