// The background music: one looping track for each job, the song its row in the table
// of jobs (jobs/jobs.cmake) names.
#pragma once

#include "core/job_table.h"
#include "music.h"

namespace chorechamp::sound {

// The song of game mode `job` (1 … JOB_COUNT); throws for a mode no job has, or a song
// name that no song here answers.
Song jobSong(int job);

}  // namespace chorechamp::sound
