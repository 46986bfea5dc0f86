#include "desktop/interface_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object.h"
#include "platform/ui.h"

namespace desktop {

namespace {

// How a button that cannot be pressed looks: greyed and half see-through.
constexpr float DIMMED[4] = {0.78f, 0.78f, 0.78f, 0.5f};

// Rectangles that do not meet give a size of 0, not a negative one, which glScissor would reject,
// leaving the old box in force. Spans 0 to 100 and 150 to 200 give left 150 and width 0.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int bottom = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

// Rounds outwards so that partly covered pixels are kept: left 10.4 and width 20.2 end at 30.6,
// which becomes 10 to 31, a width of 21.
PixelRect pixelsOf(const platform::RectTransform::ScreenRect& r) {
    const int left = int(std::floor(r.left));
    const int bottom = int(std::floor(r.bottom));
    return {left, bottom, int(std::ceil(r.left + r.width)) - left, int(std::ceil(r.bottom + r.height)) - bottom};
}

// The bits of a draw, so that two descriptions are equal exactly when they draw the same.
void describeDraw(std::vector<std::uint32_t>& into, std::uint64_t texture, const InterfaceRenderer::Draw& d) {
    std::array<std::uint32_t, InterfaceRenderer::DESCRIBED_DRAW> words;
    static_assert(sizeof words == sizeof texture + sizeof d.where + sizeof d.uv + sizeof d.tint + sizeof d.clip);
    auto* at = reinterpret_cast<unsigned char*>(words.data());
    for (const auto& [from, size] : {std::pair<const void*, std::size_t>{&texture, sizeof texture},
                                     {&d.where, sizeof d.where},
                                     {&d.uv, sizeof d.uv},
                                     {d.tint.data(), sizeof d.tint},
                                     {&d.clip, sizeof d.clip}}) {
        std::memcpy(at, from, size);
        at += size;
    }
    into.insert(into.end(), words.begin(), words.end());
}

}  // namespace

InterfaceRenderer::InterfaceRenderer(SpriteTextures& sprites, TextTextures& texts, QuadPainter& quads)
    : sprites_(sprites), texts_(texts), quads_(quads) {}

void InterfaceRenderer::setClip(const PixelRect& clip) { currentClip_ = clip; }

void InterfaceRenderer::add(const GlTexture& texture, const QuadRect& where, const QuadRect& uv, const float tint[4]) {
    Draw d{&texture, where, uv, {tint[0], tint[1], tint[2], tint[3]}, currentClip_};
    draws_.push_back(d);
    // Every field but the pointer, whose texture the serial names for good.
    describeDraw(description_, texture.serial(), d);
}

void InterfaceRenderer::drawImage(const platform::Object& object, const platform::Image& image) {
    const auto* rect = object.getComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    const auto r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0) return;
    float colour[4] = {image.color[0], image.color[1], image.color[2], image.color[3]};
    if (const auto* button = object.getComponent<platform::Button>(); button != nullptr && !button->interactable())
        for (int i = 0; i < 4; ++i) colour[i] *= DIMMED[i];
    if (colour[3] <= 0.0f) return;
    if (prefetching_) {
        sprites_.prefetch(image.sprite());
        return;
    }
    QuadRect where{r.left, r.bottom, r.width, r.height};
    QuadRect uv{0, 0, 1, 1};
    if (image.filled) {
        const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
        if (fill <= 0.0f) return;
        where.width *= fill;
        uv.width = fill;
    }
    add(sprites_.of(image.sprite()), where, uv, colour);
}

void InterfaceRenderer::drawText(const platform::Object& object, const platform::Text& text, Scale scale) {
    const auto* rect = object.getComponent<platform::RectTransform>();
    if (rect == nullptr || text.text().empty() || text.color[3] <= 0.0f) return;
    const auto r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0 || scale.x <= 0 || scale.y <= 0) return;
    // Rendered at the unscaled size and stretched with the element, so a label that
    // bounces does not render a new texture every frame.
    TextLook look;
    look.text = text.text();
    look.pixelSize = std::max(1, int(std::lround(text.fontSize * canvasScale_)));
    look.bold = text.bold;
    look.alignment = text.alignment;
    // Lines break at spaces; a single word too long for its box runs over the edges
    // rather than being split.
    look.wrapWidth = look.text.find(' ') == std::string::npos ? 0 : std::max(1, int(std::lround(r.width / scale.x)));
    TextLook grown = look;
    const bool outlined = text.outlineWidth > 0.0f && text.outlineColor[3] > 0.0f;
    if (outlined) grown.outline = std::max(1, int(std::lround(text.outlineWidth * canvasScale_)));
    if (prefetching_) {
        texts_.prefetch(look);
        if (outlined) texts_.prefetch(grown);
        return;
    }
    const GlTexture* texture = texts_.of(look);
    if (texture == nullptr) return;
    const float width = float(texture->width()) * scale.x;
    const float height = float(texture->height()) * scale.y;
    float x = r.left + (r.width - width) / 2;
    if (text.alignment == platform::TextAlignment::Left) x = r.left;
    if (text.alignment == platform::TextAlignment::Right) x = r.left + r.width - width;
    float y = r.bottom + (r.height - height) / 2;
    if (scale.x == 1.0f && scale.y == 1.0f) {
        // Whole pixels keep unscaled glyphs sharp.
        x = std::round(x);
        y = std::round(y);
    }
    if (outlined) {
        // The grown glyphs go first, as much larger on each side as they are grown, so
        // the label's own colour stays on top and the band shows only around it.
        if (const GlTexture* band = texts_.of(grown)) {
            const float bandX = x - float(grown.outline) * scale.x;
            const float bandY = y - float(grown.outline) * scale.y;
            // The band fades with its label.
            const float colour[4] = {text.outlineColor[0], text.outlineColor[1], text.outlineColor[2],
                                     text.outlineColor[3] * text.color[3]};
            add(*band, {bandX, bandY, float(band->width()) * scale.x, float(band->height()) * scale.y}, {0, 0, 1, 1},
                colour);
        }
    }
    add(*texture, {x, y, width, height}, {0, 0, 1, 1}, text.color);
}

// Paints an object's own components before its children; with the depth test off, this order alone
// puts children on top. scale and clip are passed by value, so what one branch changes does not
// reach its siblings. A canvas's own local scale is not counted in.
void InterfaceRenderer::drawElement(const platform::Object& object, Scale scale, PixelRect clip) {
    if (!object.activeSelf()) return;
    if (object.getComponent<platform::Canvas>() == nullptr) {
        scale.x *= object.localScale().x;
        scale.y *= object.localScale().y;
    }
    // Set again for each element, because a scroll view visited just before may have left its
    // narrower box in force.
    setClip(clip);
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const platform::Component& c = object.component(i);
        if (!c.enabled()) continue;
        if (const auto* image = dynamic_cast<const platform::Image*>(&c))
            drawImage(object, *image);
        else if (const auto* text = dynamic_cast<const platform::Text*>(&c))
            drawText(object, *text, scale);
    }
    // Narrowed only after the object's own components are drawn, so a scroll view cuts off its
    // children but not its own background. Nested views keep just the area they share.
    if (object.getComponent<platform::ScrollView>() != nullptr)
        if (const auto* rect = object.getComponent<platform::RectTransform>())
            clip = intersect(clip, pixelsOf(rect->screenRect()));
    for (std::size_t i = 0; i < object.childCount(); ++i) drawElement(object.child(i), scale, clip);
}

// The search stops at the first canvas on each branch, since drawElement covers everything below
// it; going on would draw a nested canvas twice.
void InterfaceRenderer::findCanvases(const platform::Object& object) {
    if (!object.activeSelf()) return;
    if (object.getComponent<platform::Canvas>() != nullptr) {
        drawElement(object, {}, screen_);
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) findCanvases(object.child(i));
}

void InterfaceRenderer::walk(engine::World& world, int width, int height) {
    screen_ = {0, 0, width, height};
    canvasScale_ = platform::Canvas::currentScale();
    world.tree().forEachRoot([&](const platform::Object& root) { findCanvases(root); });
}

// Takes the same walk as draw(), so with the same size and an unchanged world it asks for the very
// looks draw() will use. Meanwhile setClip leaves the scissor alone and no quad is drawn.
void InterfaceRenderer::prefetch(engine::World& world, int width, int height) {
    prefetching_ = true;
    walk(world, width, height);
    prefetching_ = false;
}

// The interface is drawn in the state of the scene's sprites (blended, tested against
// the depth without writing it) and in front of everything, so the test always passes:
// a software rasteriser compiles one shader variant per state at its first draw, and
// one fewer is one fewer before the first picture.
void InterfaceRenderer::beginState() {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_SCISSOR_TEST);
}

void InterfaceRenderer::endState() {
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
}

void InterfaceRenderer::warmUp() {
    beginState();
    quads_.begin(glm::mat4(1.0f));
    const float tint[4] = {1, 1, 1, 1};
    quads_.draw(sprites_.white(), {0, 0, 0, 0}, {0, 0, 1, 1}, tint);
    endState();
}

void InterfaceRenderer::collect(engine::World& world, int width, int height) {
    draws_.clear();
    description_.clear();
    currentClip_ = {0, 0, width, height};
    walk(world, width, height);
}

std::size_t InterfaceRenderer::sameDraws(const std::vector<std::uint32_t>& other) const {
    const auto mismatch = std::mismatch(description_.begin(), description_.end(), other.begin(), other.end());
    return std::size_t(mismatch.first - description_.begin()) / DESCRIBED_DRAW;
}

void InterfaceRenderer::draw(int width, int height, std::size_t from, std::size_t to, std::optional<PixelRect> within) {
    gl.Viewport(0, 0, width, height);
    beginState();
    // At depth 0, the near end of the view: in front of all the scene has drawn.
    quads_.begin(glm::ortho(0.0f, float(width), 0.0f, float(height)) *
                 glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    PixelRect clip{-1, -1, -1, -1};
    const bool plain = framesEnded_ >= FRAMES_WITHOUT_PLAIN;
    for (std::size_t i = from; i < std::min(to, draws_.size()); ++i) {
        const Draw& d = draws_[i];
        const PixelRect box = within ? intersect(d.clip, *within) : d.clip;
        if (box.width <= 0 || box.height <= 0) continue;
        if (box != clip) {
            clip = box;
            gl.Scissor(clip.x, clip.y, clip.width, clip.height);
        }
        if (plain && d.texture == &sprites_.white())
            quads_.drawPlain(d.where, d.tint.data());
        else
            quads_.draw(*d.texture, d.where, d.uv, d.tint.data());
    }
    endState();
}

void InterfaceRenderer::endFrame() {
    texts_.endFrame();
    ++framesEnded_;
}

}  // namespace desktop
