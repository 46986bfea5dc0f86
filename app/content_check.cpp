#include "app/content_check.h"

#include <filesystem>
#include <iostream>
#include <set>

#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "engine/content_error.h"
#include "engine/object_tree.h"
#include "engine/world.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "jobs/delivery/delivery.h"
#include "jobs/feeding/feed.h"
#include "jobs/inspection/inspection.h"
#include "jobs/mowing/mow.h"
#include "jobs/painting/paint.h"
#include "jobs/shelves/regal.h"
#include "platform/physics.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {


// What every resource path the game loads by name must be.
enum class Kind { Sprite, Clip, Mesh, Material, Prefab };

struct Required {
    std::string path;
    Kind kind;
};

std::vector<Required> requiredResources() {
    std::vector<Required> r;
    auto add = [&](std::string path, Kind kind) { r.push_back({std::move(path), kind}); };
    for (int m = 1; m <= 7; ++m) add("Sounds/background" + std::to_string(m), Kind::Clip);
    for (const char* s : {"Success", "Tap", "Chop0", "Chop1", "Pin0", "Pin1", "Delivered", "Food", "Firework", "Fail"})
        add(std::string("Sounds/") + s, Kind::Clip);
    for (int h = 1; h <= 7; ++h) add("UI/head" + std::to_string(h), Kind::Sprite);
    for (int b = 0; b <= 1; ++b) add("UI/bubble" + std::to_string(b), Kind::Sprite);
    for (const char* s : {"UI/VibrationsOn", "UI/VibrationsOff", "UI/SoundOn", "UI/SoundOff", "UI/PickButton",
                          "UI/WatchButton", "UI/PriceButton", "UI/UndefinedIcon", "Sprites/EmojiLike",
                          "Sprites/EmojiAngry", "Sprites/EmojiHeart"})
        add(s, Kind::Sprite);
    for (const char* kind : {"ax", "car", "mower"})
        for (int i = 0; i <= 5; ++i) add(std::string("UI/") + kind + std::to_string(i), Kind::Sprite);
    add("Meshes/ax0", Kind::Mesh);
    add("Meshes/ax1", Kind::Mesh);
    for (int n = 0; n <= 5; ++n)
        for (const char* part : {"a", "b", "c"}) add("Materials/ax" + std::to_string(n) + part, Kind::Material);
    for (const char* mesh : {"van", "car2", "car3", "car4", "car5", "car7"}) add(std::string("Meshes/") + mesh, Kind::Mesh);
    for (const char* m : {"vanRed", "tires", "tiresInside", "wheels1", "wheels2", "wheels3", "wheels5", "windows",
                          "lights", "backLights0", "car2pink", "car2blue", "car3orange", "car4a", "car4b", "car5red",
                          "car7blue"})
        add(std::string("Materials/") + m, Kind::Material);
    add("Meshes/Mower0", Kind::Mesh);
    add("Meshes/Mower1", Kind::Mesh);
    for (int m = 0; m <= 5; ++m) add("Materials/mower" + std::to_string(m), Kind::Material);
    for (int m = 0; m <= 2; ++m) add("Materials/mowerWheels" + std::to_string(m), Kind::Material);
    add("Prefabs/GrassParticle", Kind::Prefab);
    return r;
}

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

// The HUD's own expectations, checked once its scene has started.
void checkHud(const std::string& scene, std::vector<ContentProblem>& problems) {
    auto problem = [&](std::string where, std::string what) { problems.push_back({scene, std::move(where), std::move(what)}); };
    HUD* hud = HUD::Instance();
    if (hud == nullptr) {
        problem("HUD", "the scene has no HUD");
        return;
    }
    struct Field {
        const char* name;
        const platform::Handle<platform::Object>& value;
    };
    for (const Field& f : {Field{"pick", hud->pick}, Field{"strengthBar", hud->strengthBar}, Field{"wrong", hud->wrong},
                           Field{"reward", hud->reward}, Field{"emojis", hud->emojis},
                           Field{"settingsPanel", hud->settingsPanel}})
        if (!f.value) problem(std::string("HUD.") + f.name, "scene field not set");
    for (const char* label : {"Level", "MoneyText", "MoneyPickText", "TapToPlayText", "GameModeName"})
        if (hud->label(label) == nullptr) problem(label, "the HUD has no label of this name");
    for (const char* button : {"TapToPlayButton", "Repeat", "Skip", "Vibrations", "Sounds", "SettingsButton",
                               "CloseButton", "AxPick", "CarPick", "MowerPick"})
        if (hud->button(button) == nullptr) problem(button, "the HUD has no button of this name");
    for (const char* clipOwner : {"Job/Head", "Repeat"}) {
        platform::Object* o = platform::findObject(clipOwner);
        auto* animation = o != nullptr ? o->getComponent<platform::Animation>() : nullptr;
        if (animation == nullptr || animation->defaultClip().empty())
            problem(clipOwner, "needs an animation with a default clip");
    }
    if (hud->wrong) {
        auto* animation = hud->wrong->getComponent<platform::Animation>();
        if (animation == nullptr || animation->defaultClip().empty())
            problem(engine::ObjectTree::pathOf(*hud->wrong), "needs an animation with a default clip");
    }
    // The shop's rows are found while the panel is open.
    if (hud->pick) {
        hud->pick->setActive(true);
        std::vector<std::string> paths = {"Pick/PickBackground", "Pick/PickBackground/Title/TitleText",
                                          "Pick/PickBackground/Row0", "Pick/PickBackground/Space"};
        for (int i = 0; i < 3; ++i) {
            const std::string slot = "Pick/PickBackground/Row0/Pick" + std::to_string(i);
            paths.push_back(slot + "/Icon" + std::to_string(i));
            paths.push_back(slot + "/Button" + std::to_string(i));
        }
        for (const auto& path : paths)
            if (platform::findObject(path) == nullptr) problem(path, "the shop panel lacks this object");
        if (platform::Object* row = platform::findObject("Pick/PickBackground/Row0"))
            if (row->getComponentsInChildren<platform::Image>().size() != 6)
                problem("Pick/PickBackground/Row0", "the first row must hold exactly its three icons and three buttons");
        hud->pick->setActive(false);
    }
}

// Every component of type T in the running scene, in hierarchy order.
template <class T>
std::vector<T*> allOf(engine::World& world) {
    std::vector<T*> found;
    world.tree().forEachRoot([&](const platform::Object& root) {
        for (T* c : root.getComponentsInChildren<T>()) found.push_back(c);
    });
    return found;
}

// The job the scene's game mode calls for, with the fields it needs set and in range.
void checkJob(int mode, engine::World& world, const std::string& scene, std::vector<ContentProblem>& problems) {
    auto problem = [&](std::string where, std::string what) { problems.push_back({scene, std::move(where), std::move(what)}); };
    auto distinctNames = [&](const std::vector<const platform::Object*>& objects, const char* what) {
        std::set<std::string> names;
        for (const auto* o : objects)
            if (!names.insert(o->name()).second) problem(engine::ObjectTree::pathOf(*o), std::string(what) + " names must differ");
    };
    switch (mode) {
        case 1: {
            Choop* job = Choop::Instance();
            if (job == nullptr) return problem("Choop", "a chop scene needs a live chop job");
            if (int(job->strengthBarIndexes.size()) < job->choopsCount)
                problem("Choop.strengthBarIndexes", "needs at least choopsCount entries");
            if (!job->ax) problem("Choop.ax", "scene field not set");
            HUD* hud = HUD::Instance();
            std::vector<platform::Animation*> indicators;
            if (hud != nullptr && hud->strengthBar) indicators = hud->strengthBar->getComponentsInChildren<platform::Animation>();
            for (int index : job->strengthBarIndexes) {
                const std::string clip = "StrengthIndicator" + std::to_string(index);
                if (indicators.empty() || !indicators.front()->hasClip(clip)) problem("StrengthBar", "no indicator clip " + clip);
                if (!platform::load<platform::Sprite>("UI/ChoopBar" + std::to_string(index)))
                    problem("UI/ChoopBar" + std::to_string(index), "missing strength bar picture");
            }
            return;
        }
        case 2: {
            Delivery* job = Delivery::Instance();
            if (job == nullptr) return problem("Delivery", "a delivery scene needs a live delivery job");
            if (job->packagesCount < 1) problem("Delivery.packagesCount", "must be at least 1");
            std::vector<const platform::Object*> stops;
            for (auto* collider : allOf<platform::Collider>(world))
                if (collider->isTrigger() && &collider->object() != &job->object()) stops.push_back(&collider->object());
            if (int(stops.size()) < job->packagesCount) problem("Delivery", "fewer stops than packagesCount");
            distinctNames(stops, "stop");
            return;
        }
        case 3: {
            const auto feeds = allOf<Feed>(world);
            if (feeds.empty()) return problem("Feed", "a feeding scene needs a Feed object");
            for (auto* feed : feeds)
                if (feed->foodCount < 1) problem(engine::ObjectTree::pathOf(feed->object()) + ".foodCount", "must be at least 1");
            std::vector<const platform::Object*> food;
            for (auto* body : allOf<platform::RigidBody2D>(world))
                if (body->bodyType() == platform::BodyType2D::Dynamic) food.push_back(&body->object());
            distinctNames(food, "food");
            return;
        }
        case 4: {
            Inspection* job = Inspection::Instance();
            if (job == nullptr) return problem("Inspection", "an inspection scene needs a live inspection job");
            if (job->bottles.size() < 2) problem("Inspection.bottles", "needs at least two bottles");
            return;
        }
        case 5: {
            const auto jobs = allOf<Paint>(world);
            if (jobs.empty()) return problem("Paint", "a painting scene needs a painting tool");
            if (!jobs.front()->material) problem("Paint.material", "scene field not set");
            if (!jobs.front()->fence) problem("Paint.fence", "scene field not set");
            if (jobs.front()->planesCount < 1) problem("Paint.fence", "the fence has no planes");
            return;
        }
        case 6: {
            const auto jobs = allOf<Regal>(world);
            if (jobs.empty()) return problem("Regal", "a shelves scene needs the shelf job");
            const Regal& job = *jobs.front();
            if (job.canColors.size() < 3) problem("Regal.canColors", "needs at least three colours");
            for (std::size_t i = 0; i < job.cans.size(); ++i) {
                if (!job.cans[i]) {
                    problem("Regal.cans", "can " + std::to_string(i) + " is not set");
                    continue;
                }
                const std::string& name = job.cans[i]->name();
                if (name.find("can") == std::string::npos || name.find(std::to_string(i)) == std::string::npos)
                    problem(engine::ObjectTree::pathOf(*job.cans[i]), "a can's name holds \"can\" and its index");
            }
            return;
        }
        case 7: {
            Mow* job = Mow::Instance();
            if (job == nullptr) return problem("Mow", "a mowing scene needs a live mowing job");
            if (!job->grass) problem("Mow.grass", "scene field not set");
            if (job->grassCount < 1) problem("Mow.grass", "no grass to mow");
            return;
        }
        default: return;
    }
}

void checkLevel(int level, const std::vector<std::string>& roots, std::vector<ContentProblem>& problems) {
    const std::string scene = "Level" + std::to_string(level);
    ScratchDirectory data("check");
    Save save = Singleton::newPlayerSave();
    save.currentLevel = level;
    const auto bytes = encodeSave(save);
    {
        std::FILE* f = std::fopen((data.path() + "/gamesave.save").c_str(), "wb");
        if (f == nullptr) throw std::runtime_error("cannot write a scratch save file");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);
    Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = roots;
    settings.dataDirectory = data.path();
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
    std::set<std::string> reported;
    for (const auto& e : world.trace().events()) {
        if (e["event"] == "lookup.missed" && reported.insert("o:" + e["query"].get<std::string>()).second)
            problems.push_back({scene, e["query"], "looked up by a script but missing or hidden at that moment"});
        if (e["event"] == "resource.missing" && reported.insert("r:" + e["path"].get<std::string>()).second)
            problems.push_back({scene, e["path"], "a script loads this resource but there is none"});
    }
    checkHud(scene, problems);
    checkJob(Singleton::gameModeOf(Singleton::sceneNumberOf(level)), world, scene, problems);
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) {
        problems.push_back({scene, "Main Camera", "no active camera tagged MainCamera"});
    } else if (const int mode = Singleton::gameModeOf(Singleton::sceneNumberOf(level)); mode != 2 && mode != 5) {
        // Every job but delivery and painting plays the camera's clip on a wrong move.
        auto* shake = camera->object().getComponent<platform::Animation>();
        if (shake == nullptr || shake->defaultClip().empty())
            problems.push_back({scene, engine::ObjectTree::pathOf(camera->object()), "the main camera needs a failure clip"});
    }
}

}  // namespace

std::vector<ContentProblem> checkContent(const std::vector<std::string>& roots) {
    std::vector<ContentProblem> problems;
    engine::ResourceStore store(roots);
    for (const auto& required : requiredResources()) {
        std::shared_ptr<const platform::Resource> resource;
        try {
            resource = store.load(required.path);
        } catch (const engine::ContentError& e) {
            problems.push_back({"resources", required.path, e.what()});
            continue;
        }
        if (!resource)
            problems.push_back({"resources", required.path, std::string("missing ") + kindName(required.kind)});
        else if (!hasKind(resource, required.kind))
            problems.push_back({"resources", required.path, std::string("is not a ") + kindName(required.kind)});
    }
    if (store.sceneFile("Boot").empty()) problems.push_back({"Boot", "scene", "the boot scene is missing"});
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
        if (option == "--help" || option == "-h") {
            std::cout << CHECK_CONTENT_USAGE;
            return 0;
        }
        if (option != "--content") throw UsageError("unknown option \"" + option + "\"");
        roots.push_back(args.valueOf(option));
    }
    if (roots.empty()) roots = defaultContentRoots();
    const auto problems = checkContent(roots);
    for (const auto& p : problems) std::cout << p.scene << ": " << p.where << ": " << p.what << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " content problems\n";
        return 1;
    }
    std::cout << "content ok: the boot scene, " << Singleton::LEVELS_COUNT << " levels and every resource the game loads\n";
    return 0;
}

}  // namespace chorechamp
