/*
 * Splits the work on a sprite in two: prepare() reads and premultiplies the pixels, on a
 * background job or in place, and of() makes the texture on the drawing thread. Both meet in a map
 * keyed by the sprite's address, where an entry becomes done once and stays. Calling prefetch()
 * first is optional, as of() prepares whatever has no job.
 */
#include "desktop/sprite_textures.h"

#include <iostream>

#include "desktop/image_file.h"
#include "engine/resource_store.h"

namespace desktop {

SpriteTextures::SpriteTextures(BackgroundJobs& jobs) : jobs_(jobs) {
    // Two by two, so it has a second mipmap level as every picture does and is drawn
    // by the same shader variant.
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    white_ = std::make_unique<GlTexture>(2, 2, white, true);
}

SpriteTextures::Prepared SpriteTextures::prepare(const std::shared_ptr<const platform::Sprite>& sprite) {
    Prepared prepared;
    // Set ahead for the early return below; readPng gets the same string for its own reason.
    prepared.error = "the sprite " + sprite->path() + " has no file";
    const auto* resource = dynamic_cast<const engine::SpriteResource*>(sprite.get());
    if (resource == nullptr) return prepared;
    if (auto picture = readPng(resource->file(), &prepared.error)) {
        premultiplyAlpha(picture->rgba.data(), picture->rgba.size() / 4);
        prepared.image = prepareTexture(picture->width, picture->height, picture->rgba.data(), true);
    }
    return prepared;
}

void SpriteTextures::prefetch(const std::shared_ptr<const platform::Sprite>& sprite) {
    if (sprite == nullptr || loaded_.count(sprite.get()) != 0) return;
    // The job captures its own shared pointer, so the sprite outlives the wait.
    loaded_.emplace(sprite.get(),
                    Loaded{sprite, nullptr, jobs_.run<Prepared>([sprite] { return prepare(sprite); }), false});
}

const GlTexture& SpriteTextures::of(const std::shared_ptr<const platform::Sprite>& sprite) {
    if (sprite == nullptr) return *white_;
    auto it = loaded_.find(sprite.get());
    if (it == loaded_.end()) it = loaded_.emplace(sprite.get(), Loaded{sprite, nullptr, {}, false}).first;
    Loaded& entry = it->second;
    if (!entry.done) {
        // Uploaded here, on the drawing thread; prepared here too if nobody asked before.
        Prepared madeHere;
        const Prepared* prepared = &madeHere;
        if (entry.pending.valid())
            prepared = &entry.pending.get();
        else
            madeHere = prepare(sprite);
        if (prepared->image)
            entry.texture = std::make_unique<GlTexture>(*prepared->image);
        else
            std::cerr << "chorechamp: " << prepared->error << "; drawing it plain white\n";
        entry.pending = {};
        // Set after a failure too, so the file is not retried or reported every frame.
        entry.done = true;
    }
    return entry.texture ? *entry.texture : *white_;
}

// Goes through of(), so it may wait and upload: drawing thread only.
bool SpriteTextures::has(const std::shared_ptr<const platform::Sprite>& sprite) { return &of(sprite) != white_.get(); }

}  // namespace desktop
