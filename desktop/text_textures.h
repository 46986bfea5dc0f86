// TextTextures: text labels rendered with SDL2_ttf in DejaVu Sans (regular or bold),
// one texture per distinct string, size, weight, alignment, wrapping width and outline.
// The interface renderer asks for the labels it draws each frame (an outlined label
// also for its glyphs grown by the outline, drawn under them); strings not drawn for a
// few seconds are let go, so a changing coin count does not pile up textures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "desktop/gl_program.h"
#include "platform/ui.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

struct TextLook {
    std::string text;
    int pixelSize = 16;
    bool bold = false;
    platform::TextAlignment alignment = platform::TextAlignment::Center;
    int wrapWidth = 0;  // pixels; lines longer than this break at spaces (0: never)
    // Pixels the glyphs are grown by on every side (0: the glyphs themselves); the
    // texture is this much wider and taller on each side.
    int outline = 0;
    // Spelled out: libc++ 14 (the browser build's) has no <=> for std::string.
    bool operator<(const TextLook& other) const {
        return std::tie(text, pixelSize, bold, alignment, wrapWidth, outline) <
               std::tie(other.text, other.pixelSize, other.bold, other.alignment, other.wrapWidth, other.outline);
    }
};

class TextTextures {
public:
    TextTextures();
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // White text on transparent, tinted when drawn; none for an empty string or when
    // the font cannot be used (reported once).
    const GlTexture* of(const TextLook& look);
    // Call once per drawn frame.
    void endFrame();

private:
    TTF_Font* font(bool bold, int pixelSize);

    struct Entry {
        std::unique_ptr<GlTexture> texture;
        long lastUsed = 0;
    };
    bool ready_ = false;
    bool reported_ = false;
    long frame_ = 0;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::map<TextLook, Entry> strings_;
};

}  // namespace desktop
