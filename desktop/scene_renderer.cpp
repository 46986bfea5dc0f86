#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <iterator>
#include <type_traits>
#include <limits>
#include <span>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/content_error.h"
#include "engine/physics3d/render_data.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace desktop {

namespace {

// From above, over the viewer's left shoulder: the camera usually looks along +z.
const glm::vec3 TOWARDS_LIGHT = glm::normalize(glm::vec3(-0.45f, 0.9f, -0.55f));

glm::vec3 vec(const platform::Vector3& v) { return {v.x, v.y, v.z}; }
glm::quat quat(const platform::Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }

// Which winding faces out of a mesh that is a closed surface, wound one way all over —
// every edge between two corners met once in each direction, corners that lie at one
// point counted as one — found by the sign of its volume. Only such a mesh hides its
// own inner side, so only its inner side may be culled; an open one, or one wound
// both ways, is drawn from both sides.
SceneRenderer::Outside outsideOf(const engine::MeshData& data) {
    std::map<std::array<float, 3>, std::uint32_t> points;
    std::vector<std::uint32_t> pointOf(data.vertices.size());
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        const auto& v = data.vertices[i];
        pointOf[i] = points.emplace(std::array<float, 3>{v.x, v.y, v.z}, std::uint32_t(points.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    float volume = 0;
    for (const auto& part : data.submeshes)
        for (std::size_t t = 0; t + 2 < part.size(); t += 3) {
            const std::uint32_t a = pointOf[part[t]], b = pointOf[part[t + 1]], c = pointOf[part[t + 2]];
            if (a == b || b == c || c == a) continue;  // nothing to see from either side
            for (const auto& edge : {std::pair(a, b), std::pair(b, c), std::pair(c, a)})
                if (++edges[edge] > 1) return SceneRenderer::Outside::Unknown;
            volume += glm::dot(vec(data.vertices[part[t]]),
                               glm::cross(vec(data.vertices[part[t + 1]]), vec(data.vertices[part[t + 2]])));
        }
    if (edges.empty()) return SceneRenderer::Outside::Unknown;
    for (const auto& [edge, count] : edges)
        if (edges.find({edge.second, edge.first}) == edges.end()) return SceneRenderer::Outside::Unknown;
    if (volume > 0) return SceneRenderer::Outside::CounterClockwise;
    if (volume < 0) return SceneRenderer::Outside::Clockwise;
    return SceneRenderer::Outside::Unknown;
}

// A vertex array of mesh corners, each its position and its face's normal, left bound;
// the meshes and the warm-up draw from the same layout, so they share shader variants.
void uploadCorners(const float* corners, std::size_t floats, GLuint& array, GLuint& buffer) {
    gl.GenVertexArrays(1, &array);
    gl.BindVertexArray(array);
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(floats * sizeof(float)), corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                           reinterpret_cast<const void*>(3 * sizeof(float)));
}

// The engine's own world transform (position, rotation, accumulated scale), so what
// is drawn is where colliders and the camera's screen points say it is.
glm::mat4 worldMatrix(const platform::Object& object) {
    return glm::translate(glm::mat4(1.0f), vec(object.position())) * glm::mat4_cast(quat(object.rotation())) *
           glm::scale(glm::mat4(1.0f), vec(object.lossyScale()));
}

// The faces of the box from `low` to `high` that a part's triangles fill whole, as bits
// 2 * axis + side (side 1 the high face), for a part whose every corner is a corner of
// the box (a ground slab, a crate); none otherwise. A face is filled when nine points
// spread over it (its middle, its edges' middles, near its corners) each lie in one of
// its triangles: corners of the box only, that means two triangles meeting along a
// diagonal.
std::uint8_t filledFacesOf(std::span<const float> corners, const glm::vec3& low, const glm::vec3& high) {
    constexpr std::size_t STRIDE = 6;  // position, face normal
    for (std::size_t at = 0; at + STRIDE <= corners.size(); at += STRIDE)
        for (int axis = 0; axis < 3; ++axis) {
            const float v = corners[at + std::size_t(axis)];
            if (v != low[axis] && v != high[axis]) return 0;
        }
    std::uint8_t filled = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        if (!(high[u] > low[u]) || !(high[w] > low[w])) continue;  // a face with no area hides nothing
        for (int side = 0; side < 2; ++side) {
            const float plane = side == 1 ? high[axis] : low[axis];
            std::vector<std::array<glm::vec2, 3>> inFace;
            for (std::size_t at = 0; at + 3 * STRIDE <= corners.size(); at += 3 * STRIDE) {
                std::array<glm::vec2, 3> t;
                bool on = true;
                for (std::size_t c = 0; c < 3; ++c) {
                    const float* p = &corners[at + c * STRIDE];
                    on = on && p[axis] == plane;
                    t[c] = {p[u], p[w]};
                }
                if (on) inFace.push_back(t);
            }
            auto covered = [&](glm::vec2 point) {
                for (const auto& t : inFace) {
                    auto edge = [&](glm::vec2 a, glm::vec2 b) { return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x); };
                    const float e0 = edge(t[0], t[1]), e1 = edge(t[1], t[2]), e2 = edge(t[2], t[0]);
                    if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) return true;
                }
                return false;
            };
            bool whole = !inFace.empty();
            for (const float fu : {0.01f, 0.5f, 0.99f})
                for (const float fw : {0.01f, 0.5f, 0.99f})
                    whole = whole && covered({low[u] + fu * (high[u] - low[u]), low[w] + fw * (high[w] - low[w])});
            if (whole) filled = std::uint8_t(filled | (1u << (2 * axis + side)));
        }
    }
    return filled;
}
}  // namespace

struct SceneRenderer::Blended {
    float depth = 0;  // along the camera's forward axis
    glm::mat4 model{1.0f};
    const GpuMesh* mesh = nullptr;
    std::size_t part = 0;
    std::array<float, 4> colour{};
    std::shared_ptr<const platform::Sprite> sprite;
};

SceneRenderer::SceneRenderer(SpriteTextures& sprites, QuadPainter& quads)
    : sprites_(sprites), quads_(quads), meshProgram_(MESH_SHADER) {
    gl.GenVertexArrays(1, &particleArray_);
    gl.BindVertexArray(particleArray_);
    gl.GenBuffers(1, &particleBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.BindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, uploaded] : meshes_) {
        const auto& gpu = uploaded.gpu;
        if (!gpu) continue;
        gl.DeleteBuffers(1, &gpu->vertices);
        gl.DeleteVertexArrays(1, &gpu->vertexArray);
    }
    gl.DeleteBuffers(1, &particleBuffer_);
    gl.DeleteVertexArrays(1, &particleArray_);
}

const SceneRenderer::GpuMesh* SceneRenderer::meshOf(const std::shared_ptr<const platform::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) return it->second.gpu.get();
    std::unique_ptr<GpuMesh> gpu;
    try {
        const engine::MeshData data = engine::readMeshData(*mesh);
        gpu = std::make_unique<GpuMesh>();
        // Each triangle gets corners of its own carrying its face normal, so lighting is
        // worked out per corner instead of from slopes per pixel.
        std::vector<float> corners;
        std::size_t triangles = 0;
        for (const auto& part : data.submeshes) triangles += part.size() / 3;
        corners.reserve(triangles * 3 * 6);
        for (const auto& part : data.submeshes) {
            const std::size_t first = corners.size() / 6;
            for (std::size_t t = 0; t + 2 < part.size(); t += 3) {
                const glm::vec3 p[3] = {vec(data.vertices[part[t]]), vec(data.vertices[part[t + 1]]),
                                        vec(data.vertices[part[t + 2]])};
                glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
                const float length = glm::length(normal);
                normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
                for (const auto& corner : p) {
                    corners.insert(corners.end(), {corner.x, corner.y, corner.z, normal.x, normal.y, normal.z});
                    gpu->low = glm::min(gpu->low, corner);
                    gpu->high = glm::max(gpu->high, corner);
                }
            }
            gpu->parts.push_back({GLint(first), GLsizei(corners.size() / 6 - first)});
        }
        gpu->outside = outsideOf(data);
        for (auto& part : gpu->parts)
            part.filledFaces = filledFacesOf(std::span<const float>(corners).subspan(std::size_t(part.first) * 6,
                                                                                     std::size_t(part.count) * 6),
                                             gpu->low, gpu->high);
        uploadCorners(corners.data(), corners.size(), gpu->vertexArray, gpu->vertices);
        gl.BindVertexArray(0);
    } catch (const engine::ContentError& e) {
        std::cerr << "chorechamp: the mesh " << mesh->path() << " is not drawn: " << e.what() << "\n";
        gpu.reset();
    }
    return meshes_.emplace(mesh.get(), Uploaded{mesh, std::move(gpu)}).first->second.gpu.get();
}

const std::array<float, 4>& SceneRenderer::colourOf(const std::shared_ptr<const platform::Material>& material) {
    auto it = colours_.find(material.get());
    if (it != colours_.end()) return it->second.rgba;
    std::array<float, 4> colour{1.0f, 0.0f, 1.0f, 1.0f};  // a loud pink marks a broken material
    try {
        colour = engine::readMaterialData(*material).color;
    } catch (const engine::ContentError& e) {
        std::cerr << "chorechamp: the material " << material->path() << " is drawn pink: " << e.what() << "\n";
    }
    return colours_.emplace(material.get(), Colour{material, colour}).first->second.rgba;
}

void SceneRenderer::collect(const platform::Object& object, std::vector<Blended>& blended) {
    if (!object.activeSelf() || object.getComponent<platform::Canvas>() != nullptr) return;
    const auto* holder = object.getComponent<platform::MeshHolder>();
    const auto* renderer = object.getComponent<platform::Renderer>();
    const auto* sprite = object.getComponent<platform::SpriteRenderer>();
    const bool drawsMesh = holder != nullptr && holder->mesh() && renderer != nullptr && renderer->enabled();
    const bool drawsSprite = sprite != nullptr && sprite->enabled() && sprite->sprite();
    if (drawsMesh || drawsSprite) {
        const glm::mat4 model = worldMatrix(object);
        const float depth = glm::dot(vec(object.position()) - cameraPosition_, cameraForward_);
        if (drawsMesh) {
            if (const GpuMesh* mesh = meshOf(holder->mesh())) {
                const auto& materials = renderer->materials();
                float farthest = 0;
                bool farthestKnown = false;
                for (std::size_t k = 0; k < mesh->parts.size() && k < materials.size(); ++k) {
                    if (!materials[k] || mesh->parts[k].count == 0) continue;
                    const auto& colour = colourOf(materials[k]);
                    if (colour[3] < 1.0f) {
                        blended.push_back({depth, model, mesh, k, colour, nullptr});
                        continue;
                    }
                    if (!farthestKnown) {
                        farthest = farthestDepth(model, *mesh);
                        farthestKnown = true;
                    }
                    opaque_.push_back({farthest, model, mesh, k, colour, nullptr});
                }
            }
        }
        if (drawsSprite) blended.push_back({depth, model, nullptr, 0, {1, 1, 1, 1}, sprite->sprite()});
    }
    if (const auto* particles = object.getComponent<platform::ParticleSystem>();
        particles != nullptr && particles->aliveParticles() > 0)
        particleSystems_.push_back(particles);
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), blended);
}

bool SceneRenderer::viewFilled(int width, int height, std::size_t drawnBefore) const {
    if (camera_ == nullptr || viewport_.x != 0 || viewport_.y != 0 || viewport_.width != width ||
        viewport_.height != height)
        return false;
    // The view's four corners as lines from the near clip plane to the far one.
    const glm::mat4 fromClip = glm::inverse(viewProjection_);
    std::array<std::array<glm::vec3, 2>, 4> lines;
    const glm::vec2 screenCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t end = 0; end < 2; ++end) {
            const glm::vec4 p = fromClip * glm::vec4(screenCorners[c], end == 0 ? -1.0f : 1.0f, 1.0f);
            if (!(std::abs(p.w) > 1e-12f)) return false;
            lines[c][end] = glm::vec3(p) / p.w;
        }
    for (std::size_t i = 0; i < opaque_.size() && i < drawnBefore; ++i) {
        const Blended& b = opaque_[i];
        const std::uint8_t faces = b.mesh->parts[b.part].filledFaces;
        if (faces == 0 || !(std::abs(glm::determinant(glm::mat3(b.model))) > 1e-12f)) continue;
        const glm::mat4 toLocal = glm::inverse(b.model);
        const glm::vec3 low = b.mesh->low, high = b.mesh->high;
        for (int face = 0; face < 6; ++face) {
            if ((faces & (1u << face)) == 0) continue;
            const int axis = face / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
            const bool highSide = face % 2 == 1;
            const float plane = highSide ? high[axis] : low[axis];
            // Each corner's line enters the solid through this face from outside, between
            // the clip planes, well inside the face's edges. The face and the part of its
            // plane between the clip planes are convex, so the whole view lies on it then.
            bool fills = true;
            for (const auto& line : lines) {
                const glm::vec3 near = glm::vec3(toLocal * glm::vec4(line[0], 1.0f));
                const glm::vec3 far = glm::vec3(toLocal * glm::vec4(line[1], 1.0f));
                const float along = far[axis] - near[axis];
                if (highSide ? !(along < 0.0f) : !(along > 0.0f)) {
                    fills = false;
                    break;
                }
                const float t = (plane - near[axis]) / along;
                const glm::vec3 hit = near + t * (far - near);
                const float marginU = 1e-3f * (high[u] - low[u]), marginW = 1e-3f * (high[w] - low[w]);
                if (!(t > 1e-4f && t < 1.0f - 1e-4f) || !(hit[u] > low[u] + marginU && hit[u] < high[u] - marginU) ||
                    !(hit[w] > low[w] + marginW && hit[w] < high[w] - marginW)) {
                    fills = false;
                    break;
                }
            }
            if (fills) return true;
        }
    }
    return false;
}

float SceneRenderer::farthestDepth(const glm::mat4& model, const GpuMesh& mesh) const {
    float farthest = -std::numeric_limits<float>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) != 0 ? mesh.high.x : mesh.low.x,
                              (corner & 2) != 0 ? mesh.high.y : mesh.low.y,
                              (corner & 4) != 0 ? mesh.high.z : mesh.low.z);
        farthest =
            std::max(farthest, glm::dot(glm::vec3(model * glm::vec4(local, 1.0f)) - cameraPosition_, cameraForward_));
    }
    return farthest;
}

void SceneRenderer::drawMeshPart(const Blended& b, bool cullInside) {
    // The view mirrors z (see draw), so a face turned towards the camera is wound the
    // other way round on screen from how it is wound in the mesh; a mirroring model
    // turns it once more.
    GLenum cull = 0;
    if (cullInside && b.mesh->outside != Outside::Unknown) {
        const bool mirrored = (glm::determinant(glm::mat3(b.model)) < 0.0f) != (b.mesh->outside == Outside::Clockwise);
        cull = mirrored ? GL_BACK : GL_FRONT;
    }
    if (cull != culled_) {
        if (cull == 0)
            gl.Disable(GL_CULL_FACE);
        else {
            if (culled_ == 0) gl.Enable(GL_CULL_FACE);
            gl.CullFace(cull);
        }
        culled_ = cull;
    }
    if (b.model != lastModel_) {
        gl.UniformMatrix4fv(meshProgram_.uniform("model"), 1, GL_FALSE, glm::value_ptr(b.model));
        // The cofactors of the model's linear part carry normals as the model carries
        // surfaces, also under uneven and negative scales, without dividing by its
        // determinant (zero for an object scaled to nothing).
        const glm::mat3 m(b.model);
        const glm::mat3 normalMatrix(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
        gl.UniformMatrix3fv(meshProgram_.uniform("normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        lastModel_ = b.model;
    }
    if (b.mesh != lastMesh_) {
        gl.BindVertexArray(b.mesh->vertexArray);
        lastMesh_ = b.mesh;
    }
    gl.Uniform4f(meshProgram_.uniform("colour"), b.colour[0], b.colour[1], b.colour[2], b.colour[3]);
    const auto& part = b.mesh->parts[b.part];
    gl.DrawArrays(GL_TRIANGLES, part.first, part.count);
}

namespace {

// Each shape's outline as triangles, in units of the particle's size, centred on it.
std::span<const glm::vec2> outlineOf(platform::ParticleShape shape) {
    static const glm::vec2 square[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                       {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    static const glm::vec2 strip[] = {{-0.75f, -0.25f}, {0.75f, -0.25f}, {0.75f, 0.25f},
                                      {-0.75f, -0.25f}, {0.75f, 0.25f},  {-0.75f, 0.25f}};
    static const glm::vec2 triangle[] = {{0.0f, 0.6f}, {-0.58f, -0.4f}, {0.58f, -0.4f}};
    static const auto disc = [] {
        std::array<glm::vec2, 18> corners{};
        for (int k = 0; k < 6; ++k) {
            const float a = 1.04719755f * float(k), b = 1.04719755f * float(k + 1);
            corners[std::size_t(k) * 3] = {0.0f, 0.0f};
            corners[std::size_t(k) * 3 + 1] = {0.55f * std::cos(a), 0.55f * std::sin(a)};
            corners[std::size_t(k) * 3 + 2] = {0.55f * std::cos(b), 0.55f * std::sin(b)};
        }
        return corners;
    }();
    switch (shape) {
        case platform::ParticleShape::Strip: return strip;
        case platform::ParticleShape::Triangle: return triangle;
        case platform::ParticleShape::Disc: return disc;
        case platform::ParticleShape::Square: break;
    }
    return square;
}

// A piece thrown toward the camera is drawn no larger than this share of its distance
// (about a fortieth of the picture's height), so it never hides the job behind it.
constexpr float LARGEST_PIECE = 0.03f;

}  // namespace

void SceneRenderer::drawParticles(const std::vector<const platform::ParticleSystem*>& systems) {
    std::vector<float> vertices;
    for (const auto* system : systems) {
        const auto& s = system->settings;
        for (const auto& p : system->particles()) {
            // The last third of a particle's life fades it out rather than popping it.
            const float left = s.lifetime > 0.0f ? (s.lifetime - p.age) / (s.lifetime / 3.0f) : 1.0f;
            const float* colour = p.colour < s.colors.size() ? s.colors[p.colour].data() : s.color;
            const float alpha = colour[3] * std::clamp(left, 0.0f, 1.0f);
            const glm::vec3 c = vec(p.position);
            const float depth = glm::dot(c - cameraPosition_, cameraForward_);
            const float size = std::min(p.size, std::max(0.0f, depth) * LARGEST_PIECE);
            const float angle = 6.28318530718f * (p.turn + p.spin * p.age);
            const glm::vec3 across = (cameraRight_ * std::cos(angle) + cameraUp_ * std::sin(angle)) * size;
            const glm::vec3 along = (cameraUp_ * std::cos(angle) - cameraRight_ * std::sin(angle)) * size;
            for (const glm::vec2& corner : outlineOf(p.shape)) {
                const glm::vec3 at = c + across * corner.x + along * corner.y;
                vertices.insert(vertices.end(), {at.x, at.y, at.z, colour[0], colour[1], colour[2], alpha});
            }
        }
    }
    if (vertices.empty()) return;
    gl.BindVertexArray(particleArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 7));
}

void SceneRenderer::prefetch(const platform::Object& object) {
    if (!object.activeSelf() || object.getComponent<platform::Canvas>() != nullptr) return;
    if (const auto* sprite = object.getComponent<platform::SpriteRenderer>();
        sprite != nullptr && sprite->enabled() && sprite->sprite())
        sprites_.prefetch(sprite->sprite());
    for (std::size_t i = 0; i < object.childCount(); ++i) prefetch(object.child(i));
}

void SceneRenderer::prefetch(engine::World& world) {
    world.tree().forEachRoot([&](const platform::Object& root) { prefetch(root); });
}

void SceneRenderer::warmUp() {
    // One corner three times: a triangle with no area, which sets the rasteriser's
    // state as a real draw does and covers no pixel.
    GLuint array = 0, buffer = 0;
    const float corners[18] = {};
    uploadCorners(corners, std::size(corners), array, buffer);
    // As draw() sets them: the solid meshes, then the sprites (and the interface, which
    // is drawn in their state). See-through meshes wait for their first draw: the first
    // picture, a level's menu, seldom has one.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    meshProgram_.use();
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    quads_.begin(glm::mat4(1.0f));
    const float tint[4] = {1, 1, 1, 1};
    quads_.draw(sprites_.white(), {0, 0, 0, 0}, {0, 0, 1, 1}, tint);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
    gl.DeleteBuffers(1, &buffer);
    gl.DeleteVertexArrays(1, &array);
}

namespace {

// Appends the bits of the values to a frame's description, so that two descriptions
// are equal exactly when they would draw the same.
template <class T>
void describe(std::vector<std::uint32_t>& into, const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
    std::array<std::uint32_t, sizeof(T) / 4> words;
    std::memcpy(words.data(), &value, sizeof(T));
    into.insert(into.end(), words.begin(), words.end());
}

}  // namespace

void SceneRenderer::collect(engine::World& world, int width, int height) {
    description_.clear();
    boxes_.clear();
    opaque_.clear();
    blended_.clear();
    particleSystems_.clear();
    camera_ = platform::mainCamera();
    describe(description_, std::array<int, 2>{width, height});
    if (camera_ != nullptr) {
        const platform::ViewportRect& v = camera_->viewport();
        viewport_ = {int(std::lround(v.x * float(width))), int(std::lround(v.y * float(height))),
                     int(std::lround(v.width * float(width))), int(std::lround(v.height * float(height)))};
        const glm::quat rotation = quat(camera_->object().rotation());
        cameraPosition_ = vec(camera_->object().position());
        cameraForward_ = rotation * glm::vec3(0, 0, 1);
        cameraRight_ = rotation * glm::vec3(1, 0, 0);
        cameraUp_ = rotation * glm::vec3(0, 1, 0);
        // The camera looks along its local +z; OpenGL's eye looks along -z.
        const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                               glm::mat4_cast(glm::conjugate(rotation)) *
                               glm::translate(glm::mat4(1.0f), -cameraPosition_);
        const glm::mat4 projection = glm::perspective(glm::radians(camera_->verticalFieldOfView()), camera_->aspect(),
                                                      camera_->nearClip(), camera_->farClip());
        viewProjection_ = projection * view;
        world.tree().forEachRoot([&](const platform::Object& root) { collect(root, blended_); });
        // Solid things near to far, each by the farthest corner of its box, so what
        // stands in front is drawn first and the ground, reaching farthest, last: the
        // depth test then skips the pixels already covered instead of shading them again.
        std::stable_sort(opaque_.begin(), opaque_.end(),
                         [](const Blended& a, const Blended& b) { return a.depth < b.depth; });
        // See-through things after the solid ones, far to near, without hiding each
        // other; their far sides show through their near ones.
        std::stable_sort(blended_.begin(), blended_.end(),
                         [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
        describe(description_, viewport_);
        describe(description_, viewProjection_);
        describe(description_, cameraPosition_);
        for (const auto* list : {&opaque_, &blended_})
            for (const Blended& b : *list) {
                boxes_.push_back(b.mesh != nullptr ? boxOf(b.model, b.mesh->low, b.mesh->high)
                                                   : boxOf(b.model, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}));
                describe(description_, b.model);
                describe(description_, b.colour);
                const void* texture = b.sprite ? &sprites_.of(b.sprite) : nullptr;
                // Of one width on every target, so an entry is DESCRIBED_ENTRY words everywhere.
                describe(description_, std::array<std::uint64_t, 3>{std::uint64_t(reinterpret_cast<std::uintptr_t>(b.mesh)),
                                                                    std::uint64_t(reinterpret_cast<std::uintptr_t>(texture)),
                                                                    std::uint64_t(b.part)});
            }
    }
    static_assert(DESCRIBED_ENTRY == (sizeof(glm::mat4) + sizeof(std::array<float, 4>) + 3 * sizeof(std::uint64_t)) / 4);
}

PixelRect SceneRenderer::boxOf(const glm::mat4& model, const glm::vec3& low, const glm::vec3& high) const {
    const PixelRect everything{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    glm::vec2 least(std::numeric_limits<float>::infinity()), most(-std::numeric_limits<float>::infinity());
    const glm::mat4 toClip = viewProjection_ * model;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = toClip * glm::vec4((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                                                  (corner & 4) != 0 ? high.z : low.z, 1.0f);
        // A corner at or behind the eye has no place on the screen: anywhere, then.
        if (!(clip.w > 1e-4f)) return everything;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        least = glm::min(least, ndc);
        most = glm::max(most, ndc);
    }
    // Two pixels wider on each side than the corners, for the rasteriser's rounding.
    const float left = float(viewport_.x) + (least.x + 1.0f) * 0.5f * float(viewport_.width) - 2.0f;
    const float right = float(viewport_.x) + (most.x + 1.0f) * 0.5f * float(viewport_.width) + 2.0f;
    const float bottom = float(viewport_.y) + (least.y + 1.0f) * 0.5f * float(viewport_.height) - 2.0f;
    const float top = float(viewport_.y) + (most.y + 1.0f) * 0.5f * float(viewport_.height) + 2.0f;
    if (!(left < right && bottom < top)) return {};
    const auto clamp = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
    const int x0 = clamp(std::floor(left), everything.x, everything.x + everything.width);
    const int x1 = clamp(std::ceil(right), everything.x, everything.x + everything.width);
    const int y0 = clamp(std::floor(bottom), everything.y, everything.y + everything.height);
    const int y1 = clamp(std::ceil(top), everything.y, everything.y + everything.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<PixelRect> SceneRenderer::changedBox(const std::vector<std::uint32_t>& other,
                                                   const std::vector<PixelRect>& otherBoxes) const {
    const std::size_t head = description_.size() - entries() * DESCRIBED_ENTRY;
    if (other.size() < head || (other.size() - head) != otherBoxes.size() * DESCRIBED_ENTRY ||
        !std::equal(description_.begin(), description_.begin() + std::ptrdiff_t(head), other.begin()))
        return std::nullopt;
    int left = std::numeric_limits<int>::max(), bottom = left, right = std::numeric_limits<int>::min(), top = right;
    auto add = [&](const PixelRect& box) {
        if (box.width <= 0 || box.height <= 0) return;
        left = std::min(left, box.x);
        bottom = std::min(bottom, box.y);
        right = std::max(right, box.x + box.width);
        top = std::max(top, box.y + box.height);
    };
    // Whether this frame's draw `i` is the other frame's draw `j`.
    auto same = [&](std::size_t i, std::size_t j) {
        const auto at = description_.begin() + std::ptrdiff_t(head + i * DESCRIBED_ENTRY);
        return std::equal(at, at + std::ptrdiff_t(DESCRIBED_ENTRY), other.begin() + std::ptrdiff_t(head + j * DESCRIBED_ENTRY));
    };
    // The draws both frames make in the same order draw the same pixels outside the
    // boxes of the others, which are all that can differ: a draw that changed, or that
    // only one of them has (a marker shown or hidden, a bottle taken off the belt and
    // the draws after it one place along, a see-through draw sorted elsewhere).
    const std::size_t mine = boxes_.size(), theirs = otherBoxes.size();
    std::size_t lead = 0, tail = 0;
    while (lead < std::min(mine, theirs) && same(lead, lead)) ++lead;
    while (tail < std::min(mine, theirs) - lead && same(mine - 1 - tail, theirs - 1 - tail)) ++tail;
    const std::size_t a = mine - lead - tail, b = theirs - lead - tail;
    std::vector<bool> mineKept(a, false), theirsKept(b, false);
    if (a * b <= MATCHED_DRAWS) {
        // The longest run of draws both make in order, from the common subsequence's table.
        std::vector<std::uint16_t> longest((a + 1) * (b + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return longest[i * (b + 1) + j]; };
        for (std::size_t i = a; i-- > 0;)
            for (std::size_t j = b; j-- > 0;)
                at(i, j) = same(lead + i, lead + j) ? std::uint16_t(at(i + 1, j + 1) + 1)
                                                     : std::max(at(i + 1, j), at(i, j + 1));
        for (std::size_t i = 0, j = 0; i < a && j < b;) {
            if (same(lead + i, lead + j)) {
                mineKept[i++] = theirsKept[j++] = true;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    } else if (a == b) {
        // Too many to match every way: draw by draw.
        for (std::size_t i = 0; i < a; ++i) mineKept[i] = theirsKept[i] = same(lead + i, lead + i);
    }
    for (std::size_t i = 0; i < a; ++i)
        if (!mineKept[i]) add(boxes_[lead + i]);
    for (std::size_t j = 0; j < b; ++j)
        if (!theirsKept[j]) add(otherBoxes[lead + j]);
    if (left >= right || bottom >= top) return PixelRect{};
    return PixelRect{left, bottom, right - left, top - bottom};
}

std::size_t SceneRenderer::entries() const { return opaque_.size() + blended_.size(); }

std::size_t SceneRenderer::sameEntries(const std::vector<std::uint32_t>& other) const {
    const std::size_t head = description_.size() - entries() * DESCRIBED_ENTRY;
    if (other.size() < head || !std::equal(description_.begin(), description_.begin() + std::ptrdiff_t(head), other.begin()))
        return 0;
    std::size_t same = 0;
    for (auto at = description_.begin() + std::ptrdiff_t(head), there = other.begin() + std::ptrdiff_t(head);
         same < entries() && other.end() - there >= std::ptrdiff_t(DESCRIBED_ENTRY) &&
         std::equal(at, at + DESCRIBED_ENTRY, there);
         at += DESCRIBED_ENTRY, there += DESCRIBED_ENTRY)
        ++same;
    return same;
}

void SceneRenderer::draw(engine::World& world, int width, int height) {
    collect(world, width, height);
    draw(width, height, 0, std::numeric_limits<std::size_t>::max(), {});
}

void SceneRenderer::draw(int width, int height, std::size_t from, std::size_t keepAfter,
                         const std::function<void()>& keep) {
    if (from == 0) {
        gl.Viewport(0, 0, width, height);
        gl.ClearColor(SKY_COLOUR[0], SKY_COLOUR[1], SKY_COLOUR[2], 1.0f);
        // Where a solid face fills the whole view (the ground under a camera looking
        // down on it), no pixel keeps the sky, and clearing it, a pass over every pixel
        // that costs a software rasteriser a tenth of the frame, is spared. The face
        // must be drawn before the picture is kept, or the kept one would hold no sky.
        skyCleared_ = !viewFilled(width, height, keepAfter);
        gl.Clear(skyCleared_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    }
    if (camera_ == nullptr) {
        if (keepAfter == 0 && keep) keep();
        return;
    }

    gl.Viewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    const glm::mat4& viewProjection = viewProjection_;
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    meshProgram_.use();
    gl.UniformMatrix4fv(meshProgram_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(meshProgram_.uniform("cameraPosition"), cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    gl.Uniform3f(meshProgram_.uniform("towardsLight"), TOWARDS_LIGHT.x, TOWARDS_LIGHT.y, TOWARDS_LIGHT.z);
    lastMesh_ = nullptr;
    lastModel_ = glm::mat4(0.0f);
    culled_ = 0;

    // The kept picture is taken with the state of the draws before it left as it is.
    std::size_t entry = 0;
    auto keepHere = [&] {
        if (entry == keepAfter && keep) {
            keep();
            lastMesh_ = nullptr;
        }
    };
    for (const Blended& b : opaque_) {
        keepHere();
        if (entry++ >= from) drawMeshPart(b, true);
    }

    if (culled_ != 0) gl.Disable(GL_CULL_FACE);
    culled_ = 0;
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    bool meshProgramInUse = true;
    for (const Blended& b : blended_) {
        keepHere();
        if (entry++ < from) continue;
        if (b.mesh != nullptr) {
            if (!meshProgramInUse) {
                meshProgram_.use();
                lastMesh_ = nullptr;  // the quads bound their own vertex array
                meshProgramInUse = true;
            }
            drawMeshPart(b, false);
        } else {
            quads_.begin(viewProjection * b.model);
            quads_.draw(sprites_.of(b.sprite), {-0.5f, -0.5f, 1.0f, 1.0f}, {0, 0, 1, 1}, b.colour.data());
            meshProgramInUse = false;
        }
    }
    keepHere();
    if (!particleProgram_ && (framesDrawn_ > 0 || !particleSystems_.empty()))
        particleProgram_ = std::make_unique<GlProgram>(PARTICLE_SHADER);
    ++framesDrawn_;
    if (!particleSystems_.empty()) {
        particleProgram_->use();
        gl.UniformMatrix4fv(particleProgram_->uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    drawParticles(particleSystems_);

    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.BindVertexArray(0);
}

}  // namespace desktop
