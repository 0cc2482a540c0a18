// The trigger step beside a physics library's dynamic-tree broad phase, a lean
// sort-and-sweep and the all-pairs test, on the same moving layout in one run,
// checking step by step that all of them find the same pairs. Also counts the
// heap allocations the engine's step makes.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "bench/trigger_field.h"

namespace {
// Only the difference between two readings is used and no other data hangs on the count, so
// relaxed ordering is enough.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global allocator for the whole program, so container growth inside the engine is
// counted too. A request for 0 bytes asks for 1, because malloc(0) may return null and would then
// look like exhausted memory.
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must free with std::free, since the memory came from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using Pairs = std::vector<std::pair<int, int>>;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The library's broad phase fed the way a game would: one proxy per collider made
// once, its box moved each step, the overlapping pairs gathered, and the tree's
// fattened pairs filtered by an exact box test.
struct LibraryBroadPhase {
    // Members initialise in declaration order: config before the dispatcher that takes its
    // address, and lo before hi, which copies it to get the same length. bounds() writes by index,
    // so both need their full size first.
    explicit LibraryBroadPhase(const bench::TriggerField& f) : dispatcher(&config), lo(f.colliders.size()), hi(lo) {
        for (size_t i = 0; i < f.colliders.size(); ++i) {
            bounds(f, i);
            // The collider's index travels in the proxy's client pointer, and step() casts it
            // back. Group 1 with mask -1 lets every proxy pair with every other.
            proxies.push_back(broadphase.createProxy(lo[i], hi[i], BOX_SHAPE_PROXYTYPE, reinterpret_cast<void*>(i), 1,
                                                     -1, &dispatcher));
        }
    }
    // Writes the exact box into lo and hi: a centre at x = 5 with size 1 gives 4.5 to 5.5. There
    // is no rotation here, so it holds only for upright boxes.
    void bounds(const bench::TriggerField& f, size_t i) {
        const eng::Collider& c = *f.colliders[i];
        const eng::Vec3 p = f.centerOf(i);
        const eng::Vec3 h = c.size * 0.5f;
        lo[i].setValue(p.x - h.x, p.y - h.y, p.z - h.z);
        hi[i].setValue(p.x + h.x, p.y + h.y, p.z + h.z);
    }
    void step(const bench::TriggerField& f) {
        for (size_t i = 0; i < proxies.size(); ++i) {
            bounds(f, i);
            broadphase.setAabb(proxies[i], lo[i], hi[i], &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
        // The library's pair cache persists between steps, so the list is rebuilt from it in full
        // each time.
        pairs.clear();
        btBroadphasePairArray& found = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int k = 0; k < found.size(); ++k) {
            const int a = static_cast<int>(reinterpret_cast<std::intptr_t>(found[k].m_pProxy0->m_clientObject));
            const int b = static_cast<int>(reinterpret_cast<std::intptr_t>(found[k].m_pProxy1->m_clientObject));
            // Boxes that just touch count as overlapping, as in LeanSweep. The smaller index goes
            // first so that a pair has one form in every list.
            if (TestAabbAgainstAabb2(lo[a], hi[a], lo[b], hi[b])) pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<btVector3> lo, hi;
    Pairs pairs;
};

// The least a sort-and-sweep does, with no events and no shapes but upright boxes:
// each step the boxes from the transforms, one sort of their low ends along the
// layout's long axis, and a sweep that tests the other two axes.
struct LeanSweep {
    // Keeps the sort key beside the index, so comparisons need not look into lo.
    struct Entry {
        float min;
        int index;
    };
    explicit LeanSweep(const bench::TriggerField& f) : lo(f.colliders.size()), hi(lo) {
        const eng::Vec3 s = f.size;
        // Ties go to the earlier axis: a 16 x 2 x 500 region gives 2, a square one in x and z
        // gives 0.
        axis = s.x >= s.y && s.x >= s.z ? 0 : s.y >= s.z ? 1 : 2;
    }
    void step(const bench::TriggerField& f) {
        const int n = static_cast<int>(f.colliders.size());
        order.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const eng::Vec3 p = f.centerOf(static_cast<size_t>(i));
            const eng::Vec3 h = f.colliders[static_cast<size_t>(i)]->size * 0.5f;
            lo[i] = p - h, hi[i] = p + h;
            order[i] = {lo[i][axis], i};
        }
        std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.min < b.min; });
        pairs.clear();
        // The remaining axes, wrapping round: for axis 2 they are 0 and 1.
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (int i = 0; i < n; ++i) {
            const int x = order[i].index;
            const float end = hi[x][axis];
            // Low ends ascend, so the first one beyond this box's high end rules out all later
            // ones. For a box from 2 to 3, an entry starting at 3 is still tested and one at 3.1
            // ends the loop. Starting at i + 1 visits each pair once.
            for (int j = i + 1; j < n && order[j].min <= end; ++j) {
                const int y = order[j].index;
                if (lo[x][b] <= hi[y][b] && lo[y][b] <= hi[x][b] && lo[x][c] <= hi[y][c] && lo[y][c] <= hi[x][c])
                    pairs.emplace_back(std::min(x, y), std::max(x, y));
            }
        }
    }
    int axis = 2;
    std::vector<eng::Vec3> lo, hi;
    std::vector<Entry> order;
    Pairs pairs;
};

// Takes a copy, so the caller's list keeps its order. The methods find pairs in different orders,
// and only sorted lists can be compared with ==.
Pairs sorted(Pairs p) {
    std::sort(p.begin(), p.end());
    return p;
}

void BM_TriggersSideBySide(benchmark::State& state) {
    const auto layout = static_cast<bench::Layout>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    bench::TriggerField f(n, layout);
    std::unordered_map<const eng::Collider*, int> indexOf;
    for (int i = 0; i < n; ++i) indexOf[f.colliders[i]] = i;
    // The engine names pairs by collider pointer; this turns them into the index form the other
    // two produce.
    auto asIndices = [&](auto&& found) {
        Pairs out;
        for (auto [a, b] : found) out.emplace_back(std::min(indexOf[a], indexOf[b]), std::max(indexOf[a], indexOf[b]));
        return out;
    };

    eng::Physics& physics = f.world.physics();
    LibraryBroadPhase library(f);
    LeanSweep lean(f);
    std::vector<eng::TriggerEvent> events;
    for (int i = 0; i < 10; ++i) {  // all past their first steps, which build their structures
        f.move();
        physics.step(f.colliders, events);
        library.step(f);
        lean.step(f);
    }

    // The all-pairs test's cost grows with the square.
    const int allPairsEvery = n <= 500 ? 1 : n <= 2000 ? 8 : n <= 8000 ? 64 : 1 << 30;
    double engineSeconds = 0, librarySeconds = 0, leanSeconds = 0, allPairsSeconds = 0;
    long steps = 0, allPairsSteps = 0, mismatched = 0, stepAllocations = 0, pairCount = 0;
    for (auto _ : state) {
        // Moving stays outside the timed parts, and all methods then read the same positions.
        f.move();
        // The two counter readings enclose just the engine's step, which keeps allocations by the
        // other methods and the checks out of the figure.
        const long before = allocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        physics.step(f.colliders, events);
        const double engine = since(t0);
        stepAllocations += allocations.load(std::memory_order_relaxed) - before;
        t0 = Clock::now();
        library.step(f);
        const double lib = since(t0);
        t0 = Clock::now();
        lean.step(f);
        const double sweep = since(t0);
        // With manual timing, the benchmark's own time column covers the engine alone; the other
        // methods appear only as counters.
        state.SetIterationTime(engine);
        engineSeconds += engine;
        librarySeconds += lib;
        leanSeconds += sweep;
        ++steps;

        const Pairs mine = sorted(asIndices(physics.pairs()));
        pairCount += static_cast<long>(mine.size());
        // Checked after the clocks are read, so sorting and index lookups cost no method any time.
        if (mine != sorted(library.pairs) || mine != sorted(lean.pairs)) ++mismatched;
        // Over 320 steps this runs 320 times for n = 500, 40 times for 2000 and 5 times for 8000.
        // For 32000 the interval exceeds the run, so it never runs.
        if (steps % allPairsEvery == 0) {
            t0 = Clock::now();
            auto reference = eng::Physics::overlapsAllPairs(f.colliders);
            allPairsSeconds += since(t0);
            ++allPairsSteps;
            if (sorted(asIndices(reference)) != mine) ++mismatched;
        }
    }
    const double ms = 1e3, k = static_cast<double>(steps);
    state.SetLabel(bench::layoutName(layout));
    state.counters["engine_ms"] = engineSeconds / k * ms;
    state.counters["dbvt_ms"] = librarySeconds / k * ms;
    state.counters["lean_ms"] = leanSeconds / k * ms;
    // Reads 0 where the all-pairs test never ran, which also avoids dividing by zero.
    state.counters["allpairs_ms"] = allPairsSteps ? allPairsSeconds / static_cast<double>(allPairsSteps) * ms : 0;
    // A ratio of total times: below 1 the engine was faster.
    state.counters["engine_per_dbvt"] = engineSeconds / librarySeconds;
    state.counters["engine_per_lean"] = engineSeconds / leanSeconds;
    state.counters["pairs"] = static_cast<double>(pairCount) / k;
    state.counters["mismatched_steps"] = static_cast<double>(mismatched);
    state.counters["allocs_per_step"] = static_cast<double>(stepAllocations) / k;
}
// The first list holds bench::Layout values in declared order, giving 20 runs with the four sizes.
// The reported time is in microseconds, while the _ms counters are in milliseconds.
BENCHMARK(BM_TriggersSideBySide)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {500, 2000, 8000, 32000}})
    ->ArgNames({"layout", "n"})
    ->Iterations(320)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
