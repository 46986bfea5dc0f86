#include "desktop/text_textures.h"

#include <cstring>
#include <iostream>
#include <vector>

#include <SDL_ttf.h>

namespace desktop {

namespace {
// About four seconds at 60 frames a second.
constexpr long FORGET_AFTER_FRAMES = 240;
}  // namespace

TextTextures::TextTextures(BackgroundJobs& jobs) : jobs_(jobs) {
    ready_ = TTF_Init() == 0;
    if (!ready_) {
        std::cerr << "chorechamp: the font renderer does not start (" << TTF_GetError() << "): texts are not drawn\n";
        reported_ = true;
    }
}

TextTextures::~TextTextures() {
    for (auto& [look, entry] : strings_)
        if (entry.pending.valid()) entry.pending.wait();
    strings_.clear();
    for (auto& [key, f] : fonts_)
        if (f != nullptr) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* TextTextures::font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const char* file = bold ? CHORECHAMP_FONT_BOLD : CHORECHAMP_FONT_REGULAR;
    TTF_Font* opened = TTF_OpenFont(file, pixelSize);
    if (opened == nullptr && !reported_) {
        std::cerr << "chorechamp: cannot open the font " << file << " (" << TTF_GetError()
                  << "): texts are not drawn\n";
        reported_ = true;
    }
    fonts_.emplace(key, opened);
    return opened;
}

std::optional<TextureImage> TextTextures::render(const TextLook& look) {
    std::optional<TextureImage> image;
    std::unique_lock lock(fontMutex_);
    TTF_Font* f = font(look.bold, look.pixelSize);
    if (f == nullptr) return image;
    TTF_SetFontWrappedAlign(f, look.alignment == platform::TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : look.alignment == platform::TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                  : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    // The font is shared by every look of its size, so its outline is set for this one
    // rendering only. The outlined lines are wider by both sides.
    const int outline = std::max(0, look.outline);
    TTF_SetFontOutline(f, outline);
    const int wrap = look.wrapWidth > 0 ? look.wrapWidth + 2 * outline : 0;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, look.text.c_str(), white, Uint32(wrap));
    TTF_SetFontOutline(f, 0);
    lock.unlock();
    SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba != nullptr && rgba->w > 0 && rgba->h > 0) {
        // Bottom row first, premultiplied, as every texture of ours.
        std::vector<unsigned char> pixels(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
        SDL_LockSurface(rgba);
        const auto* source = static_cast<const unsigned char*>(rgba->pixels);
        const std::size_t row = std::size_t(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(pixels.data() + std::size_t(rgba->h - 1 - y) * row,
                        source + std::size_t(y) * std::size_t(rgba->pitch), row);
        SDL_UnlockSurface(rgba);
        premultiplyAlpha(pixels.data(), pixels.size() / 4);
        // With mipmaps like the sprites, so both are drawn by one shader variant (on a
        // software rasteriser each costs a compile); at its own size a label samples
        // only its full-size level.
        image = prepareTexture(rgba->w, rgba->h, pixels.data(), true);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rendered);
    return image;
}

TextTextures::Entry& TextTextures::entryOf(const TextLook& look) {
    auto it = strings_.find(look);
    if (it == strings_.end()) it = strings_.emplace(look, Entry{}).first;
    it->second.lastUsed = frame_;
    return it->second;
}

void TextTextures::prefetch(const TextLook& look) {
    if (!ready_ || look.text.empty() || look.pixelSize < 1) return;
    Entry& entry = entryOf(look);
    if (entry.done || entry.pending.valid()) return;
    entry.pending = jobs_.run<std::optional<TextureImage>>([this, look] { return render(look); });
}

const GlTexture* TextTextures::of(const TextLook& look) {
    if (!ready_ || look.text.empty() || look.pixelSize < 1) return nullptr;
    Entry& entry = entryOf(look);
    if (!entry.done) {
        // Uploaded here, on the drawing thread; rendered here too if nobody asked before.
        std::optional<TextureImage> madeHere;
        const std::optional<TextureImage>* image = &madeHere;
        if (entry.pending.valid())
            image = &entry.pending.get();
        else
            madeHere = render(look);
        if (*image) entry.texture = std::make_unique<GlTexture>(**image);
        entry.pending = {};
        entry.done = true;
    }
    return entry.texture.get();
}

void TextTextures::endFrame() {
    ++frame_;
    // A label still being rendered stays: its job writes into it.
    std::erase_if(strings_, [this](const auto& e) {
        return frame_ - e.second.lastUsed > FORGET_AFTER_FRAMES && !e.second.pending.valid();
    });
}

}  // namespace desktop
