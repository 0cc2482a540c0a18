/*
 * Gives drawable components their data: materials looked up by name, models resolved on demand,
 * curve values, particle motion and grouped number text. Renderers keep what they looked up, so
 * later calls skip the library, and a renderer gets its own material instance only when one is
 * asked for through material(). Particle systems share one bounded store between timed emission,
 * bursts and emitAt. Each frame first ages, moves and removes particles, then emits new ones. The
 * describe functions bind the field names used in data to members.
 */
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/json_io.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace eng {

// ---- materials

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    // An unknown name is stored as a plain material under that name, so the warning comes once per
    // name and later callers share the same object.
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    if (!name.empty()) logWarning("material '" + name + "' is not defined; using plain white");
    auto m = std::make_shared<Material>();
    m->name = name;
    byName_[name] = m;
    return m;
}

void MaterialLibrary::define(Material m) {
    // The name is copied out first because m is moved from on the next line. Redefining a name
    // puts a new object in the map; renderers already holding the old one keep it.
    std::string name = m.name;
    byName_[name] = std::make_shared<Material>(std::move(m));
}

// Materials are defined one by one as they are read, so when a bad entry makes this return false,
// the ones read before it stay defined.
bool MaterialLibrary::loadFile(const std::string& path) {
    std::string error;
    auto j = SceneReader::readFile(path, &error);
    if (!j || !j->is_object()) {
        logError("materials: " + (j ? path + ": expected an object of materials" : error));
        return false;
    }
    // Reading a field needs a context that can resolve object references. Materials belong to no
    // scene, so a reference becomes a FieldError, which the catch below reports with the
    // material's name.
    struct NoRefs : ReadContext {
        SceneObject& resolve(const std::string& ref) override { throw FieldError("materials cannot hold references: " + ref); }
    } ctx;
    for (auto& [name, mj] : j->items()) {
        Material m;
        m.name = name;
        try {
            if (mj.contains("color")) FieldCodec<Color>::read(m.color, mj["color"], ctx);
            if (mj.contains("emissionColor")) FieldCodec<Color>::read(m.emissionColor, mj["emissionColor"], ctx);
            if (mj.contains("texture")) FieldCodec<std::string>::read(m.texture, mj["texture"], ctx);
            if (mj.contains("transparent")) FieldCodec<bool>::read(m.transparent, mj["transparent"], ctx);
            if (mj.contains("unlit")) FieldCodec<bool>::read(m.unlit, mj["unlit"], ctx);
            if (mj.contains("mainTextureScale")) FieldCodec<Vec2>::read(m.mainTextureScale, mj["mainTextureScale"], ctx);
        } catch (const FieldError& e) {
            logError("materials: " + path + ": '" + name + "': " + e.what());
            return false;
        }
        define(std::move(m));
    }
    return true;
}

// ---- renderers

void Renderer::describe(TypeBuilder<Renderer>& t) {
    // The key "material" fills only the name; the material itself is fetched later by
    // sharedMaterial().
    t.field("mesh", &Renderer::mesh)
        .field("material", &Renderer::materialName)
        .field("sortingLayer", &Renderer::sortingLayer)
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("uv", &Renderer::uv)
        .field("model", &Renderer::model)
        .field("modelNode", &Renderer::modelNode)
        .field("shadow", &Renderer::shadow);
}

namespace {
// Instances come from the free lists: an enemy's first flash reuses what a dead one freed.
std::shared_ptr<Material> ownCopy(const Material& m) {
    return std::allocate_shared<Material>(detail::FreeListAllocator<Material>{}, m);
}
}  // namespace

Renderer::Renderer(const Renderer& o)
    : Component(o), mesh(o.mesh), materialName(o.materialName), sortingLayer(o.sortingLayer),
      sortingOrder(o.sortingOrder), uv(o.uv), model(o.model), modelNode(o.modelNode), shadow(o.shadow),
      model_(o.model_), resolvedModel_(o.resolvedModel_), resolvedNode_(o.resolvedNode_), resolved_(o.resolved_),
      node_(o.node_) {
    // A copy of a renderer that owns an instance gets its own copy of it.
    if (o.material_) material_ = o.own_ ? ownCopy(*o.material_) : o.material_;
    // Without this flag the copy would treat its private instance as shared, and material() would
    // duplicate it again.
    own_ = o.own_;
}

void Renderer::onCreate() { drawnModel(); }

// Both names are compared with those last resolved, so changing either one triggers a new lookup.
// A failed lookup is remembered too and is not retried until a name changes. A model without a
// named node returns node -1, while a node name that isn't found clears the model, so the whole
// model is not returned in its place.
Renderer::DrawnModel Renderer::drawnModel() {
    if (model.empty()) return {};
    if (!resolved_ || model != resolvedModel_ || modelNode != resolvedNode_) {
        resolved_ = true;
        resolvedModel_ = model;
        resolvedNode_ = modelNode;
        model_ = world().models().get(model);
        node_ = -1;
        if (model_ && !modelNode.empty()) {
            node_ = world().models().findNode(*model_, modelNode);
            if (node_ < 0) model_ = nullptr;
        }
    }
    return {model_.get(), node_};
}

// Resolved on first use and then kept: changing materialName afterwards has no effect while a
// material is held. Once material() has made an instance, this returns that instance.
const std::shared_ptr<Material>& Renderer::sharedMaterial() {
    if (!material_) material_ = world().materials().get(materialName);
    return material_;
}

// The first call replaces the shared material with a private copy, so edits through the result
// don't reach other renderers. Later calls return the same copy.
Material& Renderer::material() {
    if (!own_) {
        material_ = ownCopy(*sharedMaterial());
        own_ = true;
    }
    return *material_;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    own_ = false;
}

// Keys must be in ascending time. No keys gives 1, and times outside the keys take the nearest
// end's value. With keys (0, 1) and (2, 3), t = 0.5 gives 1 + 2 * 0.5 / 2 = 1.5. Two keys at the
// same time make a step: t exactly there takes the earlier key's value, and anything later starts
// from the second.
float evaluateCurve(const std::vector<CurveKey>& keys, float t) {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    return keys.back().value;
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("widthCurve", &LineRenderer::widthCurve)
        .field("widthMultiplier", &LineRenderer::widthMultiplier)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("material", &LineRenderer::materialName)
        .field("sortingLayer", &LineRenderer::sortingLayer)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

// The shape is ignored: each one gets the same four corners of the unit square.
std::vector<Vec2> defaultTextureCoordinates(MeshShape) { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

// ---- particles

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("endSize", &ParticleSystem::endSize)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("additive", &ParticleSystem::additive)
        .field("sprite", &ParticleSystem::sprite)
        .field("stretch", &ParticleSystem::stretch);
}

void ParticleSystem::onCreate() { reserveStore(); }

int ParticleSystem::reserveStore() {
    // The whole store up front, so emitting never allocates; it grows only when
    // maxParticles is raised, and the bound keeps a hostile file from asking for gigabytes.
    const int cap = std::clamp(maxParticles, 0, kMaxCapacity);
    if (particles_.capacity() < static_cast<size_t>(cap)) particles_.reserve(static_cast<size_t>(cap));
    // Lowering maxParticles neither shrinks the store nor removes living particles; it only lowers
    // this limit, which room() and emitAt() go by.
    return cap;
}

void ParticleSystem::onActivate() {
    if (playOnAwake) play();
}

// Restarts the clock and drops any fractional particle carried over, but leaves living particles
// alone.
void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    carry_ = 0;
    emit(burst);
}

// Only emission ends; living particles go on moving and ageing until their lifetime runs out.
void ParticleSystem::stop() { playing_ = false; }
void ParticleSystem::clear() { particles_.clear(); }

int ParticleSystem::room() {
    // More particles may be alive than a lowered limit allows: with 10 alive and a limit of 6 this
    // gives 0, not -4.
    return std::max(0, reserveStore() - static_cast<int>(particles_.size()));
}

// When the store is full the remaining particles are dropped, unlike emitAt(), which replaces old
// ones.
void ParticleSystem::emit(int count) {
    const Vec3 origin = worldSpace ? transform().position() : Vec3(0);
    for (int i = 0; i < count && room() > 0; ++i) emitOne(origin, 1, Vec3(0));
}

void ParticleSystem::emitAt(const Vec3& worldPosition, int count, float scale, const Vec3& baseVelocity) {
    // Written as a negated comparison so that not-a-number is refused along with zero and negative
    // scales.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    Vec3 origin = worldPosition, base = baseVelocity;
    if (!worldSpace) {
        // The position is transformed with w = 1 and the velocity with w = 0, so the object's
        // translation doesn't leak into the velocity.
        const Mat4 toLocal = glm::inverse(transform().localToWorld());
        origin = Vec3(toLocal * Vec4(worldPosition, 1));
        base = Vec3(toLocal * Vec4(baseVelocity, 0));
    }
    // Asking for more than the store holds would only overwrite particles from this same call. A
    // limit of 0 also skips the loop, so the search below never runs on an empty list.
    count = std::min(count, reserveStore());
    for (int i = 0; i < count; ++i) {
        if (room() == 0) {
            // Full: the most spent particle makes way, so the newest effect always shows.
            auto spent = std::max_element(particles_.begin(), particles_.end(), [](const Particle& a, const Particle& b) {
                // Compares age / lifetime without dividing: 1 of 2 seconds against 3 of 4 becomes
                // 1 * 4 < 3 * 2, so the second is more spent.
                return a.age * b.lifetime < b.age * a.lifetime;
            });
            *spent = particles_.back();
            // The last particle has already filled the freed slot, so nothing shifts, but the
            // order of particles is not kept.
            particles_.pop_back();
        }
        emitOne(origin, scale, base);
    }
}

// Appends without checking the limit; callers make room first. The origin and base velocity must
// already be in the system's own space.
void ParticleSystem::emitOne(const Vec3& origin, float scale, const Vec3& baseVelocity) {
    Random& rng = rng_;
    Vec3 dir;
    const float axisLength = glm::length(direction);
    if (axisLength > 1e-6f && coneAngle < 180) {
        // A direction within the cone: uniform on the cap of the unit sphere around the axis.
        const Vec3 axis = direction / axisLength;
        // coneAngle is measured from the axis to the edge: 60 degrees gives cosMax = 0.5, so z
        // falls between 0.5 and 1.
        const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
        // Equal heights along the axis cover equal areas of the sphere, so z is drawn evenly;
        // drawing the angle evenly would crowd directions around the axis.
        const float z = rng.range(cosMax, 1.0f), phi = rng.range(0.0f, 6.2831853f);
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        // The helper must not be parallel to the axis, or the cross product would vanish and could
        // not be normalized. A nearly vertical axis therefore uses x.
        const Vec3 helper = std::abs(axis.y) < 0.9f ? kUp : Vec3(1, 0, 0);
        const Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
        dir = axis * z + (u * std::cos(phi) + v * std::sin(phi)) * r;
    } else {
        dir = Vec3(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f));
        // A vector this short has no dependable direction to normalize, so it becomes up.
        dir = glm::length(dir) < 1e-3f ? kUp : glm::normalize(dir);
    }
    const float s = std::clamp(spread, 0.0f, 1.0f);
    // Spread only reduces a value: 0.25 turns a speed of 8 into something between 6 and 8. Each
    // call draws its own number.
    auto vary = [&](float v) { return v * (1 - s * rng.range(0.0f, 1.0f)); };
    // The scale affects the particle's own speed and size, but not its lifetime or the base
    // velocity. The braced list is evaluated left to right, so the random draws keep a fixed order
    // and a seeded run repeats.
    particles_.push_back({origin, dir * vary(speed) * scale + baseVelocity, 0, vary(lifetime), vary(size) * scale});
}

float ParticleSystem::sizeAt(const Particle& p) const {
    // A lifetime of zero or less counts as fully spent, which avoids the division. Halfway through
    // its life, a particle of size 2 with endSize 0.5 measures 2 * (1 - 0.5 * 0.5) = 1.5.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.size * (1 + (endSize - 1) * t);
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : Vec3(transform().localToWorld() * Vec4(p.position, 1));
}

void ParticleSystem::onFrame() {
    const float dt = world().time().deltaTime;
    // Gravity is a world direction; a local system feels it in its own axes.
    const Vec3 g = worldSpace ? gravity : Vec3(glm::inverse(transform().localToWorld()) * Vec4(gravity, 0));
    // Exponential decay makes drag independent of frame rate: two steps of 0.25 s slow a particle
    // as much as one of 0.5 s.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles free their room for this frame's new ones, and
    // those start at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    elapsed_ += dt;
    // Fractions carry over between frames: a rate of 6 with steps of 0.25 s gives 1.5, so one
    // particle now and 0.5 kept, then two on the next frame.
    carry_ += rate * dt;
    // The rate comes from a file: a negative, huge or not-a-number one must not become
    // an undefined count. Whatever there is no room for is dropped, as before.
    if (!(carry_ >= 0)) carry_ = 0;
    const double whole = std::floor(static_cast<double>(carry_));
    // An infinite carry minus its own floor would be not-a-number, so it restarts from zero.
    carry_ = std::isfinite(carry_) ? static_cast<float>(carry_ - whole) : 0.0f;
    emit(std::min(saturatingCast<int>(whole), room()));
    // Checked after emitting, so the frame that reaches the duration still emits its share.
    if (!looping && elapsed_ >= duration) playing_ = false;
    // Swapping with an empty list gives up the storage, which clear() would keep; reserveStore()
    // takes it again on the next emission.
    if (!playing_ && particles_.empty()) ParticleList().swap(particles_);  // its room goes to the next burst
}

// ---- text and canvas

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text)
        .field("characterSize", &TextLabel::characterSize)
        .field("color", &TextLabel::color)
        .field("alignment", &TextLabel::alignment)
        .field("maxWidth", &TextLabel::maxWidth)
        .field("fitWidth", &TextLabel::fitWidth)
        .field("fixedSize", &TextLabel::fixedSize)
        .field("shade", &TextLabel::shade);
}

void UiImage::describe(TypeBuilder<UiImage>& t) {
    t.field("rect", &UiImage::rect)
        .field("color", &UiImage::color)
        .field("fillAmount", &UiImage::fillAmount)
        .field("sprite", &UiImage::sprite)
        .field("order", &UiImage::order);
    describeLook(t);
}

void UiText::describe(TypeBuilder<UiText>& t) {
    t.field("rect", &UiText::rect)
        .field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("order", &UiText::order);
}

std::string formatN0(double value) {
    if (!std::isfinite(value)) return "-";  // a figure grown past float range has no digits to show
    // Rounded here because printf would normally round halves to even: 2.5 becomes 3, not 2. A
    // value such as -0.4 becomes negative zero, which is not below 0, so it gets no sign.
    const double rounded = std::round(value);
    const bool negative = rounded < 0;
    // Printed, not cast: a score beyond every integer type still shows, without undefined behaviour.
    char printed[400];
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    std::snprintf(printed, sizeof printed, "%.0f", std::abs(rounded));
    const std::string digits = printed;
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        // Counting the digits still to come groups from the right: in 1234567, six remain after
        // the 1 and three after the 4, giving 1,234,567.
        const size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return negative && out != "0" ? "-" + out : out;
}

}  // namespace eng
