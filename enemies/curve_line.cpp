/*
 * Places control points around the player's plane and samples a quadratic Bezier curve into a line
 * renderer. LINE_POINT moves the middle and far points, while LINE_RENDER pulls its own first
 * point to the plane and rebuilds the vertex list on each frame. Neither class refers to the
 * other, so a link between them exists only through transforms assigned to both.
 */
#include "enemies/curve_line.h"

#include <algorithm>
#include <cmath>

#include "enemies/trackers.h"

// ================================================================ LINE_POINT

void LINE_POINT::describe(eng::TypeBuilder<LINE_POINT>& t) {
    t.field("MC", &LINE_POINT::MC)
        .field("Line_point_1", &LINE_POINT::Line_point_1)
        .field("Line_point_2", &LINE_POINT::Line_point_2)
        .field("Line_point_3", &LINE_POINT::Line_point_3)
        .field("Line_point_2_SPEED", &LINE_POINT::Line_point_2_SPEED)
        .field("Line_point_3_SPEED", &LINE_POINT::Line_point_3_SPEED)
        .field("SPEED", &LINE_POINT::SPEED)
        .field("target01", &LINE_POINT::target01);
}

void LINE_POINT::onStart() {
    if (eng::SceneObject* rig = world().find("MAIN_CTRL")) MC = rig->getComponent<MAIN_CTRL>();
    target01 = tracking::transformOf(world(), "PLAYER_PLANE");
    // At the origin and unparented, the children's local coordinates are world coordinates.
    object().setParent(nullptr, true);
    transform().setPosition({0, 0, 0});
}

void LINE_POINT::onFrame() {
    if (!Line_point_1 || !Line_point_3) return;
    const float dt = world().time().deltaTime;
    SPEED = Line_point_1->position().x - Line_point_3->position().x;
    // The speed follows the gap: a gap of -3 gives 12 units per second, and it eases off as the
    // gap closes. At a gap of exactly 0 the last speed is kept, so the point can still finish its
    // climb to kFarHeight.
    if (SPEED != 0) Line_point_3_SPEED = 4 * std::abs(SPEED);
    if (MC) Line_point_3->translate({0, 0, MC->Speed * dt}, eng::Space::Self);
    if (!target01) return;
    const eng::Vec3 player = target01->position();
    if (Line_point_2) Line_point_2->setPosition({player.x, player.y, player.z + kAhead});
    // Read after the forward translation and reused as the target's z, so the sideways step below
    // cannot undo the forward motion.
    const eng::Vec3 local = Line_point_3->localPosition();
    Line_point_3->setLocalPosition(
        eng::moveTowards(local, {player.x, kFarHeight, local.z}, Line_point_3_SPEED * dt));
}

// ================================================================ LINE_RENDER

void LINE_RENDER::describe(eng::TypeBuilder<LINE_RENDER>& t) {
    t.field("target01", &LINE_RENDER::target01)
        .field("Point1", &LINE_RENDER::Point1)
        .field("Point2", &LINE_RENDER::Point2)
        .field("Point3", &LINE_RENDER::Point3)
        .field("linerenderer", &LINE_RENDER::linerenderer)
        .field("vertexCount", &LINE_RENDER::vertexCount)
        .field("Point2Ypositio", &LINE_RENDER::Point2Ypositio);
}

void LINE_RENDER::onStart() { target01 = tracking::transformOf(world(), "PLAYER_PLANE"); }

void LINE_RENDER::onFrame() {
    // Point1 follows the player even when another point or the renderer is missing and no line can
    // be built.
    if (Point1 && target01) {
        const eng::Vec3 player = target01->position();
        Point1->setLocalPosition(
            eng::moveTowards(Point1->localPosition(), {player.x, kGround, player.z}, kReach * world().time().deltaTime));
    }
    if (!Point1 || !Point2 || !Point3 || !linerenderer) return;
    const eng::Vec3 p1 = Point1->position(), p2 = Point2->position(), p3 = Point3->position();
    std::vector<eng::Vec3>& out = linerenderer->positions;
    // Clearing before the count check means that an unusable count gives an empty line, not last
    // frame's points.
    out.clear();  // keeps its capacity: no allocation from frame to frame
    // A zero, negative or NaN count would never step t past 1.
    if (!(vertexCount > 0)) return;
    // A count of 4 gives steps of 0.25 and five points, at t = 0, 0.25, 0.5, 0.75 and 1.
    const float step = 1.0f / vertexCount;
    // The sum is accumulated in single precision, as it always was: with 10
    // segments it passes 1 just above it and the end point is not drawn.
    for (float t = 0; t <= 1 && static_cast<int>(out.size()) < kMaxPoints; t += step) {
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Two blends along the legs, then one between their results. At u = 0.5 the point is a
        // quarter p1, half p2 and a quarter p3, so the middle point bends the line without lying
        // on it.
        const eng::Vec3 a = p1 + (p2 - p1) * u, b = p2 + (p3 - p2) * u;
        out.push_back(a + (b - a) * u);
    }
}
