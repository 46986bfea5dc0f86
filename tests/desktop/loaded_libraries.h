// Whether the sound mixer's shared library is among the objects this process has
// loaded, as the dynamic linker lists them. The audio and window tests ask it before
// and after the sound starts.
#pragma once

#include <link.h>

#include <string_view>

namespace testing_support {

inline bool mixerLoaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, std::size_t, void*) {
                   return info->dlpi_name != nullptr &&
                                  std::string_view(info->dlpi_name).find("libSDL2_mixer") != std::string_view::npos
                              ? 1
                              : 0;
               },
               nullptr) != 0;
}

}  // namespace testing_support
