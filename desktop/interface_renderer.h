// InterfaceRenderer: the interface canvases over the 3D scene, in hierarchy order (a
// later element is drawn over an earlier one, as the event system picks the topmost).
// Images show their sprite (plain white without one) tinted by their colour, a filled
// image only the part of its fill amount from the left; texts are DejaVu Sans labels
// laid out in their rectangle; a button is its images, dimmed while it is not
// interactable; a scroll view clips what lies below it. Positions come from the
// toolkit's own layout (RectTransform::screenRect()), in the game's screen pixels.
// The world renderer calls it after the scene, into the game's framebuffer: collect()
// lists a frame's draws and describes them, draw() draws a run of them, so a picture
// kept with the first draws of an earlier frame can stand in for them while they stay
// the same.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/quad_painter.h"
#include "desktop/sprite_textures.h"
#include "desktop/text_textures.h"
#include "desktop/view_mapping.h"
#include "engine/world.h"

namespace desktop {

class InterfaceRenderer {
public:
    InterfaceRenderer(SpriteTextures& sprites, TextTextures& texts, QuadPainter& quads);

    // Names the sprites and labels draw() will show to the textures, which prepare the
    // new ones in the background; then draw() waits only for what is not ready yet.
    void prefetch(engine::World& world, int width, int height);
    // Lists the draws of this frame and their description; draw() then draws them.
    void collect(engine::World& world, int width, int height);
    const std::vector<std::uint32_t>& description() const { return description_; }
    std::size_t draws() const { return draws_.size(); }
    // How many of the first draws of the collected frame are those of another
    // frame's description.
    std::size_t sameDraws(const std::vector<std::uint32_t>& other) const;
    // The collected draws from `from` up to (not including) `to`, only `within` a box
    // when one is given.
    void draw(int width, int height, std::size_t from = 0, std::size_t to = SIZE_MAX,
              std::optional<PixelRect> within = std::nullopt);
    // After the frame's last draw: labels unused for a while are forgotten.
    void endFrame();
    // Draws nothing in the state draw() uses (see WorldRenderer::warmUp).
    void warmUp();

    // One textured rectangle in screen pixels, clipped to a box.
    struct Draw {
        const GlTexture* texture = nullptr;
        QuadRect where, uv;
        std::array<float, 4> tint{};
        PixelRect clip;
    };
    static constexpr std::size_t DESCRIBED_DRAW = 2 + 4 + 4 + 4 + 4;

private:
    struct Scale {
        float x = 1, y = 1;
    };
    void drawElement(const platform::Object& object, Scale scale, PixelRect clip);
    void drawImage(const platform::Object& object, const platform::Image& image);
    void drawText(const platform::Object& object, const platform::Text& text, Scale scale);
    void findCanvases(const platform::Object& object);
    void setClip(const PixelRect& clip);
    void add(const GlTexture& texture, const QuadRect& where, const QuadRect& uv, const float tint[4]);
    void beginState();
    void endState();
    void walk(engine::World& world, int width, int height);

    SpriteTextures& sprites_;
    TextTextures& texts_;
    QuadPainter& quads_;
    float canvasScale_ = 1;
    PixelRect screen_;
    PixelRect currentClip_;
    bool prefetching_ = false;  // walking for prefetch(): nothing is drawn
    std::vector<Draw> draws_;
    std::vector<std::uint32_t> description_;  // DESCRIBED_DRAW words a draw
    // Images without a picture go through the plain program once this many frames are
    // on screen: its first use costs a shader compile the first pictures need not wait for.
    static constexpr long FRAMES_WITHOUT_PLAIN = 3;
    long framesEnded_ = 0;
};

}  // namespace desktop
