#include "desktop/mixer_library.h"

#include <map>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace desktop {

#ifdef __EMSCRIPTEN__

const MixerLibrary* MixerLibrary::load(const std::string&, std::string&) {
    static const MixerLibrary linked = [] {
        MixerLibrary table;
#define CHORECHAMP_MIXER_LINKED(name) table.name = &::Mix_##name;
        CHORECHAMP_MIXER_FUNCTIONS(CHORECHAMP_MIXER_LINKED)
#undef CHORECHAMP_MIXER_LINKED
        return table;
    }();
    return &linked;
}

#else

const MixerLibrary* MixerLibrary::load(const std::string& name, std::string& error) {
    // Only tables that are whole are kept; a failed name is tried again when asked.
    static std::map<std::string, MixerLibrary> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return &it->second;

    // Everything the mixer needs is bound now, so that a missing library behind it is
    // found here and not in the middle of a sound.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror's text begins with the name already, as "name: cannot open ...".
        const char* text = dlerror();
        std::string why = text != nullptr ? text : "no reason given";
        if (why.rfind(name + ": ", 0) == 0) why.erase(0, name.size() + 2);
        error = "the sound mixer library " + name + " cannot be opened (" + why + ")";
        return nullptr;
    }
    MixerLibrary table;
    std::string missing;
    // A function's address is only ever read as that function's type.
#define CHORECHAMP_MIXER_BOUND(name)                                 \
    if (void* found = dlsym(handle, "Mix_" #name); found != nullptr) \
        table.name = reinterpret_cast<decltype(table.name)>(found);  \
    else                                                             \
        missing += (missing.empty() ? "" : ", ") + std::string("Mix_" #name);
    CHORECHAMP_MIXER_FUNCTIONS(CHORECHAMP_MIXER_BOUND)
#undef CHORECHAMP_MIXER_BOUND
    if (!missing.empty()) {
        dlclose(handle);
        error = "the sound mixer library " + name + " lacks " + missing;
        return nullptr;
    }
    return &loaded.emplace(name, table).first->second;
}

#endif

}  // namespace desktop
