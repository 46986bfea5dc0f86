#include "desktop/gl_functions.h"

#include <cstring>

#include <SDL.h>

namespace desktop {

GlFunctions gl;

std::string loadGlFunctions() {
    GlFunctions loaded;
    std::string missing;
    // SDL hands out object pointers; copying the bits is the portable way to make a
    // function pointer of one.
#define CHORECHAMP_GL_LOAD(type, name)                                         \
    if (void* address = SDL_GL_GetProcAddress("gl" #name); address != nullptr) \
        std::memcpy(&loaded.name, &address, sizeof address);                   \
    else if (missing.empty())                                                  \
        missing = "gl" #name;
    CHORECHAMP_GL_FUNCTIONS(CHORECHAMP_GL_LOAD)
#undef CHORECHAMP_GL_LOAD
    if (!missing.empty()) return "the OpenGL driver lacks " + missing;
    gl = loaded;
    return {};
}

}  // namespace desktop
