#pragma once
// Props the stage scenes place: an object kept by chance, an object hidden in
// some stages, a panel shown near the player, and the volume that lowers
// enemy colliders passing through it.
#include <cstdint>

#include "engine/engine.h"

// ---- keeps its object with a chance of one in five
class RANDOM : public eng::Component {
public:
    static void describe(eng::TypeBuilder<RANDOM>&) {}

    void onStart() override;
};

// ---- hides its object in the stages that have no ground to cast on
class SHADOW : public eng::Component {
public:
    static void describe(eng::TypeBuilder<SHADOW>&) {}

    void onStart() override;
};

// ---- shows a panel while the player is inside its trigger
class CITY_NPC : public eng::Component {
public:
    eng::Ref<eng::SceneObject> pannel;

    static void describe(eng::TypeBuilder<CITY_NPC>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;
};

// ---- component without fields or behaviour
class CITY_NPC_BOX : public eng::Component {
public:
    static void describe(eng::TypeBuilder<CITY_NPC_BOX>&) {}
};

// ---- lowers enemy colliders inside it; removes enemy missiles entering it
class STAGE_9 : public eng::Component {
public:
    std::int32_t Distance = 11;  // height offset

    static void describe(eng::TypeBuilder<STAGE_9>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;

private:
    static void raise(eng::SceneObject& o, float dy);
};
