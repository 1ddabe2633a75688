/*
 * Holds the GLSL text for meshes, their shadow depth, the sky, billboards, text and the final copy
 * to the window. The macros are string literals joined to the raw strings, so both mesh stages get
 * the same FACE_FLAT and SHADOWED switches. One mesh text serves several programs, chosen by
 * defining BOX_FACES and a KIND_ symbol ahead of it; both stages of a program need the same
 * symbols, or their varyings no longer match. Mesh, billboard and text colours leave the fragment
 * stage already multiplied by alpha, so blending must not multiply them again.
 */
#include "engine/RenderShaders.h"

// Shared by every lit stage: the sky's colour in a direction (also the fog's), the sun and the fog.
#define TRACKFALL_ATMOSPHERE                                                                  \
  "uniform vec3 uSkyZenith;\n"                                                                \
  "uniform vec3 uSkyHorizon;\n"                                                               \
  "uniform vec3 uSkyBelow;\n"                                                                 \
  "uniform vec3 uLightDir;\n"                                                                 \
  "uniform vec3 uCameraPos;\n"                                                                \
  "uniform vec2 uFog;\n"                                                                      \
  "uniform vec4 uViewAxis;\n" /* forward, and 1 for an orthographic view */                  \
  "vec3 viewRay(vec3 toPoint) { return uViewAxis.w > 0.5 ? uViewAxis.xyz : normalize(toPoint); }\n" \
  "vec3 skyColor(vec3 dir) {\n"                                                               \
  "  float h = dir.y;\n"                                                                      \
  "  vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(min(h, 1.0)))\n"                   \
  "                    : mix(uSkyHorizon, uSkyBelow, sqrt(min(-h * 1.6, 1.0)));\n"            \
  "  float s = max(dot(dir, uLightDir), 0.0);\n"                                              \
  "  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;\n"                          \
  "  return c + vec3(1.0, 0.95, 0.8) * (s16 * s16 * s16 * 0.35 + s4 * s2 * 0.06);\n"          \
  "}\n"

// Open water takes no sun shadows: the sea is the largest surface in view, and a depth lookup on each of its
// pixels costs the software rasteriser more than the few shadows that fall on it show.
#define TRACKFALL_SHADOWED \
  "#ifndef KIND_WATER\n"   \
  "#define SHADOWED\n"     \
  "#endif\n"

// A box face is flat and small: its lighting (worked out per corner) is taken as the same all over it.
#define TRACKFALL_FACE_FLAT \
  "#ifdef BOX_FACES\n"      \
  "#define FACE_FLAT flat\n" \
  "#else\n"                  \
  "#define FACE_FLAT\n"      \
  "#endif\n"

namespace RenderShaders {
// Works out light, fog and reflection at each vertex. Dividing the normal by the squared axis
// lengths undoes the scale twice and the matrix puts it back once: with x scaled by 2, an x part
// of 1 becomes 1/4, then 1/2, the inverse scale a normal needs. Sunlight uses the square of wrap:
// 1 facing the sun, 0.25 edge-on, 0 facing away. Fresnel is 0 seen head-on and 1 at a grazing
// angle, so water mirrors between 0.1 and 0.55. The factor 0.15915494 is one over two pi, turning
// radians into the turns that fract() expects in the fragment stage.
const char* const kMeshVertex = TRACKFALL_ATMOSPHERE TRACKFALL_FACE_FLAT TRACKFALL_SHADOWED R"(
layout(location = 0) in vec3 aPosition;  // box faces: in the world already
layout(location = 1) in vec3 aNormal;
#ifdef BOX_FACES
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aEmission;
layout(location = 4) in vec4 aBevel;
#else
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
#endif
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uTime;
// Few varyings, and as much as can be worked out per vertex: the software rasteriser pays for every
// varying and every instruction on every pixel, least for the flat ones.
FACE_FLAT out vec4 vLit;     // base colour under ambient light plus the emission; alpha
FACE_FLAT out vec3 vSunlit;  // what the sun adds where it is not blocked
#ifdef SHADOWED
out vec3 vShadow;            // position in the sun's depth map
#endif
#ifdef BOX_FACES
out vec2 vAcross;       // position across the face from its centre, in world units
flat out vec2 vHalfSize;  // of the face
#endif
#if defined(KIND_WATER) || defined(KIND_METAL) || defined(KIND_GLASS)
#define REFLECTIVE
FACE_FLAT out vec4 vReflect;  // the sky (or tinted sky) the surface mirrors, and how much of it shows
FACE_FLAT out vec3 vNormal;
FACE_FLAT out vec4 vHalfway;  // between the sun and the eye, for the highlight; its strength
#endif
#ifdef KIND_WATER
out vec2 vRipple;  // the two ripple waves' phases, in turns
#endif
void main() {
#ifdef BOX_FACES
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;
  vAcross = aBevel.xy;
  vHalfSize = aBevel.zw;
#else
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals through a rotation-and-scale matrix: divide by the squared axis lengths.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
#endif
  // Lighting is per vertex (faces are flat); only the sun's shadow is looked up per pixel.
  float wrap = clamp(dot(n, uLightDir) * 0.5 + 0.5, 0.0, 1.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#ifdef KIND_EMISSIVE
  vLit = vec4(aColor.rgb * (1.15 + 0.3 * wrap) + aEmission.rgb, aColor.a);
  vSunlit = vec3(0.0);
#else
  vLit = vec4(aColor.rgb * ambient + aEmission.rgb, aColor.a);
  vSunlit = aColor.rgb * uSunColor * wrap * wrap;
#endif
  vec3 toPoint = world.xyz - uCameraPos;
  vec3 ray = viewRay(toPoint);
  vec4 fog = vec4(skyColor(ray), smoothstep(uFog.x, uFog.y, length(toPoint)));
#ifdef SHADOWED
  // Pushed off the surface along its normal, so a face does not shadow itself.
  vShadow = (uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
  // Fog is linear in the colour, so it is mixed in here: every colour the pixel blends turns towards the
  // fog's, and what the sun adds fades with it.
  float clear = 1.0 - fog.a;
  vec3 fogged = fog.rgb * fog.a;
#ifdef REFLECTIVE
  float fresnel = 1.0 - max(dot(n, -ray), 0.0);
  fresnel *= fresnel;
  vec3 sky = skyColor(reflect(ray, n));
  float highlight = 0.8;
#ifdef KIND_WATER
  // Water's own colour is darker and takes less sun than the mirrored sky.
  vLit.rgb *= 0.9;
  vSunlit *= 0.4;
  vReflect = vec4(sky, 0.1 + 0.45 * fresnel);
  // A faint glint: seen from above, the sun in every ripple's slope would turn the sea into white stripes.
  highlight = 0.1;
  // Linear in the world's x and z, so worked out here and interpolated exactly.
  vRipple = vec2(world.x * 2.3 + world.z * 0.9 + uTime * 1.9, world.z * 2.1 - world.x * 0.7 - uTime * 1.6) *
            0.15915494;
#endif
#ifdef KIND_METAL
  vReflect = vec4(sky * aColor.rgb * 1.6, 0.3 + 0.4 * fresnel);
#endif
#ifdef KIND_GLASS
  vReflect = vec4(sky, 0.3 + 0.5 * fresnel);
#endif
  vReflect.rgb = vReflect.rgb * clear + fogged;
  vNormal = n;
  vHalfway = vec4(normalize(uLightDir - ray), highlight * clear);
#endif
  vLit.rgb = vLit.rgb * clear + fogged;
  vSunlit *= clear;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = TRACKFALL_FACE_FLAT TRACKFALL_SHADOWED R"(
uniform vec3 uSunColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
FACE_FLAT in vec4 vLit;
FACE_FLAT in vec3 vSunlit;
#ifdef SHADOWED
in vec3 vShadow;
#endif
#ifdef BOX_FACES
in vec2 vAcross;
flat in vec2 vHalfSize;
#endif
#if defined(KIND_WATER) || defined(KIND_METAL) || defined(KIND_GLASS)
#define REFLECTIVE
FACE_FLAT in vec4 vReflect;
FACE_FLAT in vec3 vNormal;
FACE_FLAT in vec4 vHalfway;
#endif
#ifdef KIND_WATER
in vec2 vRipple;
#endif
out vec4 fragColor;

// A tight highlight, x^64 by squaring.
float glint(float x) {
  float g = x * x;
  g *= g;
  g *= g;
  g *= g;
  g *= g;
  return g * g;
}

// One bilinear compare: a soft edge a texel wide.
float sunVisibility() {
#ifdef SHADOWED
  vec3 p = vShadow;
  // Outside the map (and beyond its far side) nothing is known to block the sun.
  bool outside = any(notEqual(p, clamp(p, vec3(0.0), vec3(1.0, 1.0, 0.9999))));
  return uShadowOn < 0.5 || outside ? 1.0 : texture(uShadowMap, p);
#else
  return 1.0;
#endif
}

void main() {
  float alpha = vLit.a;
  float sun = mix(0.3, 1.0, sunVisibility());
  vec3 color = vLit.rgb + vSunlit * sun;
#ifdef REFLECTIVE
  vec3 n = vNormal;
  float mirrored = vReflect.a;
#ifdef KIND_WATER
  // Small moving ripples tilt the surface: they move the highlight and the mirrored sky. Rounded
  // triangle waves, near enough to cosines and much cheaper per pixel; the tilt is small enough to leave
  // the normal unnormalised.
  vec2 wave = abs(fract(vRipple) - 0.5) * 4.0 - 1.0;
  vec2 ripple = wave * (1.5 - 0.5 * wave * wave) * 0.12;
  n += vec3(ripple.x, 0.0, ripple.y);
  mirrored = clamp(mirrored + (ripple.x + ripple.y) * 0.5, 0.0, 1.0);
#endif
  color = mix(color, vReflect.rgb, mirrored) + uSunColor * glint(max(dot(n, vHalfway.xyz), 0.0)) * vHalfway.w * sun;
#endif
#ifdef KIND_GLASS
  alpha = mix(alpha, 1.0, vReflect.a * 0.5);
#endif
#ifdef BOX_FACES
  // Box edges: a thin darker band where two faces meet, so stacked blocks read apart.
  vec2 edge = vHalfSize - abs(vAcross);
  color *= 1.0 - 0.22 * (1.0 - smoothstep(0.015, 0.07, min(edge.x, edge.y)));
#endif
  fragColor = vec4(color * alpha, alpha);
}
)";

// Must place vertices exactly as kMeshVertex does, or shadows part from their objects. Locations 2
// to 5 are the same model columns as there, so both can read one vertex layout; the normal at
// location 1 is not needed. The push along the normal belongs only to the lookup in the mesh
// stage, because adding it here as well would move both sides of the comparison.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;  // box faces: in the world already
#ifndef BOX_FACES
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
#endif
uniform mat4 uLightViewProj;
void main() {
#ifdef BOX_FACES
  gl_Position = uLightViewProj * vec4(aPosition, 1.0);
#else
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
#endif
}
)";

// Empty because the depth written by the rasteriser is the whole result; there is no colour
// output.
const char* const kShadowFragment = R"(
void main() {}
)";

// Draws one triangle with corners (-1, -1), (3, -1) and (-1, 3), which covers the whole view and
// needs no vertex buffer, only three vertices. Depth 1 puts it at the far end of the range. The
// direction from the eye to the far plane is left unnormalised so that it interpolates evenly; the
// fragment stage normalises it.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w - uEye;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Uses the same skyColor as the fog, so a fully fogged object takes on the colour of the sky
// behind it. Straight up gives the zenith colour, and the colour below is reached at a height of
// -0.625, since 0.625 times 1.6 is 1. In an orthographic view viewRay ignores the direction, so
// every pixel gets the same colour.
const char* const kSkyFragment = TRACKFALL_ATMOSPHERE R"(
in vec3 vDirection;
out vec4 fragColor;
void main() { fragColor = vec4(skyColor(viewRay(vDirection)), 1.0); }
)";

// Turns each corner by aParams.y degrees, then lays it out along the camera's right and up axes,
// so the quad faces the viewer. At 90 degrees the corner (0.5, 0) goes to (0, 0.5). vCorner keeps
// the unturned corner, doubled so that 0.5 becomes 1, and the pattern therefore turns with the
// quad. Fog travels as a colour and an amount, because the fragment stage changes the base colour
// before mixing it in.
const char* const kBillboardVertex = TRACKFALL_ATMOSPHERE R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vLook;
out vec4 vFog;
void main() {
  float a = radians(aParams.y);
  vec2 c = vec2(cos(a) * aCorner.x - sin(a) * aCorner.y, sin(a) * aCorner.x + cos(a) * aCorner.y);
  vec3 world = aPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * aPositionSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  vLook = aParams.x;
  vec3 toPoint = world - uCameraPos;
  float d = length(toPoint);
  vFog = vec4(skyColor(viewRay(toPoint)), smoothstep(uFog.x, uFog.y, d));
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Picks the look by thresholds halfway between 0, 1 and 2, so small errors from interpolation do
// not change the choice. The star writes alpha 0 with its light already multiplied in: under
// premultiplied blending the background stays whole and the light is added. It returns early
// because the shared ending would write a real alpha and darken what lies behind. On an axis at
// (0.5, 0) one ray is cut to 0 and the other gives 0.55, which draws the long points.
const char* const kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vLook;
in vec4 vFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  vec3 color = vColor.rgb;
  float alpha;
  if (vLook < 0.5) {
    // Puff: soft ball, lit from above.
    alpha = smoothstep(1.0, 0.25, r);
    color *= 0.82 + 0.3 * clamp(vCorner.y * 0.5 + 0.5, 0.0, 1.0);
  } else if (vLook < 1.5) {
    // Droplet: rounder edge and a highlight.
    alpha = smoothstep(1.0, 0.75, r);
    color = mix(color, vec3(1.0), smoothstep(0.45, 0.0, length(vCorner - vec2(-0.3, 0.35))) * 0.7);
  } else {
    // Star: a four-pointed glint, added to what lies behind.
    vec2 p = abs(vCorner);
    float rays = max(1.0 - p.x * 6.0 - p.y * 0.9, 0.0) + max(1.0 - p.y * 6.0 - p.x * 0.9, 0.0);
    float glow = smoothstep(0.6, 0.0, r);
    float light = clamp(rays + glow, 0.0, 1.5) * vColor.a;
    fragColor = vec4(mix(color, vFog.rgb, vFog.a) * light, 0.0);
    return;
  }
  alpha *= vColor.a;
  fragColor = vec4(mix(color, vFog.rgb, vFog.a) * alpha, alpha);
}
)";

// Positions are in the world already, so only the view matrix applies. Fill and outline colours
// come with the vertices rather than as uniforms, so texts of different colours can share a draw
// call. Unlike the mesh and billboard stages, this one adds no fog.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Cuts the atlas value at two levels: above 0.5 is the letter, from 0.32 to 0.5 its outline. With
// d at 0.4 and w at 0.05, fill is 0 and outline is full, so the pixel takes the outline colour.
// The width w follows how fast d changes per pixel, keeping edges about equally soft at any size;
// its floor keeps the two smoothstep limits apart where d is constant. The alpha of vColor fades
// both letter and outline.
const char* const kTextFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.7, 1e-3);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float outline = smoothstep(0.32 - w, 0.32 + w, d) * vOutline.a;
  vec3 color = mix(vOutline.rgb, vColor.rgb, fill);
  float alpha = max(fill * vColor.a, outline * vColor.a);
  fragColor = vec4(color * alpha, alpha);
}
)";

// Vertices 0 to 3 give (-1, -1), (1, -1), (-1, 1) and (1, 1), so it must be drawn as a triangle
// strip of four vertices, with no buffer needed. Halving and adding 0.5 maps these corners to
// texture coordinates 0 to 1.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  // A strip of two triangles exactly covering the window: the rasteriser copies such rectangles fastest.
  vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
  vUv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The world image over the window, bilinear where it is scaled up.
const char* const kPresentFragment = R"(
uniform sampler2D uWorld;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uWorld, vUv); }
)";
}  // namespace RenderShaders
