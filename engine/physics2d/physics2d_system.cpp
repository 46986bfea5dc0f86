/*
 * Mirrors the platform's 2D rigid bodies and colliders in a Box2D world and carries the results
 * back to objects and scripts. New components wait in queues; sync adopts those whose objects are
 * live, drops entries whose components are gone, and pushes changed poses and settings into Box2D.
 * Each fixed step then runs sync, the Box2D step, followBodies and tellContacts, in that order.
 * The listener only counts touches as Box2D reports them, and scripts hear of them once the step
 * is over. Point and ray queries call sync first, so they see moves made since the last step.
 */
#include "engine/physics2d/physics2d_system.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/object_tree.h"
#include "engine/physics2d/polygon_pieces.h"
#include "engine/press_system.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/object.h"

namespace engine {

using platform::Object;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float DEGREES_PER_RADIAN = 57.2957795131f;
// Box2D's usual iterations: enough for stacks of a few pieces of food.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

// The object's turn about z: where its x axis points in the x-y plane.
float zRadians(const platform::Quaternion& rotation) {
    // A quarter turn about z takes the x axis to (0, 1, 0), and atan2(1, 0) gives pi/2. The result
    // lies within half a turn either way of zero.
    const Vector3 x = rotation.rotate({1.0f, 0.0f, 0.0f});
    return std::atan2(x.y, x.x);
}

// Counterclockwise for positive angles: (1, 0) turned by pi/2 becomes (0, 1). A negative angle
// takes a world offset into a body's frame.
Vector2 turned(Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

b2BodyType boxType(platform::BodyType2D type) {
    switch (type) {
        case platform::BodyType2D::Dynamic: return b2_dynamicBody;
        case platform::BodyType2D::Kinematic: return b2_kinematicBody;
        case platform::BodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

// Part of the running world and shown: what may take part in physics.
bool present(const Object& o) { return ObjectTree::live(o) && !ObjectTree::pendingDestroy(o) && o.activeInHierarchy(); }

}  // namespace

// One object's body in the Box2D world. Entries are held by pointer, so the owner pointers in
// Collider stay good while the list grows.
struct Physics2DSystem::Body {
    platform::Handle<Object> object;
    platform::Handle<platform::RigidBody2D> rigidBody;  // none: the static body of colliders without one
    // Kept beside the handle to tell a rigid body that has been destroyed, whose handle is then
    // empty, from a static body that had none to begin with.
    bool hasRigidBody = false;
    b2Body* body = nullptr;
    // Collider entries whose owner is this body. At zero, sync drops a static body but leaves one
    // with a rigid body.
    int colliders = 0;
    // The object's pose as the last step left it (or as it was found): a difference is
    // a script's move.
    Vector2 seenPosition;
    float seenAngle = 0.0f;
};

// One collider component and the fixtures built for it. The fixtures' user data points back at
// this entry, so they must be destroyed before it is.
struct Physics2DSystem::Collider {
    platform::Handle<platform::Collider2D> component;
    platform::Handle<Object> object;
    // Rises in order of adoption. It puts the two sides of a Touch in a fixed order and settles
    // ties between overlapping colliders in the queries.
    std::uint64_t id = 0;
    Body* owner = nullptr;
    // Empty while the collider is disabled or hidden, or its shape is too small; a polygon may
    // need several.
    std::vector<b2Fixture*> fixtures;
    unsigned builtRevision = 0;
    Vector3 builtScale;
};

// A pair of colliders in contact. Polygons made of several pieces can touch through several
// fixtures at once, so the pairs are counted and the scripts see a single touch.
struct Physics2DSystem::Touch {
    Collider* a;  // the one made first
    Collider* b;
    int fixturePairs = 0;  // touching fixture pairs between the two
    bool began = false;    // since the last step's callbacks
};

// Box2D calls this during a step and also when fixtures are destroyed or bodies disabled. Its
// world must not be changed from inside these calls, so they only update the touch list.
class Physics2DSystem::Listener final : public b2ContactListener {
public:
    explicit Listener(Physics2DSystem& system) : system_(system) {}
    void BeginContact(b2Contact* contact) override {
        system_.touchBegan(of(contact->GetFixtureA()), of(contact->GetFixtureB()));
    }
    void EndContact(b2Contact* contact) override {
        system_.touchEnded(of(contact->GetFixtureA()), of(contact->GetFixtureB()));
    }

private:
    static Collider* of(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
    Physics2DSystem& system_;
};

Physics2DSystem::Physics2DSystem(World& world)
    : world_(world),
      physics_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    physics_->SetContactListener(listener_.get());
}

Physics2DSystem::~Physics2DSystem() {
    // The Box2D world goes with every body in it; its listener must not hear of that.
    physics_->SetContactListener(nullptr);
}

Physics2DSystem* Physics2DSystem::current() {
    return World::hasCurrent() ? World::current().system<Physics2DSystem>() : nullptr;
}

// Only queued here, since the object may still be under construction; adoptNew picks the component
// up once the object is live.
void Physics2DSystem::addBody(platform::RigidBody2D& body) { newBodies_.emplace_back(&body); }
void Physics2DSystem::addCollider(platform::Collider2D& collider) { newColliders_.emplace_back(&collider); }

void Physics2DSystem::fixedStep(float seconds) {
    sync();
    if (bodies_.empty()) return;  // most levels have no 2D physics at all
    physics_->Step(seconds, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    // Poses and velocities are written back before the contact callbacks, so scripts there read
    // the state after the step.
    followBodies();
    tellContacts();
}

void Physics2DSystem::sceneChanged() {
    // Joining the presses here, not at install, whatever order the modules install in:
    // the first scene comes before the first press.
    if (!joinedPresses_)
        if (auto* presses = world_.system<PressSystem>()) {
            presses->addPressTest([this](Vector2 screenPoint) -> std::optional<PressSystem::PressHit> {
                const platform::Camera* camera = platform::mainCamera();
                if (camera == nullptr) return std::nullopt;
                const platform::Ray ray = camera->screenPointToRay(screenPoint);
                const auto hit = objectOnRay(ray.origin, ray.direction);
                if (!hit) return std::nullopt;
                return PressSystem::PressHit{hit->object, hit->distance};
            });
            // Set only once a press system was there to join, so a scene change without one leaves
            // the next to try again, and the test is not added twice.
            joinedPresses_ = true;
        }
    sync();
}

// Keeping in step.

void Physics2DSystem::sync() {
    // The order matters: new entries first, then bodies, then colliders, which look for their
    // owner among the bodies.
    adoptNew();
    for (std::size_t i = 0; i < bodies_.size();) {
        Body& b = *bodies_[i];
        // When only the rigid body is gone, its colliders lose their owner here and find another,
        // perhaps a new static body, in the collider loop of the same sync.
        if (!b.object || (b.hasRigidBody && !b.rigidBody)) {
            removeBody(b);
            // Erasing moves the next entry into slot i, so i is not advanced.
            bodies_.erase(bodies_.begin() + std::ptrdiff_t(i));
            continue;
        }
        syncBody(b);
        ++i;
    }
    for (std::size_t i = 0; i < colliders_.size();) {
        Collider& c = *colliders_[i];
        if (!c.component) {
            // The fixtures go before the entry, because their user data points at it.
            removeFixtures(c);
            if (c.owner != nullptr) --c.owner->colliders;
            colliders_.erase(colliders_.begin() + std::ptrdiff_t(i));
            continue;
        }
        syncCollider(c);
        ++i;
    }
    // Static bodies made for colliders that have all gone.
    for (std::size_t i = 0; i < bodies_.size();) {
        // Checked last, when the collider loop has settled the counts.
        if (!bodies_[i]->hasRigidBody && bodies_[i]->colliders == 0) {
            removeBody(*bodies_[i]);
            bodies_.erase(bodies_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void Physics2DSystem::adoptNew() {
    // Components of objects still being built wait for them to join the world.
    bool newRigidBody = false;
    // The predicate does the adopting: true takes the handle off the queue, either handled or
    // gone, and false leaves it waiting for a later sync.
    std::erase_if(newBodies_, [&](const platform::Handle<platform::RigidBody2D>& h) {
        platform::RigidBody2D* rb = h.get();
        if (rb == nullptr) return true;
        if (!ObjectTree::live(rb->object())) return false;
        bodyFor(rb->object(), rb);
        newRigidBody = true;
        return true;
    });
    if (newRigidBody)
        // A collider may now belong to the new body rather than to a static one.
        for (auto& c : colliders_)
            if (c->owner != nullptr && !c->owner->hasRigidBody) {
                // Letting go of the static body makes syncCollider search for the owner again. Say
                // a collider sits on a child and its parent gains a rigid body: the collider moves
                // to the parent's body, and the child's static one is dropped at the end of sync.
                removeFixtures(*c);
                --c->owner->colliders;
                c->owner = nullptr;
            }
    std::erase_if(newColliders_, [&](const platform::Handle<platform::Collider2D>& h) {
        platform::Collider2D* component = h.get();
        if (component == nullptr) return true;
        if (!ObjectTree::live(component->object())) return false;
        auto entry = std::make_unique<Collider>();
        entry->component = component;
        entry->object = &component->object();
        entry->id = nextColliderId_++;
        colliders_.push_back(std::move(entry));
        return true;
    });
}

Physics2DSystem::Body& Physics2DSystem::bodyFor(Object& object, platform::RigidBody2D* rigidBody) {
    for (auto& b : bodies_)
        if (b->object.get() == &object) {
            // A static body already made for this object is turned into the rigid body's own,
            // keeping its fixtures; the body loop in sync then sets its type.
            if (rigidBody != nullptr && !b->hasRigidBody) {
                b->rigidBody = rigidBody;
                b->hasRigidBody = true;
            }
            return *b;
        }
    auto entry = std::make_unique<Body>();
    entry->object = &object;
    entry->rigidBody = rigidBody;
    entry->hasRigidBody = rigidBody != nullptr;
    const Vector3 p = object.position();
    // Starting from the pose as found, the first syncBody sees no move.
    entry->seenPosition = {p.x, p.y};
    entry->seenAngle = zRadians(object.rotation());
    b2BodyDef def;
    def.type = rigidBody != nullptr ? boxType(rigidBody->bodyType()) : b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = entry->seenAngle;
    def.enabled = false;  // syncBody switches it on when its object is shown
    entry->body = physics_->CreateBody(&def);
    bodies_.push_back(std::move(entry));
    // Synced at once, because a static body made for a collider arrives after the body loop of
    // sync has finished.
    syncBody(*bodies_.back());
    return *bodies_.back();
}

void Physics2DSystem::syncBody(Body& b) {
    Object& object = *b.object;
    platform::RigidBody2D* rb = b.rigidBody.get();
    const bool enabled = present(object) && (rb == nullptr || rb->enabled());
    if (rb != nullptr) {
        const b2BodyType type = boxType(rb->bodyType());
        if (b.body->GetType() != type) b.body->SetType(type);
        if (b.body->GetGravityScale() != rb->gravityScale()) b.body->SetGravityScale(rb->gravityScale());
        if (b.body->IsFixedRotation() != rb->fixedRotation()) b.body->SetFixedRotation(rb->fixedRotation());
        // Reading the flag also clears it, so a velocity set by a script is applied once and
        // Box2D's own result stands from then on.
        if (std::exchange(rb->velocitySet_, false)) {
            b.body->SetLinearVelocity({rb->velocity_.x, rb->velocity_.y});
            b.body->SetAwake(true);
        }
    }
    // A hidden object's moves are not followed, but the seen pose stays old too, so the difference
    // shows up and is applied when the object is shown again.
    if (enabled) {
        const Vector3 p = object.position();
        const float angle = zRadians(object.rotation());
        // Exact comparison works because followBodies stores what the object reads back, not
        // Box2D's own numbers. A change in z alone moves nothing here.
        if (p.x != b.seenPosition.x || p.y != b.seenPosition.y || angle != b.seenAngle) {
            b.body->SetTransform({p.x, p.y}, angle);
            b.body->SetAwake(true);
            b.seenPosition = {p.x, p.y};
            b.seenAngle = angle;
        }
    }
    // Switched after the pose is set, so a body that comes back enters the collision world at its
    // new place.
    if (b.body->IsEnabled() != enabled) b.body->SetEnabled(enabled);
}

Physics2DSystem::Body* Physics2DSystem::ownerFor(const platform::Collider2D& component) {
    // The nearest rigid body, on the object itself or above it, owns the collider, so children can
    // add shapes to a parent's body.
    for (Object* o = &component.object(); o != nullptr; o = o->parent())
        if (auto* rb = o->getComponent<platform::RigidBody2D>()) {
            for (auto& b : bodies_)
                if (b->rigidBody.get() == rb) return b.get();
            return nullptr;  // its body has not joined yet
        }
    // With no rigid body above, the collider gets a static body on its own object, shared with the
    // other such colliders there.
    return &bodyFor(component.object(), nullptr);
}

void Physics2DSystem::syncCollider(Collider& c) {
    const platform::Collider2D& component = *c.component;
    if (c.owner == nullptr) {
        c.owner = ownerFor(component);
        // Without an owner there is nothing to attach to; the next sync asks again.
        if (c.owner == nullptr) return;
        ++c.owner->colliders;
    }
    const bool wanted = component.enabled() && present(*c.object);
    if (!wanted) {
        // The owner is kept while the collider is hidden, so its body stays too and only the
        // fixtures have to be built again.
        removeFixtures(c);
        return;
    }
    const Vector3 scale = c.object->lossyScale();
    // Size and settings are fixed into the fixtures when they are made, so a new revision or scale
    // means building them anew. A collider that produced none is tried on every sync.
    if (c.fixtures.empty() || c.builtRevision != component.revision_ || !(c.builtScale == scale)) {
        removeFixtures(c);
        buildFixtures(c);
    }
}

void Physics2DSystem::buildFixtures(Collider& c) {
    const platform::Collider2D& component = *c.component;
    Object& object = *c.object;
    b2Body& body = *c.owner->body;
    c.builtRevision = component.revision_;
    c.builtScale = object.lossyScale();

    // Where the collider's object stands in its body's frame (itself, for most).
    const Vector3 p = object.position();
    const float bodyAngle = body.GetAngle();
    // The world difference is turned back by the body's angle. With the body at (2, 0) turned by
    // pi/2 and the object at (2, 1), the difference (0, 1) becomes (1, 0) in the body's frame.
    const Vector2 offset = turned({p.x - body.GetPosition().x, p.y - body.GetPosition().y}, -bodyAngle);
    const float angle = zRadians(object.rotation()) - bodyAngle;
    const Vector3 s = c.builtScale;
    // Takes a point of the collider's object into the body's frame: scaled first, then turned,
    // then shifted.
    auto place = [&](Vector2 local) {
        const Vector2 t = turned({local.x * s.x, local.y * s.y}, angle);
        return b2Vec2(offset.x + t.x, offset.y + t.y);
    };

    b2FixtureDef def;
    def.density = component.density();
    def.friction = component.friction();
    def.restitution = component.bounciness();
    // The listener and the queries get from a fixture back to its collider through this pointer,
    // so the entry must not change address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape) {
        // Pointing at the caller's local shape is enough, as CreateFixture makes its own copy.
        def.shape = &shape;
        c.fixtures.push_back(body.CreateFixture(&def));
    };
    const Vector2 o = component.offset();
    if (const auto* box = dynamic_cast<const platform::BoxCollider2D*>(&component)) {
        // Half the width, as SetAsBox expects, and positive for mirrored objects: size 2 at scale
        // -1.5 gives 1.5.
        const float hx = std::abs(box->size().x * s.x) * 0.5f;
        const float hy = std::abs(box->size().y * s.y) * 0.5f;
        if (hx < b2_linearSlop || hy < b2_linearSlop) return;
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy, place(o), angle);
        add(shape);
    } else if (const auto* circle = dynamic_cast<const platform::CircleCollider2D*>(&component)) {
        b2CircleShape shape;
        shape.m_p = place(o);
        // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 at scale (2,
        // 1) gives 1.
        shape.m_radius = circle->radius() * std::max(std::abs(s.x), std::abs(s.y));
        if (shape.m_radius < b2_linearSlop) return;
        add(shape);
    } else if (const auto* polygon = dynamic_cast<const platform::PolygonCollider2D*>(&component)) {
        std::vector<Vector2> points;
        for (const Vector2& q : polygon->points()) {
            // The offset is added before placing, so it is scaled and turned along with the
            // corners.
            const b2Vec2 placed = place({q.x + o.x, q.y + o.y});
            points.push_back({placed.x, placed.y});
        }
        // Box2D polygons must be convex and have a limited number of corners, so the outline is
        // cut into pieces, each with a fixture of its own.
        for (const auto& piece : convexPieces(std::move(points), b2_maxPolygonVertices)) {
            // Box2D welds corners closer than its slop; a sliver would lose its area.
            std::vector<b2Vec2> corners;
            for (const Vector2& q : piece) corners.emplace_back(q.x, q.y);
            bool sliver = false;
            for (std::size_t i = 0; i < corners.size(); ++i)
                sliver = sliver || (corners[i] - corners[(i + 1) % corners.size()]).Length() < b2_linearSlop;
            if (sliver) continue;
            b2PolygonShape shape;
            shape.Set(corners.data(), int32(corners.size()));
            add(shape);
        }
    }
}

void Physics2DSystem::removeFixtures(Collider& c) {
    // Also covers a collider without an owner, which has no fixtures, so the owner is not read
    // below.
    if (c.fixtures.empty()) return;
    // Box2D tells the listener of the touches that end here.
    for (b2Fixture* f : c.fixtures) c.owner->body->DestroyFixture(f);
    c.fixtures.clear();
    // Drops the touches after Box2D has reported their ends, so none keeps a pointer to an entry
    // about to go. A begin not yet told is dropped with them, and after a rebuild the same contact
    // counts as a new one.
    std::erase_if(touches_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
}

// Detaches the colliders first, so none is left with freed fixtures or a stale owner. The caller
// erases the entry itself afterwards.
void Physics2DSystem::removeBody(Body& b) {
    for (auto& c : colliders_)
        if (c->owner == &b) {
            removeFixtures(*c);
            c->owner = nullptr;
        }
    physics_->DestroyBody(b.body);
}

// After the step.

void Physics2DSystem::followBodies() {
    for (auto& entry : bodies_) {
        Body& b = *entry;
        platform::RigidBody2D* rb = b.rigidBody.get();
        if (rb == nullptr || !b.body->IsEnabled()) continue;
        const b2Vec2 v = b.body->GetLinearVelocity();
        // A velocity that a script has set and syncBody has not yet taken must not be overwritten.
        if (!rb->velocitySet_) rb->velocity_ = {v.x, v.y};
        // Static and sleeping bodies have not moved, so their objects are left alone.
        if (b.body->GetType() == b2_staticBody || !b.body->IsAwake()) continue;
        Object& object = *b.object;
        const b2Vec2 p = b.body->GetPosition();
        // Box2D knows only x and y; the object keeps its own z.
        if (p.x != b.seenPosition.x || p.y != b.seenPosition.y) object.setPosition({p.x, p.y, object.position().z});
        // Box2D's angle runs on past a whole turn; the object's stays within one.
        const float angleStep = std::remainder(b.body->GetAngle() - b.seenAngle, 2.0f * b2_pi);
        if (angleStep != 0.0f) {
            // Turn about z only, keeping any tilt the object has about its other axes.
            const platform::Quaternion turn =
                platform::Quaternion::fromAxisAngle({0, 0, 1}, angleStep * DEGREES_PER_RADIAN);
            platform::Quaternion r = turn * object.rotation();
            // Brought back to unit length, so rounding does not build up over many steps of small
            // turns.
            const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
            object.setRotation({r.x / length, r.y / length, r.z / length, r.w / length});
        }
        // What the object now reads, so that only a script's move differs at the next step.
        const Vector3 now = object.position();
        b.seenPosition = {now.x, now.y};
        b.seenAngle = zRadians(object.rotation());
    }
}

void Physics2DSystem::touchBegan(Collider* a, Collider* b) {
    // Box2D may report the two in either order; sorting by id gives each pair a single entry.
    if (a->id > b->id) std::swap(a, b);
    for (Touch& t : touches_)
        if (t.a == a && t.b == b) {
            // Only the rise from zero is a beginning. When a second piece of the same polygon
            // touches, the count goes from 1 to 2 and no new begin is noted.
            if (t.fixturePairs++ == 0) t.began = true;
            return;
        }
    touches_.push_back({a, b, 1, true});
}

void Physics2DSystem::touchEnded(Collider* a, Collider* b) {
    if (a->id > b->id) std::swap(a, b);
    for (Touch& t : touches_)
        if (t.a == a && t.b == b) {
            // The entry stays even at zero, so a contact that begins and ends within one step
            // still gets its begin call; tellContacts clears it away.
            --t.fixturePairs;
            return;
        }
}

namespace {

// Each script is checked right before its call, since an earlier callback may have disabled it or
// destroyed the receiver.
void tell(Object& receiver, Object& other, bool begin) {
    // Indexes: a callback may add components.
    for (std::size_t i = 0; i < receiver.componentCount(); ++i)
        if (auto* script = dynamic_cast<platform::Behaviour*>(&receiver.component(i)))
            if (ObjectTree::runsCallbacks(*script)) {
                if (begin)
                    script->onCollisionBegin2D(other);
                else
                    script->onCollisionStay2D(other);
            }
}

}  // namespace

void Physics2DSystem::tellContacts() {
    struct Call {
        platform::Handle<Object> a;
        platform::Handle<Object> b;
        bool begin;
    };
    // The calls are gathered before any is made, with handles in place of pointers, so callbacks
    // cannot upset the touch list or leave a dangling object.
    std::vector<Call> calls;
    for (Touch& t : touches_) {
        // A new touch gets the begin call in this step and stay calls from the next one on, for as
        // long as a fixture pair touches.
        if (t.began || t.fixturePairs > 0) calls.push_back({t.a->object, t.b->object, t.began});
        t.began = false;
    }
    std::erase_if(touches_, [](const Touch& t) { return t.fixturePairs <= 0; });
    // Nothing below touches Box2D, so scripts may hide, destroy or move what they like.
    for (const Call& call : calls) {
        Object* a = call.a.get();
        Object* b = call.b.get();
        if (a == nullptr || b == nullptr) continue;
        if (call.begin)
            world_.trace().add(TraceEvent::Collision2DBegin,
                               {{"object", ObjectTree::pathOf(*a)}, {"other", ObjectTree::pathOf(*b)}});
        // Both sides are told, each with the other as argument.
        tell(*a, *b, call.begin);
        tell(*b, *a, call.begin);
    }
}

// Queries.

namespace {

class PointQuery final : public b2QueryCallback {
public:
    explicit PointQuery(b2Vec2 point) : point_(point) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // Box2D offers fixtures whose bounding boxes overlap the query, so the exact shape is
        // tested here. Returning true asks for the next candidate.
        if (fixture->TestPoint(point_)) found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;

private:
    b2Vec2 point_;
};

}  // namespace

platform::Object* Physics2DSystem::objectAt(Vector2 worldPoint) {
    sync();
    PointQuery query({worldPoint.x, worldPoint.y});
    b2AABB box;
    // A box of no size: the query is for a single point.
    box.lowerBound = box.upperBound = {worldPoint.x, worldPoint.y};
    physics_->QueryAABB(&query, box);
    Collider* best = nullptr;
    float bestZ = 0.0f;
    for (b2Fixture* f : query.found) {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!c->component || !c->component->enabled() || !present(*c->object)) continue;
        const float z = c->object->position().z;
        // The smallest z wins, and at equal depth the collider adopted later does: of objects at z
        // 0 and z -1, the second is returned.
        if (best == nullptr || z < bestZ || (z == bestZ && c->id > best->id)) {
            best = c;
            bestZ = z;
        }
    }
    return best != nullptr ? best->object.get() : nullptr;
}

std::optional<Physics2DSystem::RayHit> Physics2DSystem::objectOnRay(const Vector3& origin, const Vector3& direction) {
    sync();
    // A ray running along the x-y plane has no usable crossing point with it, and the division
    // below would blow up.
    if (std::abs(direction.z) < 1e-6f) return std::nullopt;
    std::optional<RayHit> best;
    // Every distinct z among the built colliders is a plane the ray may cross, and each is tested
    // once.
    std::vector<float> planes;
    for (const auto& c : colliders_)
        if (!c->fixtures.empty()) {
            const float z = c->object->position().z;
            if (std::find(planes.begin(), planes.end(), z) == planes.end()) planes.push_back(z);
        }
    for (float z : planes) {
        // Measured in lengths of the direction: from z -10 with direction z 1, the plane at z 0 is
        // at 10. Negative values lie behind the origin.
        const float distance = (z - origin.z) / direction.z;
        if (distance < 0.0f || (best && distance >= best->distance)) continue;
        const Vector3 p = origin + direction * distance;
        PointQuery query({p.x, p.y});
        b2AABB box;
        box.lowerBound = box.upperBound = {p.x, p.y};
        physics_->QueryAABB(&query, box);
        const Collider* found = nullptr;
        for (b2Fixture* f : query.found) {
            const auto* c = reinterpret_cast<const Collider*>(f->GetUserData().pointer);
            // Box2D is flat and reports fixtures of every depth at this point, so those on other
            // planes are dropped. The exact match holds because the plane's z was read from the
            // same objects.
            if (!c->component || !c->component->enabled() || !present(*c->object) || c->object->position().z != z)
                continue;
            // On one plane the collider adopted last wins, as in objectAt.
            if (found == nullptr || c->id > found->id) found = c;
        }
        if (found != nullptr) best = RayHit{found->object.get(), distance};
    }
    return best;
}

std::size_t Physics2DSystem::collidersInWorld() const {
    std::size_t n = 0;
    // Fixtures exist only with an owner, so the first test guards the second. Colliders on a
    // disabled body are not counted.
    for (const auto& c : colliders_)
        if (!c->fixtures.empty() && c->owner->body->IsEnabled()) ++n;
    return n;
}

// Null both when the world has no 2D physics system and when nothing lies at the point.
platform::Object* pressedObject2D(World& world, Vector2 worldPoint) {
    auto* system = world.system<Physics2DSystem>();
    return system != nullptr ? system->objectAt(worldPoint) : nullptr;
}

}  // namespace engine
