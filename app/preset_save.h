// A preset save: the save file a run starts from, so it opens as a player at that point
// would (a level reached, coins, items). The autoplayer, the screenshot command, the
// content check and the benchmarks write one into the data directory of their run.
#pragma once

#include <cstdint>
#include <string>

#include "core/save_record.h"
#include "engine/durable_file.h"

namespace chorechamp {

// A new player's values, at `level`.
Save newPlayerAt(std::int32_t level);

// Writes `save` as the save file of `dataDirectory`, durably (unflushed for a scratch
// folder the run removes itself); throws std::runtime_error naming the file when it cannot.
void writePresetSave(const std::string& dataDirectory, const Save& save,
                     engine::Flush flush = engine::Flush::Synced);

}  // namespace chorechamp
