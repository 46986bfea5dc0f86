// Small owners of OpenGL objects for the renderers: a linked shader program with its
// uniform locations, and a texture. Each deletes its object with the current context,
// so the renderers that hold them are destroyed before the window's context goes.
// Also the version and precision lines that turn a shader body (shader_sources.h)
// into the GLSL the current context compiles.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/gl_functions.h"
#include "desktop/shader_sources.h"

namespace desktop {

// GLSL 3.30 core for a desktop OpenGL 3.3 context, GLSL ES 3.00 for an OpenGL ES 3 or
// WebGL2 one.
enum class ShaderDialect { Desktop, Es };

// From the context's GL_VERSION string: ES contexts (WebGL2 included) name themselves
// "OpenGL ES ...".
ShaderDialect dialectOf(std::string_view glVersion);
// The lines in front of every shader body: the version and, for ES, the precisions.
const char* shaderPreamble(ShaderDialect dialect);

class GlProgram {
public:
    // Compiles the bodies in the current context's dialect. Throws std::runtime_error
    // with the compiler's log when a shader does not build.
    explicit GlProgram(const ShaderSource& source);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { gl.UseProgram(id_); }
    GLint uniform(const char* name);

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locations_;
};

// A texture's pixels as they go to the driver, made on any thread: the picture
// (premultiplied RGBA, bottom row first) in the corner of an image whose sides are
// powers of two, its last row and column repeated into the rest, and with mipmaps
// each smaller level down to one pixel.
struct TextureImage {
    int width = 0, height = 0;  // the picture's
    int paddedWidth = 0, paddedHeight = 0;
    std::vector<std::vector<unsigned char>> levels;  // the full size first
};
TextureImage prepareTexture(int width, int height, const unsigned char* pixels, bool mipmaps);

// A 2D texture of premultiplied RGBA pixels, bottom row first. Its sides may be
// larger than the picture's (see TextureImage): uvScale() is the share of the
// texture the picture fills, which every texture coordinate is multiplied by.
class GlTexture {
public:
    GlTexture(int width, int height, const unsigned char* pixels, bool mipmaps);
    explicit GlTexture(const TextureImage& image);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind() const { gl.BindTexture(GL_TEXTURE_2D, id_); }
    int width() const { return width_; }
    int height() const { return height_; }
    const float* uvScale() const { return uvScale_; }
    // Different for every texture the process makes, also one made where a deleted one
    // was: what a kept picture tells its textures apart by.
    std::uint64_t serial() const { return serial_; }

private:
    GLuint id_ = 0;
    std::uint64_t serial_ = 0;
    float uvScale_[2] = {1, 1};
    int width_ = 0;
    int height_ = 0;
};

// Turns straight-alpha RGBA into premultiplied alpha in place, so linear filtering
// never bleeds the colour of transparent pixels into the edges.
void premultiplyAlpha(unsigned char* rgba, std::size_t pixelCount);

}  // namespace desktop
