// The smallest honest SDL2 + OpenGL program, the peer of the game's start in the
// desktop benchmark: a window like the game's (OpenGL 3.3 core, double-buffered, a
// depth buffer), one shader program, one triangle drawn and shown, finished, then it
// says so on stdout and exits. The benchmark times both from their spawn to that line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/glcorearb.h>
#include <SDL.h>

namespace {

// Looks up one OpenGL entry point by name and returns it as the function pointer type F. An SDL
// lookup that finds nothing gives null, and that null comes back to the caller.
template <class F>
F load(const char* name) {
    F f = nullptr;
    void* address = SDL_GL_GetProcAddress(name);
    // SDL hands back a void pointer, which C++ does not promise to cast to a function pointer, so
    // the bytes are copied. F must be as large as a void pointer.
    std::memcpy(&f, &address, sizeof address);
    return f;
}

const char* const VERTEX = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";
const char* const FRAGMENT = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.5, 0.2, 1.0); }
)";

}  // namespace

int main(int argc, char** argv) {
    // The size is taken only when both numbers are given: a lone argument is ignored and the
    // window is 540 by 960.
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "triangle_start: %s\n", SDL_GetError());
        return 1;
    }
    // These must be set before the window is made, since SDL picks the window's pixel format and
    // the context's version from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("triangle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    // A failed window leaves the context null too, so one check below reports either failure.
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "triangle_start: %s\n", SDL_GetError());
        return 1;
    }
    // Without this the swap could wait for the display's refresh, up to about 16.7 ms at 60 Hz,
    // and that wait would count as start time.
    SDL_GL_SetSwapInterval(0);

    auto createShader = load<PFNGLCREATESHADERPROC>("glCreateShader");
    auto shaderSource = load<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compileShader = load<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto createProgram = load<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    auto attachShader = load<PFNGLATTACHSHADERPROC>("glAttachShader");
    auto linkProgram = load<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    auto useProgram = load<PFNGLUSEPROGRAMPROC>("glUseProgram");
    auto genVertexArrays = load<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
    auto bindVertexArray = load<PFNGLBINDVERTEXARRAYPROC>("glBindVertexArray");
    auto genBuffers = load<PFNGLGENBUFFERSPROC>("glGenBuffers");
    auto bindBuffer = load<PFNGLBINDBUFFERPROC>("glBindBuffer");
    auto bufferData = load<PFNGLBUFFERDATAPROC>("glBufferData");
    auto enableAttribute = load<PFNGLENABLEVERTEXATTRIBARRAYPROC>("glEnableVertexAttribArray");
    auto attributePointer = load<PFNGLVERTEXATTRIBPOINTERPROC>("glVertexAttribPointer");
    auto clearColor = load<PFNGLCLEARCOLORPROC>("glClearColor");
    auto clear = load<PFNGLCLEARPROC>("glClear");
    auto drawArrays = load<PFNGLDRAWARRAYSPROC>("glDrawArrays");
    auto finish = load<PFNGLFINISHPROC>("glFinish");

    auto shader = [&](GLenum kind, const char* source) {
        const GLuint id = createShader(kind);
        shaderSource(id, 1, &source, nullptr);
        compileShader(id);
        return id;
    };
    const GLuint program = createProgram();
    attachShader(program, shader(GL_VERTEX_SHADER, VERTEX));
    attachShader(program, shader(GL_FRAGMENT_SHADER, FRAGMENT));
    linkProgram(program);
    GLuint array = 0, buffer = 0;
    genVertexArrays(1, &array);
    // The core profile draws only with a vertex array bound, and this one records the attribute
    // setup below.
    bindVertexArray(array);
    genBuffers(1, &buffer);
    bindBuffer(GL_ARRAY_BUFFER, buffer);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    bufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    enableAttribute(0);
    // Stride 0 means tightly packed pairs of floats, so corner 1 starts at byte 8. The null
    // pointer is offset 0 in the bound buffer.
    attributePointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    clearColor(0.64f, 0.82f, 0.93f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    useProgram(program);
    drawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    // Waits until the GL commands issued so far are complete, so the line is not printed while the
    // triangle is still queued.
    finish();
    std::printf("first frame shown\n");
    // Into a pipe stdout is block-buffered: unflushed, the line would leave only at exit and the
    // teardown below would be timed too.
    std::fflush(stdout);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
