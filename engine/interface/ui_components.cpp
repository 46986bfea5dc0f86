// The interface components, their layout on screen, their trace events and their
// scene-file readers.
#include <algorithm>
#include <cmath>

#include "engine/component_settings.h"
#include "engine/content_error.h"
#include "engine/engine_modules.h"
#include "engine/interface/interface_system.h"
#include "engine/object_tree.h"
#include "engine/world.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Records nothing when ObjectTree does not count the object as live; the setters that call this
// have stored their value by then either way. For a live object, its path in the tree is added to
// the fields the caller gives.
void traceChange(const Component& c, engine::TraceEvent event, nlohmann::json fields) {
    if (!engine::ObjectTree::live(c.object())) return;
    fields["object"] = engine::ObjectTree::pathOf(c.object());
    engine::World::current().trace().add(event, std::move(fields));
}

// A rectangle in screen pixels measured from the bottom left. The scales hold the objects' own
// scaling only, starting at 1 on the canvas; the canvas scale from reference units to pixels is
// applied separately, as s.
struct Frame {
    float left, bottom, width, height;
    float scaleX, scaleY;  // accumulated object scale of the parents
};

// An object's own rectangle, and the one its children are laid out in. A canvas covers
// the whole screen and lays its children out in the safe area, clear of notches and
// rounded corners. A rectangle that fills its parent exactly (a backdrop, a tap area
// over everything) covers all its parent covers, the notch included, and still lays
// its own children out where the parent does; any other rectangle lays them out in itself.
struct Frames {
    Frame own;
    Frame inner;
};

Frames framesOf(const Object& object);

// Where the layout on the parent puts this child, if the parent has one.
bool layoutPlacement(const Object& child, const Frame& parentFrame, float s, float& top) {
    // False leaves top untouched, and the caller then keeps the vertical position it worked out
    // from the anchors.
    const Object* parent = child.parent();
    if (parent == nullptr) return false;
    const auto* layout = parent->getComponent<VerticalLayout>();
    if (layout == nullptr) return false;
    // Distance from the parent's top edge down to the child's top edge. With all scales 1, a
    // parent at bottom 0 and 1000 high, paddingTop 20, spacing 10 and two earlier siblings 100
    // high, it grows 20, 130, 240, and top becomes 760.
    float offset = layout->paddingTop * s * parentFrame.scaleY;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const Object& sibling = parent->child(i);
        // Only earlier siblings push a child down, so hierarchy order is the order from top to
        // bottom.
        if (&sibling == &child) break;
        // An inactive sibling takes neither height nor spacing, so the ones after it close up.
        if (!sibling.activeSelf()) continue;
        const auto* r = sibling.getComponent<RectTransform>();
        if (r == nullptr) continue;
        // The same height framesOf gives a sibling whose vertical anchors meet: its size times the
        // canvas scale, the parent's scale and its own. The two must change together, or rows
        // would overlap or drift apart.
        offset += (r->sizeDelta().y * s * parentFrame.scaleY * sibling.localScale().y) +
                  layout->spacing * s * parentFrame.scaleY;
    }
    top = parentFrame.bottom + parentFrame.height - offset;
    return true;
}

// Exact comparison is meant: any margin, offset or scale makes it an ordinary rectangle. The pivot
// is left out because it cancels out when the size equals the parent's and the offset is zero.
bool fillsParent(const Object& object, const RectTransform& rect) {
    const Vector2 zero{0.0f, 0.0f};
    const Vector2 one{1.0f, 1.0f};
    auto same = [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; };
    return same(rect.anchorMin, zero) && same(rect.anchorMax, one) && same(rect.sizeDelta(), zero) &&
           same(rect.anchoredPosition(), zero) && object.localScale().x == 1.0f && object.localScale().y == 1.0f;
}

// Works out the parent's frames first, by recursion up to a canvas, then places this object in
// them. Nothing is cached, so a changed screen, safe area or ancestor shows in the next call, and
// each call costs a walk up the tree.
Frames framesOf(const Object& object) {
    const auto* rect = object.getComponent<RectTransform>();
    const Object* parent = object.parent();
    // The recursion ends here. Besides a canvas, a root object and one without a RectTransform
    // also count as the full screen, so a rectangle under a plain grouping object is laid out as
    // if directly on a canvas.
    if (rect == nullptr || parent == nullptr || object.getComponent<Canvas>() != nullptr) {
        const SafeArea safe = platform::safeArea();
        return {{0, 0, float(platform::screenWidth()), float(platform::screenHeight()), 1, 1},
                {safe.left, safe.bottom, safe.width, safe.height, 1, 1}};
    }
    const Frames parentFrames = framesOf(*parent);
    const Frame& o = parentFrames.own;
    const Frame& i = parentFrames.inner;
    // True below a canvas whose safe area is smaller than the screen, and below a chain of
    // rectangles that fill it; an ordinary rectangle has equal frames and ends the chain.
    const bool inset = o.left != i.left || o.bottom != i.bottom || o.width != i.width || o.height != i.height;
    // Passing both frames on unchanged keeps the difference for the next level. On a screen 2000
    // high with a safe area from 50 to 1900, a backdrop covers 0 to 2000 while its children are
    // laid out in 50 to 1900.
    if (inset && fillsParent(object, *rect)) return parentFrames;
    const Frame& p = parentFrames.inner;
    // Turns reference units into pixels. Sizes, positions, spacing and padding need it; anchors do
    // not, being fractions of a parent already in pixels.
    const float s = Canvas::currentScale();
    const float scaleX = p.scaleX * object.localScale().x;
    const float scaleY = p.scaleY * object.localScale().y;
    const float anchorLeft = p.left + p.width * rect->anchorMin.x;
    const float anchorBottom = p.bottom + p.height * rect->anchorMin.y;
    const float anchorWidth = p.width * (rect->anchorMax.x - rect->anchorMin.x);
    const float anchorHeight = p.height * (rect->anchorMax.y - rect->anchorMin.y);
    // The size is added to the span between the anchors, so a negative one leaves a margin. With a
    // parent 800 wide, anchors 0 and 1, size -40, s 2 and scale 1, the width is 800 - 80 = 720; a
    // local scale of 0.5 makes it 360.
    const float width = (anchorWidth + rect->sizeDelta().x * s * p.scaleX) * object.localScale().x;
    const float height = (anchorHeight + rect->sizeDelta().y * s * p.scaleY) * object.localScale().y;
    // The point that stays put when the object is scaled, since the edges are measured from it
    // afterwards. With a parent 800 wide from 0, both anchors 0.5, position 30 and s 2, it is 400
    // + 60 = 460; a width of 100 with pivot 0.5 then starts at 410.
    float pivotX = anchorLeft + anchorWidth * rect->pivot.x + rect->anchoredPosition().x * s * p.scaleX;
    float pivotY = anchorBottom + anchorHeight * rect->pivot.y + rect->anchoredPosition().y * s * p.scaleY;
    float top = 0;
    // A layout replaces the vertical position only; x and the size still come from the rectangle.
    // The pivot is set so that the top edge lands on top: for top 760, height 100 and pivot 0.5 it
    // is 710, and the rectangle spans 660 to 760.
    if (layoutPlacement(object, p, s, top)) pivotY = top - height * (1.0f - rect->pivot.y);
    const Frame own{pivotX - width * rect->pivot.x, pivotY - height * rect->pivot.y, width, height, scaleX, scaleY};
    return {own, own};
}

}  // namespace

float Canvas::scaleFor(int screenWidth, int screenHeight) {
    // The smaller ratio wins, so the whole reference area fits both ways: ratios of 1.5 and 2 give
    // 1.5, and the spare room is left in the height.
    return std::min(float(screenWidth) / REFERENCE_WIDTH, float(screenHeight) / REFERENCE_HEIGHT);
}

float Canvas::currentScale() {
    const SafeArea safe = platform::safeArea();
    // Measured on the safe area rather than the screen, to agree with framesOf, which lays a
    // canvas's children out there.
    return std::min(safe.width / REFERENCE_WIDTH, safe.height / REFERENCE_HEIGHT);
}

std::unique_ptr<Component> Canvas::copy() const { return std::make_unique<Canvas>(); }

RectTransform::ScreenRect RectTransform::screenRect() const {
    // The own frame, not the inner one, so a full-screen tap area also catches touches beside the
    // notch.
    const Frame f = framesOf(object()).own;
    return {f.left, f.bottom, f.width, f.height};
}

std::unique_ptr<Component> RectTransform::copy() const {
    auto made = std::make_unique<RectTransform>();
    made->anchorMin = anchorMin;
    made->anchorMax = anchorMax;
    made->pivot = pivot;
    made->anchoredPosition_ = anchoredPosition_;
    made->sizeDelta_ = sizeDelta_;
    return made;
}

void Image::setSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Traced on every call, even when the sprite is the same; no sprite is recorded as null.
    traceChange(*this, engine::TraceEvent::ImageSprite, {{"sprite", sprite_ ? nlohmann::json(sprite_->path()) : nlohmann::json()}});
}

void Image::setFillAmount(float amount) {
    // Kept as given, without clamping to 0..1.
    fillAmount_ = amount;
    traceChange(*this, engine::TraceEvent::ImageFill, {{"amount", amount}});
}

std::unique_ptr<Component> Image::copy() const {
    auto made = std::make_unique<Image>();
    made->raycastTarget = raycastTarget;
    std::copy(std::begin(color), std::end(color), std::begin(made->color));
    // The fields are set directly because the setters would trace a change on a component that is
    // only now being made.
    made->sprite_ = sprite_;
    made->fillAmount_ = fillAmount_;
    made->filled = filled;
    return made;
}

void Text::setText(std::string text) {
    text_ = std::move(text);
    // Reads text_, as the argument has been moved from.
    traceChange(*this, engine::TraceEvent::TextSet, {{"text", text_}});
}

std::unique_ptr<Component> Text::copy() const {
    auto made = std::make_unique<Text>();
    made->raycastTarget = raycastTarget;
    std::copy(std::begin(color), std::end(color), std::begin(made->color));
    made->text_ = text_;
    made->fontSize = fontSize;
    made->bold = bold;
    made->alignment = alignment;
    made->outlineWidth = outlineWidth;
    std::copy(std::begin(outlineColor), std::end(outlineColor), std::begin(made->outlineColor));
    return made;
}

bool Button::hasClickAction(const ClickAction& action) const {
    return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
}

void Button::setInteractable(bool interactable) {
    // Setting the value it already has leaves no trace event, unlike the text and image setters.
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    traceChange(*this, engine::TraceEvent::ButtonInteractable, {{"interactable", interactable}});
}

void Button::click() {
    // An action may remove every action of this button; run what was there.
    const auto actions = actions_;
    // An action removed by an earlier one still runs in this click, and one added meanwhile waits
    // for the next. Null and empty actions are passed over.
    for (const auto& action : actions)
        if (action && *action) (*action)();
}

std::unique_ptr<Component> Button::copy() const {
    // The click actions are not carried over: whoever copies a button must add them to the copy.
    auto made = std::make_unique<Button>();
    made->interactable_ = interactable_;
    return made;
}

void ScrollView::setNormalizedPosition(const Vector2& p) {
    // Each axis is held within 0..1, and the trace shows the clamped value: 1.3 is stored and
    // recorded as 1.
    normalizedPosition_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    traceChange(*this, engine::TraceEvent::ScrollPosition, {{"x", normalizedPosition_.x}, {"y", normalizedPosition_.y}});
}

std::unique_ptr<Component> ScrollView::copy() const {
    auto made = std::make_unique<ScrollView>();
    made->normalizedPosition_ = normalizedPosition_;
    return made;
}

std::unique_ptr<Component> VerticalLayout::copy() const {
    auto made = std::make_unique<VerticalLayout>();
    made->spacing = spacing;
    made->paddingTop = paddingTop;
    return made;
}

// Answers for any graphic that catches the pointer, not just buttons. An id that matches no
// current touch gives false.
bool pointerOverInterface(int pointerId) {
    auto& world = engine::World::current();
    auto* system = world.system<engine::InterfaceSystem>();
    if (system == nullptr) return false;
    const auto& input = world.input();
    std::optional<Vector2> point;
    for (const auto& t : input.touches)
        if (t.id == pointerId) point = t.position;
    // The mouse stands in as pointer 0, held down or not, but only while there are no touches.
    if (input.touches.empty() && pointerId == 0) point = input.pointer;
    return point && system->elementAt(*point) != nullptr;
}

}  // namespace platform

namespace engine {

namespace {

using nlohmann::json;
using platform::Vector2;

// An explicit null means no sprite. Anything else must be a path that loads, or reading the scene
// stops with an error naming the setting.
std::shared_ptr<const platform::Sprite> sprite(const ComponentSettings& s, const json& v, const std::string& key) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) s.fail(key, "a sprite path");
    // The cast gives null both for a path that loads nothing and for a resource of another kind,
    // so the two share one error.
    auto loaded =
        std::dynamic_pointer_cast<const platform::Sprite>(World::current().resources().load(v.get<std::string>()));
    if (!loaded) throw ContentError(s.where() + "." + key + ": no sprite \"" + v.get<std::string>() + "\"");
    return loaded;
}

void readColor(platform::Graphic& g, const ComponentSettings& s, const json& v) {
    // The size check keeps the loop below within four channels, so it relies on fail() not
    // returning.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) s.fail("color", "[r, g, b] or [r, g, b, a]");
    // Three numbers leave the alpha as it was.
    for (std::size_t i = 0; i < v.size(); ++i) g.color[i] = s.number(v[i], "color");
}

// "outline": {"width": 6, "color": [1, 1, 1]}
void readOutline(platform::Text& text, const ComponentSettings& s, const json& v) {
    if (!v.is_object()) s.fail("outline", "{\"width\": n, \"color\": [r, g, b]}");
    // Both keys are optional, and one left out keeps the text's current value; an unknown key is
    // an error.
    for (const auto& [key, value] : v.items()) {
        if (key == "width") {
            text.outlineWidth = s.notNegative(value, "outline.width");
        } else if (key == "color") {
            if (!value.is_array() || (value.size() != 3 && value.size() != 4))
                s.fail("outline.color", "[r, g, b] or [r, g, b, a]");
            for (std::size_t i = 0; i < value.size(); ++i) text.outlineColor[i] = s.number(value[i], "outline.color");
        } else {
            s.fail("outline", "only \"width\" and \"color\"");
        }
    }
}

}  // namespace

// Each reader first adds its component with the default values, then lets the settings in the
// scene file change them one by one. Its callback returns false for a key it does not know, so a
// new setting needs a branch there.
void installInterface(ModuleInstaller& installer) {
    installer.addSystem(std::make_unique<InterfaceSystem>(installer.world()));
    installer.addComponentType("Canvas", [](platform::Object& o, const json& spec, const std::string& where) {
        o.addComponent<platform::Canvas>();
        const ComponentSettings s(spec, where, "Canvas");
        // A canvas has no settings, so every key is refused.
        s.each([](const std::string&, const json&) { return false; });
    });
    // {"type": "Rect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
    //  "position": [0, -30], "size": [0, 120]}
    installer.addComponentType("Rect", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& r = o.addComponent<platform::RectTransform>();
        const ComponentSettings s(spec, where, "Rect");
        s.each([&](const std::string& key, const json& v) {
            // The key "anchor" puts both corners on one point, so the rectangle's extent comes
            // from "size" alone. Given together with "anchorMin" or "anchorMax", the one read last
            // wins.
            if (key == "anchorMin")
                r.anchorMin = s.vector2(v, key);
            else if (key == "anchorMax")
                r.anchorMax = s.vector2(v, key);
            else if (key == "anchor")
                r.anchorMin = r.anchorMax = s.vector2(v, key);
            else if (key == "pivot")
                r.pivot = s.vector2(v, key);
            else if (key == "position")
                r.setAnchoredPosition(s.vector2(v, key));
            else if (key == "size")
                r.setSizeDelta(s.vector2(v, key));
            else
                return false;
            return true;
        });
    });
    installer.addComponentType("Image", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& image = o.addComponent<platform::Image>();
        const ComponentSettings s(spec, where, "Image");
        s.each([&](const std::string& key, const json& v) {
            if (key == "sprite")
                image.setSprite(sprite(s, v, key));
            else if (key == "color")
                readColor(image, s, v);
            else if (key == "fill") {
                // Giving a fill amount also switches filling on; there is no separate key for it.
                image.filled = true;
                image.setFillAmount(s.number(v, key));
            } else if (key == "raycastTarget")
                image.raycastTarget = s.boolean(v, key);
            else if (key == "enabled")
                image.setEnabled(s.boolean(v, key));
            else
                return false;
            return true;
        });
    });
    installer.addComponentType("Text", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& text = o.addComponent<platform::Text>();
        // Text lets the pointer through to what lies behind it unless the scene file says
        // otherwise. This must come before the settings are read, or it would undo their
        // "raycastTarget".
        text.raycastTarget = false;
        const ComponentSettings s(spec, where, "Text");
        s.each([&](const std::string& key, const json& v) {
            if (key == "text") {
                text.setText(s.text(v, key));
            } else if (key == "fontSize") {
                text.fontSize = s.number(v, key);
            } else if (key == "bold") {
                text.bold = s.boolean(v, key);
            } else if (key == "color") {
                readColor(text, s, v);
            } else if (key == "raycastTarget") {
                text.raycastTarget = s.boolean(v, key);
            } else if (key == "outline") {
                readOutline(text, s, v);
            } else if (key == "align") {
                // A value that is not a string matches none of the three names and gets the same
                // error as a wrong name.
                const std::string a = v.is_string() ? v.get<std::string>() : "";
                if (a == "left")
                    text.alignment = platform::TextAlignment::Left;
                else if (a == "center")
                    text.alignment = platform::TextAlignment::Center;
                else if (a == "right")
                    text.alignment = platform::TextAlignment::Right;
                else
                    s.fail(key, "left, center or right");
            } else {
                return false;
            }
            return true;
        });
    });
    installer.addComponentType("Button", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& button = o.addComponent<platform::Button>();
        const ComponentSettings s(spec, where, "Button");
        s.each([&](const std::string& key, const json& v) {
            if (key != "interactable") return false;
            button.setInteractable(s.boolean(v, key));
            return true;
        });
    });
    installer.addComponentType("ScrollView", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& view = o.addComponent<platform::ScrollView>();
        const ComponentSettings s(spec, where, "ScrollView");
        s.each([&](const std::string& key, const json& v) {
            if (key != "position") return false;
            // Out-of-range positions are clamped by the setter, not refused.
            view.setNormalizedPosition(s.vector2(v, key));
            return true;
        });
    });
    installer.addComponentType("VerticalLayout", [](platform::Object& o, const json& spec, const std::string& where) {
        auto& layout = o.addComponent<platform::VerticalLayout>();
        const ComponentSettings s(spec, where, "VerticalLayout");
        s.each([&](const std::string& key, const json& v) {
            // Negative numbers are accepted: a spacing of -10 makes rows overlap by 10 units.
            if (key == "spacing")
                layout.spacing = s.number(v, key);
            else if (key == "paddingTop")
                layout.paddingTop = s.number(v, key);
            else
                return false;
            return true;
        });
    });
}

}  // namespace engine
