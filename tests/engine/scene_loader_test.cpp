// Broken scene files give a clear error that names the place, and the running scene
// goes on as it was. Prefab instances change what they place: fields, settings, objects
// by path, added and removed children, through nested prefabs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_error.h"
#include "engine/scene_loader.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "tests/engine/probe_script.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Probe;
using testing_support::TemporaryDirectory;
using testing_support::TestGame;

// Checks scene loading in two ways: small hand-written scenes that must fail with a given message,
// and fixture scenes that run in a game and are then inspected. For the first kind, scene text
// goes to broken.json in a temporary directory, a SceneLoader that knows just the Probe script
// loads it, and the ContentError comes back as its message. The loader takes its resources from
// the current World, so both table tests start a TestGame before they ask for an error. The
// instance test compares a tuned copy of a prefab with an untouched one in the same scene.
std::string loadError(const std::string& sceneText) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/broken.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file) << sceneText;
    platform::ScriptRegistry scripts;
    Probe::registerWith(scripts);
    engine::SceneLoader loader(scripts, engine::World::current().resources());
    try {
        // Only a ContentError is turned into text; an exception of another type goes on to the
        // test and fails it there.
        loader.loadScene(file);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    // An empty string means the scene loaded. A search for a non-empty expected text in it gives
    // npos, so a broken scene that is accepted fails its case.
    return "";
}

TEST(SceneLoader, BrokenFilesNameWhatIsWrongAndWhere) {
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    struct Case {
        const char* scene;
        const char* expected;  // part of the message
    };
    // Places are written as index, then name: the last row has a bad clip on child B of A, which
    // reads objects[0](A).children[0](B).components[0].clip. Indices count from 0.
    const Case cases[] = {
        {"{\"objects\": [", "not valid JSON"},
        {"[]", "holds {\"objects\""},
        {R"({"objects": [{"tag": "x"}]})", "every object needs a name"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "objects[0](A).position: expected three numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Teleporter"}]}]})",
         "unknown component type \"Teleporter\""},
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
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "outline": {"width": -2}}]}]})",
         "objects[0](A).components[0].outline.width: expected a number not below 0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "outline": {"width": 4, "shade": 1}}]}]})",
         "objects[0](A).components[0].outline: expected only \"width\" and \"color\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "AudioSource", "clip": "Sounds/Nope"}]}]}]})",
         "objects[0](A).children[0](B).components[0].clip: no audio clip \"Sounds/Nope\""},
    };
    for (const auto& c : cases) {
        // The cases share the same two checks, so the trace is what tells which scene failed.
        SCOPED_TRACE(c.scene);
        const std::string error = loadError(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The file name is checked apart from the expected text, so a message that gives the right
        // reason but not the file still fails.
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    }
}

TEST(SceneLoader, AMissingOrBrokenNextSceneLeavesTheRunningSceneAsItWas) {
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    // The second name ends in the running scene's own name but is written as a path; it has to be
    // refused just like a missing scene.
    for (const char* name : {"NoSuchScene", "../scenes/engine_next", "engine_broken"}) {
        SCOPED_TRACE(name);
        // The call only asks for the scene. The load, and so the error, comes in the next step,
        // which is why just the step stands inside EXPECT_THROW.
        platform::loadScene(name);
        EXPECT_THROW(game.step(), engine::ContentError);
        EXPECT_EQ(platform::currentSceneName(), "engine_next");
        // The same game serves all three names, so a failed load must also leave nothing behind
        // that upsets the next round.
        EXPECT_NE(platform::findObject("Newcomer"), nullptr);
    }
}

// The child of `parent` with this name, active or not.
platform::Object* childNamed(platform::Object& parent, const std::string& name) {
    // Looks at direct children only and gives the first match if two share a name.
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i).name() == name) return &parent.child(i);
    // Null when there is no such child. Some callers chain straight on from the result, so those
    // names must exist in the fixture scene.
    return nullptr;
}

// Keeps the child order, so one comparison with a list finds missing, extra and misplaced
// children.
std::vector<std::string> childNames(platform::Object& parent) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parent.childCount(); ++i) names.push_back(parent.child(i).name());
    return names;
}

// Tuned carries overrides and Rig has none. The values read from Rig at the end are the baseline
// for those read from Tuned: count 6 against 1, Bolt's count 7 against 2, volume 0.25 against 1.
TEST(SceneLoader, AnInstanceTunesFieldsSettingsAndObjectsByPathAndLeavesThePrefabAsItWas) {
    TestGame game({.firstScene = "engine_instances", .extraScripts = Probe::registerWith});
    game.step();
    platform::Object* tuned = platform::findObject("Tuned");
    ASSERT_NE(tuned, nullptr);
    auto* rig = tuned->getComponent<Probe>();
    EXPECT_EQ(rig->label, "rig");  // the prefab's value where the instance says nothing
    EXPECT_EQ(rig->count, 6);
    EXPECT_EQ(rig->target.get(), platform::findObject("Anchor"));  // a path in the scene, not the prefab

    // Arm is switched off by the instance, so it is fetched through its parent's child list.
    platform::Object* arm = childNamed(*tuned, "Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(arm->getComponent<Probe>()->label, "arm-tuned");
    EXPECT_FLOAT_EQ(childNamed(*arm, "Hand")->getComponent<platform::AudioSource>()->volume(), 0.25f);

    // Into the nested prefab: a field, a transform and a setting; a removed child.
    platform::Object* bolt = platform::findObject("Tuned/Part/Bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->getComponent<Probe>()->count, 7);
    EXPECT_EQ(bolt->getComponent<Probe>()->label, "bolt");
    EXPECT_FALSE(bolt->getComponent<Probe>()->enabled());
    EXPECT_FLOAT_EQ(bolt->localPosition().y, 2.0f);
    // The whole list is compared, so this shows both that the removed child is gone and that Bolt
    // stayed.
    EXPECT_EQ(childNames(*childNamed(*tuned, "Part")), std::vector<std::string>{"Bolt"});

    // Removed and added children; an added child's references are the scene's.
    EXPECT_EQ(childNames(*tuned), (std::vector<std::string>{"Arm", "Part", "Extra"}));
    // Compares object identity: the reference must lead to the Bolt inside Tuned, not to the one
    // with the same name inside Rig.
    EXPECT_EQ(platform::findObject("Tuned/Extra")->getComponent<Probe>()->target.get(), bolt);

    // The second instance has the prefab's own values: the first changed a copy.
    platform::Object* plain = platform::findObject("Rig");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getComponent<Probe>()->count, 1);
    // Without an override, the prefab's reference leads to the instance's own Hand, whereas
    // Tuned's was turned to Anchor in the scene.
    EXPECT_EQ(plain->getComponent<Probe>()->target.get(), platform::findObject("Rig/Arm/Hand"));
    // Set against Tuned's list, Spare is what the first instance removed and Extra is what it
    // added at the end.
    EXPECT_EQ(childNames(*plain), (std::vector<std::string>{"Arm", "Part", "Spare"}));
    EXPECT_EQ(platform::findObject("Rig/Part/Bolt")->getComponent<Probe>()->count, 2);
    EXPECT_TRUE(platform::findObject("Rig/Part/Bolt")->getComponent<Probe>()->enabled());
    EXPECT_FLOAT_EQ(platform::findObject("Rig/Arm/Hand")->getComponent<platform::AudioSource>()->volume(), 1.0f);
}

TEST(SceneLoader, ABrokenOverrideNamesTheSceneTheInstanceAndThePath) {
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    struct Case {
        const char* instance;
        const char* expected;  // part of the message
    };
    // Each row is one entry of "objects", not a whole scene. The rows that place engine_Rig give
    // no name, so messages call the instance Rig. Where the fault shows up inside the prefab, the
    // place goes on after ">": for "Part/Nut" in "remove" it ends in children[1](Part), the second
    // of Arm, Part and Spare.
    const Case cases[] = {
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Arm/Finger": {"active": false}}})",
         "objects[0](Rig).overrides[\"Arm/Finger\"]: no object at \"Arm/Finger\""},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Leg": {"settings": {"AudioSource": {"volume": 1}}}}})",
         "objects[0](Rig).overrides[\"Leg\"].settings: no object \"Leg\""},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Part/Nut": {"fields": {"Probe": {"count": 1}}}}})",
         "overrides[\"Part/Nut\"]: no object at \"Part/Nut\""},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Part/Nut": {"settings": {"Probe": {"enabled": false}}}}})",
         "no object \"Nut\" below the instance's root"},
        {R"({"prefab": "Prefabs/engine_Rig", "fields": {"Probe": {"count": "six"}}})",
         "objects[0](Rig).fields.Probe.count: expected a whole number"},
        {R"({"prefab": "Prefabs/engine_Rig", "fields": {"Probe": {"colour": 1}}})",
         "objects[0](Rig).fields.Probe: the script has no field \"colour\""},
        {R"({"prefab": "Prefabs/engine_Rig", "fields": {"Mower": {"speed": 1}}})",
         "fields.Mower: the object has no Mower script"},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Arm/Hand": {"settings": {"AudioSource": {"pitch": 2}}}}})",
         "AudioSource has no setting \"pitch\""},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Arm": {"settings": {"Image": {"color": [1, 1, 1, 1]}}}}})",
         "overrides[\"Arm\"].settings.Image: the object has no Image"},
        {R"({"prefab": "Prefabs/engine_Rig", "remove": ["Spare/Sleeve"]})",
         "objects[0](Rig).remove: no object \"Spare/Sleeve\" to remove"},
        {R"({"prefab": "Prefabs/engine_Rig", "remove": ["Part/Nut"]})",
         "objects[0](Rig) > prefab Prefabs/engine_Rig(Rig).children[1](Part).remove: no object \"Nut\" to remove"},
        {R"({"prefab": "Prefabs/engine_Rig", "overrides": {"Arm": {"components": []}}})",
         "overrides[\"Arm\"]: unknown key \"components\""},
        {R"({"prefab": "Prefabs/engine_Rig", "components": []})", "a prefab instance takes no \"components\""},
        {R"({"name": "Plain", "fields": {"Probe": {}}})", "objects[0]: only a prefab instance takes \"fields\""},
        {R"({"prefab": "Prefabs/engine_Loop"})", "\"Prefabs/engine_Loop\" places itself inside itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instance);
        // The row becomes the only object of the scene, hence objects[0] in the messages. The
        // explicit std::string is needed because two character pointers cannot be joined with +.
        const std::string error = loadError(std::string(R"({"objects": [)") + c.instance + "]}");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Also holds for faults found inside a prefab: the message must still lead back to the
        // scene that placed it.
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    }
}

}  // namespace
