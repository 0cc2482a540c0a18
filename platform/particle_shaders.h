#pragma once
// GLSL of the particle pass; the version line and the fog function are added at run time.
namespace platform::shaders {

inline const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uMatrix;
uniform mat4 uView;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
out float vDepth;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vDepth = abs((uView * vec4(aPosition, 1.0)).z);
    vCorner = aCorner;
    vColor = aColor;
    vShape = aShape;
}
)";

// A soft round dot with a brighter core, or a spark: a streak bright along its
// middle that fades to its tips.
inline const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
in float vDepth;
out vec4 fragColor;
void main() {
    float a;
    if (vShape > 0.5) {
        float along = 1.0 - abs(vCorner.x);
        float across = 1.0 - smoothstep(0.0, 1.0, abs(vCorner.y));
        a = along * across;
    } else {
        float r = length(vCorner);
        a = clamp(1.0 - r, 0.0, 1.0);
        a = a * a * (0.6 + 0.4 * a) + 0.35 * smoothstep(0.45, 0.0, r);
    }
    a = clamp(a, 0.0, 1.0) * vColor.a;
    if (a < 0.003) discard;
    fragColor = vec4(applyFog(vColor.rgb, vDepth), a);
}
)";

}  // namespace platform::shaders
