// InterfaceRenderer: the interface canvases over the 3D scene, in hierarchy order (a
// later element is drawn over an earlier one, as the event system picks the topmost).
// Images show their sprite (plain white without one) tinted by their colour, a filled
// image only the part of its fill amount from the left; texts are DejaVu Sans labels
// laid out in their rectangle; a button is its images, dimmed while it is not
// interactable; a scroll view clips what lies below it. Positions come from the
// toolkit's own layout (RectTransform::screenRect()), in the game's screen pixels.
// The world renderer calls it after the scene, into the game's framebuffer.
#pragma once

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
    void draw(engine::World& world, int width, int height);
    // Draws nothing in the state draw() uses (see WorldRenderer::warmUp).
    void warmUp();

private:
    struct Scale {
        float x = 1, y = 1;
    };
    void drawElement(const platform::Object& object, Scale scale, PixelRect clip);
    void drawImage(const platform::Object& object, const platform::Image& image);
    void drawText(const platform::Object& object, const platform::Text& text, Scale scale);
    void findCanvases(const platform::Object& object);
    void setClip(const PixelRect& clip);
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
};

}  // namespace desktop
