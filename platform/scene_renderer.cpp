/*
 * Renders one frame of the world with OpenGL: the 3D scene through the main camera, an optional
 * grading pass, then the 2D canvas over it. Scene objects become sortable mesh items whose
 * instance data is uploaded once and drawn in runs, while lines, labels and canvas pictures share
 * a list of sprite vertices that is flushed when the texture changes. Textures and rasterised
 * texts are cached by key, and texts left unused are dropped at the end of a frame. init must
 * succeed before drawing, with a GL context current. Passes hand GL state to one another, so their
 * order matters.
 */
#include "platform/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <set>
#include <unordered_map>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/gl_util.h"
#include "platform/meshes.h"
#include "platform/particle_pass.h"
#include "platform/particle_shaders.h"
#include "platform/canvas_kit.h"
#include "platform/ui_kit_shaders.h"
#include "platform/model_meshes.h"
#include "platform/shaders.h"
#include "platform/sky.h"

namespace platform {

using eng::Mat4;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// Returns the layer's place in the fixed back-to-front list. An unknown name gets rank 1, the same
// as Default, and the static set keeps the warning to once per name instead of once per frame.
int sortingLayerRank(const std::string& name) {
    static const std::array<const char*, 5> order = {"Background", "Default", "Foreground", "Effects", "UI"};
    for (size_t i = 0; i < order.size(); ++i)
        if (name == order[i]) return static_cast<int>(i);
    static std::set<std::string> warned;
    if (warned.insert(name).second) eng::logWarning("render: unknown sorting layer '" + name + "' draws with Default");
    return 1;
}

namespace {

constexpr float kLogicalWidth = 584;  // UiText font sizes are pixels of this width
constexpr int kLabelPixels = 64;      // 3D labels rasterise at this em size

// Copied byte for byte into the instance buffer, so its layout has to agree with pointInstances.
// uvTransform holds the texture offset in its first two floats and the scale in the last two.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float uvTransform[4];
};

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

// A linked program with its uniform locations looked up once by name. A name the program lacks is
// cached as -1, which GL ignores when a uniform is set.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint at(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        return locations[name] = glGetUniformLocation(id, name);
    }
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// A cached rasterised string. A texture id of 0 records that rendering gave no image, so the same
// string isn't rasterised again on every use.
struct TextEntry {
    Texture texture;
    int lineHeight = 0;
    std::uint64_t lastUsed = 0;
};

// One mesh draw: sort keys plus its instance.
struct MeshItem {
    // Index into Impl::meshes, for primitive shapes and model nodes alike.
    int mesh;
    GLuint texture;
    bool unlit, mirrored;
    int layer, order;
    // Depth along the camera's forward axis, not the straight-line distance.
    float distance;
    Instance instance;
};

// Compares what a single instanced draw has to share. Layer, order and distance affect sorting but
// don't split a run.
bool sameBatch(const MeshItem& a, const MeshItem& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.mirrored == b.mirrored;
}

void put(float* out, const eng::Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

struct SceneRenderer::Impl {
    bool es = false;
    // Searched from last to first, so a later root overrides an earlier one.
    std::vector<std::filesystem::path> roots;
    Program mesh, sprite, post, sky, blob, kit, particle;
    SkyAndShadows skyAndShadows;
    std::vector<BlobInstance> blobs;
    std::vector<GpuMesh> meshes;  // the primitive shapes first, by MeshShape, then model nodes
    ModelMeshes modelMeshes;
    KitBatch kitBatch;
    ParticlePass particles;
    // Shared by every mesh; rewritten once per drawScene with the instances of both mesh passes.
    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    // Holds no attributes; it exists because a core profile needs a vertex array bound to draw.
    GLuint postVao = 0;
    // One white pixel, which lets untextured things go through the textured shaders with their
    // tint unchanged.
    GLuint white = 0;
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    int fboW = 0, fboH = 0;
    std::map<std::string, Texture> textures;
    std::map<std::string, TextEntry> texts;
    // Counts draw calls of the renderer and dates the entries in `texts`.
    std::uint64_t frame = 0;
    DrawStats* stats = nullptr;

    std::vector<MeshItem> opaque, transparent;
    std::vector<Instance> instances;
    std::vector<SpriteVertex> spriteVerts;

    // ---- GL helpers
    GLuint compile(GLenum type, const char* body, std::string* log) {
        // The version directive has to come first in the source, which is why the shader bodies
        // leave it out. ES gives fragment shaders no default float precision, so the header sets
        // one.
        const std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
        const bool fragment = type == GL_FRAGMENT_SHADER;
        const std::string src = header + (fragment ? shaders::kFog : "") + body;
        GLuint s = glCreateShader(type);
        const char* p = src.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
            *log = buf;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    bool link(Program& prog, const char* vs, const char* fs, const char* label) {
        std::string log;
        GLuint v = compile(GL_VERTEX_SHADER, vs, &log);
        // Skipped when the vertex stage failed, so the log still holds that stage's message.
        GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, &log) : 0;
        if (!v || !f) {
            eng::logError(std::string("render: shader '") + label + "' does not compile: " + log);
            return false;
        }
        prog.id = glCreateProgram();
        glAttachShader(prog.id, v);
        glAttachShader(prog.id, f);
        glLinkProgram(prog.id);
        // The shaders are still attached, so this just marks them; GL frees them along with the
        // program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(prog.id, sizeof buf, nullptr, buf);
            eng::logError(std::string("render: shader '") + label + "' does not link: " + buf);
            return false;
        }
        return true;
    }

    // Reverses the row order in place by swapping from both ends inwards. With 5 rows, 0 swaps
    // with 4 and 1 with 3, and row 2 stays. Assumes four bytes per pixel.
    static void flipRows(Image& img) {
        const size_t row = static_cast<size_t>(img.width) * 4;
        for (int y = 0, z = img.height - 1; y < z; ++y, --z)
            std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>(z * row));
    }

    // Uploads level 0 alone, so the filter must be set to one without mipmaps: under GL's default
    // minifying filter the texture would be incomplete. The new texture stays bound to the active
    // unit, and the caller owns the name.
    GLuint makeTexture(int w, int h, const std::uint8_t* rgba, bool smooth, bool repeat) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        return t;
    }

    // Points the instance attributes of the bound mesh at instance `first`.
    void pointInstances(size_t first) {
        // GL 3.3 and ES 3.0 have no draw call with a base instance, so a run is selected by
        // shifting the pointers. An Instance is 28 floats or 112 bytes, so first = 3 starts at
        // byte 336. The pointers are stored in the bound vertex array, so the mesh's own must be
        // bound before the call.
        const auto base = first * sizeof(Instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // A mat4 attribute takes four consecutive locations, here 3 to 6, one 16-byte column each.
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, emission)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
    }

    // Finds a texture by name, loading it on first use. The bare name is tried in all roots before
    // an extension is added, so an exact file name in an early root beats a .png in a later one. A
    // file that fails to load doesn't end the search.
    GLuint texture(const std::string& name) {
        if (name.empty()) return white;
        auto it = textures.find(name);
        // An id of 0 marks a name that failed before: it draws white without searching the disk or
        // logging again.
        if (it != textures.end()) return it->second.id ? it->second.id : white;
        Texture t;
        std::string error = "not found";
        for (const char* ext : {"", ".png", ".jpg"}) {
            for (auto r = roots.rbegin(); r != roots.rend() && !t.id; ++r) {
                const auto path = *r / "textures" / (name + ext);
                std::error_code ec;
                if (!std::filesystem::is_regular_file(path, ec)) continue;
                if (auto img = loadImage(path.string(), &error)) {
                    // Rows go bottom first, so v grows upward and a sheet's top row is v near 1.
                    flipRows(*img);
                    t.id = makeTexture(img->width, img->height, img->rgba.data(), true, true);
                    t.width = img->width;
                    t.height = img->height;
                }
            }
        }
        if (!t.id) eng::logError("render: texture '" + name + "' under textures/: " + error + "; drawing it white");
        textures[name] = t;
        return t.id ? t.id : white;
    }

    // Returns the cached image of a string, rasterising it on first use, or null when there is
    // nothing to draw. The key covers size, alignment, any wrap width and the string. Map nodes
    // don't move, so a returned pointer survives further calls and stays valid until trimTexts
    // erases the entry.
    const TextEntry* text(FontSet& fonts, const std::string& s, int pixelSize, int alignment, int wrapPixels = 0) {
        if (s.empty() || !fonts.ready()) return nullptr;
        std::string key = std::to_string(pixelSize) + "/" + std::to_string(alignment) + "/" + s;
        if (wrapPixels > 0) key += "/" + std::to_string(wrapPixels);
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextImage img = fonts.render(wrapPixels > 0 ? fonts.wrap(s, pixelSize, wrapPixels) : s, pixelSize, alignment);
            TextEntry e;
            if (img.width > 0) {
                e.texture = {makeTexture(img.width, img.height, img.rgba.data(), true, false), img.width, img.height};
                e.lineHeight = img.lineHeight;
            }
            it = texts.emplace(key, e).first;
        }
        // Marks the entry as used this frame, which is what keeps trimTexts from dropping it.
        it->second.lastUsed = frame;
        return it->second.texture.id ? &it->second : nullptr;
    }

    // Texts not drawn for a while give their textures back.
    void trimTexts() {
        // Small caches are left alone. Above that, an entry last used in frame 100 goes in frame
        // 401 at the earliest.
        if (texts.size() < 256) return;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 300) {
                if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes the off-screen target match the given size. A size change reallocates storage under
    // the same GL names. The early return binds nothing, so the caller has to bind the framebuffer
    // itself.
    void ensureFbo(int w, int h) {
        if (fbo && fboW == w && fboH == h) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &fboColor);
            glGenRenderbuffers(1, &fboDepth);
        }
        glBindTexture(GL_TEXTURE_2D, fboColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, fboDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            eng::logError("render: the colour grade framebuffer is incomplete");
        fboW = w;
        fboH = h;
    }

    // Sets uniforms on the program in use, so `p` must be the current one. Mode 0 turns fog off
    // whatever the other values are.
    void setFog(Program& p, const eng::RenderSettings& rs, bool on) {
        glUniform1i(p.at("uFogMode"), on ? static_cast<int>(rs.fog) : 0);
        glUniform3f(p.at("uFogParams"), rs.fogStart, rs.fogEnd, rs.fogDensity);
        glUniform3f(p.at("uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    }

    void setLight(Program& p, const eng::RenderSettings& rs, const Vec3& camPos) {
        const float len = glm::length(rs.sunDirection);
        // A sun direction that is zero or not finite can't be normalised, so the light then comes
        // from straight above.
        const Vec3 sun = std::isfinite(len) && len > 1e-6f ? rs.sunDirection / len : Vec3(0, -1, 0);
        auto colour = [&](const char* name, const eng::Color& c) { glUniform3f(p.at(name), c.r, c.g, c.b); };
        glUniform3f(p.at("uCamPos"), camPos.x, camPos.y, camPos.z);
        glUniform3f(p.at("uSunDir"), sun.x, sun.y, sun.z);
        colour("uSunColor", rs.sunColor);
        colour("uAmbient", rs.ambient);
        colour("uAmbientSky", rs.ambientSky);
        colour("uAmbientGround", rs.ambientGround);
    }

    // ---- sprite batches (lines, particles, labels, canvas)
    void quad(const Vec3& o, const Vec3& right, const Vec3& up, Vec2 uv0, Vec2 uv1, const Vec4& color) {
        // o is the bottom-left corner; uv0 at bottom left, uv1 at top right.
        const SpriteVertex a{o, uv0, color}, b{o + right, {uv1.x, uv0.y}, color}, c{o + right + up, uv1, color},
            d{o + up, {uv0.x, uv1.y}, color};
        spriteVerts.insert(spriteVerts.end(), {a, b, c, a, c, d});
    }

    // Draws the queued vertices with one texture and empties the queue. It uses whichever program
    // is current, so callers flush before switching away from the sprite program. An empty queue
    // costs nothing, which lets callers flush freely.
    void flushSprites(GLuint tex) {
        if (spriteVerts.empty()) return;
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVerts.size() * sizeof(SpriteVertex)), spriteVerts.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts.size()));
        stats->drawCalls++;
        spriteVerts.clear();
    }

    // Draws neighbouring items that share a batch with one instanced call: meshes A, A, B make two
    // calls, of 2 and 1 instances. `items` must be in the same order as their instances in the
    // buffer, where item 0 sits at `instanceBase`.
    void drawMeshRuns(const std::vector<MeshItem>& items, size_t instanceBase) {
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && sameBatch(items[i], items[j])) ++j;
            const MeshItem& m = items[i];
            const GpuMesh& g = meshes[static_cast<size_t>(m.mesh)];
            if (g.indexCount == 0) {  // a model node without geometry
                i = j;
                continue;
            }
            glBindVertexArray(g.vao);
            pointInstances(instanceBase + i);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.texture);
            glUniform1i(mesh.at("uUnlit"), m.unlit ? 1 : 0);
            // Mirroring reverses the winding of the triangles, so the front face has to flip too
            // or culling would remove the visible side.
            glFrontFace(m.mirrored ? GL_CCW : GL_CW);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            stats->drawCalls++;
            // Three instances of a 36-index mesh count as 36 triangles.
            stats->triangles += static_cast<int>((j - i) * g.indexCount / 3);
            i = j;
        }
    }

    void drawScene(eng::World& world, eng::Camera& cam, FontSet& fonts);
    void drawCanvas(eng::World& world, const eng::ViewRect& view, FontSet& fonts, int width, int height);
};

// Impl adds its counts straight into the owner's stats_, which draw resets each frame.
SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }

SceneRenderer::~SceneRenderer() {
    // The mesh program is the first thing init builds, so without its id there are no GL objects
    // to free.
    if (!impl_ || !impl_->mesh.id) return;
    Impl& m = *impl_;
    for (auto& g : m.meshes) freeMesh(g);
    // Failed lookups are stored with id 0, which glDeleteTextures ignores.
    for (auto& [k, t] : m.textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : m.texts) glDeleteTextures(1, &t.texture.id);
    glDeleteTextures(1, &m.white);
    glDeleteBuffers(1, &m.instanceBuffer);
    glDeleteBuffers(1, &m.spriteVbo);
    glDeleteVertexArrays(1, &m.spriteVao);
    glDeleteVertexArrays(1, &m.postVao);
    if (m.fbo) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteTextures(1, &m.fboColor);
        glDeleteRenderbuffers(1, &m.fboDepth);
    }
    glDeleteProgram(m.mesh.id);
    glDeleteProgram(m.sprite.id);
    glDeleteProgram(m.post.id);
    m.kitBatch.release();
    glDeleteProgram(m.kit.id);
    glDeleteProgram(m.particle.id);
    glDeleteProgram(m.sky.id);
    glDeleteProgram(m.blob.id);
    m.skyAndShadows.free();
}

// Links the programs first and stops at the first failure, which link has logged. The passes
// initialised after that take the finished program ids.
bool SceneRenderer::init(bool es, const std::vector<std::filesystem::path>& assetRoots) {
    Impl& m = *impl_;
    m.es = es;
    m.roots = assetRoots;
    if (!m.link(m.mesh, shaders::kMeshVertex, shaders::kMeshFragment, "mesh") ||
        !m.link(m.sprite, shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite") ||
        !m.link(m.post, shaders::kPostVertex, shaders::kPostFragment, "grade") ||
        !m.link(m.kit, shaders::kKitVertex, shaders::kKitFragment, "ui kit") ||
        !m.link(m.particle, shaders::kParticleVertex, shaders::kParticleFragment, "particles") ||
        !m.link(m.sky, shaders::kSkyVertex, shaders::kSkyFragment, "sky") ||
        !m.link(m.blob, shaders::kBlobVertex, shaders::kBlobFragment, "blob shadow"))
        return false;
    m.skyAndShadows.init();
    m.kitBatch.init(m.kit.id);
    m.particles.init(m.particle.id);
    glGenBuffers(1, &m.instanceBuffer);
    // Pushed in enum order, so a MeshShape value is its own index into `meshes`. The instance
    // buffer is created beforehand because uploadMesh takes it.
    for (int s = 0; s < kMeshShapeCount; ++s) {
        const MeshData shape = buildMesh(static_cast<eng::MeshShape>(s));
        m.meshes.push_back(uploadMesh(gpuVertices(shape), shape.indices, m.instanceBuffer));
    }

    glGenVertexArrays(1, &m.spriteVao);
    glBindVertexArray(m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    floatAttribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    floatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    floatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    glGenVertexArrays(1, &m.postVao);
    glBindVertexArray(0);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    m.white = m.makeTexture(1, 1, whitePixel, false, true);

    // A missing font doesn't fail init; text() returns null while no font is ready, and the rest
    // still draws.
    if (auto font = findFont(assetRoots)) fonts_.open(*font);
    return true;
}

// Gathers and sorts the renderers, uploads their instances, then draws opaque meshes, sky, blob
// shadows, transparent meshes, lines, particles, world-space kit shapes and labels, in that order.
// The caller has already set the viewport, scissor and cleared target.
void SceneRenderer::Impl::drawScene(eng::World& world, eng::Camera& cam, FontSet& fonts) {
    const Mat4 view = cam.view(), proj = cam.projection(), viewProj = proj * view;
    const Vec3 camPos = cam.transform().position();
    const Vec3 camRight = cam.transform().right(), camUp = cam.transform().up(), camFwd = cam.transform().forward();
    const eng::RenderSettings& rs = world.renderSettings();

    opaque.clear();
    transparent.clear();
    blobs.clear();
    for (eng::Renderer* r : world.liveComponentsOf<eng::Renderer>()) {
        if (!r->live()) continue;
        const auto& mat = r->sharedMaterial();
        if (!mat) continue;
        MeshItem it;
        const eng::Renderer::DrawnModel drawn = r->drawnModel();
        if (drawn.model) {
            it.mesh = modelMeshes.slot(world, *drawn.model, drawn.node, meshes, instanceBuffer);
            it.texture = white;  // models carry colours, not texture coordinates
        } else {
            // Keeps an out-of-range shape value from indexing past the primitives.
            it.mesh = std::clamp(static_cast<int>(r->mesh), 0, kMeshShapeCount - 1);
            it.texture = texture(mat->texture);
        }
        it.unlit = mat->unlit;
        const Mat4 model = r->transform().localToWorld();
        if (BlobInstance b; blobShadow(r->shadow, Vec3(model[3]), rs, b)) blobs.push_back(b);
        // A negative determinant means the transform mirrors: scale (-1, 1, 1) gives -1, while
        // (-1, -1, 1) gives 1 and is just a turn.
        it.mirrored = glm::determinant(Mat4(glm::mat3(model))) < 0;
        it.layer = sortingLayerRank(r->sortingLayer);
        it.order = r->sortingOrder;
        const Vec3 pos(model[3]);
        it.distance = glm::dot(pos - camPos, camFwd);
        std::copy(glm::value_ptr(model), glm::value_ptr(model) + 16, it.instance.model);
        put(it.instance.color, mat->color);
        put(it.instance.emission, mat->emissionColor);
        Vec2 offset = mat->mainTextureOffset, scale = mat->mainTextureScale;
        // Texture-sheet corners on a renderer narrow the sheet to their bounds.
        if (!r->uv.empty()) {
            Vec2 lo = r->uv[0], hi = r->uv[0];
            for (const Vec2& u : r->uv) lo = glm::min(lo, u), hi = glm::max(hi, u);
            // The offset has to be moved before the scale shrinks, as it uses the material's full
            // scale. Corners from 0.25 to 0.5 with offset 0 and scale 1 give offset 0.25 and scale
            // 0.25.
            offset += lo * scale;
            scale *= hi - lo;
        }
        it.instance.uvTransform[0] = offset.x;
        it.instance.uvTransform[1] = offset.y;
        it.instance.uvTransform[2] = scale.x;
        it.instance.uvTransform[3] = scale.y;
        (mat->transparent ? transparent : opaque).push_back(it);
    }
    stats->renderers = static_cast<int>(opaque.size() + transparent.size());
    // Sorted purely to bring equal batches together; the depth test settles which opaque surface
    // is visible. The keys are the ones sameBatch compares.
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        return std::tie(a.mesh, a.texture, a.unlit, a.mirrored) < std::tie(b.mesh, b.texture, b.unlit, b.mirrored);
    });
    // Blending depends on order, so layer and sorting order come first, then far before near. Ties
    // keep the order they were gathered in, and batches form just where neighbours happen to
    // match.
    std::stable_sort(transparent.begin(), transparent.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    // Opaque first, then transparent, each in sorted order: drawMeshRuns relies on this, with 0
    // and opaque.size() as the two bases.
    instances.clear();
    for (auto& i : opaque) instances.push_back(i.instance);
    for (auto& i : transparent) instances.push_back(i.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);

    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.at("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(mesh.at("uView"), 1, GL_FALSE, glm::value_ptr(view));
    setLight(mesh, rs, camPos);
    glUniform1i(mesh.at("uTexture"), 0);
    setFog(mesh, rs, true);

    glEnable(GL_DEPTH_TEST);
    // LEQUAL rather than LESS lets a fragment on the far plane pass against the cleared depth of
    // 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawMeshRuns(opaque, 0);

    // The sky fills what the opaque pass left empty: at the far plane, depth-tested, so it costs no overdraw.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (rs.sky) {
        glUseProgram(sky.id);
        setFog(sky, rs, true);
        skyAndShadows.drawSky(sky.id, viewProj, camPos, cam.farClip, rs);
        stats->drawCalls++;
    }
    // Until the end of the scene depth is tested but not written, so opaque surfaces hide blended
    // ones while blended ones don't cut holes in each other.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(blob.id);
    setFog(blob, rs, true);
    if (skyAndShadows.drawShadows(blob.id, viewProj, view, rs, blobs)) stats->drawCalls++;

    glEnable(GL_CULL_FACE);
    // Uniforms belong to the program object, so the matrices, light and fog set before the opaque
    // pass still hold.
    glUseProgram(mesh.id);
    drawMeshRuns(transparent, opaque.size());
    // The last run may have been a mirrored one, so the usual winding is restored.
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);

    // Lines, particles and labels, each sorted back to front.
    glUseProgram(sprite.id);
    // These stay with the sprite program through the particle and kit passes below, so switching
    // back to it is enough for the labels.
    glUniformMatrix4fv(sprite.at("uMatrix"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(sprite.at("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniform1i(sprite.at("uTexture"), 0);
    setFog(sprite, rs, true);

    // Lines by sorting layer and order, then back to front; each draws with its
    // material's texture, the sheet offset and scale running along the line.
    auto lines = world.liveComponentsOf<eng::LineRenderer>();
    // A line is placed by its first point alone, however long it is; one without points counts as
    // depth 0 and is skipped later.
    auto lineDepth = [&](const eng::LineRenderer* l) {
        if (l->positions.empty()) return 0.0f;
        const Mat4 m = l->useWorldSpace ? Mat4(1) : l->transform().localToWorld();
        return glm::dot(Vec3(m * Vec4(l->positions.front(), 1)) - camPos, camFwd);
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const eng::LineRenderer* a, const eng::LineRenderer* b) {
        const int la = sortingLayerRank(a->sortingLayer), lb = sortingLayerRank(b->sortingLayer);
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return lineDepth(a) > lineDepth(b);
    });
    GLuint lineTexture = white;
    for (eng::LineRenderer* line : lines) {
        const auto& pts = line->positions;
        if (pts.size() < 2) continue;
        const Mat4 m = line->useWorldSpace ? Mat4(1) : line->transform().localToWorld();
        std::vector<Vec3> w;
        for (const Vec3& p : pts) w.push_back(Vec3(m * Vec4(p, 1)));
        std::vector<float> along(w.size(), 0);
        // Running length up to each point, so texture and width follow distance instead of point
        // count. Points at 0, 3 and 4 give u = 0, 0.75 and 1.
        for (size_t i = 1; i < w.size(); ++i) along[i] = along[i - 1] + glm::length(w[i] - w[i - 1]);
        // When all the points coincide the length is 0, and dividing by 1 instead keeps u finite.
        const float total = along.back() > 0 ? along.back() : 1;
        eng::Color tint = line->color;
        GLuint tex = white;
        Vec2 uvOffset{0, 0}, uvScale{1, 1};
        if (!line->materialName.empty()) {
            const auto& mat = *world.materials().get(line->materialName);
            const auto mc = mat.color;
            tint = {tint.r * mc.r, tint.g * mc.g, tint.b * mc.b, tint.a * mc.a};
            tex = texture(mat.texture);
            uvOffset = mat.mainTextureOffset, uvScale = mat.mainTextureScale;
        }
        // The queued vertices belong to the previous texture and must be drawn before it changes;
        // neighbouring lines with the same texture share a call.
        if (tex != lineTexture) flushSprites(lineTexture), lineTexture = tex;
        const Vec4 col = toVec(tint);
        // Half-width offset at point i, at right angles to both the line and the direction to the
        // camera, so the ribbon faces the viewer. The direction runs from the previous point to
        // the next, and both segments at a joint get the same offset, which leaves no gap.
        auto side = [&](size_t i) {
            const Vec3 d = w[std::min(i + 1, w.size() - 1)] - w[i > 0 ? i - 1 : 0];
            Vec3 s = glm::cross(d, camPos - w[i]);
            const float len = glm::length(s);
            // A line pointing straight at the camera, or one with repeated points, gives no
            // perpendicular, so the camera's right stands in.
            s = len > 1e-6f ? s / len : camRight;
            return s * (0.5f * line->widthMultiplier * eng::evaluateCurve(line->widthCurve, along[i] / total));
        };
        for (size_t i = 0; i + 1 < w.size(); ++i) {
            const Vec3 s0 = side(i), s1 = side(i + 1);
            const float u0 = along[i] / total, u1 = along[i + 1] / total;
            auto uv = [&](float u, float v) { return Vec2{u, v} * uvScale + uvOffset; };
            const SpriteVertex a{w[i] - s0, uv(u0, 0), col}, b{w[i] + s0, uv(u0, 1), col}, c{w[i + 1] + s1, uv(u1, 1), col},
                d{w[i + 1] - s1, uv(u1, 0), col};
            spriteVerts.insert(spriteVerts.end(), {a, b, c, a, c, d});
        }
    }
    // Must come before the program changes, or the last lines would draw with the particle shader.
    flushSprites(lineTexture);

    glUseProgram(particle.id);
    setFog(particle, rs, true);
    stats->drawCalls += particles.draw(world, {viewProj, view, camPos, camRight, camUp, camFwd});
    glUseProgram(sprite.id);

    stats->drawCalls += kitBatch.drawWorld(world, camPos, camFwd, viewProj);
    glUseProgram(sprite.id);

    auto labels = world.liveComponentsOf<eng::TextLabel>();
    std::sort(labels.begin(), labels.end(), [&](eng::TextLabel* a, eng::TextLabel* b) {
        return glm::dot(a->transform().position() - camPos, camFwd) > glm::dot(b->transform().position() - camPos, camFwd);
    });
    const float textScale = world.screen().textScale;
    for (eng::TextLabel* label : labels) {
        // The callback measures by rasterising through text(), so a wrap width it has tried is
        // already cached when the chosen one is looked up below.
        const LabelLayout layout = layoutLabel(*label, textScale, kLabelPixels, [&](int wrap) {
            const TextEntry* t = text(fonts, label->text, kLabelPixels, label->alignment, wrap);
            return t ? std::pair(t->texture.width, t->texture.height) : std::pair(0, 0);
        });
        const float unit = layout.unit;
        const TextEntry* e = text(fonts, label->text, kLabelPixels, label->alignment, layout.wrap);
        if (!e) continue;
        const float w = e->texture.width * unit, h = e->texture.height * unit;
        const Vec3 anchor = label->transform().position();
        // Offset of the left edge from the anchor: for a label 2 wide it is 0 when left-aligned,
        // -2 when right-aligned and -1 when centred.
        const float left = label->alignment == 0 ? 0 : label->alignment == 2 ? -w : -w / 2;
        const Vec3 origin = anchor + camRight * left - camUp * (h / 2);
        // Text images are stored top row first.
        const float shade = label->shade > 0 ? std::min(label->shade, 1.0f) : 0.0f;
        const eng::Color drawn{label->color.r * shade, label->color.g * shade, label->color.b * shade, label->color.a};
        quad(origin, camRight * w, camUp * h, {0, 1}, {1, 0}, toVec(drawn));
        // Every string has its own texture, so a label can't share a draw call with a different
        // one.
        flushSprites(e->texture.id);
    }
    // Clearing the depth buffer obeys this mask, so leaving it off would make later depth clears
    // do nothing.
    glDepthMask(GL_TRUE);
}

// Draws UI images and texts in pixels, with the origin at the bottom left and y upward. Rectangles
// are fractions of the view rectangle `vr`, so 0.5 of an 800-pixel-wide view is 400 pixels from
// its left edge.
void SceneRenderer::Impl::drawCanvas(eng::World& world, const eng::ViewRect& vr, FontSet& fonts, int width, int height) {
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUseProgram(sprite.id);
    glUniformMatrix4fv(sprite.at("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniformMatrix4fv(sprite.at("uView"), 1, GL_FALSE, glm::value_ptr(Mat4(1)));
    glUniform1i(sprite.at("uTexture"), 0);
    glUniform1i(sprite.at("uFogMode"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);

    struct Item {
        int order;
        eng::UiImage* image;
        eng::UiText* text;
    };
    std::vector<Item> items;
    for (auto* i : world.liveComponentsOf<eng::UiImage>()) items.push_back({i->order, i, nullptr});
    for (auto* t : world.liveComponentsOf<eng::UiText>()) items.push_back({t->order, nullptr, t});
    // Images are gathered before texts and the sort is stable, so at equal order a text lands on
    // top of an image.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    // Texture of the sprites now queued; it must change together with the flush in `use`.
    GLuint bound = white;
    // Kit shapes batch apart from sprites; switching draws what the other holds.
    auto endKit = [&] {
        if (kitBatch.empty()) return;
        if (kitBatch.flush(ortho)) stats->drawCalls++;
        glUseProgram(sprite.id);
    };
    auto use = [&](GLuint tex) {
        // Kit shapes still queued come earlier in the order, so they are drawn before the sprite
        // about to be added. Since adding a kit shape flushes the sprites first, the two queues
        // are never both filled.
        endKit();
        if (tex != bound) flushSprites(bound);
        bound = tex;
    };
    for (const Item& it : items) {
        if (it.image) {
            const eng::UiImage& im = *it.image;
            const float fill = std::clamp(im.fillAmount, 0.0f, 1.0f);
            if (fill <= 0) continue;
            const float x = vr.x + im.rect.x * vr.width, y = vr.y + im.rect.y * vr.height;
            // Fill narrows the picture from the right. Its u range below shrinks by the same
            // factor, so a sprite filled to 0.25 shows its left quarter uncropped in height and
            // unsqueezed.
            const float w = im.rect.z * vr.width * fill, h = im.rect.w * vr.height;
            if (im.kind() != eng::UiShapeKind::None) {
                flushSprites(bound);
                // The kit takes a centre and half extents, whereas x and y are the bottom-left
                // corner.
                kitBatch.add({x + w / 2, y + h / 2, 0}, {w / 2, 0, 0}, {0, h / 2, 0}, im, im.color);
                continue;
            }
            use(texture(im.sprite));
            quad({x, y, 0}, {w, 0, 0}, {0, h, 0}, {0, 0}, {fill, 1}, toVec(im.color));
        } else {
            const eng::UiText& t = *it.text;
            // Font size 30 in a view 1168 pixels wide becomes 30 * 1168 / 584 = 60 pixels; tiny
            // views stop at 4.
            const int px = std::max(4, static_cast<int>(std::lround(t.fontSize * vr.width / kLogicalWidth)));
            const TextEntry* e = text(fonts, t.text, px, t.alignment);
            if (!e) continue;
            const float rx = vr.x + t.rect.x * vr.width, ry = vr.y + t.rect.y * vr.height;
            const float rw = t.rect.z * vr.width, rh = t.rect.w * vr.height;
            if (const float scale = world.screen().textScale; scale > 1) {
                // Larger text stays inside its rectangle, across and up.
                const float across = grownTextSize(static_cast<float>(px), scale, static_cast<float>(e->texture.width), rw);
                const float up = grownTextSize(static_cast<float>(px), scale, static_cast<float>(e->texture.height), rh);
                // The smaller of the two sizes is the one that satisfies both directions. The text
                // is rasterised again at that size rather than stretched, and the first image
                // stays in use if nothing larger comes back.
                const int grown = static_cast<int>(std::min(across, up));
                if (grown > px)
                    if (const TextEntry* big = text(fonts, t.text, grown, t.alignment)) e = big;
            }
            const float w = static_cast<float>(e->texture.width), h = static_cast<float>(e->texture.height);
            const float x = t.alignment == 0 ? rx : t.alignment == 2 ? rx + rw - w : rx + (rw - w) / 2;
            const float y = ry + (rh - h) / 2;
            use(e->texture.id);
            // The quad has the image's own pixel size, so a whole-pixel position maps texels onto
            // pixels one to one and linear filtering doesn't blur the letters.
            quad({std::round(x), std::round(y), 0}, {w, 0, 0}, {0, h, 0}, {0, 1}, {1, 0}, toVec(t.color));
        }
    }
    endKit();
    flushSprites(bound);
}

// Draws a whole frame into the framebuffer bound on entry. The area outside the camera's rectangle
// stays black apart from what the canvas puts there; without a camera just the canvas is drawn,
// over the full size.
void SceneRenderer::draw(eng::World& world, int width, int height) {
    Impl& m = *impl_;
    stats_ = {};
    ++m.frame;
    if (!m.mesh.id) return;
    GLint target = 0;
    // The caller's framebuffer needn't be 0, so it is remembered for the return from the grading
    // target.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // glClear is limited by the scissor box, so it has to be off for the whole target to go black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    eng::Camera* cam = world.mainCamera();
    eng::ViewRect vr{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (cam) {
        vr = cam->pixelRect();
        const bool grade = cam->postProcessing;
        if (grade) {
            // Sized to the whole target rather than the camera's rectangle, so the same viewport
            // coordinates hold in both.
            m.ensureFbo(width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        const GLint x = static_cast<GLint>(std::lround(vr.x)), y = static_cast<GLint>(std::lround(vr.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(vr.width)), h = static_cast<GLsizei>(std::lround(vr.height));
        glViewport(x, y, w, h);
        // The viewport doesn't restrict glClear; the scissor is what keeps the background colour
        // inside the picture.
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(cam->background.r, cam->background.g, cam->background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.drawScene(world, *cam, fonts_);
        glDisable(GL_SCISSOR_TEST);
        if (grade) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(0, 0, width, height);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(m.post.id);
            glUniform1i(m.post.at("uTexture"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.fboColor);
            glBindVertexArray(m.postVao);
            // One triangle without vertex buffers, so the vertex shader has to derive the
            // positions itself.
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats_.drawCalls++;
        }
    }
    // Runs after grading, so interface colours reach the target ungraded.
    m.drawCanvas(world, vr, fonts_, width, height);
    glBindVertexArray(0);
    // Last, because the passes above hold pointers to cached texts.
    m.trimTexts();
}

// Writes a notice at the top left over whatever the bound framebuffer shows, so it belongs after
// draw. Without a font or any text it does nothing.
void SceneRenderer::drawOverlay(const std::string& line, int width, int height) {
    Impl& m = *impl_;
    // A height of 1200 gives 20 pixels; 12 is the floor for small windows.
    const int px = std::max(12, height / 60);
    // Wrapped to the window: a notice names a folder and a reason, longer than a narrow window is wide.
    const TextEntry* e = m.text(fonts_, line, px, 0, std::max(px * 8, width - 20));
    if (!e) return;
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glViewport(0, 0, width, height);
    glUseProgram(m.sprite.id);
    glUniformMatrix4fv(m.sprite.at("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniformMatrix4fv(m.sprite.at("uView"), 1, GL_FALSE, glm::value_ptr(Mat4(1)));
    glUniform1i(m.sprite.at("uFogMode"), 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float w = static_cast<float>(e->texture.width), h = static_cast<float>(e->texture.height);
    // y is measured from the bottom, so this leaves 6 pixels between the text and the top edge.
    const float x = 6, y = height - h - 6;
    // A translucent black panel, 4 pixels wider than the text on either side and 2 taller above
    // and below. It is flushed first so that the text blends over it.
    m.quad({x - 4, y - 2, 0}, {w + 8, 0, 0}, {0, h + 4, 0}, {0, 0}, {1, 1}, {0, 0, 0, 0.6f});
    m.flushSprites(m.white);
    m.quad({x, y, 0}, {w, 0, 0}, {0, h, 0}, {0, 1}, {1, 0}, {0.6f, 1, 0.6f, 1});
    m.flushSprites(e->texture.id);
    glBindVertexArray(0);
}

// Copies the bound read framebuffer into an image with its top row first. The caller picks a size
// that lies within that framebuffer.
Image SceneRenderer::readPixels(int width, int height) const {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are reversed: at height 3, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &img.rgba[static_cast<size_t>(y) * row]);
    return img;
}

}  // namespace platform
