// 2D physics: bodies that fall, slide and bounce in the x-y plane, and the colliders
// that give them their shape — the food that drops onto the animals' trough, the pipes
// that hold it back. The feeding job counts what touches it through
// Behaviour::onCollisionBegin2D and onCollisionStay2D; the pipes are pressed through
// their colliders. The engine's 2D physics module (Box2D) simulates them; scripts
// never see it.
//
// Bodies. A RigidBody2D makes its object a body: dynamic (moved by gravity, 9.81
// units/s² downward, times gravityScale, and by what it hits), kinematic (moved only
// by the velocity a script gives it) or static. A collider belongs to the nearest
// RigidBody2D on its own object or above it; a collider with none is part of a static
// body at its own object. After every fixed physics step (0.02 s, frame step 3) each
// moving body's object takes the body's x and y (its z stays) and its rotation about
// z. An object that a script puts somewhere else (or turns about z) takes its body
// along at the next step, without sweeping through what lies between.
//
// Shapes are read from the object's scale and the collider's settings when the
// collider joins the simulation and again after any setting changes.
//
// Contacts, per pair of colliders, in every fixed step:
//   - the first step in which the two touch: onCollisionBegin2D(other) on every
//     enabled script of both objects, and the trace event "collision2d.begin";
//   - each later step in which they still touch (also while they lie at rest):
//     onCollisionStay2D(other) on both;
//   - once they have parted, touching again is a new beginning.
// Callbacks come after the whole step, in the order the pairs began to touch, so a
// script may hide or destroy objects in them. A collider switched off, on a hidden
// object or on a destroyed one leaves the simulation at the next step and touches
// nothing from then on; shown again, it comes back where its object is.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class Physics2DSystem;
}

namespace platform {

enum class BodyType2D { Dynamic, Kinematic, Static };

// A disabled body stands still and touches nothing, like a hidden one.
class RigidBody2D : public Component {
public:
    // Every body made while a world runs takes part in its physics.
    RigidBody2D();

    BodyType2D bodyType() const { return type_; }
    void setBodyType(BodyType2D type) { type_ = type; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale) { gravityScale_ = scale; }
    // A body with fixed rotation never turns.
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed) { fixedRotation_ = fixed; }

    // Units per second, as the last physics step left it (or as set since).
    const Vector2& velocity() const { return velocity_; }
    // Takes effect at the next physics step.
    void setVelocity(const Vector2& velocity);

    std::unique_ptr<Component> copy() const override;

private:
    friend class engine::Physics2DSystem;
    BodyType2D type_ = BodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    Vector2 velocity_;
    bool velocitySet_ = false;
};

// What every 2D collider has: its offset from the object, its surface and the enabled
// switch (off: no contacts from the next step on).
class Collider2D : public Component {
public:
    // In the object's own space; the object's scale scales it.
    const Vector2& offset() const { return offset_; }
    void setOffset(const Vector2& offset);
    // Mass per unit area (of a dynamic body's colliders); 0.4 friction slides little;
    // bounciness 0 does not bounce, 1 bounces back as fast as it came.
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

protected:
    // Every collider made while a world runs takes part in its physics.
    Collider2D();
    // A shape setting changed; the engine rebuilds the shape at the next step.
    void shapeChanged() { ++revision_; }
    void copyColliderSettings(Collider2D& to) const;

private:
    friend class engine::Physics2DSystem;
    Vector2 offset_;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    unsigned revision_ = 0;
};

// A rectangle of size along the object's x and y axes, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    const Vector2& size() const { return size_; }
    void setSize(const Vector2& size);

    std::unique_ptr<Component> copy() const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

// A disc around the offset; the larger of the object's x and y scales scales it.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::unique_ptr<Component> copy() const override;

private:
    float radius_ = 0.5f;
};

// A polygon through its points (in the object's own space, plus the offset), in
// either turning direction. It may be concave; its edges must not cross.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);

    std::unique_ptr<Component> copy() const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace platform
