// The model reader: any file is either refused with a reason or read into a model
// whose every bake (each node's, and the whole file's) has finite vertices and
// indices that point at them, within the vertex and index data the model counted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model.h"
#include "fuzz/fuzz_util.h"

namespace {

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    std::memcpy(&b[at], &u, 4);
}

// The fuzzer's insertions and deletions would nearly all stop at the container's
// lengths (the unit tests cover those); they are set to fit the input, so the
// changes reach the JSON and the buffers behind it.
void fitLengths(std::vector<std::uint8_t>& b) {
    if (b.size() < 20 || std::memcmp(b.data(), "glTF", 4) != 0) return;
    put32(b, 8, b.size());
    // The JSON holds no NUL, so the first aligned "BIN\0" after it is the buffer chunk's type.
    for (std::size_t type = 24; type + 4 <= b.size(); type += 4)
        if (std::memcmp(&b[type], "BIN\0", 4) == 0) {
            put32(b, 12, type - 4 - 20);
            put32(b, type - 4, b.size() - type - 4);
            return;
        }
    put32(b, 12, b.size() - 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    fitLengths(bytes);
    std::string error;
    const auto model = eng::parseModel("FUZZ", bytes, &error);
    if (!model) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::uint64_t baked = 0;
    for (int node = -1; node < static_cast<int>(model->nodes.size()); ++node) {
        const eng::BakedMesh m = eng::bakeNode(*model, node);
        FUZZ_CHECK(m.indices.size() % 3 == 0);
        for (const eng::BakedVertex& v : m.vertices)
            FUZZ_CHECK(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        for (std::uint32_t i : m.indices) FUZZ_CHECK(i < m.vertices.size());
        baked += m.vertices.size() * sizeof(eng::BakedVertex) + m.indices.size() * sizeof(std::uint32_t);
    }
    FUZZ_CHECK(baked <= model->dataBytes && model->dataBytes <= eng::kMaxModelData);
    return 0;
}
