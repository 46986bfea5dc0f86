# The packages of an emscripten build, included by the top-level CMakeLists before any
# find_package. Emscripten's toolchain looks for packages inside its own sysroot only;
# ours are in CHORECHAMP_WEB_PREFIX, which web/build-libraries fills (the WebAssembly
# builds of SDL2, SDL2_mixer, SDL2_ttf, FreeType, Bullet and Box2D, and the header-only
# nlohmann-json, glm and stb) and prints.
set(CHORECHAMP_WEB_PREFIX "" CACHE PATH "Where web/build-libraries installed the WebAssembly libraries")
if(NOT IS_DIRECTORY "${CHORECHAMP_WEB_PREFIX}/lib")
  message(FATAL_ERROR "CHORECHAMP_WEB_PREFIX must name the prefix web/build-libraries printed, not \"${CHORECHAMP_WEB_PREFIX}\"")
endif()
# Ahead of emscripten's sysroot, whose SDL2 configuration asks for its port (a download).
list(PREPEND CMAKE_FIND_ROOT_PATH ${CHORECHAMP_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${CHORECHAMP_WEB_PREFIX})
set(SDL2_DIR ${CHORECHAMP_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
# pkg-config (Bullet, stb) answers from the prefix only, never from this machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${CHORECHAMP_WEB_PREFIX}/lib/pkgconfig:${CHORECHAMP_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# clang 14 warns at every co_await that it finds coroutines in std::experimental, the
# only place libc++ 14 has them (platform/routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions are thrown but never caught in the browser (emscripten's default): a throw
# stops the page with its message. The game throws only for broken content, which the
# desktop build's content checks keep out; catching would cost every frame (and
# asyncify, which the page's autoplayer needs, cannot unwind WebAssembly's own).
