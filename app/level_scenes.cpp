/*
 * Puts the rotation of the level scenes into words, taking their number from
 * Singleton::LEVELS_COUNT so that the text follows when it changes.
 */
#include "app/level_scenes.h"

#include "core/singleton.h"

namespace chorechamp {

namespace {

std::string sceneName(long scene) { return "Level" + std::to_string(scene); }

}  // namespace

std::string sceneRotation() {
    const long count = Singleton::LEVELS_COUNT;
    return "the " + std::to_string(count) + " scenes Level1 … " + sceneName(count) + " rotate: level " +
           std::to_string(count + 1) + " plays scene 1, level " + std::to_string(count + 2) +
           " scene 2, …, level N scene ((N − 1) mod " + std::to_string(count) + ") + 1";
}

std::string repeatedSceneNote(long level) {
    // With 28 scenes, level 28 still gets no note, while level 30 does: (30 − 1) mod 28 + 1 = 2,
    // so it plays scene 2.
    if (level <= Singleton::LEVELS_COUNT) return {};
    const long scene = Singleton::sceneNumberOf(std::int32_t(level));
    const std::string count = std::to_string(Singleton::LEVELS_COUNT);
    return "level " + std::to_string(level) + " plays scene " + std::to_string(scene) + " (" + sceneName(scene) +
           ") again: the " + count + " scenes rotate, level N playing scene ((N − 1) mod " + count + ") + 1";
}

std::string unloadedSceneReason(const std::string& name) {
    if (name == "Boot") return {};
    // Compares whole names and parses no number, so "Level07" is refused although scene 7 exists.
    for (long scene = 1; scene <= Singleton::LEVELS_COUNT; ++scene)
        if (name == sceneName(scene)) return {};
    return "the game never opens this scene: it starts with Boot, and " + sceneRotation();
}

}  // namespace chorechamp
