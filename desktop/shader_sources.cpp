#include "desktop/shader_sources.h"

namespace desktop {

// Bodies only: no #version or precision line, no desktop-only built-ins
// (texture2D, gl_FragColor) and no ES-only ones.

const ShaderSource MESH_SHADER = {
    "mesh",
    // Flat shading from each triangle's own normal (the same at its three corners),
    // turned to face the viewer so models read the same from both sides whatever their
    // winding. Lit once per corner rather than per pixel: the fragment only writes it.
    // normalMatrix turns a model-space normal into a world-space one; its length does
    // not matter.
    R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 faceNormal;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform vec4 colour;
uniform vec3 cameraPosition;
uniform vec3 towardsLight;
flat out vec4 shade;
void main() {
    vec4 world = model * vec4(position, 1.0);
    gl_Position = viewProjection * world;
    vec3 normal = normalize(normalMatrix * faceNormal);
    if (dot(normal, cameraPosition - world.xyz) < 0.0) normal = -normal;
    float key = max(dot(normal, towardsLight), 0.0);
    float sky = 0.5 + 0.5 * normal.y;
    vec3 lit = colour.rgb * (0.45 + 0.15 * sky + 0.5 * key);
    shade = vec4(min(lit, vec3(1.0)) * colour.a, colour.a);
}
)",
    R"(flat in vec4 shade;
out vec4 fragment;
void main() { fragment = shade; }
)",
};

const ShaderSource PARTICLE_SHADER = {
    "particle",
    R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 viewProjection;
out vec4 tint;
void main() {
    tint = colour;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)",
    R"(in vec4 tint;
out vec4 fragment;
void main() { fragment = vec4(tint.rgb * tint.a, tint.a); }
)",
};

const ShaderSource QUAD_SHADER = {
    "quad",
    R"(layout(location = 0) in vec2 corner;
uniform mat4 transform;
uniform vec4 rect;
uniform vec4 uvRect;
out vec2 uv;
void main() {
    uv = uvRect.xy + corner * uvRect.zw;
    gl_Position = transform * vec4(rect.xy + corner * rect.zw, 0.0, 1.0);
}
)",
    R"(in vec2 uv;
uniform sampler2D picture;
uniform vec4 tint;
out vec4 colour;
void main() {
    vec4 texel = texture(picture, uv);
    colour = texel * vec4(tint.rgb * tint.a, tint.a);
    // Fully clear pixels must not write depth in front of what is behind them.
    if (colour.a < 0.004) discard;
}
)",
};

// A rectangle of one colour (an interface image with no picture: a panel, the layer
// that dims the menu behind the shop): the quad without its texture, which a software
// rasteriser fills at a third of the cost of a filtered, mipmapped one.
const ShaderSource PLAIN_SHADER = {
    "plain",
    R"(layout(location = 0) in vec2 corner;
uniform mat4 transform;
uniform vec4 rect;
void main() {
    gl_Position = transform * vec4(rect.xy + corner * rect.zw, 0.0, 1.0);
}
)",
    R"(uniform vec4 tint;
out vec4 colour;
void main() { colour = vec4(tint.rgb * tint.a, tint.a); }
)",
};

// A picture of the game's resolution scaled onto the window's letterbox, filtered
// linearly; drawn with one triangle over the viewport, made from the vertex number.
const ShaderSource SCALE_SHADER = {
    "scale",
    R"(out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)",
    R"(in vec2 uv;
uniform sampler2D picture;
out vec4 fragment;
void main() { fragment = texture(picture, uv); }
)",
};

const ShaderSource GLOW_SHADER = {
    "glow",
    // One triangle that covers the viewport, made from the vertex number alone.
    R"(void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)",
    R"(uniform vec4 area;      // the game's screen on the surface: x, y, width, height
uniform vec3 colour;
uniform float strength;
out vec4 fragment;
void main() {
    vec2 p = gl_FragCoord.xy - area.xy;
    float edge = min(min(p.x, area.z - p.x), min(p.y, area.w - p.y));
    float reach = 0.07 * min(area.z, area.w);
    float a = strength * 0.45 * (1.0 - smoothstep(0.0, reach, edge));
    fragment = vec4(colour * a, a);
}
)",
};

}  // namespace desktop
