/*
 * Turns the running world into one JSON tree: scene, clock, view and sound state, then the root
 * objects with their children nested inside. Component fields come from the type's registered
 * list, so a field appears once describe() names it, with no change here.
 */
#include "engine/dump.h"

#include "engine/world.h"

namespace eng {

namespace {
Json dumpObject(const SceneObject& o) {
    Json j;
    j["name"] = o.name();
    j["tag"] = o.tag();
    // The effective state; under an inactive parent it is false even where activeSelf is true.
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    // The pose is in world space, so moving a parent also changes its children's numbers.
    j["position"] = FieldCodec<Vec3>::write(o.transform().position());
    j["rotation"] = FieldCodec<Vec3>::write(o.transform().eulerAngles());
    j["scale"] = FieldCodec<Vec3>::write(o.transform().lossyScale());
    j["layer"] = o.layer();
    Json comps = Json::array();
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = *o.componentAt(i);
        Json cj;
        cj["type"] = c.typeName();
        cj["enabled"] = c.enabled();
        // Fields share one JSON object with "type" and "enabled", so a field of either name would
        // overwrite that entry.
        for (const FieldInfo& f : c.type().fields) cj[f.name] = f.write(c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& ch : o.children()) kids.push_back(dumpObject(*ch));
    j["children"] = std::move(kids);
    return j;
}
}  // namespace

Json dumpWorld(World& world) {
    Json j;
    j["scene"] = world.activeSceneName();
    j["frame"] = world.time().frame;
    j["time"] = world.time().time;
    j["timeScale"] = world.time().timeScale;
    if (Camera* cam = world.mainCamera())
        j["viewport"] = FieldCodec<ViewRect>::write(cam->viewport);
    else
        j["viewport"] = nullptr;
    j["screen"] = {world.screen().width, world.screen().height};
    j["fog"] = {{"mode", static_cast<int>(world.renderSettings().fog)},
                {"color", FieldCodec<Color>::write(world.renderSettings().fogColor)}};
    j["soundPaused"] = world.audio().paused;
    Json objects = Json::array();
    for (auto& r : world.roots()) objects.push_back(dumpObject(*r));
    j["objects"] = std::move(objects);
    return j;
}

}  // namespace eng
