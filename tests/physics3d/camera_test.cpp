// The camera's screen geometry: the middle of its viewport looks down its forward
// axis, the edges lie half the field of view away, and a world point's screen point
// leads back to it along the ray.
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
    CameraScene() {
        game.step();
        camera = platform::mainCamera();
    }
    TestGame game{{.screenWidth = 1080, .screenHeight = 1920, .firstScene = "physics3d_rays"}};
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
    EXPECT_NEAR(angleBetween(right.direction, forward), std::atan(std::tan(30.0f / DEGREES) * 1080.0f / 1920.0f) * DEGREES,
                0.01f);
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

}  // namespace
