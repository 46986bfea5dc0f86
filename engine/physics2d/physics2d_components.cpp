// The 2D physics components: their settings, copies and scene-file readers.
#include "engine/component_settings.h"
#include "engine/engine_modules.h"
#include "engine/physics2d/physics2d_system.h"
#include "platform/object.h"
#include "platform/physics2d.h"

namespace platform {

// The body registers itself while it is being constructed, so it has no object and holds default
// settings at that moment. Without a current physics system it is simply not registered.
RigidBody2D::RigidBody2D() {
    if (auto* physics = engine::Physics2DSystem::current()) physics->addBody(*this);
}

void RigidBody2D::setVelocity(const Vector2& velocity) {
    velocity_ = velocity;
    // Records that a velocity was assigned, which the value alone cannot show: setting [0, 0] is
    // also an assignment.
    velocitySet_ = true;
}

// Constructing the copy registers it as a body of its own. The velocity and its flag are not taken
// over, so the copy does not inherit the original's motion. The enabled state is missing here too;
// ObjectTree's copy sets it for every component.
std::unique_ptr<Component> RigidBody2D::copy() const {
    auto made = std::make_unique<RigidBody2D>();
    made->type_ = type_;
    made->gravityScale_ = gravityScale_;
    made->fixedRotation_ = fixedRotation_;
    return made;
}

// As with the body, registration comes before the collider has an object or its final settings.
Collider2D::Collider2D() {
    if (auto* physics = engine::Physics2DSystem::current()) physics->addCollider(*this);
}

// As in the other setters, the value is stored before shapeChanged() is called, so code that runs
// there finds the new one.
void Collider2D::setOffset(const Vector2& offset) {
    offset_ = offset;
    shapeChanged();
}
void Collider2D::setDensity(float density) {
    density_ = density;
    shapeChanged();
}
void Collider2D::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}
void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

// The part of copy() that the three collider shapes share. It writes the fields directly, without
// the setters, so shapeChanged() is not called for the copy. A new common setting has to be added
// here as well, or copies would lose it.
void Collider2D::copyColliderSettings(Collider2D& to) const {
    to.offset_ = offset_;
    to.density_ = density_;
    to.friction_ = friction_;
    to.bounciness_ = bounciness_;
}

void BoxCollider2D::setSize(const Vector2& size) {
    size_ = size;
    shapeChanged();
}

// Fills the common settings first, then the size that belongs to this shape; the other two shapes
// follow the same pattern.
std::unique_ptr<Component> BoxCollider2D::copy() const {
    auto made = std::make_unique<BoxCollider2D>();
    copyColliderSettings(*made);
    made->size_ = size_;
    return made;
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<Component> CircleCollider2D::copy() const {
    auto made = std::make_unique<CircleCollider2D>();
    copyColliderSettings(*made);
    made->radius_ = radius_;
    return made;
}

// Takes the list by value and moves it in, so a caller that no longer needs its points can hand
// them over without a copy.
void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    shapeChanged();
}

std::unique_ptr<Component> PolygonCollider2D::copy() const {
    auto made = std::make_unique<PolygonCollider2D>();
    copyColliderSettings(*made);
    // Copies the whole list, so later changes to either collider's points do not reach the other.
    made->points_ = points_;
    return made;
}

}  // namespace platform

namespace engine {

namespace {

using nlohmann::json;

// The settings every collider has; false for a key that is not one of them.
bool readColliderSetting(platform::Collider2D& c, const ComponentSettings& settings, const std::string& key,
                         const json& v) {
    // Goes through the setters, so shapeChanged() runs for each shape setting read. Density,
    // friction and bounciness may be 0 but not negative, and no upper limit is set here: a
    // bounciness of 1.5 is accepted.
    if (key == "offset")
        c.setOffset(settings.vector2(v, key));
    else if (key == "density")
        c.setDensity(settings.notNegative(v, key));
    else if (key == "friction")
        c.setFriction(settings.notNegative(v, key));
    else if (key == "bounciness")
        c.setBounciness(settings.notNegative(v, key));
    else if (key == "enabled")
        c.setEnabled(settings.boolean(v, key));
    else
        return false;
    return true;
}

// Reads a collider of type T: its own settings through readOwn, then the common ones.
template <class T, class F>
void readCollider(platform::Object& object, const json& spec, const std::string& where, const char* type, F readOwn) {
    // The collider is on the object with its defaults before the first key is read, so keys that
    // are absent keep those defaults.
    auto& collider = object.addComponent<T>();
    ComponentSettings settings(spec, where, type);
    settings.each([&](const std::string& key, const json& v) {
        // The shape's own reader is asked first and the common one only if it declines. A "radius"
        // on a box is declined by both, so the key is reported as unknown by returning false.
        return readOwn(collider, settings, key, v) || readColliderSetting(collider, settings, key, v);
    });
}

}  // namespace

// Adds the physics system, then one reader per component type. The readers capture nothing from
// this function, so they do not depend on the installer staying alive after it returns.
void installPhysics2D(ModuleInstaller& installer) {
    installer.addSystem(std::make_unique<Physics2DSystem>(installer.world()));
    // {"type": "RigidBody2D", "bodyType": "dynamic" | "kinematic" | "static",
    //  "gravityScale": 1, "fixedRotation": false, "velocity": [x, y], "enabled": true}
    installer.addComponentType("RigidBody2D", [](platform::Object& object, const json& spec, const std::string& where) {
        auto& body = object.addComponent<platform::RigidBody2D>();
        ComponentSettings settings(spec, where, "RigidBody2D");
        settings.each([&](const std::string& key, const json& v) {
            if (key == "bodyType") {
                // The type is checked first because asking the JSON library for a string from a
                // number or a list throws its own error, without the list of accepted words given
                // below.
                const std::string t = v.is_string() ? v.get<std::string>() : "";
                if (t == "dynamic")
                    body.setBodyType(platform::BodyType2D::Dynamic);
                else if (t == "kinematic")
                    body.setBodyType(platform::BodyType2D::Kinematic);
                else if (t == "static")
                    body.setBodyType(platform::BodyType2D::Static);
                else
                    settings.fail(key, "\"dynamic\", \"kinematic\" or \"static\"");
            } else if (key == "gravityScale") {
                // Zero and negative numbers are accepted, unlike for the collider settings that go
                // through notNegative().
                body.setGravityScale(settings.number(v, key));
            } else if (key == "fixedRotation") {
                body.setFixedRotation(settings.boolean(v, key));
            } else if (key == "velocity") {
                // Uses the setter so that velocitySet_ is raised too, even for [0, 0].
                body.setVelocity(settings.vector2(v, key));
            } else if (key == "enabled") {
                body.setEnabled(settings.boolean(v, key));
            } else {
                return false;
            }
            return true;
        });
    });
    // {"type": "BoxCollider2D", "size": [1, 1], "offset": [0, 0], "density": 1,
    //  "friction": 0.4, "bounciness": 0, "enabled": true}
    installer.addComponentType("BoxCollider2D",
                               [](platform::Object& object, const json& spec, const std::string& where) {
                                   readCollider<platform::BoxCollider2D>(
                                       object, spec, where, "BoxCollider2D",
                                       [](auto& c, const ComponentSettings& s, const std::string& key, const json& v) {
                                           // Returning false is not an error here; it passes the
                                           // key on to the settings common to all colliders.
                                           if (key != "size") return false;
                                           const platform::Vector2 size = s.vector2(v, key);
                                           // Written as a negated test so that a value that is not
                                           // a number fails too, since comparisons with it are
                                           // false. A size of [2, 0] fails because 0 is not above
                                           // 0.
                                           if (!(size.x > 0.0f && size.y > 0.0f))
                                               s.fail(key, "a width and a height above 0");
                                           c.setSize(size);
                                           return true;
                                       });
                               });
    // {"type": "CircleCollider2D", "radius": 0.5, ...the settings of every collider}
    installer.addComponentType("CircleCollider2D",
                               [](platform::Object& object, const json& spec, const std::string& where) {
                                   readCollider<platform::CircleCollider2D>(
                                       object, spec, where, "CircleCollider2D",
                                       [](auto& c, const ComponentSettings& s, const std::string& key, const json& v) {
                                           if (key != "radius") return false;
                                           // positive() rules out 0, just as the box demands a
                                           // width and height above 0.
                                           c.setRadius(s.positive(v, key));
                                           return true;
                                       });
                               });
    // {"type": "PolygonCollider2D", "points": [[x, y], ...], ...the settings of every collider}
    installer.addComponentType("PolygonCollider2D",
                               [](platform::Object& object, const json& spec, const std::string& where) {
                                   readCollider<platform::PolygonCollider2D>(
                                       object, spec, where, "PolygonCollider2D",
                                       [](auto& c, const ComponentSettings& s, const std::string& key, const json& v) {
                                           if (key != "points") return false;
                                           auto points = s.points(v, key);
                                           // Two points make only a line; three are the fewest
                                           // that can enclose an area. The count is the one thing
                                           // checked here, not the order of the points or whether
                                           // they lie on one line.
                                           if (points.size() < 3) s.fail(key, "at least 3 points");
                                           // The local list is not used again, so it is moved into
                                           // the collider instead of copied.
                                           c.setPoints(std::move(points));
                                           return true;
                                       });
                               });
}

}  // namespace engine
