// The camera's screen geometry: the middle of its viewport looks down its forward
// axis, the edges lie half the field of view away, and a world point's screen point
// leads back to it along the ray. On screens of other shapes than 9:16 the view keeps
// the scene's width (narrower screens) or its height (wider ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/camera.h"
#include "platform/object.h"
#include "tests/support/test_game.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
using testing_support::TestGame;

constexpr float DEGREES = 180.0f / 3.14159265358979f;

float angleBetween(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(platform::dot(a, b) / (a.length() * b.length()), -1.0f, 1.0f)) * DEGREES;
}

struct CameraScene {
    explicit CameraScene(int width = 1080, int height = 1920)
        : game{{.screenWidth = width, .screenHeight = height, .firstScene = "physics3d_rays"}} {
        game.step();
        camera = platform::mainCamera();
    }
    TestGame game;
    platform::Camera* camera = nullptr;
};

// Euler angles in degrees, or a world point.
struct Named {
    const char* name;
    Vector3 value;
};
void PrintTo(const Named& n, std::ostream* out) { *out << n.name; }

class CameraTurnedBy : public ::testing::TestWithParam<Named> {};

TEST_P(CameraTurnedBy, SeesTheMiddleOfTheScreenAlongItsForwardAxisAndTheEdgesHalfTheFieldAway) {
    CameraScene scene;
    platform::Object& o = scene.camera->object();
    o.setRotation(Quaternion::fromEulerDegrees(GetParam().value));
    const Vector3 forward = o.rotation().rotate({0, 0, 1});
    const Vector3 up = o.rotation().rotate({0, 1, 0});

    const platform::Ray middle = scene.camera->screenPointToRay({540, 960});
    EXPECT_LT(angleBetween(middle.direction, forward), 0.01f);
    EXPECT_NEAR(middle.direction.length(), 1.0f, 1e-5f);
    EXPECT_LT(platform::distance(middle.origin, o.position() + forward * 0.3f), 1e-4f);

    // Field of view 60: the top edge is 30 degrees up; the right edge is as far as the
    // screen's width over its height widens the same tangent.
    const platform::Ray top = scene.camera->screenPointToRay({540, 1920});
    EXPECT_NEAR(angleBetween(top.direction, forward), 30.0f, 0.01f);
    EXPECT_GT(platform::dot(top.direction, up), 0.0f);
    const platform::Ray right = scene.camera->screenPointToRay({1080, 960});
    EXPECT_NEAR(angleBetween(right.direction, forward),
                std::atan(std::tan(30.0f / DEGREES) * 1080.0f / 1920.0f) * DEGREES, 0.01f);
    EXPECT_NEAR(platform::dot(right.direction, up), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics3d, CameraTurnedBy,
                         ::testing::Values(Named{"Unturned", {0, 0, 0}}, Named{"TurnedRight", {0, 90, 0}},
                                           Named{"LookingDown", {30, 0, 0}}, Named{"TurnedEveryWay", {-20, 45, 10}}));

TEST(Physics3dCamera, ScreenRightIsTheCamerasOwnRight) {
    CameraScene scene;
    // Unturned, the camera looks along +z with +y up, so the right edge leans to +x.
    EXPECT_GT(scene.camera->screenPointToRay({1080, 960}).direction.x, 0.0f);
    EXPECT_GT(scene.camera->screenPointToRay({540, 1920}).direction.y, 0.0f);
}

TEST(Physics3dCamera, AViewportMovesTheMiddleOfTheView) {
    CameraScene scene;
    scene.camera->setViewport({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_LT(angleBetween(scene.camera->screenPointToRay({810, 960}).direction, {0, 0, 1}), 0.01f);
    EXPECT_NEAR(angleBetween(scene.camera->screenPointToRay({810, 1920}).direction, {0, 0, 1}), 30.0f, 0.01f);
}

class WorldPoint : public ::testing::TestWithParam<Named> {};

TEST_P(WorldPoint, LiesOnTheRayThroughItsScreenPointAtItsDepth) {
    CameraScene scene;
    scene.camera->object().setRotation(Quaternion::fromEulerDegrees({10, -15, 0}));
    const Vector3 world = GetParam().value;
    const Vector3 screen = scene.camera->worldToScreenPoint(world);
    const platform::Ray ray = scene.camera->screenPointToRay({screen.x, screen.y});
    const Vector3 offset = world - ray.origin;
    const Vector3 along = ray.direction * platform::dot(offset, ray.direction);
    EXPECT_LT((offset - along).length(), 1e-3f);
    const Vector3 forward = scene.camera->object().rotation().rotate({0, 0, 1});
    EXPECT_NEAR(screen.z, platform::dot(world - scene.camera->object().position(), forward), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics3d, WorldPoint,
                         ::testing::Values(Named{"Origin", {0, 0, 0}}, Named{"LowRight", {3, -2, 5}},
                                           Named{"FarUpLeft", {-4, 4, 20}}, Named{"NearTheCamera", {1, 1, -8}}));

struct Shape {
    int width;
    int height;
};
void PrintTo(const Shape& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class CameraOnScreen : public ::testing::TestWithParam<Shape> {};

// Field of view 60 on 9:16: the top edge 30 degrees up, the right edge as far as 9/16
// of that tangent. A narrower screen keeps the right edge and reaches further up; a
// wider one keeps the top edge and reaches further to the side.
TEST_P(CameraOnScreen, KeepsTheScenesWidthWhenNarrowerAndItsHeightWhenWider) {
    const Shape shape = GetParam();
    CameraScene scene(shape.width, shape.height);
    const float w = float(shape.width);
    const float h = float(shape.height);
    const float designRight = std::atan(std::tan(30.0f / DEGREES) * 1080.0f / 1920.0f) * DEGREES;
    const float top = angleBetween(scene.camera->screenPointToRay({w / 2, h}).direction, {0, 0, 1});
    const float right = angleBetween(scene.camera->screenPointToRay({w, h / 2}).direction, {0, 0, 1});
    const bool narrower = w / h < 1080.0f / 1920.0f;
    if (narrower) {
        EXPECT_NEAR(right, designRight, 0.01f);
        EXPECT_GT(top, 30.0f + 0.5f);
    } else {
        EXPECT_NEAR(top, 30.0f, 0.01f);
        EXPECT_GE(right, designRight - 0.01f);
    }
    EXPECT_NEAR(scene.camera->verticalFieldOfView(), 2.0f * top, 0.02f);
    // The scene's own field of view stays as the scene set it.
    EXPECT_EQ(scene.camera->fieldOfView(), 60.0f);

    // The screen point of a world point leads back to it, on this screen too.
    scene.camera->object().setRotation(Quaternion::fromEulerDegrees({10, -15, 0}));
    const Vector3 world{3, -2, 5};
    const Vector3 screen = scene.camera->worldToScreenPoint(world);
    const platform::Ray ray = scene.camera->screenPointToRay({screen.x, screen.y});
    const Vector3 offset = world - ray.origin;
    EXPECT_LT((offset - ray.direction * platform::dot(offset, ray.direction)).length(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics3d, CameraOnScreen,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1080, 2520}, Shape{1440, 3200},
                                           Shape{1536, 2048}, Shape{1668, 2388}),
                         [](const auto& row) {
                             return std::to_string(row.param.width) + "x" + std::to_string(row.param.height);
                         });

}  // namespace
