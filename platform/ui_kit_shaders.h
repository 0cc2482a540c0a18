/*
 * Draws panels, buttons and icons from plain geometry, with no textures. The vertex stage passes
 * on each pixel's place within its shape, along with the colours and parameters. The fragment
 * stage picks a branch by shape number and builds a distance that is negative inside the shape and
 * positive outside. That distance becomes coverage, and the coloured layers are then stacked into
 * one pixel. A new shape needs a number that agrees with the enum and a branch that sets the
 * distance or the final colour.
 */
#pragma once
// The interface kit's shapes as signed distances, evaluated per pixel so an
// edge stays one pixel soft at every size. Shape numbers follow
// eng::UiShapeKind.
namespace platform::shaders {

// aLocal is measured from the shape's centre in the units of aHalf, with y up. The other values
// are interpolated too, so all corners of a shape must carry the same ones. aParams holds the
// kind, corner radius, outline and shadow, the last three as parts of the smaller half-size. With
// halves of 100 by 40, a shadow of 0.2 is 8 units; it is moved down by 0.45 of that, so it reaches
// 11.6 below the panel. The geometry must extend that far past aHalf, or the shadow is cut off.
inline const char* kKitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aFill;
layout(location = 4) in vec4 aLine;
layout(location = 5) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vFill;
out vec4 vLine;
out vec4 vParams;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vLocal = aLocal;
    vHalf = aHalf;
    vFill = aFill;
    vLine = aLine;
    vParams = aParams;
}
)";

// Adding 0.5 before int() rounds the kind, so an interpolated 2.9999 still means 3. Distances
// combine by rule: min joins shapes, max(a, -b) cuts b out of a, and max(d, -(d + w)) leaves a
// band of width w inside the edge. The coin's outline lies outside its rim instead, and stars fall
// back to 0.1 when none is set. over() takes and returns colours not multiplied by alpha, so
// blending must do that. A kind without a branch keeps d at 1e3 and is discarded. Both half-sizes
// must be above zero, as p is divided by the smaller.
inline const char* kKitFragment = R"(
in vec2 vLocal;
in vec2 vHalf;
in vec4 vFill;
in vec4 vLine;
in vec4 vParams;
out vec4 fragColor;

float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float speaker(vec2 q) {
    float box = roundBox(q - vec2(-0.58, 0.0), vec2(0.16, 0.24), 0.04);
    // The cone: between x -0.45 and -0.05, widening to the right.
    float t = clamp((q.x + 0.45) / 0.4, 0.0, 1.0);
    float cone = max(max(-0.45 - q.x, q.x + 0.05), abs(q.y) - (0.24 + t * 0.36)) * 0.8;
    return min(box, cone);
}

// Coverage of a distance with a one-pixel soft edge.
float cover(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
vec4 over(vec4 top, vec4 under) {
    float a = top.a + under.a * (1.0 - top.a);
    vec3 c = (top.rgb * top.a + under.rgb * under.a * (1.0 - top.a)) / max(a, 1e-5);
    return vec4(c, a);
}

void main() {
    int kind = int(vParams.x + 0.5);
    float s = min(vHalf.x, vHalf.y);
    vec2 p = vLocal;
    vec2 q = p / s;  // icons live in [-1, 1]
    vec4 c = vec4(0.0);
    float outline = vParams.z;
    if (kind == 1 || kind == 2) {
        // Panels and buttons: rounded, a thin border, a soft shadow below.
        float r = clamp(vParams.y, 0.0, 1.0) * s;
        float sh = vParams.w * s;
        if (sh > 0.0) {
            float ds = roundBox(p - vec2(0.0, -sh * 0.45), vHalf, r);
            float a = 0.45 * (1.0 - smoothstep(-sh * 0.6, sh, ds));
            c = vec4(0.0, 0.0, 0.05, a);
        }
        float d = roundBox(p, vHalf, r);
        float y = p.y / vHalf.y;
        vec3 body = vFill.rgb;
        if (kind == 2) {
            body *= 1.0 + 0.18 * y;                                      // lit from above
            body *= mix(0.72, 1.0, smoothstep(-0.72, -0.55, y));        // the darker lip a press sinks into
        } else {
            body *= 1.0 + 0.06 * y;
        }
        vec4 face = vec4(body, vFill.a);
        float bw = outline * s;
        if (bw > 0.0) {
            float m = cover(-(d + bw)) * vLine.a;
            face = vec4(mix(face.rgb, vLine.rgb, m), mix(face.a, 1.0, m));
        }
        face.a *= cover(d);
        c = over(face, c);
    } else if (kind == 3) {
        // Coin: a rim, a face with an inner ring, a slot and a glint.
        float d = length(q) - 0.92;
        vec3 gold = vFill.rgb;
        vec3 col = gold * 0.72;
        float faceD = length(q) - 0.74;
        col = mix(col, gold, cover(faceD));
        float ring = abs(length(q) - 0.6) - 0.035;
        col = mix(col, gold * 0.78, cover(ring));
        float slot = roundBox(q, vec2(0.11, 0.34), 0.1);
        col = mix(col, min(gold * 1.3, vec3(1.0)), cover(slot));
        float glint = length(q - vec2(-0.38, 0.42)) - 0.13;
        col = mix(col, vec3(1.0), 0.7 * cover(glint));
        vec4 coin = vec4(col, vFill.a * cover(d));
        if (outline > 0.0) coin = over(coin, vec4(vLine.rgb, vLine.a * cover(d - outline)));
        c = coin;
    } else if (kind == 4 || kind == 5) {
        float d = star5(q - vec2(0.0, -0.06), 0.95, 0.48);
        vec4 fill = vFill;
        if (kind == 4) fill.rgb *= 1.0 + 0.22 * clamp(q.y, -1.0, 1.0);
        vec4 st = vec4(fill.rgb, fill.a * cover(d));
        float ow = outline > 0.0 ? outline : 0.1;
        float ringD = max(d, -(d + ow));
        st = over(vec4(vLine.rgb, vLine.a * cover(ringD)), st);
        c = st;
    } else {
        float d = 1e3;
        if (kind == 6) {
            float body = roundBox(q - vec2(0.0, -0.4), vec2(0.66, 0.46), 0.14);
            vec2 a = q - vec2(0.0, 0.22);
            float ring = a.y >= 0.0 ? abs(length(a) - 0.4) - 0.11 : 1e3;
            float legs = roundBox(vec2(abs(a.x) - 0.4, a.y + 0.2), vec2(0.11, 0.2), 0.0);
            float arc = min(ring, legs);
            float hole = min(length(q - vec2(0.0, -0.32)) - 0.13, roundBox(q - vec2(0.0, -0.52), vec2(0.05, 0.16), 0.03));
            d = max(min(body, arc), -hole);
        } else if (kind == 7) {
            d = min(roundBox(q - vec2(-0.32, 0.0), vec2(0.17, 0.7), 0.07), roundBox(q - vec2(0.32, 0.0), vec2(0.17, 0.7), 0.07));
        } else if (kind == 8) {
            float ang = atan(q.y, q.x);
            float teeth = smoothstep(-0.3, 0.3, cos(ang * 8.0));
            float rim = length(q) - (0.66 + 0.22 * teeth);
            d = max(rim * 0.85, -(length(q) - 0.3));
        } else if (kind == 9 || kind == 10) {
            d = speaker(q);
            if (kind == 9) {
                vec2 a = q - vec2(-0.1, 0.0);
                float inCone = max(abs(atan(a.y, a.x)) - 0.85, 0.0) * length(a);
                float w1 = max(abs(length(a) - 0.42) - 0.07, inCone);
                float w2 = max(abs(length(a) - 0.72) - 0.07, inCone);
                d = min(d, min(w1, w2));
            } else {
                vec2 x = q - vec2(0.5, 0.0);
                d = min(d, min(segment(x, vec2(-0.26, -0.26), vec2(0.26, 0.26)), segment(x, vec2(-0.26, 0.26), vec2(0.26, -0.26))) - 0.08);
            }
        } else if (kind == 11) {
            float head = min(segment(q, vec2(-0.55, 0.0), vec2(-0.05, 0.5)), segment(q, vec2(-0.55, 0.0), vec2(-0.05, -0.5)));
            float shaft = segment(q, vec2(-0.5, 0.0), vec2(0.6, 0.0));
            d = min(head, shaft) - 0.12;
        } else if (kind == 12) {
            // A plane seen from above, nose up.
            float body = roundBox(q - vec2(0.0, 0.0), vec2(0.13, 0.86), 0.12);
            float wings = min(segment(q, vec2(0.0, 0.22), vec2(-0.86, -0.12)), segment(q, vec2(0.0, 0.22), vec2(0.86, -0.12))) - 0.12;
            float tail = min(segment(q, vec2(0.0, -0.62), vec2(-0.36, -0.82)), segment(q, vec2(0.0, -0.62), vec2(0.36, -0.82))) - 0.08;
            d = min(body, min(wings, tail));
            float canopy = roundBox(q - vec2(0.0, 0.46), vec2(0.05, 0.16), 0.05);
            vec4 plane = vec4(vFill.rgb, vFill.a * cover(d));
            plane = over(vec4(vLine.rgb, vLine.a * cover(canopy)), plane);
            float trim = max(abs(q.y + 0.02) - 0.05, d);
            plane = over(vec4(vLine.rgb, vLine.a * cover(trim)), plane);
            fragColor = plane;
            if (fragColor.a < 0.01) discard;
            return;
        } else if (kind == 13) {
            d = length(q) - 0.94;
        }
        c = vec4(vFill.rgb, vFill.a * cover(d));
        if (outline > 0.0) {
            float ringD = max(d, -(d + outline));
            c = over(vec4(vLine.rgb, vLine.a * cover(ringD)), c);
        }
    }
    fragColor = c;
    if (fragColor.a < 0.01) discard;
}
)";

}  // namespace platform::shaders
