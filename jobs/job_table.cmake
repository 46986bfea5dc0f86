# How the table of jobs (jobs/jobs.cmake) is read and turned into code. A row is one
# chorechamp_job() call; chorechamp_write_job_table() writes what the game, the
# generators and the tools read from the rows:
#   core/job_table.h        the rows as data (count, names, heads, songs, scales), for
#                           every layer and the generators;
#   jobs/job_hooks.cpp      the jobs' script types and scene rules, by game mode;
#   jobs/job_players.cpp    the autoplayer of each game mode.
# The test of an added job (tests/jobs/added) writes a second table with one row more.

# One row: the job in folder jobs/<folder>/ (or FOLDER_PATH when it lives elsewhere).
function(chorechamp_job folder)
  cmake_parse_arguments(PARSE_ARGV 1 JOB "LIKES" "MODE;NAME;STRIP;SCENE_RULES;HEAD;SONG;PICTURE_SCALE;FOLDER_PATH"
    "SOURCES;SCRIPTS;PLAYER")
  if(JOB_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "job ${folder}: unknown values ${JOB_UNPARSED_ARGUMENTS}")
  endif()
  foreach(key MODE NAME STRIP SOURCES SCRIPTS SCENE_RULES PLAYER HEAD SONG PICTURE_SCALE)
    if(NOT DEFINED JOB_${key})
      message(FATAL_ERROR "job ${folder}: the row has no ${key}")
    endif()
  endforeach()
  list(LENGTH CHORECHAMP_JOBS place)
  math(EXPR expected "${place} + 1")
  if(NOT JOB_MODE EQUAL expected)
    message(FATAL_ERROR "job ${folder}: MODE ${JOB_MODE} where the row's place makes it ${expected}; "
      "the rows stand in the order of their game modes")
  endif()
  list(LENGTH JOB_SCRIPTS scriptValues)
  math(EXPR odd "${scriptValues} % 2")
  list(LENGTH JOB_PLAYER playerValues)
  if(odd OR NOT playerValues EQUAL 2)
    message(FATAL_ERROR "job ${folder}: SCRIPTS takes pairs of a type and its header, PLAYER a source and its maker")
  endif()
  if(NOT JOB_FOLDER_PATH)
    set(JOB_FOLDER_PATH ${PROJECT_SOURCE_DIR}/jobs/${folder})
  endif()
  set(CHORECHAMP_JOBS ${CHORECHAMP_JOBS} ${folder} PARENT_SCOPE)
  foreach(key MODE NAME STRIP SOURCES SCRIPTS SCENE_RULES PLAYER HEAD SONG PICTURE_SCALE FOLDER_PATH LIKES)
    set(CHORECHAMP_JOB_${folder}_${key} "${JOB_${key}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The job's sources (game code or its player), as full paths.
function(chorechamp_job_sources out folder which)
  set(paths)
  if(which STREQUAL "PLAYER")
    list(GET CHORECHAMP_JOB_${folder}_PLAYER 0 files)
  else()
    set(files ${CHORECHAMP_JOB_${folder}_SOURCES})
  endif()
  foreach(file IN LISTS files)
    list(APPEND paths ${CHORECHAMP_JOB_${folder}_FOLDER_PATH}/${file})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# Writes a file only when its text changed, so an unchanged table rebuilds nothing.
function(chorechamp_write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# Writes the table's three files below `dir` for the jobs named in CHORECHAMP_JOBS.
function(chorechamp_write_job_table dir)
  list(LENGTH CHORECHAMP_JOBS count)
  set(rows "")
  set(includes "")
  set(rulesDeclarations "")
  set(rulesCases "")
  set(registrations "")
  set(playerDeclarations "")
  set(playerCases "")
  foreach(folder IN LISTS CHORECHAMP_JOBS)
    set(mode ${CHORECHAMP_JOB_${folder}_MODE})
    if(CHORECHAMP_JOB_${folder}_LIKES)
      set(likes true)
    else()
      set(likes false)
    endif()
    string(APPEND rows "    {${mode}, \"${folder}\", \"${CHORECHAMP_JOB_${folder}_NAME}\", \"${CHORECHAMP_JOB_${folder}_STRIP}\", "
      "${CHORECHAMP_JOB_${folder}_HEAD}, ${likes}, \"${CHORECHAMP_JOB_${folder}_SONG}\", "
      "${CHORECHAMP_JOB_${folder}_PICTURE_SCALE}f},\n")
    set(scripts ${CHORECHAMP_JOB_${folder}_SCRIPTS})
    list(LENGTH scripts n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR h "${i} + 1")
      list(GET scripts ${i} type)
      list(GET scripts ${h} header)
      string(APPEND includes "#include \"${header}\"\n")
      string(APPEND registrations "    registry.add<${type}>(\"${type}\");\n")
    endforeach()
    set(rules ${CHORECHAMP_JOB_${folder}_SCENE_RULES})
    string(APPEND rulesDeclarations "void ${rules}(SceneCheck& check);\n")
    string(APPEND rulesCases "        case ${mode}: return ${rules};\n")
    list(GET CHORECHAMP_JOB_${folder}_PLAYER 1 maker)
    string(APPEND playerDeclarations "std::unique_ptr<JobPlayer> ${maker}();\n")
    string(APPEND playerCases "        case ${mode}: return ${maker}();\n")
  endforeach()

  set(notice "// Written by CMake from the table of jobs (jobs/jobs.cmake, read by jobs/job_table.cmake):\n// change the table, not this file.\n")
  chorechamp_write_if_changed(${dir}/core/job_table.h "${notice}\
// The game's jobs, one row each in the order of their game modes: what the game manager
// (the rotation, the music, the resolution scale), the HUD (the customer's emojis), the
// generators (the customers' heads, the songs), check-content, autoplay and the
// benchmarks know of a job. Data only, so every layer may read it.
#pragma once

#include <array>

namespace chorechamp {

struct JobRow {
    int mode;            // the game mode, 1 … JOB_COUNT
    const char* folder;  // jobs/<folder>/
    const char* name;    // as autoplay, check-content and the benchmarks name it
    const char* strip;   // the word the menu's strip of jobs shows for it
    int head;            // its customer: \"UI/head\" + head
    bool likes;          // that customer shows the like emojis
    const char* song;    // the generator's song, written as \"Sounds/background\" + mode
    float pictureScale;  // the resolution scale on Android
};

inline constexpr int JOB_COUNT = ${count};
// Each job has this many level scenes, of growing difficulty.
inline constexpr int SCENES_PER_JOB = ${CHORECHAMP_SCENES_PER_JOB};

inline constexpr std::array<JobRow, JOB_COUNT> JOBS{{
${rows}}};

// The row of a game mode, or none.
constexpr const JobRow* jobOfMode(int mode) { return mode >= 1 && mode <= JOB_COUNT ? &JOBS[mode - 1] : nullptr; }

// Whether the customer with this head shows the like emojis; a head no job wears shows none.
constexpr bool customerLikes(int head) {
    for (const JobRow& job : JOBS)
        if (job.head == head) return job.likes;
    return false;
}

}  // namespace chorechamp
")

  chorechamp_write_if_changed(${dir}/jobs/job_hooks.cpp "${notice}\
// The jobs' script types by the names scene files use, and what each job's scenes hold.
#include \"jobs/job_hooks.h\"

${includes}
namespace chorechamp {

${rulesDeclarations}
void registerJobScripts(platform::ScriptRegistry& registry) {
${registrations}}

SceneRules sceneRulesOf(int gameMode) {
    switch (gameMode) {
${rulesCases}        default: return nullptr;
    }
}

}  // namespace chorechamp
")

  chorechamp_write_if_changed(${dir}/jobs/job_players.cpp "${notice}\
// The autoplayer of each game mode.
#include \"core/job_table.h\"
#include \"jobs/job_player.h\"

namespace chorechamp {

${playerDeclarations}
std::unique_ptr<JobPlayer> makeJobPlayer(int mode) {
    switch (mode) {
${playerCases}        default: return nullptr;
    }
}

const char* jobName(int mode) {
    const JobRow* job = jobOfMode(mode);
    return job != nullptr ? job->name : \"unknown\";
}

}  // namespace chorechamp
")
endfunction()
