// ScriptRegistry: the script types a scene file may name, each with the factory that
// makes a new instance. The game registers its types once at start-up; the engine
// never sees a game header and makes scripts only through this table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/behaviour.h"

namespace platform {

class ScriptRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    template <class T>
    void add(std::string name) {
        factories_[std::move(name)] = [] { return std::make_unique<T>(); };
    }

    // A new script of the named type, or none when no such type is registered.
    std::unique_ptr<Behaviour> make(std::string_view name) const;
    bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace platform
