/*
 * Collects problems in one list and goes on after each, so a single run reports as much as it can.
 * checkContent first loads the generated resources and the prefabs through a ResourceStore, then
 * looks at the scene files themselves for names the game never opens and for objects written out
 * twice. After that each level gets a World of its own, which plays a few frames; the checks read
 * what happened from its trace events and its object tree. The level rules can add events of their
 * own, so missing resources are read from the trace last. checkContentCommand supplies the content
 * roots, prints the list and returns 1 when it is not empty.
 */
#include "app/content_check.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/level_scenes.h"
#include "app/preset_save.h"
#include "app/scratch_directory.h"
#include "content/generators/art/catalog.h"
#include "content/generators/catalog.h"
#include "core/analytics.h"
#include "core/job_table.h"
#include "core/singleton.h"
#include "engine/content_error.h"
#include "engine/object_tree.h"
#include "engine/trace_events.h"
#include "engine/world.h"
#include "hud/hud_scene_rules.h"
#include "jobs/job_hooks.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

// Every file the generators make, by the path the game loads it under, and its kind.
enum class Kind { Sprite, Clip, Mesh, Material, Prefab };

struct Required {
    std::string path;
    Kind kind;
};

// Joins the art and sound catalogues into one list. An art entry carries its whole path, a sound
// only its name, so a sound named "drop" is expected as "Sounds/drop". Nothing here is a
// Kind::Prefab; checkContent adds those from the store.
std::vector<Required> generatedResources() {
    std::vector<Required> r;
    for (const auto& entry : art::artCatalog()) {
        // A new ArtKind needs its case here, or its entries are left out of the check.
        switch (entry.kind) {
            case art::ArtKind::Sprite: r.push_back({entry.path, Kind::Sprite}); break;
            case art::ArtKind::Mesh: r.push_back({entry.path, Kind::Mesh}); break;
            case art::ArtKind::Material: r.push_back({entry.path, Kind::Material}); break;
        }
    }
    for (const auto& sound : sound::catalog()) r.push_back({"Sounds/" + sound.name, Kind::Clip});
    return r;
}

// Goes by the type of the loaded object, not by its path. A null resource gives false for each
// kind, so checkContent tests for null first to tell a missing file from one of the wrong kind.
bool hasKind(const std::shared_ptr<const platform::Resource>& resource, Kind kind) {
    switch (kind) {
        case Kind::Sprite: return std::dynamic_pointer_cast<const platform::Sprite>(resource) != nullptr;
        case Kind::Clip: return std::dynamic_pointer_cast<const platform::AudioClip>(resource) != nullptr;
        case Kind::Mesh: return std::dynamic_pointer_cast<const platform::Mesh>(resource) != nullptr;
        case Kind::Material: return std::dynamic_pointer_cast<const platform::Material>(resource) != nullptr;
        case Kind::Prefab: return std::dynamic_pointer_cast<const platform::Prefab>(resource) != nullptr;
    }
    return false;
}

// The word printed after "missing" or "is not a"; a Clip is called a sound there.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Sprite: return "sprite";
        case Kind::Clip: return "sound";
        case Kind::Mesh: return "mesh";
        case Kind::Material: return "material";
        case Kind::Prefab: return "prefab";
    }
    return "resource";
}

// The running level, for the HUD's and the jobs' statements of what they expect.
class LevelCheck final : public SceneCheck {
public:
    // Keeps references to the world and the list, so both must outlive this object.
    LevelCheck(engine::World& world, std::string scene, std::vector<ContentProblem>& problems)
        : world_(world), scene_(std::move(scene)), problems_(problems) {}

    // Files a rule's finding under this level's scene, so the rules need to say only where and
    // what.
    void problem(std::string where, std::string what) override {
        problems_.push_back({scene_, std::move(where), std::move(what)});
    }
    std::vector<platform::Object*> roots() const override {
        std::vector<platform::Object*> found;
        // forEachRoot hands out const references while the interface returns plain pointers, hence
        // the cast. The caller does not own these objects, and the pointers are good only while
        // the world keeps them.
        world_.tree().forEachRoot(
            [&](const platform::Object& root) { found.push_back(const_cast<platform::Object*>(&root)); });
        return found;
    }
    std::string pathOf(const platform::Object& object) const override { return engine::ObjectTree::pathOf(object); }

private:
    engine::World& world_;
    std::string scene_;
    std::vector<ContentProblem>& problems_;
};

// A level is its job's prefabs and what the level tunes: an object written out the same
// in two scenes is a copy that belongs in a prefab (or, if it is small, is only a line
// that places one).
constexpr std::size_t LARGEST_COPY = 100;  // characters of the object's compact JSON

// Walks the JSON depth first. `seen` maps an object's text to the scene and path where it first
// turned up. Say a 150-character object stands at objects[2] of Level1 and again at objects[5] of
// Level4: it is reported under Level4, naming Level1 objects[2]. A third copy in Level7 adds
// nothing, because `reported` already holds the text.
void findCopies(const nlohmann::json& node, const std::string& scene, const std::string& where,
                std::map<std::string, std::pair<std::string, std::string>>& seen, std::set<std::string>& reported,
                std::vector<ContentProblem>& problems) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            findCopies(node[i], scene, where + "[" + std::to_string(i) + "]", seen, reported, problems);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("name") || node.contains("prefab")) {
        // nlohmann::json writes its keys sorted and without spaces, so objects that differ only in
        // layout or key order give the same text.
        std::string text = node.dump();
        if (text.size() > LARGEST_COPY) {
            // try_emplace leaves an existing entry alone, so `first` stays the earliest place. A
            // repeat inside one scene is no problem. The insert stands last in the condition, so a
            // text is marked as reported only when a problem is added for it.
            auto [first, fresh] = seen.try_emplace(text, scene, where);
            if (!fresh && first->second.first != scene && reported.insert(text).second)
                problems.push_back({scene, where,
                                    "the same object as " + first->second.first + " " + first->second.second +
                                        ": make it a prefab both place"});
        }
    }
    // Goes on into the children even when the object was a copy, so a large named child inside it
    // gets a problem of its own.
    for (const auto& [key, value] : node.items()) findCopies(value, scene, where + "." + key, seen, reported, problems);
}

// Both containers live across all the scenes, since a copy shows only between two of them. Boot
// and the lower levels come first, so the earlier scene is the one named as the original.
void checkNoCopies(const engine::ResourceStore& store, std::vector<ContentProblem>& problems) {
    std::map<std::string, std::pair<std::string, std::string>> seen;
    std::set<std::string> reported;
    std::vector<std::string> scenes{"Boot"};
    for (int level = 1; level <= Singleton::LEVELS_COUNT; ++level) scenes.push_back("Level" + std::to_string(level));
    for (const auto& scene : scenes) {
        const std::string file = store.sceneFile(scene);
        if (file.empty()) continue;  // reported where the scene is opened
        nlohmann::json objects;
        try {
            objects = engine::readJsonFile(file).value("objects", nlohmann::json::array());
        } catch (const engine::ContentError&) {
            continue;  // likewise
        }
        findCopies(objects, scene, "objects", seen, reported, problems);
    }
}

// A scene file the game never opens (a Level29 beside the 28 that rotate) is a level
// nobody plays, however well it checks.
void checkEveryScenePlays(const std::vector<std::string>& roots, std::vector<ContentProblem>& problems) {
    for (const auto& root : roots) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With the error code given, a root that has no scenes folder yields no entries instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "scenes", ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // A directory is listed in no fixed order; sorting keeps the output the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (const std::string why = unloadedSceneReason(file.stem().string()); !why.empty())
                problems.push_back({file.stem().string(), file.string(), why});
    }
}

// The customer the job shows at its scene start is the one its row of the table of
// jobs names, so the table's heads (which the face generator draws) are the ones shown.
void checkCustomer(engine::World& world, const std::string& scene, int mode,
                   std::vector<ContentProblem>& problems) {
    const JobRow* job = jobOfMode(mode);
    // A mode without a row in the table names no head to compare with.
    if (job == nullptr) return;
    const std::string wanted = "UI/head" + std::to_string(job->head);
    std::string shown;
    // The last matching event wins, so a head set twice counts as the later one. Whatever stands
    // above Job in the object's path does not matter. If no event matches, `shown` stays empty and
    // the problem says "no customer".
    for (const auto& e : world.trace().named(engine::TraceEvent::ImageSprite)) {
        const std::string object = e.value("object", "");
        if (object.ends_with("Job/Head") && e["sprite"].is_string()) shown = e["sprite"];
    }
    if (shown != wanted)
        problems.push_back({scene, "Job/Head",
                            "the " + std::string(job->name) + " job shows " + (shown.empty() ? "no customer" : shown) +
                                " where its row in jobs/jobs.cmake names " + wanted});
}

// Writes a save that already stands at this level and lets the game find its own way there through
// boot. When the scene does not load, or another one opens, the check stops early: the rules would
// otherwise judge objects that are not this level's.
void checkLevel(int level, const std::vector<std::string>& roots, std::vector<ContentProblem>& problems) {
    const std::string scene = "Level" + std::to_string(level);
    // Declared before the world and so destroyed after it; the world's data directory lasts as
    // long as the world does.
    ScratchDirectory data("check");
    writePresetSave(data.path(), newPlayerAt(level));
    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);
    Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = roots;
    settings.dataDirectory = data.path();
    // A fixed text instead of the host's, so the result does not depend on the machine running the
    // check.
    settings.operatingSystem = "Android 14";
    settings.writeSdkLog = false;
    engine::World world(settings, scripts);
    try {
        world.run(3);  // boot, the level's creation and scene start, its first frame
    } catch (const engine::ContentError& e) {
        problems.push_back({scene, "scene file", e.what()});
        return;
    }
    if (world.sceneName() != scene) {
        problems.push_back({scene, "scene", "the game opened " + world.sceneName() + " instead"});
        return;
    }
    // Serves both event loops below: the prefixes "o:" and "r:" keep an object query and a
    // resource path of the same text apart. A lookup missed in each of the three frames is
    // reported once.
    std::set<std::string> reported;
    // Read before the rules run, so a lookup that they make and miss is not put down to a script.
    for (const auto& e : world.trace().events()) {
        if (engine::eventKindOf(e) == engine::TraceEvent::LookupMissed && reported.insert("o:" + e["query"].get<std::string>()).second)
            problems.push_back({scene, e["query"], "looked up by a script but missing or hidden at that moment"});
    }
    LevelCheck check(world, scene, problems);
    const int mode = Singleton::gameModeOf(Singleton::sceneNumberOf(level));
    hudSceneRules(check);
    // A mode that has no rules of its own is held to the HUD's alone.
    if (SceneRules jobRules = sceneRulesOf(mode)) jobRules(check);
    checkCustomer(world, scene, mode, problems);
    if (platform::mainCamera() == nullptr)
        problems.push_back({scene, "Main Camera", "no active camera tagged MainCamera"});
    // What the rules made the HUD and the job load: a name no resource answers.
    for (const auto& e : world.trace().events())
        if (engine::eventKindOf(e) == engine::TraceEvent::ResourceMissing && reported.insert("r:" + e["path"].get<std::string>()).second)
            problems.push_back({scene, e["path"], "a script loads this resource but there is none"});
}

}  // namespace

// The order of the steps is the order of the output: resources, scene files, copies, then the
// levels from 1 up.
std::vector<ContentProblem> checkContent(const std::vector<std::string>& roots) {
    std::vector<ContentProblem> problems;
    engine::ResourceStore store(roots);
    std::vector<Required> required = generatedResources();
    // These paths come from the store itself, so a prefab cannot be found missing here; what is
    // checked is that it reads and is a prefab.
    for (const auto& [path, entry] : store.entries())
        if (entry.kind == engine::ResourceKind::Prefab) required.push_back({path, Kind::Prefab});
    for (const auto& r : required) {
        std::shared_ptr<const platform::Resource> resource;
        try {
            resource = store.load(r.path);
        } catch (const engine::ContentError& e) {
            problems.push_back({"resources", r.path, e.what()});
            continue;
        }
        // A null result means that nothing answers to the path; a file that is there but cannot be
        // read has thrown above.
        if (!resource)
            problems.push_back({"resources", r.path, std::string("missing ") + kindName(r.kind)});
        else if (!hasKind(resource, r.kind))
            problems.push_back({"resources", r.path, std::string("is not a ") + kindName(r.kind)});
    }
    if (store.sceneFile("Boot").empty()) problems.push_back({"Boot", "scene", "the boot scene is missing"});
    checkEveryScenePlays(roots, problems);
    checkNoCopies(store, problems);
    for (int level = 1; level <= Singleton::LEVELS_COUNT; ++level) checkLevel(level, roots, problems);
    return problems;
}

const char* const CHECK_CONTENT_USAGE =
    "usage: chorechamp check-content [--content DIR ...]\n"
    "  Checks every scene and the resources against what the game's scripts expect and prints\n"
    "  each problem with its scene and object path. Exit 1 when there is any.\n";

int checkContentCommand(Arguments& args) {
    std::vector<std::string> roots;
    while (!args.empty()) {
        const std::string option = args.next();
        // Help ends the command at once, with no check run and the later options unread.
        if (option == "--help" || option == "-h") {
            std::cout << CHECK_CONTENT_USAGE;
            return 0;
        }
        if (option != "--content") throw UsageError("unknown option \"" + option + "\"");
        roots.push_back(args.valueOf(option));
    }
    // The defaults stand in only when no --content was given: naming one directory replaces them,
    // it does not add to them.
    if (roots.empty()) roots = defaultContentRoots();
    const auto problems = checkContent(roots);
    for (const auto& p : problems) std::cout << p.scene << ": " << p.where << ": " << p.what << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " content problems\n";
        return 1;
    }
    std::cout << "content ok: the boot scene, " << Singleton::LEVELS_COUNT
              << " levels and every resource the game loads\n";
    return 0;
}

}  // namespace chorechamp
