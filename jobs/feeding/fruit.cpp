#include "jobs/feeding/fruit.h"

#include <string>

#include "hud/scene_lookup.h"
#include "jobs/feeding/food_sprite.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

void Fruit::onCollisionBegin2D(platform::Object& other) { convert(other); }

// The touched object may stop being bad while contact lasts, so the test is repeated for as long
// as they touch.
void Fruit::onCollisionStay2D(platform::Object& other) { convert(other); }

void Fruit::convert(const platform::Object& other) {
    if (!contains(other.name(), "Feed") || showsBadSprite(other)) return;
    if (auto* renderer = object().getComponent<platform::SpriteRenderer>())
        renderer->setSprite(platform::load<platform::Sprite>(goodVariantPath(spriteNameOf(object()))));
    // Converted food has no "Bad" left, so nothing more could change: stop listening.
    setEnabled(false);
}

}  // namespace chorechamp
