#include "desktop/gl_program.h"

#include <algorithm>
#include <atomic>
#include <cstring>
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

GLuint compile(GLenum kind, const char* preamble, const char* body) {
    const GLuint shader = gl.CreateShader(kind);
    const char* parts[] = {preamble, body};
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    return shader;
}

// Why a shader did not compile, or "" when it did.
std::string compileFailure(GLuint shader) {
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_FALSE ? logOf(shader, gl.GetShaderiv, gl.GetShaderInfoLog) : std::string();
}

ShaderDialect currentDialect() {
    const auto* version = gl.GetString(GL_VERSION);
    return version == nullptr ? ShaderDialect::Desktop : dialectOf(reinterpret_cast<const char*>(version));
}

}  // namespace

ShaderDialect dialectOf(std::string_view glVersion) {
    return glVersion.starts_with("OpenGL ES") ? ShaderDialect::Es : ShaderDialect::Desktop;
}

const char* shaderPreamble(ShaderDialect dialect) {
    // ES fragment shaders have no default float precision; highp is what the desktop
    // computes in, so both draw the same.
    return dialect == ShaderDialect::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                        : "#version 330 core\n";
}

GlProgram::GlProgram(const ShaderSource& source) {
    const char* preamble = shaderPreamble(currentDialect());
    const char* name = source.name;
    // Both shaders and the link are asked for before any answer: a browser's GL runs
    // in another process, where each question waits for everything asked before it.
    // Only a program that does not link is asked why.
    const GLuint vertex = compile(GL_VERTEX_SHADER, preamble, source.vertex);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, preamble, source.fragment);
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vertex);
    gl.AttachShader(id_, fragment);
    gl.LinkProgram(id_);
    GLint ok = 0;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    std::string failure;
    if (ok == GL_FALSE) {
        for (const GLuint shader : {vertex, fragment}) {
            const std::string log = compileFailure(shader);
            if (failure.empty() && !log.empty())
                failure = std::string("the ") + name + " shader does not compile: " + log;
        }
        if (failure.empty()) failure = std::string("the ") + name + " shaders do not link: " + logOf(id_, gl.GetProgramiv, gl.GetProgramInfoLog);
    }
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    if (!failure.empty()) {
        gl.DeleteProgram(id_);
        throw std::runtime_error(failure);
    }
}

GlProgram::~GlProgram() { gl.DeleteProgram(id_); }

GLint GlProgram::uniform(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it == locations_.end()) it = locations_.emplace(name, gl.GetUniformLocation(id_, name)).first;
    return it->second;
}

namespace {

// The next smaller mipmap level: each pixel the mean of the (up to) four below it.
// Averaging is right because the pixels are premultiplied. A row's pixels past the
// edge of an odd size repeat its last one. Made for every sprite and label at their
// first use, so it runs over whole rows rather than pixel by pixel.
std::vector<unsigned char> halve(const unsigned char* pixels, int width, int height, int& halfWidth, int& halfHeight) {
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    std::vector<unsigned char> half(std::size_t(halfWidth) * std::size_t(halfHeight) * 4);
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (width % 2 == 0 && height % 2 == 0) {
        // Every level of a texture whose sides are powers of two: no edge to repeat, and
        // a loop the compiler makes vector code of.
        for (int y = 0; y < halfHeight; ++y) {
            const unsigned char* upper = pixels + std::size_t(y) * 2 * rowBytes;
            const unsigned char* lower = upper + rowBytes;
            unsigned char* out = half.data() + std::size_t(y) * std::size_t(halfWidth) * 4;
            for (int x = 0; x < halfWidth; ++x, upper += 8, lower += 8, out += 4)
                for (int c = 0; c < 4; ++c)
                    out[c] = static_cast<unsigned char>(
                        (unsigned(upper[c]) + upper[c + 4] + lower[c] + lower[c + 4] + 2) / 4);
        }
        return half;
    }
    for (int y = 0; y < halfHeight; ++y) {
        const unsigned char* upper = pixels + std::size_t(std::min(height - 1, y * 2)) * rowBytes;
        const unsigned char* lower = pixels + std::size_t(std::min(height - 1, y * 2 + 1)) * rowBytes;
        unsigned char* out = half.data() + std::size_t(y) * std::size_t(halfWidth) * 4;
        for (int x = 0; x < halfWidth; ++x) {
            const std::size_t left = std::size_t(std::min(width - 1, x * 2)) * 4;
            const std::size_t right = std::size_t(std::min(width - 1, x * 2 + 1)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = unsigned(upper[left + c]) + upper[right + c] + lower[left + c] + lower[right + c];
                out[std::size_t(x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return half;
}

int nextPowerOfTwo(int size) {
    int power = 1;
    while (power < size) power *= 2;
    return power;
}

// The picture in the corner of one whose sides are powers of two, its last column
// and row repeated into the rest so filtering at its edges sees what clamping would.
std::vector<unsigned char> padded(const unsigned char* pixels, int width, int height, int paddedWidth,
                                  int paddedHeight) {
    std::vector<unsigned char> out(std::size_t(paddedWidth) * std::size_t(paddedHeight) * 4);
    const std::size_t rowBytes = std::size_t(width) * 4, paddedRowBytes = std::size_t(paddedWidth) * 4;
    for (int y = 0; y < paddedHeight; ++y) {
        unsigned char* row = out.data() + std::size_t(y) * paddedRowBytes;
        std::memcpy(row, pixels + std::size_t(std::min(y, height - 1)) * rowBytes, rowBytes);
        for (int x = width; x < paddedWidth; ++x) std::memcpy(row + std::size_t(x) * 4, row + rowBytes - 4, 4);
    }
    return out;
}

}  // namespace

TextureImage prepareTexture(int width, int height, const unsigned char* pixels, bool mipmaps) {
    // Every texture has sides that are powers of two: a software rasteriser builds a
    // shader of its own for each kind of texture size it samples, and each costs the
    // first frames a compile. The picture fills the corner the uv scale names.
    TextureImage image;
    image.width = width;
    image.height = height;
    image.paddedWidth = nextPowerOfTwo(width);
    image.paddedHeight = nextPowerOfTwo(height);
    if (image.paddedWidth != width || image.paddedHeight != height)
        image.levels.push_back(padded(pixels, width, height, image.paddedWidth, image.paddedHeight));
    else
        image.levels.emplace_back(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    if (!mipmaps) return image;
    // Sprites are drawn far smaller than they are drawn at; mipmaps keep them smooth.
    // They are made here rather than by the driver, whose first mipmap costs a software
    // renderer a shader compile, most of a cold start's first frame.
    int w = image.paddedWidth, h = image.paddedHeight;
    while (w > 1 || h > 1) {
        int halfWidth = 0, halfHeight = 0;
        std::vector<unsigned char> half = halve(image.levels.back().data(), w, h, halfWidth, halfHeight);
        image.levels.push_back(std::move(half));
        w = halfWidth;
        h = halfHeight;
    }
    return image;
}

GlTexture::GlTexture(int width, int height, const unsigned char* pixels, bool mipmaps)
    : GlTexture(prepareTexture(width, height, pixels, mipmaps)) {}

GlTexture::GlTexture(const TextureImage& image) : width_(image.width), height_(image.height) {
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
    uvScale_[0] = float(image.width) / float(image.paddedWidth);
    uvScale_[1] = float(image.height) / float(image.paddedHeight);
    gl.GenTextures(1, &id_);
    gl.BindTexture(GL_TEXTURE_2D, id_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage for every level at once: levels given one by one are gathered into one
    // block again by the driver at the first draw, a copy of the whole texture.
    gl.TexStorage2D(GL_TEXTURE_2D, GLsizei(image.levels.size()), GL_RGBA8, image.paddedWidth, image.paddedHeight);
    int w = image.paddedWidth, h = image.paddedHeight;
    for (std::size_t level = 0; level < image.levels.size(); ++level) {
        gl.TexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.levels[level].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     image.levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

GlTexture::~GlTexture() { gl.DeleteTextures(1, &id_); }

void premultiplyAlpha(unsigned char* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = rgba + i * 4;
        const unsigned a = p[3];
        // Most of a picture is opaque or clear, and the sum below leaves an opaque pixel
        // as it is and makes a clear one black: those go without it, a start's images
        // in a third of the time.
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
}

}  // namespace desktop
