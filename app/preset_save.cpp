/*
 * Builds a new player's save at a chosen level and writes it as gamesave.save, turning the
 * writer's error text, when there is one, into an exception.
 */
#include "app/preset_save.h"

#include <stdexcept>

#include "core/save_format.h"
#include "core/singleton.h"
#include "engine/durable_file.h"

namespace chorechamp {

Save newPlayerAt(std::int32_t level) {
    Save save = Singleton::newPlayerSave();
    save.currentLevel = level;
    return save;
}

void writePresetSave(const std::string& dataDirectory, const Save& save, engine::Flush flush) {
    if (auto error = engine::writeFileDurably(dataDirectory + "/gamesave.save", encodeSave(save), flush);
        !error.empty())
        throw std::runtime_error(error);
}

}  // namespace chorechamp
