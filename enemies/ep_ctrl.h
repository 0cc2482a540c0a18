#pragma once
// Spawners: an enemy group waits inactive (or hides itself) until the rig's
// "EP_START" volume reaches its spawner.
#include "engine/engine.h"

// ---- activates its group a delay after the "EP_START" contact; can mirror the group's path
class EP_CTRL : public eng::Component {
public:
    eng::Ref<eng::SceneObject> EP;  // the group it activates
    float Shotrate = 0;             // seconds from the contact to the activation
    float Creat = 0;                // held, not read
    int EP_Count = 0;               // held, not read
    int EP_Count_Max = 0;           // held, not read
    bool on = false;                // set at the contact
    bool READY_ON = false;          // held, not read
    bool LEFT_ON = false;           // mirror the group's path at the contact

    static void describe(eng::TypeBuilder<EP_CTRL>& t);

    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // the delayed activation
};

// ---- deactivates its own object on start
class EP_HIDE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<EP_HIDE>&) {}

    void onStart() override;
};

// ---- activates a group at the "EP_START" contact, without delay
class EP_HIDE_TRUE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> ALL;  // the group to activate

    static void describe(eng::TypeBuilder<EP_HIDE_TRUE>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};
