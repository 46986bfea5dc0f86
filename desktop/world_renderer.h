// WorldRenderer: one picture of the running world per frame. It renders the scene and
// then the interface at the game's resolution (World::resolution(): the window's
// drawable size, or the smaller size the game asks for on Android) and presents that
// picture scaled to the window as a phone scales its lowered resolution to the panel,
// with the haptic glow over it. Screenshots read the presented picture back. The
// front end and the tests make one per world, with the window's context current, and
// drop it before the context goes.
//
// With anti-aliasing the picture is drawn with four samples a pixel into a framebuffer
// of its own and resolved on presenting. Without it, a picture the size of the window
// is drawn straight into the window: a software rasteriser spends a tenth of a second
// compiling the blits of the first presented frame, most of a cold start. A picture
// of another size goes into a texture; drawn onto the window by a small shader, which
// on a software rasteriser is quicker than a scaled blit and looks the same. In that
// framebuffer of its own, the part of the scene that stood still since the last frame
// (all of a paused menu's but a moving hand or marker) is kept once drawn and copied
// back in the frames after, so only what moves is drawn again. In the window too, a
// scene that stands mostly still is kept as a backdrop with the interface's first draws
// that stand still (a menu's, all the shop draws behind its window with the layer that
// dims them): its colour is copied in, and only the box around what moved is drawn
// again in it, scene and kept draws, before the rest of the interface goes over it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/antialiasing.h"
#include "desktop/background_jobs.h"
#include "desktop/haptic_cues.h"
#include "desktop/image_file.h"
#include "desktop/interface_renderer.h"
#include "desktop/quad_painter.h"
#include "desktop/scene_renderer.h"
#include "desktop/sprite_textures.h"
#include "desktop/text_textures.h"
#include "desktop/view_mapping.h"
#include "engine/world.h"

namespace desktop {

class WorldRenderer {
public:
    explicit WorldRenderer(Antialiasing antialiasing = Antialiasing::Auto);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Prepares what the first pictures cost a software rasteriser beyond their own
    // drawing: the compiled variants of every state they draw in and the window's
    // buffers touched once. Draws nothing that shows; the game window calls it on a
    // thread of its own while the world starts.
    void warmUp();
    // Starts preparing the pictures and labels the world shows that have no texture yet,
    // on background jobs; render() does so too. No OpenGL, and nothing warmUp() uses:
    // the game window calls it while warmUp() runs on another thread.
    void prefetch(engine::World& world);
    // Draws the world as it is after its last step, for a window the mapping describes.
    void render(engine::World& world, const ViewMapping& mapping);
    // Shows the last rendered picture on the window's drawable surface (the default
    // framebuffer), letterboxed by the mapping, with the glow over the game's screen.
    void present(const std::optional<EdgeGlow>& glow = std::nullopt);
    // The window's drawable surface as present() left it.
    Picture readPresented(int drawableWidth, int drawableHeight) const;

    bool antialiased() const { return samples_ > 0; }
    // Whether the last frame's scene was cleared to the sky before it was drawn (not
    // when the ground filled the whole view).
    bool skyCleared() const { return scene_.skyCleared(); }
    // Whether the last frame was drawn straight into the window.
    bool drewIntoWindow() const { return intoWindow_; }
    // The box the last frame drew again over a kept backdrop; none when it drew whole.
    std::optional<PixelRect> redrawnBox() const { return redrawn_; }

private:
    void ensureFramebuffer(int width, int height);
    void releaseFramebuffers();
    // The picture of a scene that stands still, kept after it is drawn into `target`;
    // false when no framebuffer can hold it.
    bool keepStill(GLuint target, int width, int height);
    void releaseStill();
    // The backdrop: the picture of a scene that stood still, with the interface's first
    // draws that did too (a menu's under its moving hand, all the shop draws behind its
    // window), copied in instead of drawn while they stay the same; true when this frame
    // was drawn so.
    bool drawOverBackdrop(int width, int height);
    void keepBackdrop(int width, int height, std::size_t draws);
    void releaseBackdrop();
    GLuint target() const { return intoWindow_ ? 0 : framebuffer_; }
    // Copies a box of colour between two framebuffers of the game's size.
    void blit(GLuint from, GLuint to, const PixelRect& box) const;
    static void copyPicture(GLuint from, GLuint to, int width, int height);

    BackgroundJobs jobs_;  // first made, last gone: the textures' jobs end before them
    QuadPainter quads_;
    SpriteTextures sprites_;
    TextTextures texts_;
    SceneRenderer scene_;
    InterfaceRenderer interface_;
    std::unique_ptr<GlProgram> glowProgram_;   // made when first needed
    std::unique_ptr<GlProgram> scaleProgram_;  // made when first needed
    GLuint emptyArray_ = 0;
    // The game's own framebuffer, when the picture is not drawn into the window: with
    // anti-aliasing drawn with several samples a pixel, so the models' edges stay
    // smooth, then resolved into a plain picture of the same size that is scaled to
    // the window.
    GLsizei samples_ = 0;
    bool intoWindow_ = false;
    ViewMapping mapping_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint resolved_ = 0;
    GLuint resolvedColour_ = 0;
    GLuint pictureTexture_ = 0;  // the colour of the plain framebuffer
    // The picture (colour and depth) of the scene's first draws that stand still, the
    // description it was kept with and how many of its draws it holds (0: none kept).
    GLuint stillFramebuffer_ = 0;
    GLuint stillColour_ = 0;
    GLuint stillDepth_ = 0;
    int stillWidth_ = 0;
    int stillHeight_ = 0;
    std::size_t stillEntries_ = 0;
    std::vector<std::uint32_t> stillDescription_;
    // The last frame's scene and interface, to see what stands still.
    std::vector<std::uint32_t> lastDescription_;
    std::vector<std::uint32_t> lastInterface_;
    GLuint backdropFramebuffer_ = 0;
    GLuint backdropColour_ = 0;
    int backdropWidth_ = 0;
    int backdropHeight_ = 0;
    bool backdropKept_ = false;
    std::optional<PixelRect> redrawn_;
    int stillFrames_ = 0;  // in a row, each mostly like the one before
    long framesRendered_ = 0;
    static constexpr long FRAMES_WITHOUT_BACKDROP = 3;
    bool backdropIntoWindow_ = false;
    std::size_t backdropDraws_ = 0;  // of the interface, drawn in it
    std::vector<std::uint32_t> backdropScene_;
    std::vector<PixelRect> backdropBoxes_;
    std::vector<std::uint32_t> backdropInterface_;  // the description of those draws
    int width_ = 0;
    int height_ = 0;
};

}  // namespace desktop
