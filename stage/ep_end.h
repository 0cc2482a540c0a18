#pragma once
// The missed-enemy counters behind the player: enemy planes reaching a counter
// raise it; EP_END_PLUS and EP_END_minus on an object change the counter it reaches.
#include "engine/engine.h"

// ---- on the objects tagged "EP_END"
class EP_END : public eng::Component {
public:
    int MISS_EP_counter = 0;  // enemy planes let through

    static void describe(eng::TypeBuilder<EP_END>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- raises the counter it reaches by one
class EP_END_PLUS : public eng::Component {
public:
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- lowers the counter it reaches by one (an enemy plane carrying it is not counted as missed)
class EP_END_minus : public eng::Component {
public:
    void onTriggerEnter(eng::SceneObject& other) override;
};
