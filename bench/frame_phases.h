#pragma once
// The engine's frame time by phase, summed over a run, and the dearest frame.
#include <cstdio>

#include "engine/engine.h"

namespace bench {

struct FramePhases {
    eng::FrameStats sum;
    double worst = 0;  // seconds, all phases of one frame

    void add(const eng::FrameStats& s) {
        sum.stepSeconds += s.stepSeconds;
        sum.triggerSeconds += s.triggerSeconds;
        sum.frameSeconds += s.frameSeconds;
        sum.sequenceSeconds += s.sequenceSeconds;
        sum.otherSeconds += s.otherSeconds;
        const double all = s.stepSeconds + s.triggerSeconds + s.frameSeconds + s.sequenceSeconds + s.otherSeconds;
        if (all > worst) worst = all;
    }
    // "step trigger frame sequence other (max frame)", microseconds per frame over `frames` frames.
    void print(double frames) const {
        std::printf("%6.1f %6.1f %6.1f %6.1f %6.1f (%.1f)", sum.stepSeconds / frames * 1e6,
                    sum.triggerSeconds / frames * 1e6, sum.frameSeconds / frames * 1e6,
                    sum.sequenceSeconds / frames * 1e6, sum.otherSeconds / frames * 1e6, worst * 1e6);
    }
};

}  // namespace bench
