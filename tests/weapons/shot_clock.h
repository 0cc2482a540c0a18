#pragma once
// Watches a one-slot pool launcher frame by frame and notes when it fires:
// its copy switching on, or jumping back to the muzzle (removed in a step and
// fired again within the same frame).
#include <algorithm>
#include <vector>

#include "weapons/pp_missle_pool.h"

struct ShotClock {
    std::vector<double> shots;  // game times of the shots
    float furthest = 0;         // furthest z the copy reached

    void observe(const PP_MISSLE_POOL& pool, double time) {
        const eng::SceneObject& copy = *pool.pool()[0];
        const float z = copy.transform().position().z;
        if (copy.activeSelf() && (!wasActive_ || z < lastZ_)) shots.push_back(time);
        wasActive_ = copy.activeSelf();
        lastZ_ = z;
        furthest = std::max(furthest, z);
    }

private:
    bool wasActive_ = false;
    float lastZ_ = 0;
};
