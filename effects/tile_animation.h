#pragma once
// Texture-sheet animation: a mesh stepping through the cells of its sheet, and
// a flickering line (an arc or a beam) from its object to a target.
//
// Cell n of a sheet with C columns and R rows sits in column n mod C and row
// n div C, counted from the top left; a renderer's texture coordinates have v
// growing upwards, so the top row is v in [1 - 1/R, 1].
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

// ---- plays a sheet animation on its mesh at a fixed frame rate, once or looping
class TileAnimation : public eng::Component {
public:
    std::int32_t tileX = 1;          // columns (at least 1)
    std::int32_t tileY = 1;          // rows (at least 1)
    std::int32_t maxTileCount = 10;  // cells played
    std::int32_t frame = 10;         // cells per second
    bool loop = false;

    static void describe(eng::TypeBuilder<TileAnimation>& t);

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;
    void UpdateRepeat();

    int shownNext() const { return tileIndex; }

private:
    void setup();
    float tileSizeX = 1, tileSizeY = 1;
    eng::Ref<eng::Renderer> mesh;
    std::vector<eng::Vec2> defUV;  // the mesh's coordinates mapped into the top-left cell
    std::vector<eng::Vec2> newUV;  // coordinates of the cell shown
    float changeTime = 0.1f;       // seconds per cell
    std::int32_t tileIndex = 0;    // cell shown next
};

// ---- flickering line to a target, showing the next (or a random) sheet cell each tick
class UV_MOVE_00 : public eng::Component {
public:
    eng::Ref<eng::SceneObject> target;  // far end of the line
    std::string mat;                    // the line's shared material; its texture is the sheet
    std::int32_t columns = 2;
    std::int32_t rows = 8;
    float framesPerSecond = 10;         // ticks per second
    bool randomize = false;
    std::int32_t points = 5;            // line vertices
    float pointsDisplacement = 0.1f;    // jitter amplitude
    float lineScale = 1;                // held, not read
    bool distanceBasedDisplacement = true;
    bool zDisplacement = false;

    static constexpr int kMaxSide = 256;     // columns or rows of a sheet, at most
    static constexpr int kMaxPoints = 4096;  // vertices of a line it makes itself, at most

    static void describe(eng::TypeBuilder<UV_MOVE_00>& t);

    void Initialize();
    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;

    eng::Sequence updateTiling();

    int cell() const { return index; }
    eng::LineRenderer* line() const { return rend.get(); }

private:
    void tick();
    std::int32_t max = 0;
    std::int32_t index = 0;
    bool run = false;
    eng::Ref<eng::LineRenderer> rend;
    std::vector<eng::Vec2> offsets;  // texture offset of every cell
    eng::Vec2 size{0.5f, 0.125f};
};
