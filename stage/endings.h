#pragma once
// Endings: the sweep that clears the course at a stage's end, the scripted
// ending inside a stage, and the sequencer of an ending scene.
#include <string>

#include "engine/engine.h"

// ---- the end-of-stage sweep: removes enemies and shots, sends coins to the plane
class FINAL_END : public eng::Component {
public:
    eng::Ref<eng::Transform> C_TARGET;  // "PLAYER_PLANE", found on start

    static void describe(eng::TypeBuilder<FINAL_END>& t);

    void onActivate() override;
    void onStart() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- scripted ending inside a stage: the plane is pulled to two markers, a tree grows, the rig crawls
class ENDING_INGAME : public eng::Component {
public:
    bool SQ = false;                      // this trigger starts the first leg
    bool SQ_1 = false;                    // this trigger starts the second leg (the plane's colliders)
    bool BOX_TOUCH = false;               // first leg: pulled to TREE_TR
    bool TREE_TOUCH = false;              // second leg: pulled to TREE_TR_1
    eng::Ref<eng::SceneObject> TREE;      // the tree that grows
    bool TREE_BIG_START = false;          // the tree is growing
    eng::Ref<eng::Transform> TREE_TR;     // first marker
    eng::Ref<eng::Transform> TREE_TR_1;   // second marker
    eng::Ref<eng::Transform> PP999;       // "PLAYER_PLANE", set on trigger
    float Speed = 11;                     // pull speed, units per second

    static void describe(eng::TypeBuilder<ENDING_INGAME>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
    void onFrame() override;

    eng::Sequence Paten1();  // the tree grows, then the rig slows to a crawl

private:
    void takePlane();
};

// ---- an ending scene: after a pause, fade to black and load the next scene
class ENDING : public eng::Component {
public:
    std::string Stage_Scene;                  // the scene to load
    bool SCENE = false;                       // run the fade-and-load sequence
    float TIME = 1;                           // seconds between the fade and the load
    eng::Ref<eng::SceneObject> BLACK_SCREEN;  // the full-screen fade
    bool SQ = false;                          // run the short waiting sequence

    static void describe(eng::TypeBuilder<ENDING>& t);

    void onStart() override;

    eng::Sequence Paten1();  // wait, fade, load Stage_Scene
    eng::Sequence Paten2();  // wait 1 s
};

namespace stage {
inline constexpr float kSweepDepth = -20;          // the sweep lies this far below the course
inline constexpr float kSweepScale = 0.873f;
inline constexpr float kSweepCoinSpeed = 22;       // coins fly to the plane this fast
inline constexpr float kTreeFullScale = 2.5f;      // the tree grows while its x scale is at most this
inline constexpr float kEndingCrawlSpeed = 1.5f;   // the rig's speed once the tree has grown
}  // namespace stage
