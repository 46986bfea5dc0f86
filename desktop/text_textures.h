// TextTextures: text labels rendered with SDL2_ttf in DejaVu Sans (regular or bold),
// one texture per distinct string, size, weight, alignment, wrapping width and outline.
// The interface renderer asks for the labels it draws each frame (an outlined label
// also for its glyphs grown by the outline, drawn under them); strings not drawn for a
// few seconds are let go, so a changing coin count does not pile up textures. Labels
// named before a frame draws (prefetch) are rendered on the renderer's background jobs
// meanwhile; SDL2_ttf and its fonts are used by one thread at a time.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "desktop/background_jobs.h"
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
    explicit TextTextures(BackgroundJobs& jobs);
    // Waits for the labels still being rendered.
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // White text on transparent, tinted when drawn; none for an empty string or when
    // the font cannot be used (reported once).
    const GlTexture* of(const TextLook& look);
    // Starts rendering the label if it has no texture yet; of() takes it over.
    void prefetch(const TextLook& look);
    // Call once per drawn frame.
    void endFrame();

private:
    // The label's pixels, none where nothing is drawn; on any thread.
    std::optional<TextureImage> render(const TextLook& look);
    TTF_Font* font(bool bold, int pixelSize);  // with fontMutex_ held

    struct Entry {
        std::unique_ptr<GlTexture> texture;
        std::shared_future<std::optional<TextureImage>> pending;  // while it is being rendered
        bool done = false;
        long lastUsed = 0;
    };
    Entry& entryOf(const TextLook& look);

    BackgroundJobs& jobs_;
    std::mutex fontMutex_;
    bool ready_ = false;
    bool reported_ = false;
    long frame_ = 0;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::map<TextLook, Entry> strings_;
};

}  // namespace desktop
