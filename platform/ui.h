// The interface toolkit: a canvas laid out for a reference screen of 1080 x 1920
// (portrait) and scaled to the real one, rectangles with anchors, images, text labels,
// buttons with click actions, scroll views, vertical layouts, and the event system that
// turns a press and a release over the same button into a click. The HUD builds every
// screen from these; the engine's interface module lays them out, routes the pointer
// and (in the desktop build) draws them.
//
// Coordinates: a rectangle's anchors and pivot are fractions of its parent's rectangle
// (0,0 bottom-left, 1,1 top-right); its anchored position and size are in reference
// units. Screen points are pixels from the bottom-left corner, as input gives them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/resources.h"

namespace platform {

class Object;

// On the root of an interface tree.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
    // Screen pixels per reference unit: the reference screen fits the real one whole.
    static float scaleFor(int screenWidth, int screenHeight);
    // The same for the current screen: the reference screen fits its safe area whole
    // (platform/device.h), where the interface is laid out.
    static float currentScale();

    std::unique_ptr<Component> copy() const override;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(const Vector2& p) { anchoredPosition_ = p; }
    // The size beyond what the anchors span (the whole size when both anchors meet).
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const Vector2& s) { sizeDelta_ = s; }

    // The rectangle on screen, in pixels, as laid out this moment.
    struct ScreenRect {
        float left = 0, bottom = 0, width = 0, height = 0;
        bool contains(Vector2 p) const {
            return p.x >= left && p.x <= left + width && p.y >= bottom && p.y <= bottom + height;
        }
    };
    ScreenRect screenRect() const;

    std::unique_ptr<Component> copy() const override;

private:
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

// Anything drawn in the interface; raycastTarget elements catch the pointer.
class Graphic : public Component {
public:
    bool raycastTarget = true;
    float color[4] = {1, 1, 1, 1};
};

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite);
    // 0..1: how much of a filled image (a progress bar) shows, from the left.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    bool filled = false;

    std::unique_ptr<Component> copy() const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

enum class TextAlignment { Left, Center, Right };

// A text label.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize = 48.0f;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    // A band of outlineColor this wide around every glyph, in canvas units (0: none),
    // so a label stays readable over whatever the scene puts behind it.
    float outlineWidth = 0.0f;
    float outlineColor[4] = {1, 1, 1, 1};

    std::unique_ptr<Component> copy() const override;

private:
    std::string text_;
};

// One click action; the same object may be added to many buttons.
using ClickAction = std::shared_ptr<const std::function<void()>>;
inline ClickAction makeClickAction(std::function<void()> action) {
    return std::make_shared<const std::function<void()>>(std::move(action));
}

class Button : public Component {
public:
    void addClickAction(ClickAction action) { actions_.push_back(std::move(action)); }
    void addClickAction(std::function<void()> action) { addClickAction(makeClickAction(std::move(action))); }
    void removeAllClickActions() { actions_.clear(); }
    std::size_t clickActionCount() const { return actions_.size(); }
    bool hasClickAction(const ClickAction& action) const;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);

    // Runs the actions in the order they were added (as a click does).
    void click();

    // A copy keeps the settings, not the click actions.
    std::unique_ptr<Component> copy() const override;

private:
    std::vector<ClickAction> actions_;
    bool interactable_ = true;
};

// A scrolling view over its content (a child); normalised position 0..1 in each axis,
// (0, 1) showing the top-left of the content.
class ScrollView : public Component {
public:
    const Vector2& normalizedPosition() const { return normalizedPosition_; }
    void setNormalizedPosition(const Vector2& p);

    std::unique_ptr<Component> copy() const override;

private:
    Vector2 normalizedPosition_{0.0f, 1.0f};
};

// Stacks the object's active children from the top down with `spacing` between them.
class VerticalLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingTop = 0.0f;

    std::unique_ptr<Component> copy() const override;
};

// Whether a pointer is over an interface element that catches it: pointer id n is
// the touch with id n, and with no touch on the screen the mouse counts as pointer 0.
bool pointerOverInterface(int pointerId);

}  // namespace platform
