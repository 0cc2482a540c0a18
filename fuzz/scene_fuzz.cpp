// The scene and template reader: any file is either refused (logged, the
// current scene stays) or built and run for a few frames (fuzz/scene_case.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/scene_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    fuzz::runSceneCase(std::string_view(reinterpret_cast<const char*>(bytes), size));
    return 0;
}
