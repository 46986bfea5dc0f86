// Small lookups the HUD and the jobs share: a component on the active object found by
// name or path, and resources by a prefix and a number. A missing object gives none,
// so a fault in the scene content skips a step instead of stopping the game.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/resources.h"

namespace chorechamp {

template <class T>
T* componentOf(platform::Object* object) {
    return object != nullptr ? object->getComponent<T>() : nullptr;
}

template <class T>
T* componentAt(std::string_view nameOrPath) {
    return componentOf<T>(platform::findObject(nameOrPath));
}

inline void setActive(platform::Object* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace chorechamp
