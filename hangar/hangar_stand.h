#pragma once
// The hangar's stand: the plane that would fly turns on it from the first
// visit (a new record has no choice yet, and plane 1 is what flies then), and
// the chosen planes' figures are drawn as bars beside their numbers.
#include <vector>

#include "engine/engine.h"
#include "hangar/pp_lv_up.h"

class HANGAR_STAND : public eng::Component {
public:
    eng::Ref<PP_LV_UP> HANGAR;
    float TURN_SPEED = 24;          // degrees per second the models turn on the stand
    std::vector<eng::Ref<eng::SceneObject>> MODELS;  // the display models' bodies, turned while shown
    // Each bar grows from its track's left end; the NEXT bar shows what the next level adds.
    eng::Ref<eng::Transform> AT_BAR, AT_NEXT_BAR, HP_BAR, HP_NEXT_BAR, MINI_AT_BAR, MINI_AT_NEXT_BAR;
    float BAR_LENGTH = 3;           // world length of a full bar
    int FULL_LEVEL = 20;            // a bar is full at this level's figure, and stays full beyond it

    static void describe(eng::TypeBuilder<HANGAR_STAND>& t);
    void onFrame() override;

private:
    bool shown_ = false;
    float angle_ = 0;
    int mainLevel_ = -1, wingLevel_ = -1;
    void showBars(int level, float (*figure)(int), eng::Ref<eng::Transform>& bar, eng::Ref<eng::Transform>& next);
};
