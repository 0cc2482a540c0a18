#pragma once
// What lies behind and under the scene: the sky gradient (one full-screen
// triangle at the far plane, drawn where nothing else is) and the blob
// shadows of flying things on the ground plane (one instanced draw).
#include <epoxy/gl.h>

#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace platform {

namespace shaders {

inline const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Zenith to horizon by elevation; the fog sees the sky as a dome of height
// uSkyHeight, so it swallows the horizon first, as it does the far ground.
inline const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uSkyHeight;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    fragColor = vec4(applyFog(c, uSkyHeight / max(up, 0.001)), 1.0);
}
)";

inline const char* kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;  // x, z, radius, darkness
layout(location = 2) in float iSoft;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform float uGroundY;
out vec2 vCorner;
out float vDark;
out float vSoft;
out float vDepth;
void main() {
    vec4 world = vec4(iBlob.x + aCorner.x * iBlob.z, uGroundY, iBlob.y + aCorner.y * iBlob.z, 1.0);
    gl_Position = uViewProj * world;
    vDepth = abs((uView * world).z);
    vCorner = aCorner;
    vDark = iBlob.w;
    vSoft = iSoft;
}
)";

inline const char* kBlobFragment = R"(
in vec2 vCorner;
in float vDark;
in float vSoft;
in float vDepth;
out vec4 fragColor;
void main() {
    float a = vDark * (1.0 - smoothstep(1.0 - vSoft, 1.0, length(vCorner)));
    fragColor = vec4(applyFog(vec3(0.0), vDepth), a);
}
)";

}  // namespace shaders

struct BlobInstance {
    float x, z, radius, darkness;
    float softness;
};

// The shadow of something of blob radius `radius` at `position`: a disc on
// the ground that grows, fades and softens with height, shifted along the
// sunlight. False when there is none (no radius, at or under the ground).
bool blobShadow(float radius, const eng::Vec3& position, const eng::RenderSettings& settings, BlobInstance& out);

class SkyAndShadows {
public:
    void init();   // needs a current context
    void free();

    // With the sky program in use and its fog set.
    void drawSky(GLuint program, const eng::Mat4& viewProj, const eng::Vec3& camPos, float farClip, const eng::RenderSettings& rs);
    // With the blob program in use and its fog set; false when there was nothing to draw.
    bool drawShadows(GLuint program, const eng::Mat4& viewProj, const eng::Mat4& view, const eng::RenderSettings& rs,
                     const std::vector<BlobInstance>& blobs);

private:
    GLuint skyVao_ = 0;
    GLuint blobVao_ = 0, blobCorners_ = 0, blobInstances_ = 0;
};

}  // namespace platform
