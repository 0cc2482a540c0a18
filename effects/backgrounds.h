#pragma once
// Background pieces that travel with the stage: endless tiles, pieces that
// switch off behind the play area, and a mover that swings between two goals.
#include "engine/engine.h"

// Endless background tile: drifts backward and jumps forward when "EP_END" reaches it.
class BG_RETURN : public eng::Component {
public:
    float MOVE_DISTANCE = 0;  // forward jump at each "EP_END" contact
    float MOVE_SPEED = 0;     // backward drift, units per scaled second
    bool MOVE_ON = false;     // drift on

    static void describe(eng::TypeBuilder<BG_RETURN>& t);

    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// Switches its object off when "EP_END" reaches it.
class BG_HIDE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> ALL;  // kept for the scenes; not read

    static void describe(eng::TypeBuilder<BG_HIDE>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// Headings a mover may have; BG_MOVE itself steers by its boolean UP only.
enum class BG_MOVE_1 : int { UP = 0, DOWN = 1, STOP = 2 };

// Moves WP1 toward TP2 or TP1 on a looping four-phase timer.
class BG_MOVE : public eng::Component {
public:
    float SPEED = 0;                   // units per scaled second
    float WAIT1 = 3;                   // heading for TP1, first phase
    float STOP_WAIT1 = 3;              // heading for TP2, second phase
    float WAIT2 = 3;                   // heading for TP1, third phase
    float STOP_WAIT2 = 3;              // heading for TP2, fourth phase
    eng::Ref<eng::SceneObject> WP1;    // the moved object
    eng::Ref<eng::Transform> TP1;      // goal while UP is false
    eng::Ref<eng::Transform> TP2;      // goal while UP is true
    bool UP = false;                   // heading for TP2

    static void describe(eng::TypeBuilder<BG_MOVE>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence Paten1();  // the four phases, looping
};
