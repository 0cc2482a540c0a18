#pragma once
// Draws a World through its main camera with OpenGL 3.3 core or ES 3.0:
// instanced primitive meshes (batched by mesh, texture and lighting), then
// transparent meshes, lines, particles and 3D text sorted back to front,
// the optional colour grade, and the screen-space canvas on top.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/image_io.h"
#include "platform/text.h"

namespace eng {
class World;
}

namespace platform {

struct DrawStats {
    int drawCalls = 0;
    int renderers = 0;  // mesh renderers drawn
    int triangles = 0;
};

// Where a sorting layer name draws among the others; unknown names draw with "Default".
int sortingLayerRank(const std::string& name);

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current context. False (logged) when the shaders do not build.
    bool init(bool es, const std::vector<std::filesystem::path>& assetRoots);

    // Draws the world into the bound framebuffer of the given pixel size.
    void draw(eng::World& world, int width, int height);
    // A line of developer text in the top-left corner, over everything.
    void drawOverlay(const std::string& text, int width, int height);

    const DrawStats& stats() const { return stats_; }
    Image readPixels(int width, int height) const;
    FontSet& fonts() { return fonts_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FontSet fonts_;
    DrawStats stats_;
};

}  // namespace platform
