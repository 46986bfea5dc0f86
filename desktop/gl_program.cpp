#include "desktop/gl_program.h"

#include <stdexcept>
#include <vector>

namespace desktop {

namespace {

// The compiler's or linker's log of a shader or program.
template <class Getter, class LogReader>
std::string logOf(GLuint id, Getter get, LogReader read) {
    GLint length = 0;
    get(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length > 0 ? length : 1));
    read(id, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum kind, const char* source, const char* name) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        const std::string log = logOf(shader, gl.GetShaderiv, gl.GetShaderInfoLog);
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vertex);
    gl.AttachShader(id_, fragment);
    gl.LinkProgram(id_);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = 0;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        const std::string log = logOf(id_, gl.GetProgramiv, gl.GetProgramInfoLog);
        gl.DeleteProgram(id_);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() { gl.DeleteProgram(id_); }

GLint GlProgram::uniform(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it == locations_.end()) it = locations_.emplace(name, gl.GetUniformLocation(id_, name)).first;
    return it->second;
}

GlTexture::GlTexture(int width, int height, const unsigned char* pixels, bool mipmaps)
    : width_(width), height_(height) {
    gl.GenTextures(1, &id_);
    gl.BindTexture(GL_TEXTURE_2D, id_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Sprites are drawn far smaller than they are drawn at; mipmaps keep them smooth.
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

GlTexture::~GlTexture() { gl.DeleteTextures(1, &id_); }

void premultiplyAlpha(unsigned char* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = rgba + i * 4;
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
}

}  // namespace desktop
