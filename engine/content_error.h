// ContentError: a scene, prefab or resource file that cannot be used, with the file and
// the place inside it. Thrown by the loaders; the command line prints it and exits.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
