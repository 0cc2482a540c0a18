#pragma once
// Presentation state: what the platform renderer draws. Headless, it is only
// kept, so tests can read colours, offsets and fill fractions.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/model.h"
#include "engine/registry.h"
#include "engine/ui_kit.h"

namespace eng {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

// Fog, light and sky of the scene being drawn. The defaults are a clear
// daylight: a warm sun from the upper left, a little behind the camera.
struct RenderSettings {
    FogMode fog = FogMode::Off;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    Color ambient{0.06f, 0.06f, 0.06f, 1};        // light every face gets, on top of the hemisphere's
    Vec3 sunDirection{0.42f, -0.78f, 0.46f};      // the way sunlight travels (normalised when drawn)
    Color sunColor{0.64f, 0.6f, 0.52f, 1};
    Color ambientSky{0.44f, 0.48f, 0.56f, 1};     // hemisphere ambient from straight above
    Color ambientGround{0.26f, 0.24f, 0.21f, 1};  // ... and from straight below
    bool sky = false;                             // a gradient behind everything instead of the camera's background
    Color skyZenith{0.30f, 0.52f, 0.86f, 1};
    Color skyHorizon{0.74f, 0.85f, 0.96f, 1};     // meets the fog colour at the horizon when fog is on
    float groundHeight = -1;                      // world y of the plane blob shadows fall on
};

// A shared asset. Writing through Renderer::material() first gives that
// renderer its own instance; writing the shared one reaches every renderer
// still using it.
struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    Color emissionColor{0, 0, 0, 1};  // "_EmissionColor"
    Vec2 mainTextureOffset{0, 0};     // "_MainTex"
    Vec2 mainTextureScale{1, 1};
    std::string texture;              // image under assets/textures, or empty
    bool transparent = false;
    bool unlit = false;
};

// Materials by name, from assets/materials.json; an unknown name gets a
// plain white material (logged once).
class MaterialLibrary {
public:
    std::shared_ptr<Material> get(const std::string& name);
    void define(Material m);
    bool loadFile(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<Material>> byName_;
};

enum class MeshShape { Box, Sphere, Cylinder, Cone, Capsule, Quad };
constexpr int enumCount(MeshShape) { return int(MeshShape::Quad) + 1; }

class Renderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    std::string materialName;  // looked up in the material library on first use
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    std::vector<Vec2> uv;  // per-vertex texture coordinates when set (texture sheets)
    std::string model;      // models/NAME.glb drawn instead of `mesh`; empty: the primitive
    std::string modelNode;  // that node's subtree in the node's own frame; empty: the whole file
    float shadow = 0;       // radius of the blob shadow on the ground, world units; 0: none

    static void describe(TypeBuilder<Renderer>& t);
    Renderer() = default;
    Renderer(const Renderer& o);  // a copy shares the source's material, own or not, like a fresh instance would
    void onCreate() override;     // reads its model at scene load, not in the middle of play

    // The model and node drawn, looked up once per name; a null model means
    // the primitive `mesh` (no model named, or a bad file or node, logged once).
    struct DrawnModel {
        const Model* model = nullptr;
        int node = -1;  // -1: every root of the file
    };
    DrawnModel drawnModel();

    Material& material();                            // own instance, made on first call
    const std::shared_ptr<Material>& sharedMaterial();
    void setSharedMaterial(std::shared_ptr<Material> m);
    bool hasOwnMaterial() const { return own_; }

private:
    std::shared_ptr<Material> material_;
    bool own_ = false;
    std::shared_ptr<const Model> model_;
    std::string resolvedModel_, resolvedNode_;
    bool resolved_ = false;
    int node_ = -1;
};

struct CurveKey {
    float time = 0;
    float value = 1;
};
float evaluateCurve(const std::vector<CurveKey>& keys, float t);  // linear; constant outside the keys

// Texture coordinates a mesh shape comes with, as the platform reads a
// renderer's `uv`: only their bounds count, so the unit square's corners.
std::vector<Vec2> defaultTextureCoordinates(MeshShape shape);

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    std::vector<CurveKey> widthCurve{{0, 1}, {1, 1}};
    float widthMultiplier = 0.1f;
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;
    std::string materialName;  // its texture, offset and scale apply along the line
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    static void describe(TypeBuilder<LineRenderer>& t);
};

// Billboard particles simulated by the engine, drawn by the platform. The
// store is reserved for `maxParticles` when the system is created and never
// grows: a full system recycles its most spent particle for a new one, so a
// long-lived emitter that effects emit into allocates nothing while it runs.
class ParticleSystem : public Component {
public:
    enum class Sprite { Soft = 0, Spark = 1 };  // a soft round dot; a streak stretched along the motion
    friend constexpr int enumCount(Sprite) { return int(Sprite::Spark) + 1; }

    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float rate = 20;     // particles per second while emitting
    int burst = 0;       // particles released at once when played
    float lifetime = 0.6f;
    float speed = 3;
    float size = 0.5f;
    Color startColor{1, 0.7f, 0.2f, 1};
    Color endColor{0.4f, 0.1f, 0, 0};
    int maxParticles = 200;  // the reserved store, at most kMaxCapacity
    bool worldSpace = true;  // false: particles ride with the object
    Vec3 gravity{0, 0, 0};   // acceleration, world units per second squared
    float drag = 0;          // share of the velocity lost per second
    float endSize = 1;       // size at the end of life, as a multiple of the start size
    float spread = 0;        // random share (0..1) taken off speed, size and lifetime
    Vec3 direction{0, 0, 0};  // local emission axis; zero emits in every direction
    float coneAngle = 180;   // degrees around `direction`
    bool additive = false;   // adds light (flashes, sparks) instead of covering
    Sprite sprite = Sprite::Soft;
    float stretch = 0;       // a spark's length per unit of speed, on top of its size

    static constexpr int kMaxCapacity = 1 << 16;

    struct Particle {
        Vec3 position;  // world, or local when !worldSpace
        Vec3 velocity;
        float age;
        float lifetime;
        float size;     // start size
    };

    static void describe(TypeBuilder<ParticleSystem>& t);
    void onCreate() override;
    void onActivate() override;
    void onFrame() override;

    void play();
    void stop();   // stops emitting; live particles fade out
    void clear();  // removes live particles
    // Releases `count` particles at a world position, sizes and speeds scaled by
    // `scale`, each with `baseVelocity` (world) added to its own.
    void emitAt(const Vec3& worldPosition, int count, float scale = 1, const Vec3& baseVelocity = {0, 0, 0});
    bool isPlaying() const { return playing_; }
    // From the free lists: a burst reuses what an earlier one freed.
    using ParticleList = std::vector<Particle, detail::FreeListAllocator<Particle>>;
    const ParticleList& particles() const { return particles_; }
    size_t capacity() const { return particles_.capacity(); }
    float sizeAt(const Particle& p) const;  // the particle's size now, from its age
    Vec3 worldPosition(const Particle& p) const;

private:
    void emit(int count);
    void emitOne(const Vec3& origin, float scale, const Vec3& baseVelocity);
    int room();
    int reserveStore();  // the store's size, reserved
    ParticleList particles_;
    // Its own generator: how many particles an effect throws must not change the game's draws.
    Random rng_{0x9e3779b97f4a7c15ull};
    bool playing_ = false;
    float elapsed_ = 0, carry_ = 0;
};

// Text drawn in the world, facing the camera's plane.
class TextLabel : public Component {
public:
    std::string text;
    float characterSize = 0.2f;  // world units per em
    Color color{1, 1, 1, 1};
    int alignment = 1;  // 0 left, 1 centre, 2 right
    float maxWidth = 0;  // world units a line may span before it wraps; 0 never wraps
    // World units the widest line may span when a larger text size is chosen (its box):
    // the text grows up to it and no further, never below its own size. 0: grows freely.
    float fitWidth = 0;
    // Keeps its own size when a larger text size is chosen: a tag in a box that has no room to grow.
    bool fixedSize = false;
    float shade = 1;     // the colour's red, green and blue are drawn times this: a drop shadow set to
                         // less than 1 stays darker than its text whatever colour the game writes

    static void describe(TypeBuilder<TextLabel>& t);
};

// Screen-space canvas items. Rectangles are fractions of the camera's
// viewport, origin bottom left: (x, y, width, height).
// With a kit `shape` it draws that shape in its rectangle instead of a flat one.
class UiImage : public Component, public UiLook {
public:
    Vec4 rect{0, 0, 1, 1};
    Color color{1, 1, 1, 1};
    float fillAmount = 1;  // horizontal fill from the left
    std::string sprite;    // texture name or empty for a flat colour
    int order = 0;         // larger draws later

    static void describe(TypeBuilder<UiImage>& t);
};

class UiText : public Component {
public:
    Vec4 rect{0, 0, 1, 0.05f};
    std::string text;
    float fontSize = 32;  // pixels of the 584-wide logical screen
    Color color{1, 1, 1, 1};
    int alignment = 1;
    int order = 0;

    static void describe(TypeBuilder<UiText>& t);
};

// Formats with thousands separators and no decimals ("N0"): 12345.6 -> "12,346".
std::string formatN0(double value);

}  // namespace eng

namespace eng {
template <>
struct FieldCodec<CurveKey> {
    static void read(CurveKey& k, const Json& j, ReadContext&) {
        float f[2];
        detail::readFloats(f, 2, j);
        k = {f[0], f[1]};
    }
    static Json write(const CurveKey& k) { return Json::array({k.time, k.value}); }
    static void remap(CurveKey&, const RemapTable&) {}
};
}  // namespace eng
