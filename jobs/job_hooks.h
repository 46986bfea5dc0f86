// What the table of jobs (jobs/jobs.cmake) gives the game's tools: each job's script
// types and scene rules, by game mode. CMake writes the definitions from the table
// (job_hooks.cpp in the build tree); the command line, the browser page and the tests
// register the scripts, and check-content runs the rules of a level's game mode.
#pragma once

#include "core/scene_check.h"
#include "platform/script_registry.h"

namespace chorechamp {

// Every job's script types, by the names scene files use.
void registerJobScripts(platform::ScriptRegistry& registry);
// The rules of a game mode's scenes, or none for a mode no job has.
SceneRules sceneRulesOf(int gameMode);

}  // namespace chorechamp
