/*
 * Builds the primitive shapes as vertex and index lists in memory, without touching the GPU.
 * buildMesh picks a builder, and the builders share three generators: quadFace for flat faces,
 * lathe for round sides and disc for flat caps. Those append to one MeshData through vert and tri,
 * so a shape can be assembled from several parts. Winding is settled in tri from the vertex
 * normals, which lets the generators list corners in either order.
 */
#include "platform/meshes.h"

#include <cmath>

namespace platform {

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kPi = 3.14159265358979f;

// Adds a triangle, turned so its edge cross product agrees with the normals.
void tri(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The three vertices must already be in the mesh, since their positions and normals decide the
    // winding. If the cross product points against the summed normals, swapping b and c reverses
    // it.
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Returns the new vertex's index for use in tri. The normal may have any length except zero, which
// cannot be normalised.
std::uint32_t vert(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// u and v are half edges, so the face spans centre - u - v to centre + u + v. It gets four
// vertices of its own, so neighbouring faces keep separate normals and hard edges; a box therefore
// has 24 vertices and 36 indices.
void quadFace(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
    const auto a = vert(m, centre - u - v, n, {0, 0});
    const auto b = vert(m, centre + u - v, n, {1, 0});
    const auto c = vert(m, centre + u + v, n, {1, 1});
    const auto d = vert(m, centre - u + v, n, {0, 1});
    tri(m, a, b, c);
    tri(m, a, c, d);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    quadFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    quadFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    quadFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    quadFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    quadFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    quadFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    return m;
}

// A surface of revolution around y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (radial, y)
    float v;
};

void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices are offset by what the mesh already holds, so a lathe can follow other parts.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            // s runs up to segments inclusive: the last vertex repeats the first position but has
            // u = 1, so the texture does not run backwards across the seam.
            const float a = 2 * kPi * s / segments;
            const float c = std::cos(a), sn = std::sin(a);
            vert(m, {p.radius * c, p.y, p.radius * sn}, {p.normal.x * c, p.normal.y, p.normal.x * sn},
                 {static_cast<float>(s) / segments, p.v});
        }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b are neighbours on ring r, c and d the ones above them on ring r + 1. With 24
            // segments a row is 25 vertices, so r = 1, s = 2 gives 27, 28, 52, 53.
            const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Degenerate rings (the poles) still give usable normals from the profile.
            if (profile[r].radius > 0) tri(m, a, b, d);
            // A triangle with an edge on a zero-radius ring has no area and is left out. At the
            // cone's tip a, b, d stays and a, d, c goes.
            if (profile[r + 1].radius > 0) tri(m, a, d, c);
        }
}

// A fan around a centre vertex. The rim is not shared with the lathe's ring because a cap needs
// the normal (0, ny, 0), not the side's.
void disc(MeshData& m, float y, float radius, float ny, int segments) {
    const auto centre = vert(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        vert(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) tri(m, centre, first + s, first + s + 1);
}

MeshData sphere() {
    MeshData m;
    std::vector<ProfilePoint> p;
    const int rings = 16;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * i / rings;
        p.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i) / rings});
    }
    lathe(m, p, 24);
    return m;
}

MeshData cylinder() {
    MeshData m;
    lathe(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, 24);
    disc(m, 1, 0.5f, 1, 24);
    disc(m, -1, 0.5f, -1, 24);
    return m;
}

MeshData cone() {
    MeshData m;
    // Slant normal of a cone of radius 0.5 and height 1.
    const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    lathe(m, {{0.5f, -0.5f, n, 0}, {0.0f, 0.5f, n, 1}}, 24);
    disc(m, -0.5f, 0.5f, -1, 24);
    return m;
}

MeshData capsule() {
    MeshData m;
    std::vector<ProfilePoint> p;
    const int half = 8;
    for (int i = 0; i <= half; ++i) {  // lower cap, centre y = -0.5
        const float phi = -kPi / 2 + (kPi / 2) * i / half;
        p.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i) / (2 * half + 1)});
    }
    // Both caps include their equator ring, so lathe joins the ring at y = -0.5 to the one at y =
    // 0.5 and that strip is the straight wall. The 18 rings give v from 0/17 to 17/17.
    for (int i = 0; i <= half; ++i) {  // upper cap, centre y = 0.5
        const float phi = (kPi / 2) * i / half;
        p.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i + half + 1) / (2 * half + 1)});
    }
    lathe(m, p, 24);
    return m;
}

MeshData quad() {
    MeshData m;
    quadFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData buildMesh(eng::MeshShape shape) {
    switch (shape) {
        case eng::MeshShape::Box: return box();
        case eng::MeshShape::Sphere: return sphere();
        case eng::MeshShape::Cylinder: return cylinder();
        case eng::MeshShape::Cone: return cone();
        case eng::MeshShape::Capsule: return capsule();
        case eng::MeshShape::Quad: return quad();
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer.
    return box();
}

}  // namespace platform
