// Every registered component field, one at a time, set to each of a list of
// extreme values in a scene of its own (a camera and the component), run as the
// scene fuzz target runs its inputs (fuzz/scene_case.h): refused with the scene
// before kept, or loaded and run a few frames, and never a sanitizer report.
// It also gives the fuzz runs what they take from the registry: every type and
// field name for the scene dictionary, and one seed per type.
//
//   field_sweep names                 every type and field name, one a line
//   field_sweep seeds DIR             one scene per type, every field at its code default
//   field_sweep run [--every K] [--from N] [--crashes DIR]
//                                     the cases N, N + K, ... (all from 0 by default); a case
//                                     that fails leaves its scene in DIR (default build/fuzz/crashes)
//                                     and the line "field-sweep: case N ..." on stderr
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/common_interface_defs.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/scene_case.h"

namespace {

// A value as JSON text, and a short label for it.
struct Value {
    std::string label, text;
};

struct Case {
    std::string type, field;
    std::shared_ptr<const Value> value;  // the long ones are shared by every field
};

// A camera, so the scene is one a player could be shown, and the component with its fields set
// (`fields` is the inside of a JSON object: "NAME": value, ...).
std::string sceneOf(const std::string& type, const std::string& fields) {
    return R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}, {"name": "SWEEP", "components": [{"type": )" +
           eng::Json(type).dump() + (fields.empty() ? "" : ", " + fields) + "}]}]}";
}

std::shared_ptr<const Value> value(std::string label, std::string text) {
    return std::make_shared<const Value>(Value{std::move(label), std::move(text)});
}

// Numbers at and past the edges of every integer and float a field may hold, as JSON
// allows them (it has no NaN or infinity: the largest doubles stand in), texts empty,
// huge and naming a shipped template, each wrong type, and lists empty and long.
std::vector<std::shared_ptr<const Value>> commonValues() {
    std::vector<std::shared_ptr<const Value>> v;
    for (const char* n : {"-1", "0", "2147483647", "-2147483648", "2147483648", "-9223372036854775808", "18446744073709551615",
                          "3.4028234663852886e38", "-3.4028234663852886e38", "1.7976931348623157e308",
                          "-1.7976931348623157e308", "5e-324", "0.5", "\"\"", "\"$EP_BOB\"", "true", "null", "[]", "{}"})
        v.push_back(value(n, n));
    v.push_back(value("a 64 KB text", "\"" + std::string(65536, 'x') + "\""));
    std::string zeros = "[0";
    for (int i = 1; i < 65536; ++i) zeros += ",0";
    v.push_back(value("65,536 zeros", zeros + "]"));
    return v;
}

// What each field of each registered type gets: the common values, and by the shape of
// its code default: an enum's count (one past its last value), a list of numbers with
// each element at an edge, an empty list's first element at one.
std::vector<Case> allCases(const eng::ComponentRegistry& registry) {
    const auto common = commonValues();
    std::vector<Case> out;
    for (const auto& type : registry.all()) {
        const std::unique_ptr<eng::Component> defaults = type->make();
        for (const eng::FieldInfo& f : type->fields) {
            auto add = [&](std::shared_ptr<const Value> v) { out.push_back({type->name, f.name, std::move(v)}); };
            for (const auto& v : common) add(v);
            if (f.enumValues > 0) add(value(std::to_string(f.enumValues) + " (its count)", std::to_string(f.enumValues)));
            const eng::Json d = f.write(*defaults);
            if (!d.is_array()) continue;
            if (d.empty()) {
                for (const char* e : {"[-1]", "[2147483647]", "[-3.4028234663852886e38]", "[\"\"]", "[\"$EP_BOB\"]", "[null]"})
                    add(value(e, e));
                continue;
            }
            if (!d[0].is_number()) continue;
            for (const char* e : {"-1", "2147483647", "3.4028234663852886e38", "-3.4028234663852886e38", "1.7976931348623157e308"}) {
                std::string list = "[";
                for (size_t i = 0; i < d.size(); ++i) list += (i ? "," : "") + std::string(e);
                add(value("[" + std::string(e) + " x " + std::to_string(d.size()) + "]", list + "]"));
            }
        }
    }
    return out;
}

// ---- the case under way, for the line and the file a failure leaves
const Case* current = nullptr;
size_t currentIndex = 0;
std::string currentScene;
std::string crashDir = "build/fuzz/crashes";
size_t ran = 0, loaded = 0;  // by this process, the case under way not counted

// What this process did, for tools/field-sweep to add up over its restarts.
void tally() {
    std::fprintf(stderr, "field-sweep: ran %zu, loaded %zu, refused %zu\n", ran, loaded, ran - loaded);
    std::fflush(stderr);
}

void reportCurrent(const char* how) {
    if (!current) return;
    const std::string file = crashDir + "/sweep-" + std::to_string(currentIndex) + ".json";
    fuzz::writeFile(file, currentScene);
    std::fprintf(stderr, "field-sweep: case %zu %s.%s = %s %s; its scene is %s\n", currentIndex, current->type.c_str(),
                 current->field.c_str(), current->value->label.c_str(), how, file.c_str());
    tally();
}

void onDeath() { reportCurrent("failed"); }
void onAbort(int) {
    reportCurrent("aborted");
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}
void onAlarm(int) {
    reportCurrent("took more than 20 s");
    std::_Exit(3);
}

int run(const std::vector<Case>& cases, size_t from, size_t every) {
    __sanitizer_set_death_callback(onDeath);
    std::signal(SIGABRT, onAbort);
    std::signal(SIGALRM, onAlarm);
    std::filesystem::create_directories(crashDir);
    std::fprintf(stderr, "field-sweep: %zu cases in all\n", cases.size());
    for (size_t i = from; i < cases.size(); i += every) {
        const Case& c = cases[i];
        currentScene = sceneOf(c.type, eng::Json(c.field).dump() + ": " + c.value->text);
        currentIndex = i;
        current = &c;
        ::alarm(20);
        loaded += fuzz::runSceneCase(currentScene) ? 1 : 0;
        ::alarm(0);
        ++ran;
    }
    current = nullptr;
    tally();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::quietLog();
    const std::string mode = argc > 1 ? argv[1] : "";
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR};
    s.dataDir = fuzz::scratch("sweep_registry");
    eng::World world(s);
    game::registerComponents(world.registry());
    const eng::ComponentRegistry& registry = world.registry();

    if (mode == "names") {
        for (const auto& type : registry.all()) {
            std::printf("%s\n", type->name.c_str());
            for (const eng::FieldInfo& f : type->fields) std::printf("%s\n", f.name.c_str());
        }
        return 0;
    }
    if (mode == "seeds" && argc == 3) {
        const std::filesystem::path dir = argv[2];
        std::filesystem::create_directories(dir);
        for (const auto& type : registry.all()) {
            const std::unique_ptr<eng::Component> defaults = type->make();
            std::string fields;
            for (const eng::FieldInfo& f : type->fields)
                fields += (fields.empty() ? "" : ", ") + eng::Json(f.name).dump() + ": " + f.write(*defaults).dump();
            fuzz::writeFile(dir / ("type_" + type->name + ".json"), sceneOf(type->name, fields));
        }
        return 0;
    }
    if (mode == "run") {
        size_t from = 0, every = 1;
        for (int i = 2; i + 1 < argc; i += 2) {
            const std::string flag = argv[i];
            if (flag == "--from") from = std::strtoull(argv[i + 1], nullptr, 10);
            else if (flag == "--every") every = std::max<size_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
            else if (flag == "--crashes") crashDir = argv[i + 1];
            else {
                std::fprintf(stderr, "field_sweep: unknown flag %s\n", flag.c_str());
                return 2;
            }
        }
        return run(allCases(registry), from, every);
    }
    std::fprintf(stderr, "usage: field_sweep names | seeds DIR | run [--every K] [--from N] [--crashes DIR]\n");
    return 2;
}
