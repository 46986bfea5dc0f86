// SpriteTextures: the GPU copy of each sprite the game shows, read once from its PNG
// file (engine::SpriteResource::file()) and kept as long as the renderer. A sprite whose
// file cannot be read is reported once and drawn as a plain white picture, like an image
// without a sprite. The scene and interface renderers share one; before a frame draws,
// they name the sprites it will show (prefetch), whose files are then read and prepared
// on the renderer's background jobs while the frame's first draws go on.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "desktop/background_jobs.h"
#include "desktop/gl_program.h"
#include "platform/resources.h"

namespace desktop {

class SpriteTextures {
public:
    explicit SpriteTextures(BackgroundJobs& jobs);

    // Starts preparing the sprite's texture if it has none yet; of() takes it over.
    void prefetch(const std::shared_ptr<const platform::Sprite>& sprite);
    // The sprite's texture; the white one for none or an unreadable file.
    const GlTexture& of(const std::shared_ptr<const platform::Sprite>& sprite);
    const GlTexture& white() const { return *white_; }
    // False for none or an unreadable file: what is drawn is the white picture.
    bool has(const std::shared_ptr<const platform::Sprite>& sprite);

private:
    // The prepared pixels, or why there are none.
    struct Prepared {
        std::optional<TextureImage> image;
        std::string error;
    };
    struct Loaded {
        // Held so the address stays this sprite's, even past its world.
        std::shared_ptr<const platform::Sprite> sprite;
        std::unique_ptr<GlTexture> texture;
        std::shared_future<Prepared> pending;  // while it is being prepared
        bool done = false;                     // uploaded, or reported unreadable
    };
    static Prepared prepare(const std::shared_ptr<const platform::Sprite>& sprite);

    BackgroundJobs& jobs_;
    std::unique_ptr<GlTexture> white_;
    std::map<const platform::Sprite*, Loaded> loaded_;
};

}  // namespace desktop
