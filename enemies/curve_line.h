#pragma once
// The curved line under the player: three control points kept around the
// plane, and the quadratic Bezier line drawn through them.
#include "engine/engine.h"
#include "stage/main_ctrl.h"

// ---- keeps the line's three control points around the player
class LINE_POINT : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;                  // the rig, found on start
    eng::Ref<eng::Transform> Line_point_1;
    eng::Ref<eng::Transform> Line_point_2;
    eng::Ref<eng::Transform> Line_point_3;
    float Line_point_2_SPEED = 0;            // not read
    float Line_point_3_SPEED = 0;            // sideways speed of the far point
    float SPEED = 0;                         // sideways gap between the first and the far point
    eng::Ref<eng::Transform> target01;       // "PLAYER_PLANE", found on start

    static constexpr float kFarHeight = 3;
    static constexpr float kAhead = 5;       // the middle point's lead on the player

    static void describe(eng::TypeBuilder<LINE_POINT>& t);

    void onStart() override;
    void onFrame() override;
};

// ---- draws a quadratic Bezier line through three points
class LINE_RENDER : public eng::Component {
public:
    eng::Ref<eng::Transform> target01;       // "PLAYER_PLANE", found on start
    eng::Ref<eng::Transform> Point1;
    eng::Ref<eng::Transform> Point2;
    eng::Ref<eng::Transform> Point3;
    eng::Ref<eng::LineRenderer> linerenderer;
    float vertexCount = 12;                  // segments
    float Point2Ypositio = 2;                // not read

    static constexpr float kGround = 0.1f;
    static constexpr float kReach = 1111;    // Point1's reach per second: it lands at once
    static constexpr int kMaxPoints = 4096;  // a hostile segment count never runs away

    static void describe(eng::TypeBuilder<LINE_RENDER>& t);

    void onStart() override;
    void onFrame() override;
};
