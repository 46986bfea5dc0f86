#include "desktop/sprite_textures.h"

#include <iostream>

#include "desktop/image_file.h"
#include "engine/resource_store.h"

namespace desktop {

SpriteTextures::SpriteTextures() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = std::make_unique<GlTexture>(1, 1, white, true);
}

const GlTexture& SpriteTextures::of(const std::shared_ptr<const platform::Sprite>& sprite) {
    if (sprite == nullptr) return *white_;
    auto it = loaded_.find(sprite.get());
    if (it == loaded_.end()) {
        std::unique_ptr<GlTexture> texture;
        const auto* resource = dynamic_cast<const engine::SpriteResource*>(sprite.get());
        std::string error = "the sprite " + sprite->path() + " has no file";
        if (resource != nullptr) {
            if (auto picture = readPng(resource->file(), &error)) {
                premultiplyAlpha(picture->rgba.data(), picture->rgba.size() / 4);
                texture = std::make_unique<GlTexture>(picture->width, picture->height, picture->rgba.data(), true);
            }
        }
        if (!texture) std::cerr << "chorechamp: " << error << "; drawing it plain white\n";
        it = loaded_.emplace(sprite.get(), Loaded{sprite, std::move(texture)}).first;
    }
    return it->second.texture ? *it->second.texture : *white_;
}

bool SpriteTextures::has(const std::shared_ptr<const platform::Sprite>& sprite) { return &of(sprite) != white_.get(); }

}  // namespace desktop
