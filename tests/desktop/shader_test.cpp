// The renderer's one set of shaders builds in both dialects: as GLSL 3.30 core in a
// real desktop context (offscreen, Mesa), and as GLSL ES 3.00 — what WebGL2 compiles —
// checked by glslang's reference compiler, both stages linked together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "desktop/front_end.h"
#include "desktop/gl_program.h"
#include "desktop/shader_sources.h"
#include "tests/support/test_game.h"

// Mesa and SDL keep allocations for the life of the process, which LeakSanitizer reports.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using desktop::ShaderDialect;

desktop::OffscreenView& view() {
    static desktop::OffscreenView made(64, 64);
    return made;
}

TEST(ShaderDialect, FollowsTheContextsVersionString) {
    const struct {
        const char* version;
        ShaderDialect dialect;
    } cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", ShaderDialect::Desktop},
        {"3.3 (Core Profile) Mesa 22.3.6", ShaderDialect::Desktop},
        {"OpenGL ES 3.0 (WebGL 2.0)", ShaderDialect::Es},
        {"OpenGL ES 3.2 Mesa 22.3.6", ShaderDialect::Es},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::dialectOf(c.version), c.dialect) << c.version;
}

TEST(Shaders, EveryProgramBuildsInTheDesktopContext) {
    view();  // makes the context current
    for (const auto* source : desktop::ALL_SHADERS)
        EXPECT_NO_THROW(desktop::GlProgram program(*source)) << source->name;
}

// Writes both stages with the ES preamble and asks glslang to compile and link them.
int validateAsEs(const std::string& directory, const std::string& name, const std::string& vertex,
                 const std::string& fragment, std::string& log) {
    const std::string preamble = desktop::shaderPreamble(ShaderDialect::Es);
    const std::string stem = directory + "/" + name;
    std::ofstream(stem + ".vert") << preamble << vertex;
    std::ofstream(stem + ".frag") << preamble << fragment;
    const std::string command =
        std::string(CHORECHAMP_GLSLANG_VALIDATOR) + " -l " + stem + ".vert " + stem + ".frag > " + stem + ".log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(stem + ".log");
    log.assign(std::istreambuf_iterator<char>(in), {});
    return status;
}

TEST(Shaders, EveryProgramIsValidGlslEs300) {
    testing_support::TemporaryDirectory directory;
    for (const auto* source : desktop::ALL_SHADERS) {
        std::string log;
        EXPECT_EQ(validateAsEs(directory.path(), source->name, source->vertex, source->fragment, log), 0)
            << source->name << ":\n"
            << log;
    }
}

// The ES check is strict where desktop GLSL is lenient: an old built-in is refused.
TEST(Shaders, TheEsCheckRefusesDesktopOnlyGlsl) {
    testing_support::TemporaryDirectory directory;
    std::string log;
    EXPECT_NE(
        validateAsEs(
            directory.path(), "old", desktop::QUAD_SHADER.vertex,
            "uniform sampler2D picture;\nin vec2 uv;\nvoid main() { gl_FragColor = texture2D(picture, uv); }\n", log),
        0)
        << log;
}

}  // namespace
