/*
 * Reads and writes keyframed clips as JSON and plays one at a time onto local transforms. play()
 * names the current clip and rewinds the clock, onFrame() advances that clock by frame time x
 * speed, and both end in apply(), which samples the tracks and sets the pose. The clip is looked
 * up by name on every apply, so nothing keeps a pointer into clips, and a name without a clip
 * leaves the transforms alone.
 */
#include "engine/animator.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

void FieldCodec<AnimationTrack>::read(AnimationTrack& t, const Json& j, ReadContext& c) {
    if (!j.is_object()) throw FieldError("an animation track must be an object");
    if (j.contains("path")) FieldCodec<std::string>::read(t.path, j["path"], c);
    if (j.contains("property")) FieldCodec<std::string>::read(t.property, j["property"], c);
    // Also runs when the JSON names no property. apply() relies on this check, as it treats
    // whatever is neither position nor rotation as scale.
    if (t.property != "position" && t.property != "rotation" && t.property != "scale")
        throw FieldError("track property must be position, rotation or scale");
    if (!j.contains("keys") || !j["keys"].is_array()) throw FieldError("a track needs \"keys\": [[time, x, y, z], ...]");
    t.times.clear();
    t.values.clear();
    for (const Json& k : j["keys"]) {
        float f[4];
        detail::readFloats(f, 4, k);
        // Equal times are allowed and make a jump: sample() leaves the first value and goes on
        // from the second. Descending times would break its forward search.
        if (!t.times.empty() && f[0] < t.times.back()) throw FieldError("track keys must be in time order");
        t.times.push_back(f[0]);
        t.values.emplace_back(f[1], f[2], f[3]);
    }
}

Json FieldCodec<AnimationTrack>::write(const AnimationTrack& t) {
    Json keys = Json::array();
    for (size_t i = 0; i < t.times.size(); ++i) keys.push_back({t.times[i], t.values[i].x, t.values[i].y, t.values[i].z});
    return {{"path", t.path}, {"property", t.property}, {"keys", keys}};
}

void FieldCodec<AnimationClip>::read(AnimationClip& clip, const Json& j, ReadContext& c) {
    if (!j.is_object()) throw FieldError("an animation clip must be an object");
    if (j.contains("name")) FieldCodec<std::string>::read(clip.name, j["name"], c);
    if (j.contains("length")) FieldCodec<float>::read(clip.length, j["length"], c);
    if (j.contains("loop")) FieldCodec<bool>::read(clip.loop, j["loop"], c);
    if (j.contains("tracks")) FieldCodec<std::vector<AnimationTrack>>::read(clip.tracks, j["tracks"], c);
}

Json FieldCodec<AnimationClip>::write(const AnimationClip& clip) {
    return {{"name", clip.name}, {"length", clip.length}, {"loop", clip.loop},
            {"tracks", FieldCodec<std::vector<AnimationTrack>>::write(clip.tracks)}};
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("clips", &Animator::clips).field("defaultClip", &Animator::defaultClip).field("speed", &Animator::speed);
}

void Animator::onActivate() {
    if (!defaultClip.empty()) play(defaultClip);
}

void Animator::setTrigger(const std::string& name) {
    // Queued even when no clip matches, so other code can poll for it; setting a trigger twice
    // takes two consumes.
    triggers_.push_back(name);
    for (const AnimationClip& c : clips)
        if (c.name == name) play(name);
}

bool Animator::consumeTrigger(const std::string& name) {
    auto it = std::find(triggers_.begin(), triggers_.end(), name);
    if (it == triggers_.end()) return false;
    triggers_.erase(it);
    return true;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::play(const std::string& clip) {
    current_ = clip;
    time_ = 0;
    // Poses the object at time 0 at once, rather than leaving the old pose until the next frame.
    apply();
}

void Animator::onFrame() {
    if (current_.empty()) return;
    time_ += world().time().deltaTime * speed;
    apply();
}

namespace {
// Linear between the two keys around time, and held at the end values outside them. Keys of 0 at 0
// s and 10 at 2 s give u = 0.25 and a value of 2.5 at 0.5 s.
Vec3 sample(const AnimationTrack& t, float time) {
    if (t.times.empty()) return Vec3(0);
    if (time <= t.times.front()) return t.values.front();
    for (size_t i = 1; i < t.times.size(); ++i)
        if (time <= t.times[i]) {
            const float span = t.times[i] - t.times[i - 1];
            const float u = span > 0 ? (time - t.times[i - 1]) / span : 1.0f;
            return t.values[i - 1] + (t.values[i] - t.values[i - 1]) * u;
        }
    return t.values.back();
}
}  // namespace

void Animator::apply() {
    const AnimationClip* clip = nullptr;
    // There is no break, so of clips sharing a name the last one plays.
    for (const AnimationClip& c : clips)
        if (c.name == current_) clip = &c;
    if (!clip) return;
    float t = time_;
    // A looping clip of length 2 is sampled at 1 s when the clock reads 5. A length of zero is not
    // wrapped, as fmod would give NaN.
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    for (const AnimationTrack& track : clip->tracks) {
        SceneObject* target = track.path.empty() ? &object() : object().findChild(track.path);
        if (!target) continue;
        const Vec3 v = sample(track, t);
        if (track.property == "position") target->transform().setLocalPosition(v);
        else if (track.property == "rotation") target->transform().setLocalEulerAngles(v);
        else target->transform().setLocalScale(v);
    }
}

}  // namespace eng
