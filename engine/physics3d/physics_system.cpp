#include "engine/physics3d/physics_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/object_tree.h"
#include "engine/physics3d/render_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace engine {

using platform::Collider;
using platform::Object;
using platform::Quaternion;
using platform::Vector3;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    bool operator==(const Pose&) const = default;
};

btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool isIdentity(const Quaternion& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f; }

// Quaternion::rotate, skipping the work for no rotation: most scene objects are not
// turned, and the pose walk runs for every collider in every step.
Vector3 turned(const Quaternion& q, const Vector3& v) { return isIdentity(q) ? v : q.rotate(v); }

Vector3 scaled(const Vector3& v, const Vector3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// The triangles of one mesh, shared by every collider that uses it.
struct MeshShape {
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

bool takesPart(const Collider& collider) {
    const Object& object = collider.object();
    return collider.enabled() && ObjectTree::live(object) && !ObjectTree::pendingDestroy(object) &&
           object.activeInHierarchy();
}

bool hasListener(const Object& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* script = dynamic_cast<const platform::Behaviour*>(&object.component(i)))
            if (ObjectTree::runsCallbacks(*script)) return true;
    return false;
}

// Calls onTriggerEnter(other) on the enabled scripts of self, by index: a callback
// may add components.
void tellScripts(Object& self, Object& other) {
    for (std::size_t i = 0; i < self.componentCount(); ++i)
        if (auto* script = dynamic_cast<platform::Behaviour*>(&self.component(i)))
            if (ObjectTree::runsCallbacks(*script)) script->onTriggerEnter(other);
}

// One collider as Bullet knows it.
struct Body {
    platform::Handle<Collider> collider;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshShape> meshShape;
    std::shared_ptr<const platform::Mesh> mesh;
    // The collider itself seen as a mesh collider, or none; valid while it lives.
    const platform::MeshCollider* meshCollider = nullptr;
    Vector3 center;
    Pose pose;
    unsigned revision = 0;
    unsigned switches = 0;
    bool fresh = true;
    bool inWorld = false;
    bool trigger = false;
    bool ignoresRays = false;
    bool moved = false;  // to be tested for new overlaps in the next step
    bool gone = false;
    const Object* owner = nullptr;
    std::vector<Body*> touching;  // partners in an overlap with a trigger
};

Body* bodyOf(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }

// Gathers the bodies that overlap one body, where at least one of the two is a trigger.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(const Body& body) : self(body) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* other = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (other == &self || other->owner == self.owner) return false;
        if (self.meshShape && other->meshShape) return false;
        return self.trigger || other->trigger;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        // Points just short of touching come too; only real overlaps count.
        if (point.getDistance() > 0.0f) return 0;
        const btCollisionObject* a = first->getCollisionObject();
        Body* other = bodyOf(a == self.object.get() ? second->getCollisionObject() : a);
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }

    const Body& self;
    std::vector<Body*> found;
};

struct NearestHit final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))->ignoresRays;
    }
};

void unlink(Body& a, Body& b) {
    std::erase(a.touching, &b);
    std::erase(b.touching, &a);
}

void partFromAll(Body& body) {
    for (Body* other : std::exchange(body.touching, {})) std::erase(other->touching, &body);
}

}  // namespace

struct Physics3dSystem::State {
    explicit State(World& w) : world(w) {}
    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Overlaps are asked for per moved collider, never for the whole world, so the
    // broadphase keeps no pair list (it would only grow with pairs nobody reads).
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    btCollisionWorld collisionWorld{&dispatcher, &broadphase, &configuration};

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<platform::Handle<platform::RigidBody>> moves;
    std::vector<platform::Handle<platform::Camera>> cameras;
    std::map<const platform::Mesh*, std::shared_ptr<MeshShape>> meshShapes;
    std::vector<const Object*> chain;

    struct Contact {
        platform::Handle<Collider> first;
        platform::Handle<Collider> second;
    };
    std::vector<Contact> contacts;

    // The object's world pose, as Object::position() and rotation() give it; false
    // when it or an object above it is hidden.
    bool worldPose(const Object& object, Pose& pose) {
        chain.clear();
        for (const Object* o = &object; o != nullptr; o = o->parent()) {
            if (!o->activeSelf()) return false;
            chain.push_back(o);
        }
        const Object& root = *chain.back();
        pose = {root.localPosition(), root.localRotation(), root.localScale()};
        for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
            const Object& o = **it;
            pose.position = pose.position + turned(pose.rotation, scaled(o.localPosition(), pose.scale));
            if (!isIdentity(o.localRotation()))
                pose.rotation = isIdentity(pose.rotation) ? o.localRotation() : pose.rotation * o.localRotation();
            pose.scale = scaled(pose.scale, o.localScale());
        }
        return true;
    }

    std::shared_ptr<MeshShape> meshShape(const std::shared_ptr<const platform::Mesh>& mesh) {
        auto found = meshShapes.find(mesh.get());
        if (found != meshShapes.end()) return found->second;
        const MeshData data = readMeshData(*mesh);
        std::shared_ptr<MeshShape> made;
        for (const auto& submesh : data.submeshes)
            for (std::size_t i = 0; i + 2 < submesh.size(); i += 3) {
                if (!made) made = std::make_shared<MeshShape>();
                made->triangles.addTriangle(toBullet(data.vertices[submesh[i]]),
                                            toBullet(data.vertices[submesh[i + 1]]),
                                            toBullet(data.vertices[submesh[i + 2]]));
            }
        if (made) made->shape = std::make_unique<btBvhTriangleMeshShape>(&made->triangles, true);
        // Resources live as long as the store, so the key stays valid.
        meshShapes.emplace(mesh.get(), made);
        return made;
    }

    // A new Bullet shape for the collider at this scale; none when it has no volume.
    void reshape(Body& body, const Collider& collider, const Vector3& scale) {
        body.shape.reset();
        body.meshShape.reset();
        body.mesh.reset();
        body.center = {};
        const Vector3 size{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&collider)) {
            body.center = box->center();
            const btVector3 half(std::fabs(box->size().x) * size.x * 0.5f, std::fabs(box->size().y) * size.y * 0.5f,
                                 std::fabs(box->size().z) * size.z * 0.5f);
            if (half[half.minAxis()] <= 0.0f) return;
            auto shape = std::make_unique<btBoxShape>(half);
            // Bullet keeps its rounding margin inside the box; a small box needs a
            // smaller margin to keep its size.
            shape->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.5)));
            body.shape = std::move(shape);
        } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&collider)) {
            body.center = sphere->center();
            const float radius = std::fabs(sphere->radius()) * std::max({size.x, size.y, size.z});
            if (radius <= 0.0f) return;
            body.shape = std::make_unique<btSphereShape>(radius);
        } else if (body.meshCollider != nullptr) {
            body.mesh = body.meshCollider->mesh();
            if (!body.mesh || size.x == 0.0f || size.y == 0.0f || size.z == 0.0f) return;
            body.meshShape = meshShape(body.mesh);
            if (!body.meshShape) return;
            body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.meshShape->shape.get(), toBullet(scale));
        }
    }

    static void place(Body& body) {
        const Vector3 offset = turned(body.pose.rotation, scaled(body.center, body.pose.scale));
        const Quaternion& r = body.pose.rotation;
        body.object->setWorldTransform(
            btTransform(btQuaternion(r.x, r.y, r.z, r.w), toBullet(body.pose.position + offset)));
    }

    void takeOut(Body& body) {
        if (body.inWorld) collisionWorld.removeCollisionObject(body.object.get());
        body.inWorld = false;
    }

    // Out of the world, and every overlap it was in has ended.
    void leave(Body& body) {
        partFromAll(body);
        takeOut(body);
    }

    void enter(Body& body) {
        body.object->setCollisionShape(body.shape.get());
        collisionWorld.addCollisionObject(body.object.get());
        body.inWorld = true;
    }
};

Physics3dSystem::Physics3dSystem(World& world) : state_(std::make_unique<State>(world)) {}

Physics3dSystem::~Physics3dSystem() {
    for (auto& body : state_->bodies)
        if (body->inWorld) state_->collisionWorld.removeCollisionObject(body->object.get());
}

Physics3dSystem* Physics3dSystem::current() {
    return World::hasCurrent() ? World::current().system<Physics3dSystem>() : nullptr;
}

void Physics3dSystem::addCollider(Collider& collider) {
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->object = std::make_unique<btCollisionObject>();
    body->object->setUserPointer(body.get());
    state_->bodies.push_back(std::move(body));
}

void Physics3dSystem::addCamera(platform::Camera& camera) { state_->cameras.emplace_back(&camera); }

void Physics3dSystem::queueMove(platform::RigidBody& body) { state_->moves.emplace_back(&body); }

std::size_t Physics3dSystem::collidersInWorld() const {
    return std::size_t(state_->collisionWorld.getNumCollisionObjects());
}

void Physics3dSystem::fixedStep(float) {
    applyMoves();
    sync();
    findContacts();
    // Scripts run only now, after every overlap of the step is known; each contact is
    // checked again because an earlier callback may have switched a collider off.
    for (const auto& contact : std::exchange(state_->contacts, {})) {
        Collider* first = contact.first.get();
        Collider* second = contact.second.get();
        if (first == nullptr || second == nullptr || !takesPart(*first) || !takesPart(*second)) continue;
        // Ground under grass and the like overlap from the start with nobody listening;
        // the trace keeps to the contacts that some script hears of.
        if (hasListener(first->object()) || hasListener(second->object()))
            state_->world.trace().add(TraceEvent::TriggerEnter, {{"object", ObjectTree::pathOf(first->object())},
                                                        {"other", ObjectTree::pathOf(second->object())}});
        tellScripts(first->object(), second->object());
        if (takesPart(*first) && takesPart(*second)) tellScripts(second->object(), first->object());
    }
}

void Physics3dSystem::applyMoves() {
    for (auto& handle : std::exchange(state_->moves, {})) {
        platform::RigidBody* body = handle.get();
        if (body == nullptr) continue;
        body->queued_ = false;
        const auto target = std::exchange(body->pendingMove_, std::nullopt);
        Object& object = body->object();
        if (!target || !ObjectTree::live(object) || ObjectTree::pendingDestroy(object) || !object.activeInHierarchy())
            continue;
        object.setPosition(*target);
    }
}

void Physics3dSystem::sync() {
    State& s = *state_;
    bool anyGone = false;
    for (auto& owned : s.bodies) {
        Body& body = *owned;
        Collider* collider = body.collider.get();
        if (collider == nullptr) {
            s.leave(body);
            body.gone = anyGone = true;
            continue;
        }
        const Object& object = collider->object();
        if (!ObjectTree::live(object)) continue;  // still being built
        body.owner = &object;
        if (collider->switches_ != body.switches) {
            // Switched off and on again since the last look: the old overlaps ended.
            body.switches = collider->switches_;
            s.leave(body);
        }
        Pose pose;
        if (!collider->enabled() || ObjectTree::pendingDestroy(object) || !s.worldPose(object, pose)) {
            s.leave(body);
            continue;
        }
        if (body.fresh) body.meshCollider = dynamic_cast<const platform::MeshCollider*>(collider);
        const bool reshape = body.fresh || collider->revision_ != body.revision || !(pose.scale == body.pose.scale) ||
                             (body.meshCollider != nullptr && body.meshCollider->mesh() != body.mesh);
        if (reshape) {
            body.fresh = false;
            body.revision = collider->revision_;
            body.trigger = collider->isTrigger();
            body.ignoresRays = collider->ignoresRays();
            // Overlaps that go on through a change of shape are not new: the test
            // below keeps them and ends only those the new shape no longer makes.
            s.takeOut(body);
            s.reshape(body, *collider, pose.scale);
        }
        if (!body.shape) {
            s.leave(body);
            body.pose = pose;
            continue;
        }
        if (body.inWorld && pose == body.pose) continue;
        body.pose = pose;
        State::place(body);
        if (body.inWorld) {
            s.collisionWorld.updateSingleAabb(body.object.get());
        } else {
            s.enter(body);
        }
        body.moved = true;
    }
    if (anyGone) std::erase_if(s.bodies, [](const auto& b) { return b->gone; });
}

void Physics3dSystem::findContacts() {
    State& s = *state_;
    for (auto& owned : s.bodies) {
        Body& body = *owned;
        if (!std::exchange(body.moved, false) || !body.inWorld) continue;
        OverlapCollector overlaps(body);
        s.collisionWorld.contactTest(body.object.get(), overlaps);
        for (Body* partner : std::vector<Body*>(body.touching))
            if (std::find(overlaps.found.begin(), overlaps.found.end(), partner) == overlaps.found.end())
                unlink(body, *partner);
        for (Body* partner : overlaps.found) {
            if (std::find(body.touching.begin(), body.touching.end(), partner) != body.touching.end()) continue;
            body.touching.push_back(partner);
            partner->touching.push_back(&body);
            s.contacts.push_back({body.collider, partner->collider});
        }
    }
}

std::optional<platform::RaycastHit> Physics3dSystem::raycast(const platform::Ray& ray,
                                                             std::optional<float> maxDistance) {
    sync();
    State& s = *state_;
    const float length = ray.direction.length();
    if (length == 0.0f || s.collisionWorld.getNumCollisionObjects() == 0) return std::nullopt;
    const Vector3 direction = ray.direction * (1.0f / length);
    // Without a limit the ray ends just past the farthest corner of the world's
    // bounds: far enough for everything, near enough for Bullet's precision.
    btVector3 low, high;
    s.broadphase.getBroadphaseAabb(low, high);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 point{(corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                            (corner & 4) ? high.z() : low.z()};
        reach = std::max(reach, platform::distance(ray.origin, point));
    }
    reach += 1.0f;
    if (maxDistance) reach = std::min(reach, *maxDistance);
    if (!(reach > 0.0f)) return std::nullopt;
    const btVector3 from = toBullet(ray.origin);
    const btVector3 to = toBullet(ray.origin + direction * reach);
    NearestHit nearest(from, to);
    s.collisionWorld.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return std::nullopt;
    Collider* collider = bodyOf(nearest.m_collisionObject)->collider.get();
    if (collider == nullptr) return std::nullopt;
    btVector3 normal = nearest.m_hitNormalWorld;
    if (normal.length2() > 0) normal.normalize();
    return platform::RaycastHit{fromBullet(nearest.m_hitPointWorld), fromBullet(normal),
                                float(nearest.m_closestHitFraction) * reach, collider};
}

platform::Camera* Physics3dSystem::mainCamera() {
    auto& cameras = state_->cameras;
    std::erase_if(cameras, [](const auto& c) { return !c; });
    for (const auto& handle : cameras) {
        platform::Camera* camera = handle.get();
        const Object& object = camera->object();
        if (camera->enabled() && ObjectTree::live(object) && !ObjectTree::pendingDestroy(object) &&
            object.activeInHierarchy() && object.tag() == "MainCamera")
            return camera;
    }
    return nullptr;
}

}  // namespace engine
