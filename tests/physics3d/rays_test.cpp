// Ray casts from the main camera through screen points: the nearest collider, past
// those that ignore rays, with what a script reads of the hit; none through empty
// space; and the world as it is this moment, not as of the last physics step.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector2;
using platform::Vector3;
using testing_support::TestGame;

// Casts rays in a loaded scene and checks what they meet, mostly by the object's name. A world
// point is turned into a screen point by the main camera, and the ray is cast back through that
// screen point. The scene runs a single frame when it is built and no test steps it again, so
// where a test changes an object and casts once more, the new answer cannot come from a later
// physics step. Objects are looked up by name without a check, so the name must belong to one that
// can be found.
Object& find(const char* name) { return *platform::findObject(name); }

struct RayScene {
    RayScene() { game.step(); }
    TestGame game{{.firstScene = "physics3d_rays"}};
};

// Where the main camera shows a world point.
Vector2 screenPointOf(const Vector3& world) {
    const Vector3 p = platform::mainCamera()->worldToScreenPoint(world);
    return {p.x, p.y};
}

// The aim only fixes the line of sight. The answer is the first collider on that line, which may
// stand well in front of the aim or behind it. A miss gives "", the same value the cases use for
// no hit.
std::string hitName(const Vector3& aim) {
    const auto hit = platform::raycastFromCamera(screenPointOf(aim));
    return hit ? hit->object().name() : "";
}

struct AimCase {
    const char* name;
    Vector3 aim;
    const char* expected;  // "" for no hit
};
void PrintTo(const AimCase& c, std::ostream* out) { *out << c.name; }

class RayThroughScreenPoint : public ::testing::TestWithParam<AimCase> {};

TEST_P(RayThroughScreenPoint, MeetsTheNearestColliderThatDoesNotIgnoreRays) {
    RayScene scene;
    EXPECT_EQ(hitName(GetParam().aim), GetParam().expected);
}

// Aiming at the origin is the telling case: the near box has another behind it on the same line,
// which the tests of changes below bring to light. A trigger counts as a hit like any other
// collider.
INSTANTIATE_TEST_SUITE_P(Physics3d, RayThroughScreenPoint,
                         ::testing::Values(AimCase{"PastTheGlassToTheNearBoxNotTheFarOne", {0, 0, 0}, "Near"},
                                           AimCase{"ASphere", {3, 0, 0}, "Side"},
                                           AimCase{"ATrigger", {-3, 0, 0}, "Sensor"},
                                           AimCase{"AMeshCollider", {0, -4, 8}, "Ground"},
                                           AimCase{"EmptySky", {0, 5, 0}, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Physics3dRays, AHitTellsThePointTheNormalAndTheDistanceFromTheNearPlane) {
    RayScene scene;
    // This screen point looks straight along the z axis, so the hit has x and y of 0 and lies on
    // the box's front face at z = -0.5. The normal points back at the camera, hence -1 in z.
    const auto hit = platform::raycastFromCamera({540, 960});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, find("Near").getComponent<platform::Collider>());
    EXPECT_NEAR(hit->point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, -0.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // The camera stands at z = -10 and its rays start 0.3 in front of it.
    EXPECT_NEAR(hit->distance, 9.2f, 1e-3f);
}

// The change is a function because it looks up objects that exist only once the test has built its
// scene.
struct ChangeCase {
    const char* name;
    std::function<void()> change;
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class RayAfterAChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RayAfterAChange, SeesTheChangeAtOnce) {
    RayScene scene;
    // Makes sure that the near box is what the ray meets beforehand, so that "Far" afterwards is
    // due to the change alone.
    ASSERT_EQ(hitName({0, 0, 0}), "Near");
    GetParam().change();
    EXPECT_EQ(hitName({0, 0, 0}), "Far");
}

INSTANTIATE_TEST_SUITE_P(
    Physics3d, RayAfterAChange,
    ::testing::Values(ChangeCase{"ColliderSwitchedOff",
                                 [] { find("Near").getComponent<platform::Collider>()->setEnabled(false); }},
                      ChangeCase{"ObjectHidden", [] { find("Near").setActive(false); }},
                      ChangeCase{"ObjectMovedAway",
                                 [] {
                                     // The move takes the box 20 units up, off the line of sight,
                                     // and no step follows to carry the new position into the
                                     // physics world.
                                     find("Near").setPosition({0, 20, 0});
                                 }},
                      ChangeCase{"ColliderSetToIgnoreRays",
                                 [] { find("Near").getComponent<platform::Collider>()->setIgnoresRays(true); }},
                      ChangeCase{"BoxCenterMovedUp",
                                 [] {
                                     // Only the collider's centre moves here. The object's
                                     // position stays as it was, so a cast that watched positions
                                     // alone would still report "Near".
                                     find("Near").getComponent<platform::BoxCollider>()->setCenter({0, 5, 0});
                                 }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Physics3dRays, AMeshColliderWithoutAMeshOfItsOwnFollowsTheMeshHolder) {
    RayScene scene;
    auto& holder = *find("Ground").getComponent<platform::MeshHolder>();
    // Keeps hold of the mesh so that the same one can be put back. With none in the holder the
    // collider has no shape and the ray passes, and with the mesh returned it is hit again at
    // once.
    const auto quad = holder.mesh();
    holder.setMesh(nullptr);
    EXPECT_EQ(hitName({0, -4, 8}), "");
    holder.setMesh(quad);
    EXPECT_EQ(hitName({0, -4, 8}), "Ground");
}

struct LimitCase {
    float maxDistance;
    bool hits;
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << "within " << c.maxDistance; }

class RayWithALimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RayWithALimit, MeetsOnlyWhatLiesWithinIt) {
    RayScene scene;
    // The ray starts where the camera's would, at z = -9.7, and the box's face is 9.2 away: a
    // limit of 9.1 falls short of it and 9.3 reaches it.
    const auto hit = platform::raycast({{0, 0, -9.7f}, {0, 0, 1}}, GetParam().maxDistance);
    EXPECT_EQ(hit.has_value(), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Physics3d, RayWithALimit, ::testing::Values(LimitCase{9.1f, false}, LimitCase{9.3f, true}));

TEST(Physics3dCameras, TheMainCameraIsTheFirstMadeEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    RayScene scene;
    // Hidden objects cannot be found by name; the roots can be walked.
    Object* hidden = nullptr;
    scene.game.world().tree().forEachRoot([&](Object& root) {
        if (root.name() == "Hidden Camera") hidden = &root;
    });
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(platform::mainCamera()->object().name(), "Main Camera");
    // Once its object is active the hidden camera takes over, although the other main camera is
    // still enabled: both carry the tag, and the one made first wins. Switching off the component
    // alone gives the place back.
    hidden->setActive(true);
    EXPECT_EQ(platform::mainCamera(), hidden->getComponent<platform::Camera>());
    hidden->getComponent<platform::Camera>()->setEnabled(false);
    EXPECT_EQ(platform::mainCamera()->object().name(), "Main Camera");
    // The side camera is enabled and active but not tagged.
    find("Main Camera").setTag("Untagged");
    // With no tagged camera left there is no main camera, and a cast from the camera then answers
    // with no hit.
    EXPECT_EQ(platform::mainCamera(), nullptr);
    EXPECT_FALSE(platform::raycastFromCamera({540, 960}).has_value());
}

}  // namespace
