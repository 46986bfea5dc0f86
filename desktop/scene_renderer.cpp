#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>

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

const char* const MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldPosition;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_Position = viewProjection * world;
}
)";

// Flat shading from the triangle's own slope, turned to face the viewer, so models
// read the same from both sides whatever their winding.
const char* const MESH_FRAGMENT = R"(#version 330 core
in vec3 worldPosition;
uniform vec4 colour;
uniform vec3 cameraPosition;
uniform vec3 towardsLight;
out vec4 fragment;
void main() {
    vec3 normal = normalize(cross(dFdx(worldPosition), dFdy(worldPosition)));
    if (dot(normal, cameraPosition - worldPosition) < 0.0) normal = -normal;
    float key = max(dot(normal, towardsLight), 0.0);
    float sky = 0.5 + 0.5 * normal.y;
    vec3 lit = colour.rgb * (0.45 + 0.15 * sky + 0.5 * key);
    fragment = vec4(min(lit, vec3(1.0)) * colour.a, colour.a);
}
)";

const char* const PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 viewProjection;
out vec4 tint;
void main() {
    tint = colour;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

const char* const PARTICLE_FRAGMENT = R"(#version 330 core
in vec4 tint;
out vec4 fragment;
void main() { fragment = vec4(tint.rgb * tint.a, tint.a); }
)";

// From above, over the viewer's left shoulder: the camera usually looks along +z.
const glm::vec3 TOWARDS_LIGHT = glm::normalize(glm::vec3(-0.45f, 0.9f, -0.55f));

glm::vec3 vec(const platform::Vector3& v) { return {v.x, v.y, v.z}; }
glm::quat quat(const platform::Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }

// The engine's own world transform (position, rotation, accumulated scale), so what
// is drawn is where colliders and the camera's screen points say it is.
glm::mat4 worldMatrix(const platform::Object& object) {
    return glm::translate(glm::mat4(1.0f), vec(object.position())) * glm::mat4_cast(quat(object.rotation())) *
           glm::scale(glm::mat4(1.0f), vec(object.lossyScale()));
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
    : sprites_(sprites),
      quads_(quads),
      meshProgram_(MESH_VERTEX, MESH_FRAGMENT, "mesh"),
      particleProgram_(PARTICLE_VERTEX, PARTICLE_FRAGMENT, "particle") {
    gl.GenVertexArrays(1, &particleArray_);
    gl.BindVertexArray(particleArray_);
    gl.GenBuffers(1, &particleBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.BindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, uploaded] : meshes_) {
        const auto& gpu = uploaded.gpu;
        if (!gpu) continue;
        gl.DeleteBuffers(1, &gpu->vertices);
        gl.DeleteBuffers(1, &gpu->indices);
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
        std::vector<float> positions;
        positions.reserve(data.vertices.size() * 3);
        for (const auto& v : data.vertices) positions.insert(positions.end(), {v.x, v.y, v.z});
        std::vector<std::uint32_t> indices;
        for (const auto& part : data.submeshes) {
            gpu->parts.push_back({indices.size(), GLsizei(part.size())});
            indices.insert(indices.end(), part.begin(), part.end());
        }
        gl.GenVertexArrays(1, &gpu->vertexArray);
        gl.BindVertexArray(gpu->vertexArray);
        gl.GenBuffers(1, &gpu->vertices);
        gl.BindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        gl.GenBuffers(1, &gpu->indices);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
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
                bool modelSet = false;
                for (std::size_t k = 0; k < mesh->parts.size() && k < materials.size(); ++k) {
                    if (!materials[k] || mesh->parts[k].count == 0) continue;
                    const auto& colour = colourOf(materials[k]);
                    if (colour[3] < 1.0f) {
                        blended.push_back({depth, model, mesh, k, colour, nullptr});
                        continue;
                    }
                    if (!modelSet) {
                        gl.UniformMatrix4fv(meshProgram_.uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
                        gl.BindVertexArray(mesh->vertexArray);
                        modelSet = true;
                    }
                    gl.Uniform4f(meshProgram_.uniform("colour"), colour[0], colour[1], colour[2], colour[3]);
                    gl.DrawElements(GL_TRIANGLES, mesh->parts[k].count, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(mesh->parts[k].first * sizeof(std::uint32_t)));
                }
            }
        }
        if (drawsSprite) blended.push_back({depth, model, nullptr, 0, {1, 1, 1, 1}, sprite->sprite()});
    }
    if (const auto* particles = object.getComponent<platform::ParticleSystem>(); particles != nullptr && particles->aliveParticles() > 0)
        particleSystems_.push_back(particles);
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), blended);
}

void SceneRenderer::drawParticles(const std::vector<const platform::ParticleSystem*>& systems) {
    std::vector<float> vertices;
    for (const auto* system : systems) {
        const auto& s = system->settings;
        const glm::vec3 right = cameraRight_ * (s.size * 0.5f);
        const glm::vec3 up = cameraUp_ * (s.size * 0.5f);
        for (const auto& p : system->particles()) {
            // The last third of a particle's life fades it out rather than popping it.
            const float left = s.lifetime > 0.0f ? (s.lifetime - p.age) / (s.lifetime / 3.0f) : 1.0f;
            const float alpha = s.color[3] * std::clamp(left, 0.0f, 1.0f);
            const glm::vec3 c = vec(p.position);
            const glm::vec3 corners[6] = {c - right - up, c + right - up, c + right + up,
                                          c - right - up, c + right + up, c - right + up};
            for (const auto& corner : corners)
                vertices.insert(vertices.end(), {corner.x, corner.y, corner.z, s.color[0], s.color[1], s.color[2], alpha});
        }
    }
    if (vertices.empty()) return;
    gl.BindVertexArray(particleArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 7));
}

void SceneRenderer::draw(engine::World& world, int width, int height) {
    gl.Viewport(0, 0, width, height);
    gl.ClearColor(SKY_COLOUR[0], SKY_COLOUR[1], SKY_COLOUR[2], 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) return;

    const platform::ViewportRect& v = camera->viewport();
    gl.Viewport(int(std::lround(v.x * float(width))), int(std::lround(v.y * float(height))),
                int(std::lround(v.width * float(width))), int(std::lround(v.height * float(height))));
    const glm::quat rotation = quat(camera->object().rotation());
    cameraPosition_ = vec(camera->object().position());
    cameraForward_ = rotation * glm::vec3(0, 0, 1);
    cameraRight_ = rotation * glm::vec3(1, 0, 0);
    cameraUp_ = rotation * glm::vec3(0, 1, 0);
    // The camera looks along its local +z; OpenGL's eye looks along -z.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::mat4_cast(glm::conjugate(rotation)) *
                           glm::translate(glm::mat4(1.0f), -cameraPosition_);
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera->verticalFieldOfView()), camera->aspect(), camera->nearClip(), camera->farClip());
    const glm::mat4 viewProjection = projection * view;

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    meshProgram_.use();
    gl.UniformMatrix4fv(meshProgram_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(meshProgram_.uniform("cameraPosition"), cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    gl.Uniform3f(meshProgram_.uniform("towardsLight"), TOWARDS_LIGHT.x, TOWARDS_LIGHT.y, TOWARDS_LIGHT.z);

    std::vector<Blended> blended;
    particleSystems_.clear();
    world.tree().forEachRoot([&](const platform::Object& root) { collect(root, blended); });

    // See-through things after the solid ones, far to near, without hiding each other.
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    for (const Blended& b : blended) {
        if (b.mesh != nullptr) {
            meshProgram_.use();
            gl.UniformMatrix4fv(meshProgram_.uniform("model"), 1, GL_FALSE, glm::value_ptr(b.model));
            gl.Uniform4f(meshProgram_.uniform("colour"), b.colour[0], b.colour[1], b.colour[2], b.colour[3]);
            gl.BindVertexArray(b.mesh->vertexArray);
            const auto& part = b.mesh->parts[b.part];
            gl.DrawElements(GL_TRIANGLES, part.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(part.first * sizeof(std::uint32_t)));
        } else {
            quads_.begin(viewProjection * b.model);
            quads_.draw(sprites_.of(b.sprite), {-0.5f, -0.5f, 1.0f, 1.0f}, {0, 0, 1, 1}, b.colour.data());
        }
    }
    particleProgram_.use();
    gl.UniformMatrix4fv(particleProgram_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    drawParticles(particleSystems_);

    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.BindVertexArray(0);
}

}  // namespace desktop
