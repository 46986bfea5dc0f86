/*
 * Tells good food from spoiled by the name of the sprite it shows, and derives the good picture's
 * path from that name.
 */
#include "jobs/feeding/food_sprite.h"

#include "hud/scene_lookup.h"
#include "platform/rendering.h"

namespace chorechamp {

std::string spriteNameOf(const platform::Object& object) {
    const auto* renderer = object.getComponent<platform::SpriteRenderer>();
    return renderer != nullptr && renderer->sprite() ? renderer->sprite()->name() : std::string();
}

bool showsBadSprite(const platform::Object& object) { return contains(spriteNameOf(object), "Bad"); }

std::string goodVariantPath(std::string spriteName) {
    // The search resumes where it erased, so "BadBadFig" becomes "Fig".
    for (auto at = spriteName.find("Bad"); at != std::string::npos; at = spriteName.find("Bad", at)) spriteName.erase(at, 3);
    return "Sprites/" + spriteName;
}

}  // namespace chorechamp
