// Texture-sheet cells: the mesh animation's order, hold and loop, and the
// flickering line's cells, jitter and switching.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/tile_animation.h"
#include "tests/object_bench.h"

namespace {

constexpr float kDt = gametest::kFrame;

using Bench = gametest::ObjectBench;

// The cell a renderer's coordinates show on a sheet of cols x rows, read from
// their lower-left corner: column from u, row counted down from the top.
int cellShown(const eng::Renderer& r, int cols, int rows) {
    // Taking the componentwise minimum over the vertices finds the cell's lower-left corner
    // whatever order the mesh lists them in. The mapping must not be empty, because at(0) throws
    // then.
    eng::Vec2 lo = r.uv.at(0);
    for (const eng::Vec2& u : r.uv) lo = glm::min(lo, u);
    const int col = static_cast<int>(std::lround(lo.x * cols));
    // Texture v grows upwards while cells are counted from the top, so the row is flipped. On a 4
    // x 4 sheet a corner at (0.75, 0) gives column 3 and row 4 - 1 - 0 = 3, cell 15. Rounding,
    // unlike truncation, keeps a corner stored as 0.7499 in its own column.
    const int row = rows - 1 - static_cast<int>(std::lround(lo.y * rows));
    return row * cols + col;
}

// Plays a sheet and notes each cell change with its game time.
struct Player {
    // Must stay the first member: members are initialised in declaration order, o is made from b,
    // and mesh and anim are added to o.
    Bench b;
    eng::SceneObject& o;
    eng::Renderer& mesh;
    TileAnimation& anim;
    Player(const std::string& name, bool loop)
        : b(name), o(b.make("FX")), mesh(o.addComponent<eng::Renderer>()), anim(o.addComponent<TileAnimation>()) {
        mesh.mesh = eng::MeshShape::Quad;
        // The sheet is set up before the object is switched on, so the animation starts with these
        // values and not its defaults. Ten cells per second give each cell 0.1 s.
        anim.tileX = 4, anim.tileY = 4, anim.maxTileCount = 16, anim.frame = 10, anim.loop = loop;
        o.setActive(true);
    }
    // The limit is the world's total time, not a duration, so a second call with the same value
    // runs no frame. Only the latest entry is compared, so a cell that comes round again after a
    // wrap gets a new entry.
    std::vector<std::pair<int, double>> play(float seconds) {
        std::vector<std::pair<int, double>> cells;
        while (b.w->time().time < seconds) {
            b.w->frame(kDt);
            // Until the first cell is written the renderer has no coordinates, and cellShown()
            // needs at least one.
            if (mesh.uv.empty()) continue;
            const int c = cellShown(mesh, 4, 4);
            if (cells.empty() || cells.back().first != c) cells.emplace_back(c, b.w->time().time);
        }
        return cells;
    }
};

}  // namespace

TEST(TileAnimation, ShowsTheSixteenCellsRowByRowFromTheTopLeftAndHoldsTheLast) {
    Player p("tile_once", false);
    // Sixteen cells of 0.1 s are through well before 3 s, so a wrap or a repeated cell would show
    // up as a seventeenth entry.
    const auto cells = p.play(3);
    ASSERT_EQ(cells.size(), 16u);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(cells[n].first, n);
    EXPECT_NEAR(cells[0].second, 0.1, 2 * kDt) << "the mesh keeps its own mapping until then";
    // Fifteen changes of 0.1 s each lie between the first cell and the last.
    EXPECT_NEAR(cells[15].second - cells[0].second, 1.5, 0.2);
    EXPECT_EQ(p.anim.shownNext(), 16) << "stopped, the last cell on screen";
    // Each cell is one quarter of the sheet each way.
    eng::Vec2 lo = p.mesh.uv[0], hi = p.mesh.uv[0];
    for (const eng::Vec2& u : p.mesh.uv) lo = glm::min(lo, u), hi = glm::max(hi, u);
    EXPECT_NEAR(hi.x - lo.x, 0.25f, 1e-6f);
    EXPECT_NEAR(hi.y - lo.y, 0.25f, 1e-6f);
    // Cell 15 is column 3 of the bottom row, so its lower-left corner is at 3/4 across and 0 up.
    EXPECT_NEAR(lo.x, 0.75f, 1e-6f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-6f);
}

TEST(TileAnimation, LoopWrapsWithinOneCellTimeAndAnActivationStartsOver) {
    Player p("tile_loop", true);
    const auto cells = p.play(2);
    // About twenty changes fit into 2 s. The test stops here if there are too few, because entries
    // up to index 17 are read below.
    ASSERT_GE(cells.size(), 18u);
    EXPECT_EQ(cells[15].first, 15);
    EXPECT_EQ(cells[16].first, 0);
    EXPECT_EQ(cells[17].first, 1);
    EXPECT_NEAR(cells[16].second - cells[15].second, 0.1, 2 * kDt);

    p.o.setActive(false);
    const std::vector<eng::Vec2> held = p.mesh.uv;
    // Half a second is several cell times, so a sequence still running would have changed the
    // coordinates.
    gametest::frames(*p.b.w, 30);
    EXPECT_EQ(p.mesh.uv, held) << "switched off, nothing is pending";
    p.o.setActive(true);
    // Eight frames are about 0.13 s, more than one cell time and less than two. Only the first
    // cell can be due if the activation started over.
    gametest::frames(*p.b.w, 8);
    EXPECT_EQ(cellShown(p.mesh, 4, 4), 0);
}

TEST(TileAnimation, DegenerateSheetsNeitherDivideByZeroNorPlay) {
    Bench b("tile_bad");
    eng::SceneObject& o = b.make("FX");
    auto& mesh = o.addComponent<eng::Renderer>();
    auto& anim = o.addComponent<TileAnimation>();
    anim.tileX = 0, anim.tileY = -2, anim.frame = 0;
    o.setActive(true);
    gametest::frames(*b.w, 60);
    EXPECT_TRUE(mesh.uv.empty()) << "no frame rate, no cells";
    anim.frame = 30;
    // The first activation had no frame rate to play at, so the object is switched off and on to
    // start again with the new one.
    o.setActive(false), o.setActive(true);
    gametest::frames(*b.w, 10);
    ASSERT_FALSE(mesh.uv.empty());
    // A division by the zero column count would leave an infinity or a NaN here, and isfinite
    // rejects both.
    for (const eng::Vec2& u : mesh.uv) EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
}

TEST(FlickerLine, AdvancesTheSharedMaterialsCellEachTickAndWraps) {
    Bench b("flicker_cells");
    eng::Material arc;
    arc.name = "ARC";
    b.w->materials().define(arc);
    eng::SceneObject& far = b.make("FAR", {0, 0, 10});
    eng::SceneObject& o = b.make("ARC_FX");
    auto& fx = o.addComponent<UV_MOVE_00>();
    fx.target = far, fx.mat = "ARC", fx.columns = 2, fx.rows = 2, fx.framesPerSecond = 10;
    far.setActive(true), o.setActive(true);
    // Offsets on the 2 x 2 sheet step by half a sheet. The cell advances before it is shown, so
    // the first offset seen is that of cell 1, and cell 0 appears only after the wrap. Ticks 0.1 s
    // apart, starting at once, give five before 0.45 s.
    const eng::Vec2 want[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}};
    std::vector<eng::Vec2> seen;
    // No cell has a negative offset, so the first one read always counts as a change.
    eng::Vec2 last{-1, -1};
    while (b.w->time().time < 0.45) {
        b.w->frame(kDt);
        const eng::Vec2 now = b.w->materials().get("ARC")->mainTextureOffset;
        if (now != last) seen.push_back(now), last = now;
    }
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i], want[i]) << i;
    ASSERT_TRUE(fx.line());
    EXPECT_EQ(fx.line()->sortingLayer, "New Layer 2");
    EXPECT_EQ(fx.line()->sortingOrder, 500);
    EXPECT_EQ(fx.line()->materialName, "ARC");
}

TEST(FlickerLine, JittersOnlyTheInnerVerticesWithinTheLengthBasedAmplitude) {
    struct Case {
        int points;
        bool z;
    };
    // The two-point line has no inner vertex and must stay straight. The five-point cases differ
    // only in whether z may move too.
    for (const Case c : {Case{5, false}, Case{5, true}, Case{2, false}}) {
        SCOPED_TRACE(c.points);
        Bench b("flicker_jitter");
        eng::SceneObject& far = b.make("FAR", {0, 0, 10});
        eng::SceneObject& o = b.make("ARC_FX");
        auto& fx = o.addComponent<UV_MOVE_00>();
        fx.target = far, fx.points = c.points, fx.zDisplacement = c.z, fx.framesPerSecond = 60;
        far.setActive(true), o.setActive(true);
        float widest = 0, zMoved = 0;
        // Two seconds at 60 ticks per second give enough samples for the widest one to come near
        // the limit, which the lower bound further down relies on.
        for (int i = 0; i < 120; ++i) {
            b.w->frame(kDt);
            const auto& pts = fx.line()->positions;
            ASSERT_EQ(pts.size(), static_cast<size_t>(c.points));
            EXPECT_EQ(pts.front(), eng::Vec3(0, 0, 0));
            EXPECT_EQ(pts.back(), eng::Vec3(0, 0, 10));
            for (int k = 1; k + 1 < c.points; ++k) {
                // Where vertex k lies without jitter: evenly spaced between the ends, so with five
                // points over 10 units vertex 1 is at z = 2.5.
                const eng::Vec3 base{0, 0, 10.0f * k / (c.points - 1)};
                widest = std::max({widest, std::abs(pts[k].x - base.x), std::abs(pts[k].y - base.y)});
                zMoved = std::max(zMoved, std::abs(pts[k].z - base.z));
            }
        }
        if (c.points == 2) {
            EXPECT_EQ(widest, 0);
            continue;
        }
        EXPECT_LE(widest, 0.2f + 1e-5f);  // 10 units x 0.1 / 5
        EXPECT_GT(widest, 0.15f);
        if (c.z) EXPECT_GT(zMoved, 0.1f);
        else EXPECT_LT(zMoved, 1e-5f);
    }
}

TEST(FlickerLine, SwitchedOffItHidesAndStopsAndSwitchedOnItRestarts) {
    Bench b("flicker_switch");
    eng::SceneObject& far = b.make("FAR", {0, 0, 10});
    eng::SceneObject& o = b.make("ARC_FX");
    auto& fx = o.addComponent<UV_MOVE_00>();
    fx.target = far, fx.columns = 4, fx.rows = 4;
    far.setActive(true), o.setActive(true);
    gametest::frames(*b.w, 20);
    // The 16-cell sheet leaves room above this value, so the cell + 1 and cell + 2 expected below
    // do not wrap.
    const int cell = fx.cell();
    EXPECT_GT(cell, 0);
    o.setActive(false);
    EXPECT_FALSE(fx.line()->enabled());
    o.setActive(true);
    EXPECT_TRUE(fx.line()->enabled());
    EXPECT_EQ(fx.cell(), cell + 1) << "the restart ticks at once";
    // Seven frames, about 0.12 s, bring exactly one more tick after the one at the restart.
    gametest::frames(*b.w, 7);
    EXPECT_EQ(fx.cell(), cell + 2);
}

TEST(FlickerLine, ACopyOfALiveOneDrawsItsOwnLine) {
    Bench b("flicker_copy");
    eng::SceneObject& far = b.make("FAR", {0, 0, 10});
    eng::SceneObject& o = b.make("ARC_FX");
    o.addComponent<UV_MOVE_00>().target = far;
    far.setActive(true), o.setActive(true);
    gametest::frames(*b.w, 3);
    // The original already has its line when it is copied, so the copy arrives with a line of its
    // own. It must adopt that one, neither drawing through the original's nor adding a second.
    eng::SceneObject& copy = b.w->spawn(o, {5, 0, 0}, eng::Quat{1, 0, 0, 0});
    gametest::frames(*b.w, 3);
    const UV_MOVE_00& mine = *o.getComponent<UV_MOVE_00>(), &theirs = *copy.getComponent<UV_MOVE_00>();
    ASSERT_TRUE(theirs.line());
    EXPECT_NE(theirs.line(), mine.line());
    EXPECT_EQ(&theirs.line()->object(), &copy);
    int lines = 0;
    for (eng::LineRenderer* l : b.w->liveComponentsOf<eng::LineRenderer>()) lines += &l->object() == &copy;
    EXPECT_EQ(lines, 1) << "it takes the line it was copied with";
}
