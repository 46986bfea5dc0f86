// Small owners of OpenGL objects for the renderers: a linked shader program with its
// uniform locations, and a texture. Each deletes its object with the current context,
// so the renderers that hold them are destroyed before the window's context goes.
#pragma once

#include <map>
#include <string>

#include "desktop/gl_functions.h"

namespace desktop {

class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a shader does not build.
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { gl.UseProgram(id_); }
    GLint uniform(const char* name);

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locations_;
};

// A 2D texture of premultiplied RGBA pixels, bottom row first.
class GlTexture {
public:
    GlTexture(int width, int height, const unsigned char* pixels, bool mipmaps);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind() const { gl.BindTexture(GL_TEXTURE_2D, id_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Turns straight-alpha RGBA into premultiplied alpha in place, so linear filtering
// never bleeds the colour of transparent pixels into the edges.
void premultiplyAlpha(unsigned char* rgba, std::size_t pixelCount);

}  // namespace desktop
