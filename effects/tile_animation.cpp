/*
 * Animates texture sheets in two ways. TileAnimation maps the mesh's texture coordinates into the
 * top-left cell once, then a self-renewing timed call shifts them to each cell in turn. UV_MOVE_00
 * prepares a line and a table of cell offsets in Initialize, then a sequence calls tick at the
 * frame rate to jitter the inner vertices and move the material's texture offset. Activation
 * starts either animation again, and deactivation ends the timed call or clears the flag that the
 * sequence loops on.
 */
#include "effects/tile_animation.h"

#include <algorithm>
#include <cmath>

// ================================================================ TileAnimation

void TileAnimation::describe(eng::TypeBuilder<TileAnimation>& t) {
    t.field("tileX", &TileAnimation::tileX)
        .field("tileY", &TileAnimation::tileY)
        .field("maxTileCount", &TileAnimation::maxTileCount)
        .field("frame", &TileAnimation::frame)
        .field("loop", &TileAnimation::loop);
    t.call("UpdateRepeat", &TileAnimation::UpdateRepeat);
}

void TileAnimation::setup() {
    // A sheet of zero or fewer columns or rows is read as one.
    const int cols = std::max(1, tileX), rowCount = std::max(1, tileY);
    tileSizeX = 1.0f / static_cast<float>(cols);
    tileSizeY = 1.0f / static_cast<float>(rowCount);
    mesh = object().getComponent<eng::Renderer>();
    if (!mesh) return;
    const std::vector<eng::Vec2> own = mesh->uv.empty() ? eng::defaultTextureCoordinates(mesh->mesh) : mesh->uv;
    defUV.resize(own.size());
    // Shrinks the coordinates to one cell and lifts them to the top row. With 4 columns and 2
    // rows, (0, 0) becomes (0, 0.5) and (1, 1) becomes (0.25, 1).
    for (size_t i = 0; i < own.size(); ++i)
        defUV[i] = {own[i].x * tileSizeX, own[i].y * tileSizeY + tileSizeY * static_cast<float>(rowCount - 1)};
    newUV.resize(defUV.size());
}

// A copy of a live one must not write its source's mesh.
void TileAnimation::onCreate() {
    mesh = nullptr;
    defUV.clear();
}

void TileAnimation::onStart() { setup(); }

void TileAnimation::onActivate() {
    tileIndex = 0;
    // Also keeps the division below away from zero.
    if (frame <= 0) return;  // no frame rate, no playing
    changeTime = 1.0f / static_cast<float>(frame);
    // The first cell is written one step after activation, not at once: at 10 cells per second,
    // after 0.1 s.
    invoke("UpdateRepeat", changeTime);
}

// Without this, a step still pending could run on beside the one the next activation schedules.
void TileAnimation::onDeactivate() { cancelInvoke(); }

void TileAnimation::UpdateRepeat() {
    if (!mesh) setup();  // the first cell can come due before the first start
    if (mesh && !defUV.empty()) {
        const int cols = std::max(1, tileX);
        const float ox = tileSizeX * static_cast<float>(tileIndex % cols);
        // Cell 5 of a sheet with 4 columns and 2 rows is in column 1, row 1: ox is 0.25 and oy
        // 0.5. oy is subtracted because lower rows have smaller v.
        const float oy = tileSizeY * std::floor(static_cast<float>(tileIndex) * tileSizeX);
        for (size_t i = 0; i < defUV.size(); ++i) newUV[i] = {defUV[i].x + ox, defUV[i].y - oy};
        mesh->uv.assign(newUV.begin(), newUV.end());  // same length every cell: no allocation
    }
    ++tileIndex;
    // With maxTileCount at 10, cells 0 to 9 are shown. Returning without a new invoke is what ends
    // a single run; the index then stays at 10 until the next activation.
    if (tileIndex >= maxTileCount) {
        if (!loop) return;  // the last cell stays on screen
        tileIndex = 0;
    }
    invoke("UpdateRepeat", changeTime);
}

// ================================================================ UV_MOVE_00

void UV_MOVE_00::describe(eng::TypeBuilder<UV_MOVE_00>& t) {
    t.field("target", &UV_MOVE_00::target)
        .field("mat", &UV_MOVE_00::mat)
        .field("columns", &UV_MOVE_00::columns)
        .field("rows", &UV_MOVE_00::rows)
        .field("framesPerSecond", &UV_MOVE_00::framesPerSecond)
        .field("randomize", &UV_MOVE_00::randomize)
        .field("points", &UV_MOVE_00::points)
        .field("pointsDisplacement", &UV_MOVE_00::pointsDisplacement)
        .field("lineScale", &UV_MOVE_00::lineScale)
        .field("distanceBasedDisplacement", &UV_MOVE_00::distanceBasedDisplacement)
        .field("zDisplacement", &UV_MOVE_00::zDisplacement);
    t.sequence("updateTiling", &UV_MOVE_00::updateTiling);
    t.call("Initialize", &UV_MOVE_00::Initialize);
}

// A copy of a live one makes its own line rather than drive its source's.
void UV_MOVE_00::onCreate() {
    rend = nullptr;
    run = false;
    index = 0;
}

void UV_MOVE_00::Initialize() {
    // The limits keep the table at 65536 offsets at most, and the lower one keeps the divisions by
    // cols and rowCount valid.
    const int cols = std::clamp(columns, 1, kMaxSide), rowCount = std::clamp(rows, 1, kMaxSide);
    max = cols * rowCount;
    // An object holds one line: the scene's (or a copy's) when it has one.
    if (!rend) rend = object().getComponent<eng::LineRenderer>();
    if (!rend) rend = object().addComponent<eng::LineRenderer>();
    if (rend->positions.size() < 2) {
        // A line without vertices yet gets its points from here to the target.
        const eng::Vec3 from = transform().position();
        // Without a target, all the points fall on the object itself.
        const eng::Vec3 to = target ? target->transform().position() : from;
        const int n = std::clamp(points, 2, kMaxPoints);
        rend->positions.resize(static_cast<size_t>(n));
        // At least two points, so n - 1 is never zero; five points lie at 0, 0.25, 0.5, 0.75 and 1
        // of the way.
        for (int i = 0; i < n; ++i) rend->positions[static_cast<size_t>(i)] = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n - 1));
    }
    rend->materialName = mat;
    size = {1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rowCount)};
    offsets.resize(static_cast<size_t>(max));
    // With 2 columns and 8 rows, cell 3 is in column 1, row 1, and gets the offset (0.5, 0.125).
    for (int n = 0; n < max; ++n)
        offsets[static_cast<size_t>(n)] = {static_cast<float>(n % cols) / static_cast<float>(cols),
                                           static_cast<float>(n / cols) / static_cast<float>(rowCount)};
    // Has to be set before updateTiling starts, or its loop would end before the first tick.
    run = true;
    rend->sortingLayer = "Foreground";
}

void UV_MOVE_00::onStart() {
    Initialize();
    startSequence("updateTiling");
}

void UV_MOVE_00::onActivate() {
    // There is no line before the first Initialize, so an activation that early leaves the work to
    // onStart.
    if (!rend) return;
    rend->setEnabled(true);
    Initialize();
    startSequence("updateTiling");
}

void UV_MOVE_00::onDeactivate() {
    if (rend) rend->setEnabled(false);
    run = false;
}

void UV_MOVE_00::tick() {
    // Advances before showing, so a new line begins with cell 1; with 16 cells, 15 is followed by
    // 0.
    index = index + 1 < max ? index + 1 : 0;
    eng::LineRenderer& line = *rend;
    if (points > 2 && target) {
        const eng::Vec3 from = transform().position(), to = target->transform().position();
        const float r = distanceBasedDisplacement ? glm::length(from - to) * pointsDisplacement / static_cast<float>(points)
                                                  : pointsDisplacement;
        eng::Random& random = world().random();
        // The line's own vertex count decides how many there are to move.
        const int inner = std::min(points - 1, static_cast<int>(line.positions.size()) - 1);
        for (int i = 1; i < inner; ++i) {
            eng::Vec3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(points - 1));
            p.y += random.range(-r, r);
            p.x += random.range(-r, r);
            if (zDisplacement) p.z += random.range(-r, r);
            line.positions[static_cast<size_t>(i)] = p;
        }
    }
    const int shown = randomize ? world().random().range(0, max) : index;
    // The offset goes to the material found by name, so whatever else draws with it shifts too.
    if (!mat.empty() && shown >= 0 && shown < static_cast<int>(offsets.size()))
        world().materials().get(mat)->mainTextureOffset = offsets[static_cast<size_t>(shown)];
    // Replaces the "Foreground" layer that Initialize sets, from the first tick on.
    line.sortingLayer = "New Layer 2";
    line.sortingOrder = 500;
}

eng::Sequence UV_MOVE_00::updateTiling() {
    while (run && rend) {
        tick();
        // A rate of zero or less gives one tick and then a still line, and avoids dividing by
        // zero.
        if (!run || !(framesPerSecond > 0)) break;
        co_await eng::wait(1.0f / framesPerSecond);
    }
}
