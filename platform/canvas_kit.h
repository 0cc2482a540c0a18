#pragma once
// Batches the interface kit's shapes (panels, buttons, icons) for one
// signed-distance shader: canvas images with a shape, and the world's
// UiShape components in front of the camera.
#include <epoxy/gl.h>

#include <vector>

#include "engine/math.h"
#include "engine/ui_kit.h"

namespace eng {
class World;
class UiShape;
}  // namespace eng

namespace platform {

class KitBatch {
public:
    // `program` is the linked kit shader; the batch owns only its buffers.
    void init(GLuint program);
    void release();

    // A shape centred at `centre` with half extents along `right` and `up`
    // (their lengths), in the units of the matrix given to flush.
    void add(const eng::Vec3& centre, const eng::Vec3& right, const eng::Vec3& up, const eng::UiLook& look,
             const eng::Color& fill);
    // Draws what was added and empties the batch; true when it drew.
    bool flush(const eng::Mat4& matrix);
    bool empty() const { return verts_.empty(); }

    // The world's live UiShapes, far ones first, through `viewProj`; returns the draw calls made.
    int drawWorld(eng::World& world, const eng::Vec3& camPos, const eng::Vec3& camForward, const eng::Mat4& viewProj);

private:
    struct Vertex {
        eng::Vec3 position;
        eng::Vec2 local, half;
        eng::Vec4 fill, line, params;
    };
    struct Placed {
        float distance;
        int order;
        eng::UiShape* shape;
    };
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint matrix_ = -1;
    std::vector<Vertex> verts_;
    std::vector<Placed> placed_;
};

}  // namespace platform
