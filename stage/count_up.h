#pragma once
// A figure on a panel that counts up: whatever whole number is written into
// the object's label is shown rising from zero to it over `duration` real
// seconds (the clear panel runs with the game clock stopped), ending on
// exactly that number. Text that is not a whole number is left as written.
#include <string>

#include "engine/engine.h"

class COUNT_UP : public eng::Component {
public:
    float duration = 0.8f;  // real seconds from zero to the figure

    static void describe(eng::TypeBuilder<COUNT_UP>& t);

    void onCreate() override;
    void onFrame() override;

    bool counting() const { return counting_; }

    // Writes `value` with thousands separators into `out` (at least 32 bytes); returns the length.
    static int format(long long value, char* out);

private:
    eng::Ref<eng::TextLabel> label_;
    std::string written_;  // the last text this component wrote, to tell a new figure from its own
    long long target_ = 0;
    float elapsed_ = 0;
    bool counting_ = false;
};
