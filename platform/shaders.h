/*
 * Holds the GLSL source for instanced meshes, sprites and a full-screen colour grade. The mesh and
 * sprite vertex stages pass on the distance along the view axis, and their fragment stages hand it
 * to applyFog. They call that function without declaring it, so kFog must stand ahead of them in
 * the source that is compiled. The post pair works alone: its vertex stage makes its own triangle,
 * and its fragment stage reads the finished picture as a texture.
 */
#pragma once
// GLSL bodies written once for desktop 330 core and ES 300; the version
// line is added at run time.
namespace platform::shaders {

// The locations are a contract with the vertex setup. A mat4 takes four of them, so iModel fills 3
// to 6 and iColor can start no earlier than 7. iUvTransform holds the offset in xy and the scale
// in zw: a uv of 0.5 with scale 0.5 and offset 0.25 lands on 0.5.
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvTransform;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec3 aEmission;
layout(location = 12) in vec2 aSurface;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out float vDepth;
out vec2 vSurface;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vDepth = abs((uView * world).z);
    vWorld = world.xyz;
    vSurface = aSurface;
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
    vColor = iColor * aColor;
    vEmission = iEmission.rgb + aEmission;
}
)";

// The factor f is the share of its own colour a pixel keeps. Mode 1 falls in a line from start x
// to end y: with 10 and 50, a depth of 30 keeps 20 / 40 = 0.5. Modes 2 and 3 use the density in z,
// and any other mode leaves f at 1, so no fog. The max avoids a division by zero when start and
// end are equal.
inline const char* kFog = R"(
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
vec3 applyFog(vec3 c, float depth) {
    float f = 1.0;
    if (uFogMode == 1) f = (uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 0.0001);
    else if (uFogMode == 2) f = exp(-uFogParams.z * depth);
    else if (uFogMode == 3) { float d = uFogParams.z * depth; f = exp(-d * d); }
    return mix(uFogColor, c, clamp(f, 0.0, 1.0));
}
)";

// Flat shading: each face's normal from the screen-space slope of its
// position, turned towards the camera (only faces that face it survive culling).
// Smooth surfaces catch a highlight of the sun, tinted by their colour as
// they are metallic; rough ones (every primitive) none.
inline const char* kMeshFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vDepth;
in vec2 vSurface;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 c;
    if (uUnlit == 1) c = base.rgb + vEmission;
    else {
        vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
        float len = length(n);
        n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
        if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
        vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float sun = max(dot(n, -uSunDir), 0.0);
        float gloss = 1.0 - clamp(vSurface.y, 0.0, 1.0);
        vec3 h = normalize(normalize(uCamPos - vWorld) - uSunDir);
        float shine = sun > 0.0 ? gloss * gloss * pow(max(dot(n, h), 0.0), mix(4.0, 96.0, gloss)) : 0.0;
        vec3 tint = mix(vec3(1.0), base.rgb, clamp(vSurface.x, 0.0, 1.0));
        c = base.rgb * (uAmbient + hemi + uSunColor * sun) + tint * uSunColor * shine + vEmission;
    }
    fragColor = vec4(applyFog(c, vDepth), base.a);
}
)";

// Locations 1 and 2 mean other things here than in the mesh shader, so the two need separate
// vertex layouts. uMatrix alone places the sprite; uView serves just the fog depth.
inline const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vDepth = abs((uView * vec4(aPosition, 1.0)).z);
    vUv = aUv;
    vColor = aColor;
}
)";

// Fog changes the colour and leaves alpha alone, so clear texels stay clear at any distance.
inline const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(applyFog(c.rgb, vDepth), c.a);
}
)";

// Vertices 0, 1 and 2 give p as (0,0), (2,0) and (0,2), which is one triangle reaching past the
// screen, with uv 0 to 1 on the part that shows. It needs a draw of three vertices and no vertex
// buffer.
inline const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A mild grade: more contrast and saturation, darker corners.
inline const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTexture, vUv).rgb;
    c = (c - 0.5) * 1.15 + 0.5;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, 1.25);
    float r = length(vUv - 0.5) * 1.41421;
    c *= 1.0 - 0.45 * smoothstep(0.45, 1.0, r);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace platform::shaders
