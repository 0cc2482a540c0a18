#pragma once
// Animators: triggers, float parameters and simple keyframed clips on
// transforms, enough for scenes to animate their own objects.
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace eng {

// One animated property of the object itself or of a child named by path.
struct AnimationTrack {
    std::string path;                 // "" for the animator's own object
    std::string property = "position";  // "position", "rotation" (Euler degrees) or "scale", all local
    std::vector<float> times;
    std::vector<Vec3> values;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // played when the animator goes live
    float speed = 1;

    static void describe(TypeBuilder<Animator>& t);
    void onActivate() override;
    void onFrame() override;

    // A trigger plays the clip of the same name, if there is one, and is
    // remembered until consumed.
    void setTrigger(const std::string& name);
    bool consumeTrigger(const std::string& name);
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(const std::string& name) const;
    void play(const std::string& clip);
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }

private:
    void apply();
    std::map<std::string, float> floats_;
    std::vector<std::string> triggers_;
    std::string current_;
    float time_ = 0;
};

}  // namespace eng

namespace eng {
template <>
struct FieldCodec<AnimationTrack> {
    static void read(AnimationTrack& t, const Json& j, ReadContext& c);
    static Json write(const AnimationTrack& t);
    static void remap(AnimationTrack&, const RemapTable&) {}
};
template <>
struct FieldCodec<AnimationClip> {
    static void read(AnimationClip& clip, const Json& j, ReadContext& c);
    static Json write(const AnimationClip& clip);
    static void remap(AnimationClip&, const RemapTable&) {}
};
}  // namespace eng
