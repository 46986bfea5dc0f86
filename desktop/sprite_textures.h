// SpriteTextures: the GPU copy of each sprite the game shows, read once from its PNG
// file (engine::SpriteResource::file()) and kept as long as the renderer. A sprite whose file cannot be read is
// reported once and drawn as a plain white picture, like an image without a sprite. The scene and interface renderers
// share one.
#pragma once

#include <map>
#include <memory>

#include "desktop/gl_program.h"
#include "platform/resources.h"

namespace desktop {

class SpriteTextures {
public:
    SpriteTextures();

    // The sprite's texture; the white one for none or an unreadable file.
    const GlTexture& of(const std::shared_ptr<const platform::Sprite>& sprite);
    const GlTexture& white() const { return *white_; }
    // False for none or an unreadable file: what is drawn is the white picture.
    bool has(const std::shared_ptr<const platform::Sprite>& sprite);

private:
    struct Loaded {
        // Held so the address stays this sprite's, even past its world.
        std::shared_ptr<const platform::Sprite> sprite;
        std::unique_ptr<GlTexture> texture;
    };
    std::unique_ptr<GlTexture> white_;
    std::map<const platform::Sprite*, Loaded> loaded_;
};

}  // namespace desktop
