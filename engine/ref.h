#pragma once
// Safe references to scene objects, transforms and components.
//
// Everything a reference can point at carries a life token. A Ref keeps a weak
// hold on that token, so once the target is freed (destruction happens at the
// end of a frame) the reference reads as empty instead of dangling.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/free_list.h"

namespace eng {

// Thrown when code dereferences an empty or dead reference. The engine catches
// it around every component call and logs it, so one faulty step never takes
// the game down.
class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
inline std::shared_ptr<char> newLife() { return std::allocate_shared<char>(FreeListAllocator<char>{}, 0); }
}  // namespace detail

// Base of everything a Ref may point at.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : token_(detail::newLife()) {}  // a copy is a new life
    Lifetime& operator=(const Lifetime&) { return *this; }
    const std::shared_ptr<char>& lifeToken() const { return token_; }

protected:
    void endLife() { token_.reset(); }
    void renewLife() { token_ = detail::newLife(); }  // every reference to the old life reads as empty

private:
    std::shared_ptr<char> token_ = detail::newLife();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.lifeWeak()), ptr_(other.get()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<char>(tokenOf(*target)) : std::weak_ptr<char>();
    }

    // Null when never set or when the target has been freed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    const std::weak_ptr<char>& lifeWeak() const { return life_; }

private:
    static const std::shared_ptr<char>& tokenOf(const T& t) { return t.lifeToken(); }
    T& checked() const {
        T* p = get();
        if (!p) throw DeadReference("use of an empty or destroyed reference");
        return *p;
    }

    std::weak_ptr<char> life_;
    T* ptr_ = nullptr;
};

}  // namespace eng
