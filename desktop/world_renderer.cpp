#include "desktop/world_renderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace desktop {

namespace {

// Whether OpenGL's renderer string names a rasteriser running on the CPU.
bool isSoftwareRenderer(const std::string& rendererName) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (rendererName.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

WorldRenderer::WorldRenderer(Antialiasing antialiasing)
    : sprites_(jobs_), texts_(jobs_), scene_(sprites_, quads_), interface_(sprites_, texts_, quads_) {
    gl.GenVertexArrays(1, &emptyArray_);
    bool smooth = antialiasing == Antialiasing::On;
    if (antialiasing == Antialiasing::Auto) {
        const auto* name = gl.GetString(GL_RENDERER);
        smooth = name == nullptr || !isSoftwareRenderer(reinterpret_cast<const char*>(name));
    }
    samples_ = smooth ? 4 : 0;
}

WorldRenderer::~WorldRenderer() {
    releaseBackdrop();
    releaseStill();
    releaseFramebuffers();
    gl.DeleteVertexArrays(1, &emptyArray_);
}

void WorldRenderer::releaseFramebuffers() {
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteFramebuffers(1, &resolved_);
    gl.DeleteRenderbuffers(1, &colour_);
    gl.DeleteRenderbuffers(1, &depth_);
    gl.DeleteRenderbuffers(1, &resolvedColour_);
    gl.DeleteTextures(1, &pictureTexture_);
    framebuffer_ = resolved_ = colour_ = depth_ = resolvedColour_ = pictureTexture_ = 0;
}

void WorldRenderer::ensureFramebuffer(int width, int height) {
    if (framebuffer_ != 0 && width == width_ && height == height_) return;
    releaseFramebuffers();
    width_ = width;
    height_ = height;
    auto storage = [&](GLuint& buffer, GLsizei samples, GLenum format) {
        gl.GenRenderbuffers(1, &buffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, buffer);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    };
    storage(depth_, samples_, GL_DEPTH_COMPONENT24);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples_ > 0) {
        storage(colour_, samples_, GL_RGBA8);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    } else {
        // A texture, so present() can scale it with a shader of its own.
        gl.GenTextures(1, &pictureTexture_);
        gl.BindTexture(GL_TEXTURE_2D, pictureTexture_);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTexture_, 0);
    }
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples_ > 0) {
        storage(resolvedColour_, 0, GL_RGBA8);
        gl.GenFramebuffers(1, &resolved_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, resolved_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
        complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete)
        throw std::runtime_error("the OpenGL driver cannot make a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " framebuffer");
}

void WorldRenderer::copyPicture(GLuint from, GLuint to, int width, int height) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                       GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, to);
}

bool WorldRenderer::keepStill(GLuint target, int width, int height) {
    if (stillFramebuffer_ == 0 || stillWidth_ != width || stillHeight_ != height) {
        releaseStill();
        auto storage = [&](GLuint& buffer, GLenum format) {
            gl.GenRenderbuffers(1, &buffer);
            gl.BindRenderbuffer(GL_RENDERBUFFER, buffer);
            gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        };
        storage(stillColour_, GL_RGBA8);
        storage(stillDepth_, GL_DEPTH_COMPONENT24);
        gl.GenFramebuffers(1, &stillFramebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, stillColour_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stillDepth_);
        const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, target);
        if (!complete) {
            releaseStill();
            return false;  // drawn whole every frame then, as before
        }
        stillWidth_ = width;
        stillHeight_ = height;
    }
    while (gl.GetError() != GL_NO_ERROR) {}
    copyPicture(target, stillFramebuffer_, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    // A depth buffer of another kind cannot be copied: drawn whole then.
    return gl.GetError() == GL_NO_ERROR;
}

void WorldRenderer::releaseStill() {
    gl.DeleteFramebuffers(1, &stillFramebuffer_);
    gl.DeleteRenderbuffers(1, &stillColour_);
    gl.DeleteRenderbuffers(1, &stillDepth_);
    stillFramebuffer_ = stillColour_ = stillDepth_ = 0;
    stillWidth_ = stillHeight_ = 0;
    stillEntries_ = 0;
}

void WorldRenderer::prefetch(engine::World& world) {
    // The scene's sprites first: the scene needs its pictures before the interface.
    scene_.prefetch(world);
    interface_.prefetch(world, std::max(1, world.resolution().width), std::max(1, world.resolution().height));
}

void WorldRenderer::warmUp() {
    // Into the window, where the first pictures go without anti-aliasing; with it they
    // go into a framebuffer of another kind, whose variants this would not make.
    if (samples_ > 0) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ClearColor(SKY_COLOUR[0], SKY_COLOUR[1], SKY_COLOUR[2], 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.warmUp();
    interface_.warmUp();
    gl.Finish();
}

void WorldRenderer::render(engine::World& world, const ViewMapping& mapping) {
    // A game that asked for nothing sensible still gets a one-pixel picture.
    const int width = std::max(1, world.resolution().width);
    const int height = std::max(1, world.resolution().height);
    mapping_ = mapping;
    ++framesRendered_;
    // New pictures and labels are prepared on the background jobs while the scene draws.
    prefetch(world);

    // A picture the size of the window is drawn straight into it.
    intoWindow_ = samples_ == 0 && mapping.drawableWidth == width && mapping.drawableHeight == height &&
                  mapping.letterbox() == PixelRect{0, 0, width, height};
    if (intoWindow_) {
        // Only a window of another size needs the game's own framebuffer; it is made again then.
        if (framebuffer_ != 0) releaseFramebuffers();
        width_ = width;
        height_ = height;
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        ensureFramebuffer(width, height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }

    // What stands still in a scene drawn into the game's own framebuffer (a paused
    // menu's, the shop's, an end screen's, all but a moving hand or marker) is drawn
    // once more and its picture kept; after that the kept picture is copied in and only
    // the rest drawn over it, which costs a software rasteriser a copy instead of every
    // mesh. The lowered picture of Android, which pays for its enlargement on top, gains
    // most. Not in the window: a copy to or from the window's buffers, of other kinds,
    // costs a software rasteriser more than the scene, and a scene drawn there and in a
    // framebuffer of its own can differ where two surfaces meet.
    scene_.collect(world, width, height);
    interface_.collect(world, width, height);
    if (drawOverBackdrop(width, height)) return;
    // (Nor with several samples a pixel, which a plain copy would not keep.)
    const bool keeps = !intoWindow_ && samples_ == 0;
    const bool restorable = keeps && stillEntries_ > 0 && width == stillWidth_ &&
                            height == stillHeight_ && scene_.sameEntries(stillDescription_) >= stillEntries_;
    const std::size_t still = keeps && !restorable ? scene_.sameEntries(lastDescription_) : 0;
    const bool worthKeeping = still > 0 && still * 2 >= scene_.entries();

    constexpr std::size_t ALL = std::numeric_limits<std::size_t>::max();
    if (restorable) {
        copyPicture(stillFramebuffer_, framebuffer_, width, height);
        scene_.draw(width, height, stillEntries_, ALL, {});
    } else if (worthKeeping) {
        stillEntries_ = 0;
        scene_.draw(width, height, 0, still, [&] {
            if (keepStill(framebuffer_, width, height)) {
                stillEntries_ = still;
                stillDescription_ = scene_.description();
            }
        });
    } else {
        stillEntries_ = 0;
        scene_.draw(width, height, 0, ALL, {});
    }
    // A scene that stands mostly still, with the interface's first draws that stood
    // still since the last frame, is kept as the backdrop of the frames after.
    const std::size_t sameScene = scene_.sameEntries(lastDescription_);
    const bool mostlyStill = samples_ == 0 && !scene_.hasParticles() &&
                             (scene_.entries() == 0 ? scene_.description() == lastDescription_
                                                    : sameScene > 0 && sameScene * 2 >= scene_.entries());
    const std::size_t behind = mostlyStill ? interface_.sameDraws(lastInterface_) : 0;
    lastDescription_ = scene_.description();
    lastInterface_ = interface_.description();
    // Not in a renderer's first frames: the copy's first use costs a software
    // rasteriser a shader compile, which the start, timed to its third frame, and the
    // sound starting after the first would wait for.
    stillFrames_ = mostlyStill ? stillFrames_ + 1 : 0;
    if (framesRendered_ > FRAMES_WITHOUT_BACKDROP && stillFrames_ > 0) {
        interface_.draw(width, height, 0, behind);
        keepBackdrop(width, height, behind);
        interface_.draw(width, height, behind);
    } else {
        backdropKept_ = false;
        interface_.draw(width, height);
    }
    interface_.endFrame();
}

bool WorldRenderer::drawOverBackdrop(int width, int height) {
    redrawn_.reset();
    // More of the interface has stood still since it was kept (a window that came in
    // has stopped moving): drawn whole once, to keep those draws too.
    if (!backdropKept_ || interface_.sameDraws(lastInterface_) > backdropDraws_) return false;
    // Not with several samples a pixel, which a plain copy would not keep.
    std::optional<PixelRect> changed;
    if (samples_ == 0 && width == backdropWidth_ && height == backdropHeight_ && intoWindow_ == backdropIntoWindow_ &&
        !scene_.hasParticles() && interface_.sameDraws(backdropInterface_) >= backdropDraws_)
        changed = scene_.changedBox(backdropScene_, backdropBoxes_);
    // Worth it while what moved covers a small part of the screen.
    if (!changed || std::int64_t(changed->width) * changed->height * 2 > std::int64_t(width) * height) {
        // A backdrop that did not last is kept again only after a few still frames:
        // keeping costs a frame a copy of the whole picture.
        backdropKept_ = false;
        stillFrames_ = -3;
        return false;
    }
    redrawn_ = changed;
    lastDescription_ = scene_.description();
    lastInterface_ = interface_.description();
    // Only the colour: the interface is drawn in front of any depth, and what moved
    // is drawn again with its depth cleared.
    blit(backdropFramebuffer_, target(), {0, 0, width, height});
    if (changed->width > 0 && changed->height > 0) {
        // What moved, drawn anew in its box with all behind the interface's kept draws,
        // and kept in its turn.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(changed->x, changed->y, changed->width, changed->height);
        scene_.draw(width, height, 0, std::numeric_limits<std::size_t>::max(), {});
        gl.Disable(GL_SCISSOR_TEST);
        interface_.draw(width, height, 0, backdropDraws_, changed);
        blit(target(), backdropFramebuffer_, *changed);
        backdropScene_ = scene_.description();
        backdropBoxes_ = scene_.boxes();
    }
    interface_.draw(width, height, backdropDraws_);
    interface_.endFrame();
    return true;
}

void WorldRenderer::blit(GLuint from, GLuint to, const PixelRect& box) const {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.BlitFramebuffer(box.x, box.y, box.x + box.width, box.y + box.height, box.x, box.y, box.x + box.width,
                       box.y + box.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target());
}

void WorldRenderer::keepBackdrop(int width, int height, std::size_t draws) {
    backdropKept_ = false;
    if (backdropFramebuffer_ == 0 || backdropWidth_ != width || backdropHeight_ != height) {
        releaseBackdrop();
        gl.GenRenderbuffers(1, &backdropColour_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, backdropColour_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.GenFramebuffers(1, &backdropFramebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, backdropFramebuffer_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backdropColour_);
        const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, target());
        if (!complete) {
            releaseBackdrop();
            return;  // drawn whole every frame then, as before
        }
        backdropWidth_ = width;
        backdropHeight_ = height;
    }
    while (gl.GetError() != GL_NO_ERROR) {}
    blit(target(), backdropFramebuffer_, {0, 0, width, height});
    if (gl.GetError() != GL_NO_ERROR) return;
    backdropKept_ = true;
    backdropIntoWindow_ = intoWindow_;
    backdropDraws_ = draws;
    backdropScene_ = scene_.description();
    backdropBoxes_ = scene_.boxes();
    backdropInterface_.assign(interface_.description().begin(),
                              interface_.description().begin() + std::ptrdiff_t(draws * InterfaceRenderer::DESCRIBED_DRAW));
}

void WorldRenderer::releaseBackdrop() {
    gl.DeleteFramebuffers(1, &backdropFramebuffer_);
    gl.DeleteRenderbuffers(1, &backdropColour_);
    backdropFramebuffer_ = backdropColour_ = 0;
    backdropWidth_ = backdropHeight_ = 0;
    backdropKept_ = false;
}

void WorldRenderer::present(const std::optional<EdgeGlow>& glow) {
    const PixelRect box = mapping_.letterbox();
    if (!intoWindow_) {
        GLuint picture = framebuffer_;
        if (samples_ > 0) {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
            gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            picture = resolved_;
        }
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, picture);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, mapping_.drawableWidth, mapping_.drawableHeight);
        // Black bars only where the picture leaves some: a phone's lowered resolution
        // fills the whole window, and a software rasteriser pays for every pixel cleared.
        if (box != PixelRect{0, 0, mapping_.drawableWidth, mapping_.drawableHeight}) {
            gl.ClearColor(0, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize = box.width == width_ && box.height == height_;
        if (sameSize || samples_ > 0) {
            gl.BlitFramebuffer(0, 0, width_, height_, box.x, box.y, box.x + box.width, box.y + box.height,
                               GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        } else {
            // Scaled by drawing: the same linear filtering as a blit, which a software
            // rasteriser does at half the speed and with a shader compile of its own.
            if (!scaleProgram_) scaleProgram_ = std::make_unique<GlProgram>(SCALE_SHADER);
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.Disable(GL_BLEND);
            gl.Disable(GL_DEPTH_TEST);
            gl.Viewport(box.x, box.y, box.width, box.height);
            scaleProgram_->use();
            gl.Uniform1i(scaleProgram_->uniform("picture"), 0);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, pictureTexture_);
            gl.BindVertexArray(emptyArray_);
            gl.DrawArrays(GL_TRIANGLES, 0, 3);
            gl.BindVertexArray(0);
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (glow && glow->strength > 0.0f) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Made at the first glow: most runs show none, and every program costs the start.
        if (!glowProgram_) glowProgram_ = std::make_unique<GlProgram>(GLOW_SHADER);
        glowProgram_->use();
        gl.Uniform4f(glowProgram_->uniform("area"), float(box.x), float(box.y), float(box.width), float(box.height));
        gl.Uniform3f(glowProgram_->uniform("colour"), glow->colour[0], glow->colour[1], glow->colour[2]);
        gl.Uniform1f(glowProgram_->uniform("strength"), glow->strength);
        gl.Viewport(box.x, box.y, box.width, box.height);
        gl.BindVertexArray(emptyArray_);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.BindVertexArray(0);
    }
}

Picture WorldRenderer::readPresented(int drawableWidth, int drawableHeight) const {
    Picture picture{drawableWidth, drawableHeight,
                    std::vector<std::uint8_t>(std::size_t(drawableWidth) * std::size_t(drawableHeight) * 4)};
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, drawableWidth, drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    // The surface keeps no alpha worth saving: a screenshot is opaque.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

}  // namespace desktop
