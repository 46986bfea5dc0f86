// Run by web/build-libraries under node after building the WebAssembly libraries:
// touches each library once through its real code (not just its headers) and prints
// "library probe: ok" only when every answer is the expected one.
#include <experimental/coroutine>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Counts failed checks across the whole run; main turns it into the final message and the exit
// code.
int failures = 0;

// A failed check is printed and counted but doesn't stop the run, so one run can report several
// broken libraries. Code that needs an earlier result must test it itself, as the chunk below
// does.
void expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("library probe: FAILED: %s\n", what.c_str());
        ++failures;
    }
}

// The smallest eager coroutine: proves <experimental/coroutine> compiles and runs.
struct Eager {
    struct promise_type {
        int value = 0;
        Eager get_return_object() {
            return Eager{std::experimental::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Never suspending here makes the body run inside the call itself, so the result is ready
        // when the caller gets its Eager.
        std::experimental::suspend_never initial_suspend() { return {}; }
        // Stopping at the end keeps the coroutine frame alive. Without this the frame would free
        // itself, and both the reads of done() and promise() and the destroy() in ~Eager would
        // touch freed memory.
        std::experimental::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int v) { value = v; }
        void unhandled_exception() { throw; }
    };
    std::experimental::coroutine_handle<promise_type> handle;
    // Frees the frame left suspended at its end; the handle itself releases nothing.
    ~Eager() { handle.destroy(); }
};

Eager twice(int x) { co_return 2 * x; }

}  // namespace

int main() {
    {
        // 21 goes through co_return to return_value, which stores 42 in the promise. The enclosing
        // block ends the frame's life before SDL starts.
        Eager result = twice(21);
        expect(result.handle.done() && result.handle.promise().value == 42, "coroutine result");
    }

    SDL_version sdl;
    // Asks the linked library, not the header's macros, so a mismatched build shows up.
    SDL_GetVersion(&sdl);
    expect(sdl.major == 2 && sdl.minor == 26, "SDL version " + std::to_string(sdl.minor));
    expect(SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) == 0, std::string("SDL_Init: ") + SDL_GetError());
    // A WAV in memory through SDL's own reader: 4 mono 16-bit samples.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't', ' ', 16, 0,
                                 0,   0,   1,   0,   1,  0, 0x44, 0xAC, 0,   0,   0x88, 0x58, 1,   0,   2,   0,   16, 0,
                                 'd', 'a', 't', 'a', 8,  0, 0,    0,    1,   0,   2,    0,    3,   0,   4,   0};
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close the memory stream, even on failure. The spec is read only after a
    // successful load; 4 samples of 2 bytes give the length of 8.
    expect(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav, sizeof wav), 1, &spec, &samples, &length) != nullptr &&
               spec.freq == 44100 && length == 8,
           "SDL_LoadWAV");
    SDL_FreeWAV(samples);

    const SDL_version* mixer = Mix_Linked_Version();
    expect(mixer->major == 2, "SDL_mixer version");
    // Mix_Init returns a mask of the decoders that are ready, hence the test of the OGG bit alone.
    expect((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0, std::string("Mix_Init(OGG): ") + Mix_GetError());
    // Through SDL's Web Audio driver (a stand-in under node): the device opens, and
    // SDL_mixer turns a WAV into a chunk in the device's format.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) == 0) {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec returns how many times the device has been opened, here once.
        expect(Mix_QuerySpec(&frequency, &format, &channels) == 1 && frequency > 0, "Mix_QuerySpec");
        // Needs the open device, because the samples are converted to its format on loading.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav, sizeof wav), 1);
        expect(chunk != nullptr, std::string("Mix_LoadWAV_RW: ") + Mix_GetError());
        // Chunks are freed while the device is still open.
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    } else {
        expect(false, std::string("Mix_OpenAudio: ") + Mix_GetError());
    }
    Mix_Quit();

    expect(TTF_Init() == 0, std::string("TTF_Init: ") + TTF_GetError());
    // Here the null result is the pass, so there is no font to close.
    expect(TTF_OpenFont("no such font.ttf", 12) == nullptr, "TTF_OpenFont refuses a missing file");
    TTF_Quit();

    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    // 50 steps of 0.02 s make one second; under gravity of 10 the body falls about 5 units, well
    // past the -4 tested.
    for (int i = 0; i < 50; ++i) world.Step(0.02f, 8, 3);
    expect(body->GetPosition().y < -4.0f, "Box2D body falls");

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    // Keeps pointers to the three objects above, so they are declared first and outlive it.
    btCollisionWorld collisions(&dispatcher, &broadphase, &configuration);
    btSphereShape sphere(1.0f);
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    collisions.addCollisionObject(&object);
    btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 0, -5), btVector3(0, 0, 5));
    collisions.rayTest(btVector3(0, 0, -5), btVector3(0, 0, 5), ray);
    // The ray travels from z = -5 towards 5 and meets the unit sphere at the origin on its near
    // side, z = -1.
    expect(ray.hasHit() && std::fabs(ray.m_hitPointWorld.z() + 1.0f) < 1e-3f, "Bullet ray hits the sphere");
    // The object is destroyed before the collision world, which must not be left holding a pointer
    // to it.
    collisions.removeCollisionObject(&object);

    bool caught = false;
    try {
        (void)nlohmann::json::parse("{ not json");
    } catch (const nlohmann::json::parse_error&) {
        caught = true;
    }
    expect(caught && nlohmann::json::parse("{\"a\": [1, 2]}")["a"][1] == 2, "nlohmann-json parse and throw");

    // 9 + 16 = 25 and its root are exact in floats, so == is enough.
    expect(glm::length(glm::vec3(3.0f, 4.0f, 0.0f)) == 5.0f, "glm");
    int width = 0, height = 0, channels = 0;
    // The WAV bytes are no image, so 0 is the expected answer.
    expect(stbi_info_from_memory(wav, sizeof wav, &width, &height, &channels) == 0, "stb header only");

    SDL_Quit();
    if (failures == 0) std::printf("library probe: ok\n");
    return failures == 0 ? 0 : 1;
}
