// The renderer's shaders, one set for every context: each body is written in the part
// of GLSL that GLSL 3.30 core (the desktop) and GLSL ES 3.00 (WebGL2) share, and
// GlProgram puts the version and precision lines the context needs in front of it.
// The scene, quad and world renderers build their programs from these; the shader
// tests compile every one of them in both dialects.
#pragma once

#include <array>

namespace desktop {

struct ShaderSource {
    const char* name;  // for error messages: "the mesh shader does not compile: ..."
    const char* vertex;
    const char* fragment;
};

extern const ShaderSource MESH_SHADER;
extern const ShaderSource PARTICLE_SHADER;
extern const ShaderSource QUAD_SHADER;
extern const ShaderSource PLAIN_SHADER;
extern const ShaderSource SCALE_SHADER;
extern const ShaderSource GLOW_SHADER;

inline constexpr std::array<const ShaderSource*, 6> ALL_SHADERS = {&MESH_SHADER,   &PARTICLE_SHADER, &QUAD_SHADER,
                                                                   &PLAIN_SHADER,  &SCALE_SHADER,    &GLOW_SHADER};

}  // namespace desktop
