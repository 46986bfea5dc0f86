// QuadPainter: draws one textured, tinted rectangle at a time — the interface's
// images and labels (in screen pixels) and the sprites standing in the world (in
// their object's plane). Textures are premultiplied; the tint is straight colour
// with alpha. The scene and interface renderers share one; the interface draws its
// images without a picture in one colour through a program of their own.
#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "desktop/gl_program.h"

namespace desktop {

struct QuadRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class QuadPainter {
public:
    QuadPainter();
    ~QuadPainter();
    QuadPainter(const QuadPainter&) = delete;
    QuadPainter& operator=(const QuadPainter&) = delete;

    // Makes the quad program current with this transform for the draws that follow.
    void begin(const glm::mat4& transform);
    // The rectangle `where` (in the transform's space) shows the part `uv` of the
    // texture (fractions, from the bottom-left) in the tint colour.
    void draw(const GlTexture& texture, const QuadRect& where, const QuadRect& uv, const float tint[4]);
    // The rectangle in the tint colour alone: what draw() shows with a plain white
    // texture, pixel for pixel, without sampling it. Its program is made at the first
    // such draw; begin()'s transform holds for it too.
    void drawPlain(const QuadRect& where, const float tint[4]);

private:
    // Makes `program` current with the transform of the last begin().
    void use(GlProgram& program);

    GlProgram program_;
    std::unique_ptr<GlProgram> plainProgram_;
    GlProgram* current_ = nullptr;
    glm::mat4 transform_{1.0f};
    GLint rect_ = -1, uvRect_ = -1, tint_ = -1;
    GLint plainRect_ = -1, plainTint_ = -1;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace desktop
