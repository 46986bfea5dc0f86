// The scene tree as scripts see it: lookups, hierarchy order, handles, copies and
// scene-set fields.
#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "tests/engine/probe_script.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using testing_support::Probe;
using testing_support::TestGame;

// Builds a fresh game on one small tree of labelled probes for each test, then checks what scripts
// get from lookups, handles, copies, scene changes and resource loads. The shared probe log is
// cleared first, so entries of an earlier test cannot mix in. The scene is not there until the
// test steps the game, so a step comes before the first lookup. Labels tell apart objects that
// share a name, such as the two called Leaf.
TestGame treeScene() {
    Probe::log().clear();
    return TestGame({.firstScene = "engine_tree", .extraScripts = Probe::registerWith});
}

// Keeps the order of the probes, so a comparison checks the order as well as the members.
std::vector<std::string> labels(const std::vector<Probe*>& probes) {
    std::vector<std::string> out;
    for (auto* p : probes) out.push_back(p->label);
    return out;
}

TEST(ObjectTree, LookupsFindOnlyObjectsActiveInTheHierarchy) {
    auto game = treeScene();
    game.step();
    struct Case {
        const char* query;
        const char* label;  // nullptr: nothing found
    };
    // A bare name gives the first match in hierarchy order, so Leaf is the one under A. A path may
    // begin at any level, while a leading slash ties it to a root: /Root/A is found and /A is not.
    // An inactive parent hides its children from paths too.
    const Case cases[] = {
        {"Root", "root"},          {"Leaf", "a-leaf"},   {"A/Leaf", "a-leaf"}, {"B/Leaf", "b-leaf"},
        {"Root/B/Leaf", "b-leaf"}, {"/Root/A", "a"},     {"Hidden", nullptr},  {"Hidden/Leaf", nullptr},
        {"/A", nullptr},           {"Nothing", nullptr}, {"", nullptr},        {"A/Nothing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Object* found = platform::findObject(c.query);
        if (c.label == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getComponent<Probe>()->label, c.label);
        }
    }
    Object* root = platform::findObject("Root");
    platform::findObject("A")->setActive(false);
    // Leaf is not switched off itself; its inactive parent is enough to hide it, and the bare name
    // now falls through to the leaf under B.
    EXPECT_EQ(platform::findObject("A/Leaf"), nullptr);
    EXPECT_EQ(platform::findObject("Leaf")->getComponent<Probe>()->label, "b-leaf");
    // A search from an object reaches below its direct children: this leaf is a grandchild of the
    // root.
    EXPECT_EQ(root->find("Leaf")->getComponent<Probe>()->label, "b-leaf");
}

TEST(ObjectTree, ComponentsInChildrenComeInHierarchyOrderAndSkipInactiveObjects) {
    auto game = treeScene();
    game.step();
    Object* root = platform::findObject("Root");
    EXPECT_EQ(labels(root->getComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "a", "a-leaf", "b", "b-leaf"}));
    // The object asked is included even when it is itself inactive.
    root->setActive(false);
    EXPECT_EQ(labels(root->getComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "a", "a-leaf", "b", "b-leaf"}));
    // The singular form differs from the plural one above: asked of an inactive object, it finds
    // nothing.
    EXPECT_EQ(root->getComponentInChildren<Probe>(), nullptr);
}

TEST(ObjectTree, InactiveScriptsAreCreatedWhenFirstShown) {
    auto game = treeScene();
    game.step(2);
    const auto& log = Probe::log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "create:hidden"), 0);
    Probe::log().clear();
    // Still inactive, so still not findable: reach it from its parent's children.
    Object* root = platform::findObject("Root");
    // Hidden is the second of the root's three children, between A and B.
    Object& hidden = root->child(1);
    hidden.setActive(true);
    // Creation runs inside setActive, parent before child and with no step in between; start and
    // the first frame wait for the next step.
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"create:hidden", "create:hidden-leaf"}));
    game.step();
    EXPECT_EQ(hidden.getComponent<Probe>()->ownLog, (std::vector<std::string>{"create", "start", "frame"}));
}

TEST(ObjectTree, HandlesReadNoneAfterTheDestroyAtTheEndOfTheFrame) {
    auto game = treeScene();
    game.step();
    Object* a = platform::findObject("A");
    platform::Handle<Object> handle(a);
    // A handle to a component of a child, to show that destroying the parent ends the whole
    // subtree and its components.
    platform::Handle<Probe> leaf(platform::findObject("A/Leaf")->getComponent<Probe>());
    platform::destroy(*a);
    // Marked now: no more lookups or callbacks; the memory goes at the frame's end.
    EXPECT_EQ(platform::findObject("A"), nullptr);
    EXPECT_TRUE(handle);
    game.step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(leaf);
    // Down from three; the inactive child still counts.
    EXPECT_EQ(platform::findObject("Root")->childCount(), 2u);
}

TEST(ObjectTree, LeavingASceneEndsItsObjectsButNotTheKeptOnes) {
    auto game = treeScene();
    game.step();
    Object* b = platform::findObject("B");
    platform::Handle<Object> kept(platform::findObject("Root"));
    platform::Handle<Object> left(platform::findObject("Second"));
    // A value set at run time, so finding it after the switch shows that B kept its state.
    b->getComponent<Probe>()->count = 42;
    platform::keepAcrossScenes(*b);  // keeps B's whole tree, from its root
    platform::loadScene("engine_next");
    EXPECT_TRUE(left) << "the switch waits for the frame boundary";
    game.step();
    EXPECT_FALSE(left);
    ASSERT_TRUE(kept);
    // B and its leaf are still found by name beside the new scene's objects, so kept objects take
    // part in lookups as before.
    EXPECT_EQ(platform::findObject("B")->getComponent<Probe>()->count, 42);
    EXPECT_NE(platform::findObject("B/Leaf"), nullptr);
    EXPECT_NE(platform::findObject("Newcomer"), nullptr);
}

TEST(ObjectTree, SceneFieldsAreFilledFromTheFile) {
    auto game = treeScene();
    game.step();
    const Probe& p = *platform::findObject("Second")->getComponent<Probe>();
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"x", "y"}));
    // References between objects are resolved when the scene loads, and point at the very objects
    // a lookup returns.
    EXPECT_EQ(p.target.get(), platform::findObject("B/Leaf"));
    ASSERT_EQ(p.targets.size(), 2u);
    EXPECT_EQ(p.targets[0].get(), platform::findObject("Root/A"));
    EXPECT_EQ(p.targets[1]->name(), "Hidden") << "references reach inactive objects";
    ASSERT_TRUE(p.source);
    EXPECT_TRUE(p.source->loop());
}

TEST(ObjectTree, ACopyTakesThePresentStateOfEverythingBelowIt) {
    auto game = treeScene();
    game.step();
    Object* root = platform::findObject("Root");
    Object* b = platform::findObject("B");
    // These changes are made after loading, so the copy can only match them by reading the live
    // objects and not the scene's file.
    b->getComponent<Probe>()->count = 7;
    b->setLocalScale({2, 2, 2});
    platform::findObject("B/Leaf")->setActive(false);
    // Cleared right before copying, so the log below holds only what the copy causes.
    Probe::log().clear();

    Object& copy = platform::copyObject(*b, root);
    EXPECT_EQ(&root->child(root->childCount() - 1), &copy) << "the copy is the parent's last child";
    EXPECT_EQ(copy.name(), "B");
    EXPECT_EQ(copy.localScale(), (platform::Vector3{2, 2, 2}));
    EXPECT_EQ(copy.getComponent<Probe>()->count, 7);
    // The copy has a component of its own; later changes to one do not show in the other.
    EXPECT_NE(copy.getComponent<Probe>(), b->getComponent<Probe>());
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_FALSE(copy.child(0).activeSelf());
    // The leaf was copied inactive, so its script is not created and B's entry stands alone.
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"create:b"})) << "the copy's active scripts are created";
}

TEST(Resources, TypedLoadsGiveNoneForMissingPathsAndOtherTypes) {
    auto game = treeScene();
    game.step();
    EXPECT_NE(platform::load<platform::Prefab>("Prefabs/GameManager"), nullptr);
    // The path exists but holds a prefab, so asking for another type gives null and not a mistyped
    // pointer.
    EXPECT_EQ(platform::load<platform::Sprite>("Prefabs/GameManager"), nullptr);
    EXPECT_EQ(platform::load<platform::AudioClip>("Sounds/NoSuchSound"), nullptr);
    EXPECT_EQ(platform::load<platform::Material>(""), nullptr);
    const auto prefab = platform::load<platform::Prefab>("Prefabs/GameManager");
    EXPECT_EQ(prefab->name(), "GameManager");
    EXPECT_EQ(prefab, platform::load<platform::Prefab>("Prefabs/GameManager")) << "loaded once, then shared";
}

}  // namespace
