// The rendering data the game sets — mesh, material list, sprite, shown or hidden —
// as the trace reports it; the scene-file readers of the module's components and the
// mesh and material files, with their errors.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/physics3d/render_data.h"
#include "engine/resource_store.h"
#include "engine/scene_loader.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/resources.h"
#include "tests/support/test_game.h"

namespace {

using nlohmann::json;
using platform::Material;
using platform::Object;
using platform::Renderer;
using testing_support::TestGame;

// Changes rendering components in a loaded scene and compares the getters with the events in the
// game's trace, then feeds bad component and mesh descriptions to the readers and checks the
// errors. Scenes are built by running one frame, and the trace tests start from the state after
// it. The reader tests build their JSON in place and look for a piece of text in the ContentError,
// so they depend on the wording of the messages.
Object& find(const char* name) { return *platform::findObject(name); }
// The object must have a Renderer, since the result is used unchecked. A SpriteRenderer is reached
// by its own type in these tests.
Renderer& rendererOf(const char* name) { return *find(name).getComponent<Renderer>(); }

struct RenderingScene {
    RenderingScene() { game.step(); }
    TestGame game{{.firstScene = "physics3d_rendering"}};
};

// Turns a material list into JSON that can be compared with a literal or with an event's field. An
// empty slot becomes null and keeps its place, so a list with a gap reads as red, null, blue.
json paths(const std::vector<std::shared_ptr<const Material>>& materials) {
    json out = json::array();
    for (const auto& m : materials) out.push_back(m ? json(m->path()) : json());
    return out;
}

TEST(Physics3dRendering, TheMaterialListIsTakenAndGivenBackWhole) {
    RenderingScene scene;
    Renderer& axe = rendererOf("Axe");
    // The list is a copy. Filling slot 1 and adding a fourth entry leaves the renderer with its
    // three old slots until setMaterials hands the list back.
    auto list = axe.materials();
    EXPECT_EQ(paths(list), json({"physics3d_red", nullptr, "physics3d_blue"}));
    list[1] = platform::load<Material>("physics3d_blue");
    list.push_back(platform::load<Material>("physics3d_red"));
    EXPECT_EQ(paths(axe.materials()), json({"physics3d_red", nullptr, "physics3d_blue"}));
    axe.setMaterials(list);
    const json now = {"physics3d_red", "physics3d_blue", "physics3d_blue", "physics3d_red"};
    EXPECT_EQ(paths(axe.materials()), now);
    // Setting the list is one event that carries all four slots, not an event for each slot that
    // changed.
    const auto events = scene.game.events("materials.set");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["object"], "Axe");
    EXPECT_EQ(events[0]["materials"], now);
}

class MaterialPath : public ::testing::TestWithParam<const char*> {};

TEST_P(MaterialPath, ThatLoadsNoMaterialLeavesAnEmptySlot) {
    RenderingScene scene;
    Renderer& axe = rendererOf("Axe");
    auto list = axe.materials();
    // A path that exists but belongs to a mesh or a sprite loads as no material, just as a missing
    // one does. The null goes into slot 0 and the list keeps its length.
    list[0] = platform::load<Material>(GetParam());
    axe.setMaterials(list);
    EXPECT_EQ(axe.materials()[0], nullptr);
    // Slot 1 was empty from the start, so the event shows two nulls before the blue material.
    EXPECT_EQ(scene.game.events("materials.set").at(0)["materials"], json({nullptr, nullptr, "physics3d_blue"}));
}

INSTANTIATE_TEST_SUITE_P(Physics3d, MaterialPath,
                         ::testing::Values("physics3d_missing", "physics3d_quad", "physics3d_dot"));

TEST(Physics3dRendering, SetMaterialPutsTheSameMaterialIntoSlotZero) {
    RenderingScene scene;
    const auto paint = platform::load<Material>("physics3d_blue");
    rendererOf("Plane").setMaterial(paint);
    rendererOf("Axe").setMaterial(paint);
    // Compares addresses, not contents: both renderers must hold the very object that was loaded,
    // not copies of it.
    EXPECT_EQ(rendererOf("Plane").material().get(), paint.get());
    EXPECT_EQ(rendererOf("Axe").material().get(), paint.get());
    // Setting the single material replaces slot 0 only, and the axe keeps its other two slots.
    EXPECT_EQ(rendererOf("Axe").materials().size(), 3u);
    // The name comes from the material itself and differs from the path it was loaded by.
    EXPECT_EQ(paint->name(), "blue paint");
    // A renderer without slots gets one.
    auto& bare = find("Emoji").addComponent<Renderer>();
    bare.setMaterial(paint);
    EXPECT_EQ(bare.materials().size(), 1u);
}

// A change to make and the event it must leave in the trace. The fields are written as pairs in
// braces, which nlohmann::json reads as an object when every entry is a pair that begins with a
// string.
struct ChangeCase {
    const char* event;
    std::function<void()> change;
    json fields;
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.event; }

class TracedChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TracedChange, IsRecordedForObjectsInTheRunningWorldOnly) {
    RenderingScene scene;
    // What the scene file set while the objects were being built is not a change.
    EXPECT_EQ(scene.game.count(GetParam().event), 0u);
    GetParam().change();
    const auto events = scene.game.events(GetParam().event);
    ASSERT_EQ(events.size(), 1u);
    // Only the fields listed in the case are compared, so an event may carry more.
    for (const auto& [key, value] : GetParam().fields.items()) EXPECT_EQ(events[0][key], value) << key;
    // An object built but not yet in the world tells nothing.
    engine::SceneLoader loader(scene.game.world().scripts(), scene.game.world().resources());
    // The loader builds the object but nothing adds it to the world, so the setters below work on
    // components that no running scene holds.
    auto loose = loader.instantiate(
        json::parse(
            R"({"name": "Loose", "components": [{"type": "MeshHolder"}, {"type": "Renderer"}, {"type": "SpriteRenderer"}]})"),
        "test");
    // The next four calls match the four kinds of event in the cases. Whichever one is under test,
    // its count must stay at the 1 left by the change above.
    loose->getComponent<platform::MeshHolder>()->setMesh(nullptr);
    loose->getComponent<Renderer>()->setMaterial(nullptr);
    loose->getComponent<Renderer>()->setEnabled(false);
    loose->getComponent<platform::SpriteRenderer>()->setSprite(nullptr);
    EXPECT_EQ(scene.game.count(GetParam().event), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics3d, TracedChange,
    ::testing::Values(ChangeCase{"mesh.set",
                                 [] { find("Axe").getComponent<platform::MeshHolder>()->setMesh(nullptr); },
                                 {{"object", "Axe"}, {"mesh", nullptr}}},
                      ChangeCase{"sprite.set",
                                 [] {
                                     find("Emoji").getComponent<platform::SpriteRenderer>()->setSprite(
                                         platform::load<platform::Sprite>("physics3d_dot"));
                                 },
                                 {{"object", "Emoji"}, {"sprite", "physics3d_dot"}}},
                      ChangeCase{"renderer.enabled",
                                 [] { find("Emoji").getComponent<platform::SpriteRenderer>()->setEnabled(true); },
                                 {{"object", "Emoji"}, {"enabled", true}}},
                      ChangeCase{"materials.set",
                                 [] { rendererOf("Plane").setMaterial(nullptr); },
                                 {{"object", "Plane"}, {"materials", {nullptr}}}}),
    [](const auto& row) {
        // googletest allows only letters, digits and underscores in a test name, so "mesh.set"
        // becomes "meshset".
        std::string name = row.param.event;
        std::erase(name, '.');
        return name;
    });

struct ReaderCase {
    const char* component;  // the component's JSON
    const char* mentions;   // what the error names
};
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.component; }

class BadComponent : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(BadComponent, IsAContentErrorNamingTheSetting) {
    RenderingScene scene;
    engine::SceneLoader loader(scene.game.world().scripts(), scene.game.world().resources());
    // The inner braces around the parsed component make a list with one entry, which is the form
    // the loader expects for an object's components.
    const json tree = {{"name", "Broken"}, {"components", {json::parse(GetParam().component)}}};
    try {
        loader.instantiate(tree, "test");
        // Reached only when the loader accepts the bad component. An exception of another type is
        // not caught here and fails the test as well.
        FAIL() << "no error for " << GetParam().component;
    } catch (const engine::ContentError& e) {
        // The message must contain the name of the setting at fault, so that whoever wrote the
        // scene file can find it.
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// The cases cover values out of range, wrong types, lists of the wrong length and settings the
// component does not know. Some limits depend on each other: "far" 2 is refused because "near" is
// 5. An index counts from 0, so "materials[1]" is the second path, and a path of the wrong kind,
// such as a material where a mesh belongs, is reported as no mesh.
INSTANTIATE_TEST_SUITE_P(
    Physics3d, BadComponent,
    ::testing::Values(
        ReaderCase{R"({"type": "BoxCollider", "size": [1, -1, 1]})", "size"},
        ReaderCase{R"({"type": "BoxCollider", "size": [1, 1]})", "size"},
        ReaderCase{R"({"type": "BoxCollider", "isTrigger": "yes"})", "isTrigger"},
        ReaderCase{R"({"type": "BoxCollider", "weight": 2})", "weight"},
        ReaderCase{R"({"type": "SphereCollider", "radius": -0.5})", "radius"},
        ReaderCase{R"({"type": "MeshCollider", "mesh": "physics3d_missing"})", "no mesh \"physics3d_missing\""},
        ReaderCase{R"({"type": "RigidBody", "mass": 1})", "mass"},
        ReaderCase{R"({"type": "Camera", "fieldOfView": 180})", "fieldOfView"},
        ReaderCase{R"({"type": "Camera", "near": 0})", "near"},
        ReaderCase{R"({"type": "Camera", "near": 5, "far": 2})", "far"},
        ReaderCase{R"({"type": "Camera", "viewport": [0, 0, 1]})", "viewport"},
        ReaderCase{R"({"type": "MeshHolder", "mesh": "physics3d_red"})", "no mesh \"physics3d_red\""},
        ReaderCase{R"({"type": "MeshHolder", "mesh": "physics3d_broken"})", "physics3d_broken: submeshes[0]"},
        ReaderCase{R"({"type": "Renderer", "materials": ["physics3d_red", "physics3d_missing"]})", "materials[1]"},
        ReaderCase{R"({"type": "Renderer", "materials": "physics3d_red"})", "materials"},
        ReaderCase{R"({"type": "Renderer", "materials": ["physics3d_badcolor"]})", "physics3d_badcolor: color"},
        ReaderCase{R"({"type": "SpriteRenderer", "sprite": "physics3d_missing"})", "no sprite"},
        ReaderCase{R"({"type": "SpriteRenderer", "enabled": 1})", "enabled"}));

struct MeshFileCase {
    const char* file;
    const char* mentions;
};
void PrintTo(const MeshFileCase& c, std::ostream* out) { *out << c.file; }

class BadMeshFile : public ::testing::TestWithParam<MeshFileCase> {};

TEST_P(BadMeshFile, IsAContentErrorNamingTheMesh) {
    // The mesh is made straight from JSON, with no file on disk. This stands outside the try block
    // because bad content must not be noticed here but in readMeshData.
    const engine::MeshResource mesh("Meshes/test", "test", json::parse(GetParam().file));
    try {
        engine::readMeshData(mesh);
        FAIL() << "no error for " << GetParam().file;
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        // The first constructor argument has to open the message, so the error tells which mesh is
        // broken.
        EXPECT_TRUE(what.starts_with("Meshes/test: ")) << what;
        EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
    }
}

// Each file breaks one rule: the top level is an object, vertices and submeshes are both present,
// a vertex has three numbers, an empty list of normals does not do for one vertex, indices come in
// threes, an index names an existing vertex, and unknown keys such as "uvs" are refused.
INSTANTIATE_TEST_SUITE_P(
    Physics3d, BadMeshFile,
    ::testing::Values(MeshFileCase{R"([])", "a mesh file holds"}, MeshFileCase{R"({"vertices": [[0, 0, 0]]})", "needs"},
                      MeshFileCase{R"({"vertices": [[0, 0]], "submeshes": []})", "vertices[0]"},
                      MeshFileCase{R"({"vertices": [[0, 0, 0]], "normals": [], "submeshes": []})", "normals"},
                      MeshFileCase{R"({"vertices": [[0, 0, 0]], "submeshes": [[0, 0]]})", "index triples"},
                      MeshFileCase{R"({"vertices": [[0, 0, 0]], "submeshes": [[0, 0, -1]]})", "not a vertex"},
                      MeshFileCase{R"({"vertices": [[0, 0, 0]], "submeshes": [], "uvs": []})", "uvs"}));

TEST(Physics3dRendering, MeshAndMaterialFilesReadAsWritten) {
    RenderingScene scene;
    const auto mesh = platform::load<platform::Mesh>("physics3d_quad");
    ASSERT_NE(mesh, nullptr);
    const engine::MeshData data = engine::readMeshData(*mesh);
    EXPECT_EQ(data.vertices.size(), 4u);
    EXPECT_EQ(data.normals.size(), 4u);
    // A submesh is one flat list of indices, three to a triangle. These six are the triangles
    // 0-2-1 and 0-3-2, which share two corners, so four vertices are enough.
    EXPECT_EQ(data.submeshes, (std::vector<std::vector<std::uint32_t>>{{0, 2, 1, 0, 3, 2}}));
    EXPECT_EQ(data.vertices[2], (platform::Vector3{1, 0, 1}));
    const auto red = engine::readMaterialData(*platform::load<Material>("physics3d_red"));
    EXPECT_EQ(red.color, (std::array<float, 4>{1, 0, 0, 1}));
}

}  // namespace
