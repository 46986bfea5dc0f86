// ObjectTree: owner of every scene object — the current scene's roots and the roots
// kept across scene changes. It runs the script lifecycle (creation, scene start),
// answers lookups by name and path, copies objects, and carries out destroys. The
// World calls it during the frame; the platform object functions forward to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace engine {

class World;

class ObjectTree {
public:
    explicit ObjectTree(World& world) : world_(world) {}
    ~ObjectTree();

    // Takes a built object tree into the current scene as a root. With runCreation,
    // the scripts of its active objects get their creation call now (their scene start
    // comes before their first frame).
    platform::Object& addRoot(std::unique_ptr<platform::Object> root, bool runCreation);
    // The creation calls, then the scene-start calls, of every script of the scene
    // that has not had them — used right after a scene is loaded.
    void createAndStartScene();
    // Destroys every root of the current scene that is not kept across scenes.
    void clearScene();

    platform::Object* find(std::string_view nameOrPath) const;
    static platform::Object* findBelow(const platform::Object& from, std::string_view nameOrPath);

    void destroyLater(platform::Object& object);
    void flushDestroys();
    void keep(platform::Object& object);
    platform::Object& copy(const platform::Object& original, platform::Object* parent);

    // Scripts' creation when an object becomes active in the hierarchy.
    void activated(platform::Object& object);

    // Enabled scripts of active objects, in hierarchy order (kept roots first).
    void collectBehaviours(std::vector<platform::Behaviour*>& out) const;
    static bool runsCallbacks(const platform::Behaviour& script);
    static void markStarted(platform::Behaviour& script) { script.started_ = true; }
    static bool started(const platform::Behaviour& script) { return script.started_; }

    // Every root object: kept ones, then the current scene's.
    template <class F>
    void forEachRoot(F&& visit) const {
        for (const auto& r : keptRoots_) visit(*r);
        for (const auto& r : sceneRoots_) visit(*r);
    }

    static std::string pathOf(const platform::Object& object);
    static void setTypeName(platform::Behaviour& script, std::string name) { script.typeName_ = std::move(name); }
    static void attachChild(platform::Object& parent, std::unique_ptr<platform::Object> child);
    static void attachComponent(platform::Object& object, std::unique_ptr<platform::Component> component) {
        object.attach(std::move(component));
    }
    static bool pendingDestroy(const platform::Object& object);
    static bool live(const platform::Object& object) { return object.live_; }

private:
    static void collectFrom(const platform::Object& object, std::vector<platform::Behaviour*>& out);
    void runCreation(platform::Object& object);
    void runSceneStart(platform::Object& object);
    static void markLive(platform::Object& object);
    static void markDead(platform::Object& object);
    std::vector<std::unique_ptr<platform::Object>>* rootListOf(const platform::Object& root);

    World& world_;
    std::vector<std::unique_ptr<platform::Object>> keptRoots_;
    std::vector<std::unique_ptr<platform::Object>> sceneRoots_;
    std::vector<platform::Handle<platform::Object>> pendingDestroys_;
};

}  // namespace engine
