// SceneRenderer: the 3D world as the main camera sees it (platform::mainCamera(): its
// field of view, clip planes, viewport and its object's world transform). It draws
// every active object outside the interface that has a mesh and an enabled Renderer —
// part k of the mesh in the colour of material slot k, lit by one key light, a sky
// and ground ambient and flat face normals so low-poly models read clearly; solid
// parts near to far so the depth test spares the pixels behind them, and closed
// meshes without their inner side — then the
// sprites standing in the world (a unit square of their object's plane, centred, so
// the object's scale sizes the picture as it sizes the object's collider) and the
// particles (small quads facing the camera), blended back to front. The world
// renderer calls it first in each frame, into the game's framebuffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "desktop/gl_program.h"
#include "desktop/quad_painter.h"
#include "desktop/sprite_textures.h"
#include "desktop/view_mapping.h"
#include "engine/world.h"
#include "platform/camera.h"
#include "platform/particles.h"

namespace desktop {

// Behind everything: a soft daylight sky.
inline constexpr float SKY_COLOUR[3] = {0.64f, 0.82f, 0.93f};

class SceneRenderer {
public:
    // Which winding of a mesh's triangles faces out of it, when it is a closed surface.
    enum class Outside { Unknown, CounterClockwise, Clockwise };

    SceneRenderer(SpriteTextures& sprites, QuadPainter& quads);
    // Names the sprites draw() will show to the sprite textures (no OpenGL).
    void prefetch(engine::World& world);
    // Draws nothing in every state draw() uses (see WorldRenderer::warmUp).
    void warmUp();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the sky and draws the world into the bound framebuffer, which has the
    // game's resolution.
    void draw(engine::World& world, int width, int height);
    // The same in steps, so that a scene that stands still in part (a paused menu, the
    // shop, an end screen: everything but a hand or a bobbing marker) need not be drawn
    // whole each frame. collect() finds what the frame shows, in drawing order, and
    // describes it; sameEntries() counts how many of its first draws are exactly those
    // of another frame's description. draw() then draws the collected scene from draw
    // `from` on (0: clearing first; later: over a picture that already holds the ones
    // before), and calls `keep` once the first `keepAfter` are drawn, so the world
    // renderer can keep that picture; particles always come last, never kept.
    void collect(engine::World& world, int width, int height);
    const std::vector<std::uint32_t>& description() const { return description_; }
    std::size_t entries() const;
    std::size_t sameEntries(const std::vector<std::uint32_t>& other) const;
    // Whether the collected frame shows particles, which its description leaves out.
    bool hasParticles() const { return !particleSystems_.empty(); }
    // The box of screen pixels each collected draw can touch, in drawing order.
    const std::vector<PixelRect>& boxes() const { return boxes_; }
    // The pixels in which the collected frame can differ from another frame with that
    // description and those boxes: around every draw that differs (an empty box when
    // none does), a draw only one of them has included; none when the two differ in
    // the camera or the size.
    std::optional<PixelRect> changedBox(const std::vector<std::uint32_t>& other,
                                        const std::vector<PixelRect>& otherBoxes) const;
    void draw(int width, int height, std::size_t from, std::size_t keepAfter, const std::function<void()>& keep);
    // Whether the last draw from the first entry cleared the picture to the sky; not
    // when a solid face filled the whole view and left no pixel of sky.
    bool skyCleared() const { return skyCleared_; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;  // three corners a triangle: position, face normal
        struct Part {
            GLint first = 0;  // corner offset
            GLsizei count = 0;
            // The faces of the mesh's box this part fills whole (see filledFacesOf).
            std::uint8_t filledFaces = 0;
        };
        std::vector<Part> parts;
        // The box around the corners, in the mesh's own space.
        glm::vec3 low{std::numeric_limits<float>::infinity()};
        glm::vec3 high{-std::numeric_limits<float>::infinity()};
        Outside outside = Outside::Unknown;
    };
    // None for a mesh whose data cannot be read (reported once).
    const GpuMesh* meshOf(const std::shared_ptr<const platform::Mesh>& mesh);
    const std::array<float, 4>& colourOf(const std::shared_ptr<const platform::Material>& material);

    struct Blended;
    void prefetch(const platform::Object& object);
    void collect(const platform::Object& object, std::vector<Blended>& blended);
    void drawParticles(const std::vector<const platform::ParticleSystem*>& systems);
    // Whether one whole face of a solid part among the first `drawnBefore` entries
    // covers every pixel of the view, in front of the far clip plane and behind the near.
    bool viewFilled(int width, int height, std::size_t drawnBefore) const;
    // How far along the camera's view the farthest corner of the mesh's box lies.
    float farthestDepth(const glm::mat4& model, const GpuMesh& mesh) const;
    // Solid parts of a closed mesh skip its inner side.
    void drawMeshPart(const Blended& part, bool cullInside);

    SpriteTextures& sprites_;
    QuadPainter& quads_;
    GlProgram meshProgram_;
    // Made at the second drawn frame, or at the first particles if they come sooner:
    // the first picture has none, and each program costs the start.
    std::unique_ptr<GlProgram> particleProgram_;
    long framesDrawn_ = 0;
    GLuint particleArray_ = 0;
    GLuint particleBuffer_ = 0;
    // Each entry holds its resource, so its address stays its key even past its world.
    struct Uploaded {
        std::shared_ptr<const platform::Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    struct Colour {
        std::shared_ptr<const platform::Material> material;
        std::array<float, 4> rgba;
    };
    std::map<const platform::Mesh*, Uploaded> meshes_;
    std::map<const platform::Material*, Colour> colours_;

    // Per frame.
    platform::Camera* camera_ = nullptr;
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Viewport viewport_;
    glm::mat4 viewProjection_{1.0f};
    // Everything the frame's picture depends on: the size, the camera, then each draw
    // in order in DESCRIBED_ENTRY words.
    std::vector<std::uint32_t> description_;
    static constexpr std::size_t DESCRIBED_ENTRY = 26;
    // How many pairs of draws two frames' changed draws may be matched over (a few
    // dozen draws on either side, a few microseconds); past that only draw by draw.
    static constexpr std::size_t MATCHED_DRAWS = 4096;
    std::vector<PixelRect> boxes_;
    PixelRect boxOf(const glm::mat4& model, const glm::vec3& low, const glm::vec3& high) const;
    std::vector<Blended> blended_;
    glm::vec3 cameraPosition_{};
    glm::vec3 cameraForward_{};
    glm::vec3 cameraRight_{};
    glm::vec3 cameraUp_{};
    std::vector<const platform::ParticleSystem*> particleSystems_;
    std::vector<Blended> opaque_;
    const GpuMesh* lastMesh_ = nullptr;
    glm::mat4 lastModel_{0.0f};
    GLenum culled_ = 0;  // the side culled, 0 for none
    bool skyCleared_ = true;
};

}  // namespace desktop
