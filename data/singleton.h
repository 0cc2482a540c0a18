#pragma once
// The process-wide singleton rule: the first instance created becomes `instance` and stays it;
// a later one never replaces it. The reference empties itself when that instance is freed.
#include "engine/ref.h"

namespace data {

template <class T>
struct Singleton {
    static inline eng::Ref<T> instance;

    // True when `self` is (now) the instance.
    static bool claimInstance(T& self) {
        if (!instance) instance.reset(&self);
        return instance.get() == &self;
    }
};

}  // namespace data
