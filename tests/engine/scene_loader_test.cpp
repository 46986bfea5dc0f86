// Broken scene files give a clear error that names the place, and the running scene
// goes on as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_error.h"
#include "engine/scene_loader.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "tests/engine/probe_script.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Probe;
using testing_support::TemporaryDirectory;
using testing_support::TestGame;

std::string loadError(const std::string& sceneText) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/broken.json";
    std::ofstream(file) << sceneText;
    platform::ScriptRegistry scripts;
    Probe::registerWith(scripts);
    engine::SceneLoader loader(scripts, engine::World::current().resources());
    try {
        loader.loadScene(file);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(SceneLoader, BrokenFilesNameWhatIsWrongAndWhere) {
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    struct Case {
        const char* scene;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"{\"objects\": [", "not valid JSON"},
        {"[]", "holds {\"objects\""},
        {R"({"objects": [{"tag": "x"}]})", "every object needs a name"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "objects[0](A).position: expected three numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Teleporter"}]}]})", "unknown component type \"Teleporter\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Nobody"}]}]})",
         "unknown script type \"Nobody\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Probe", "fields": {"count": "many"}}]}]})",
         "count: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Probe", "fields": {"count": 99999999999}}]}]})",
         "count: number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Probe", "fields": {"colour": 1}}]}]})",
         "has no field \"colour\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Probe", "fields": {"target": "Nowhere/At/All"}}]}]})",
         "no object at \"Nowhere/At/All\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Script", "script": "Probe", "fields": {"source": "A"}}]}]})",
         "has no component of the field's type"},
        {R"({"objects": [{"prefab": "Prefabs/Nothing"}]})", "no prefab \"Prefabs/Nothing\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "AudioSource", "clip": "Sounds/Nope"}]}]}]})",
         "objects[0](A).children[0](B).components[0].clip: no audio clip \"Sounds/Nope\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string error = loadError(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    }
}

TEST(SceneLoader, AMissingOrBrokenNextSceneLeavesTheRunningSceneAsItWas) {
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    for (const char* name : {"NoSuchScene", "../scenes/engine_next", "engine_broken"}) {
        SCOPED_TRACE(name);
        platform::loadScene(name);
        EXPECT_THROW(game.step(), engine::ContentError);
        EXPECT_EQ(platform::currentSceneName(), "engine_next");
        EXPECT_NE(platform::findObject("Newcomer"), nullptr);
    }
}

}  // namespace
