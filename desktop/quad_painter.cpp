/*
 * Draws each rectangle as one shared unit square, with its place, size and tint passed as
 * uniforms, so no vertices are uploaded per draw. begin() stores the transform and binds the
 * square; draw() and drawPlain() then switch programs through use() when they alternate. current_
 * follows only the switches made here, so after other code binds a program or vertex array,
 * begin() must run again before the next draw.
 */
#include "desktop/quad_painter.h"

#include <glm/gtc/type_ptr.hpp>

namespace desktop {

QuadPainter::QuadPainter() : program_(QUAD_SHADER) {
    rect_ = program_.uniform("rect");
    uvRect_ = program_.uniform("uvRect");
    tint_ = program_.uniform("tint");
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    gl.GenVertexArrays(1, &vertexArray_);
    gl.BindVertexArray(vertexArray_);
    gl.GenBuffers(1, &buffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.BindVertexArray(0);
}

QuadPainter::~QuadPainter() {
    gl.DeleteBuffers(1, &buffer_);
    gl.DeleteVertexArrays(1, &vertexArray_);
}

void QuadPainter::begin(const glm::mat4& transform) {
    transform_ = transform;
    // Forgetting the program makes use() upload the new transform even if the same program was
    // current before.
    current_ = nullptr;
    use(program_);
    gl.Uniform1i(program_.uniform("picture"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vertexArray_);
}

void QuadPainter::use(GlProgram& program) {
    // A match means the program already holds the transform of the last begin().
    if (current_ == &program) return;
    program.use();
    gl.UniformMatrix4fv(program.uniform("transform"), 1, GL_FALSE, glm::value_ptr(transform_));
    current_ = &program;
}

void QuadPainter::drawPlain(const QuadRect& where, const float tint[4]) {
    // The textured quad drops the pixels it would leave all but clear; here that is all
    // of them or none.
    if (tint[3] < 0.004f) return;
    if (!plainProgram_) {
        plainProgram_ = std::make_unique<GlProgram>(PLAIN_SHADER);
        plainRect_ = plainProgram_->uniform("rect");
        plainTint_ = plainProgram_->uniform("tint");
    }
    use(*plainProgram_);
    gl.Uniform4f(plainRect_, where.x, where.y, where.width, where.height);
    gl.Uniform4f(plainTint_, tint[0], tint[1], tint[2], tint[3]);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

void QuadPainter::draw(const GlTexture& texture, const QuadRect& where, const QuadRect& uv, const float tint[4]) {
    use(program_);
    texture.bind();
    gl.Uniform4f(rect_, where.x, where.y, where.width, where.height);
    const float* scale = texture.uvScale();
    // Offset and size scale alike: with a horizontal scale of 0.5, x 0.5 and width 0.5 both become
    // 0.25.
    gl.Uniform4f(uvRect_, uv.x * scale[0], uv.y * scale[1], uv.width * scale[0], uv.height * scale[1]);
    gl.Uniform4f(tint_, tint[0], tint[1], tint[2], tint[3]);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace desktop
